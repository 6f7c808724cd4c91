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

// A party notice over a point of the screen (a player's next piece an item changed): a layout
// scene of the party mode's played once from "in"; the task ends with its scene, or at once
// without one.
class PartyNoticeEffTask : public EffectTask {
public:
    static constexpr uint8_t kDrawPriority = 78;

    ~PartyNoticeEffTask() override;
    bool Step(float speed) override;
    [[nodiscard]] OrvaniteScenePlayer* GetPlayer() const { return layout_.GetPlayer(); }
    [[nodiscard]] Vec2 GetPoint() const { return point_; }

protected:
    // `selfAdvancing`: the task advances the scene every frame itself, else the scene runs on
    // its own.
    PartyNoticeEffTask(Field2PBase* display, rk::game::GameManager* game, const char* layout, Vec2 at,
                       bool selfAdvancing);

private:
    app::ui::LegacyLayout layout_;
    Vec2 point_;
    bool selfAdvancing_;
};

// The good notice over a piece an item made better; the task advances its scene.
class GoodEffTask final : public PartyNoticeEffTask {
public:
    static constexpr const char* kLayout = "ui_party_eff_good";
    GoodEffTask(Field2PBase* display, rk::game::GameManager* game, Vec2 at)
        : PartyNoticeEffTask(display, game, kLayout, at, true) {}
};

// The bad notice over a piece an item made worse; its scene advances itself.
class BadEffTask final : public PartyNoticeEffTask {
public:
    static constexpr const char* kLayout = "ui_party_eff_bad";
    BadEffTask(Field2PBase* display, rk::game::GameManager* game, Vec2 at)
        : PartyNoticeEffTask(display, game, kLayout, at, false) {}
};

}  // namespace Gumo::P2P
