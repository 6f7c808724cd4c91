#pragma once
#include <cstdint>
#include <string>

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/field/placing_points.h"
#include "src/ui/outgameobject/legacy_layout.h"

namespace rk::game {
class GameManager;
}

namespace Gumo::P2P {

class Field2PBase;

// The charge warning over a field display: the "warning" scene of the notice layout, standing
// where the placing layer of the display's side puts the cast "warning". It comes in and loops
// until it is taken out; it lives as long as its display.
class ChargeWarningEffectTask final : public Effect::BaseChargeWarningEffTask {
public:
    static constexpr uint16_t kTaskGroup = 6;
    static constexpr uint8_t kDrawPriority = 73;
    static constexpr const char* kProject = "ui_klotan_notice";
    static constexpr const char* kScene = "warning";
    static constexpr const char* kPlacingCast = "warning";

    // The placing scene and layer of a game kind and side (1 or 2).
    struct Placing {
        std::string scene;
        std::string layer;
    };
    [[nodiscard]] static Placing PlacingOf(int32_t gameKind, uint32_t side);

    ChargeWarningEffectTask(Field2PBase* display, rk::game::GameManager* game);
    ~ChargeWarningEffectTask() override;

    void Start(uint32_t kind) override;
    void Update() override;

    [[nodiscard]] OrvaniteScenePlayer* GetPlayer() const { return layout_.GetPlayer(); }
    [[nodiscard]] uint32_t GetPhase() const { return phase_; }
    [[nodiscard]] bool IsActive() const { return active_; }

private:
    app::ui::LegacyLayout layout_;
    uint32_t phase_ = kIn;
    bool active_ = false;
};

}  // namespace Gumo::P2P
