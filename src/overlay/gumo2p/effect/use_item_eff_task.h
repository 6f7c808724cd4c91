#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/effect/effect_task.h"
#include "src/ui/outgameobject/legacy_layout.h"

namespace rk::game {
class GameManager;
}

namespace Gumo::P2P {

class Field2PBase;

// The item-use effect: a layout animation played once at the field cell where an item took
// effect, a good item's or a bad one's. The task advances its scene itself and ends with it.
class UseItemEffTask final : public EffectTask {
public:
    static constexpr uint8_t kDrawPriority = 78;
    static constexpr uint32_t kGood = 0;
    static constexpr uint32_t kBad = 1;

    // The scene's centre over a cell of the field display (column from the left, row from the
    // top, in cells).
    [[nodiscard]] static Vec2 CellPoint(const Field2PBase& display, uint32_t column, uint32_t row);
    // The scene of a kind: any kind but the good one shows the bad scene.
    [[nodiscard]] static const char* SceneName(uint32_t kind);

    UseItemEffTask(Field2PBase* display, rk::game::GameManager* game, uint32_t kind, uint32_t column, uint32_t row);
    ~UseItemEffTask() override;

    bool Step(float speed) override;
    [[nodiscard]] OrvaniteScenePlayer* GetPlayer() const { return layout_.GetPlayer(); }

private:
    app::ui::LegacyLayout layout_;
};

}  // namespace Gumo::P2P
