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
// raises the speed. The four-block kinds count cleared lines instead of levels.
class cTokoBG : public Bg2P, private Field::GumoFieldListener {
public:
    // The cover is drawn low, over the stage and under the fields.
    static constexpr uint8_t kCoverPriority = 10;

    cTokoBG(TaskBase* scene, StagePackSource* stagePacks);
    ~cTokoBG() override;

    void Setup() override;
    void Load() override;
    void Release() override;
    void Update() override;

    void RequestFlash() { cycle_.RequestFlash(); }
    [[nodiscard]] const Toko::StageCycle& GetCycle() const { return cycle_; }

private:
    void OnLinesCleared(uint32_t playerIndex, uint32_t lines) override;
    // A field that goes is no longer listened to.
    void OnFieldDestroyed() override { listened_ = nullptr; }
    [[nodiscard]] Field::GumoFieldBase* LocalField() const;
    void Listen(bool on);

    int32_t gameKind_ = 0;
    bool streak_ = false;
    bool lineCycle_ = false;
    Field::GumoFieldBase* listened_ = nullptr;
    uint32_t pendingLines_ = 0;
    Toko::StageCycle cycle_;
    // A work of the background: the task runs and deletes it.
    FadeDraw* cover_ = nullptr;
};

}  // namespace Gumo::P2P
