#pragma once
#include <cstdint>

#include "src/game/gumo/field/gumo_field_listener.h"
#include "src/overlay/gumo2p/bg/bg_2p.h"
#include "src/overlay/gumo2p/effect/fade_draw.h"
#include "src/overlay/toko/toko_stage_cycle.h"

namespace Gumo::Field {
class GumoFieldBase;
}

namespace Gumo::P2P {

// The endless scene's background: the match's stage, then in the solo endless games the
// three stages of the game kind in turn as the local player climbs, each change behind a
// full-screen cover; in a winning streak the stage stays and the cover flashes when the scene
// raises the speed. This one counts the local player's levels; the four-block kinds use
// `cTokoKlotanBG`, which counts cleared lines.
class cTokoBG : public Bg2P {
public:
    // The cover is drawn low, over the stage and under the fields.
    static constexpr uint8_t kCoverPriority = 10;

    cTokoBG(TaskBase* scene, StagePackSource* stagePacks);

    void Load() override;
    void Update() override;

    void RequestFlash() { cycle_.RequestFlash(); }
    [[nodiscard]] const Toko::StageCycle& GetCycle() const { return cycle_; }

protected:
    cTokoBG(TaskBase* scene, StagePackSource* stagePacks, Toko::StageCycle::Progress progress);

    // One frame of the solo games' stage change, by the progress the variant counts.
    virtual Toko::StageFrame StepStage(bool playing);
    [[nodiscard]] Field::GumoFieldBase* LocalField() const;
    [[nodiscard]] bool IsStreak() const { return streak_; }
    [[nodiscard]] Toko::StageCycle& Cycle() { return cycle_; }

private:
    int32_t gameKind_ = 0;
    bool streak_ = false;
    Toko::StageCycle cycle_;
    // A work of the background: the task runs and deletes it.
    FadeDraw* cover_ = nullptr;
};

// The four-block marathons' background: a stage change every 50 lines the local player
// clears, counted while it listens to that player's field.
class cTokoKlotanBG final : public cTokoBG, private Field::GumoFieldListener {
public:
    cTokoKlotanBG(TaskBase* scene, StagePackSource* stagePacks);
    ~cTokoKlotanBG() override;

    void Setup() override;
    void Release() override;

private:
    Toko::StageFrame StepStage(bool playing) override;
    void OnLinesCleared(uint32_t playerIndex, uint32_t lines) override;
    // A field that goes is no longer listened to.
    void OnFieldDestroyed() override { listened_ = nullptr; }
    void Listen(bool on);

    Field::GumoFieldBase* listened_ = nullptr;
    uint32_t pendingLines_ = 0;
};

}  // namespace Gumo::P2P
