#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "src/game/klogumo/effect/effect_base.h"
#include "src/ui/outgameobject/legacy_layout.h"

namespace KloGumo::P2P {

class KloGumoField2P;

// The mixed chain notice the rules keep while a turn's clears go on: the scene "mix_rensa" of
// the four-block notices' layout, the blob chain count over the four-block line count, placed
// by the field's display slot. It plays "in", then "loop" while the rules update its counts;
// finished, it plays "out" and deletes itself, or, kept for reuse by the effect manager, hides
// and parks until the rules' next turn starts it again (a scene instance is hundreds of
// allocations). A child of the rules player.
class ChainEffectTask final : public Effect::BaseChainEffectTask {
public:
    enum State : uint32_t { kStateIn, kStateLoop, kStateOut };
    static constexpr const char* kProject = "ui_klotan_notice";
    static constexpr const char* kScene = "mix_rensa";
    static constexpr const char* kChainCast = "grfont05_01";
    static constexpr const char* kLinesCast = "grfont05_02";
    static constexpr uint8_t kPriority = 73;

    // `placing` keeps the display slot's placing point from one notice to the next: read from
    // the layout once, when it is empty.
    ChainEffectTask(TaskBase* rulesPlayer, const KloGumoField2P& display, const float position[2], uint8_t chain,
                    uint8_t lines, std::optional<Gumo::Vec2>* placing);
    ~ChainEffectTask() override;
    ChainEffectTask(const ChainEffectTask&) = delete;
    ChainEffectTask& operator=(const ChainEffectTask&) = delete;

    // Shows a new turn from the start of "in" over the display (the display may be a new one).
    void Restart(const KloGumoField2P& display, const float position[2], uint8_t chain, uint8_t lines,
                 std::optional<Gumo::Vec2>* placing);
    // From now on the notice parks when "out" ends instead of deleting itself.
    void KeepForReuse() { keptForReuse_ = true; }
    // Ends the notice at once, hidden: parked when kept for reuse, else deleted.
    void Park();
    [[nodiscard]] bool IsParked() const { return parked_; }
    [[nodiscard]] TaskBase* GetParentTask() const { return rulesPlayer_; }

    void Update() override;
    void Finish() override;
    void SetChain(uint8_t value) override;
    void SetLines(uint8_t value) override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] OrvaniteScenePlayer* GetPlayer() const { return layout_.GetPlayer(); }
    // The placing scene and cast of a display slot on a screen of this many players.
    [[nodiscard]] static std::string PlacingScene(uint32_t players);
    [[nodiscard]] static std::string PlacingCast(uint32_t players, uint32_t displaySlot);

private:
    void Place(const KloGumoField2P& display, uint32_t players, std::optional<Gumo::Vec2>* placing);
    void ShowCount(const char* cast, uint8_t count);
    void EndOut();

    app::ui::LegacyLayout layout_;
    TaskBase* rulesPlayer_;
    State state_ = kStateIn;
    bool keptForReuse_ = false;
    bool parked_ = false;
};

}  // namespace KloGumo::P2P
