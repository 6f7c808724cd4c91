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

// The curved path of a sent item: launched at a fixed speed in the direction of an angle, its
// vertical part turned away from the target, and bent by a constant acceleration so that it
// lands on the target after the flight time (the same path as an attack's).
struct SendItemPath {
    static constexpr float kLaunchSpeed = 10.0f;

    Vec2 start;
    Vec2 target;
    Vec2 velocity;
    Vec2 acceleration;
    uint8_t flight = 0;

    // angle: 65,536 per turn.
    [[nodiscard]] static SendItemPath Aim(Vec2 start, Vec2 target, uint8_t flight, uint16_t angle);
    // Where the item is `clock` frames after the launch: on the curve during the flight, on
    // the target afterwards.
    [[nodiscard]] Vec2 At(float clock) const;
};

// The item-send effect: a layout animation flying from where the item was taken to the
// receiving player's field. It advances its scene itself, once a frame, and lasts exactly as
// long as the scene's "in" animation, whatever the flight time.
class SendItemEffTask final : public EffectTask {
public:
    static constexpr uint8_t kDrawPriority = 78;
    // An eighth of a turn.
    static constexpr uint16_t kLaunchAngle = 0x2000;

    // Under the receiving field display, which gives the target.
    SendItemEffTask(Field2PBase* target, rk::game::GameManager* game);
    ~SendItemEffTask() override;

    // The path from the start to the target display's anchor and the scene on the screen;
    // `unused` is carried by the request and has no meaning here.
    void Setup(Vec2 start, uint8_t flight, uint8_t screen, uint16_t angle, uint32_t unused = 0);
    bool Step(float speed) override;

    [[nodiscard]] const SendItemPath& GetPath() const { return path_; }
    [[nodiscard]] float GetClock() const { return clock_; }
    [[nodiscard]] OrvaniteScenePlayer* GetPlayer() const { return layout_.GetPlayer(); }

private:
    app::ui::LegacyLayout layout_;
    Field2PBase* target_;
    rk::game::GameManager* game_;
    SendItemPath path_;
    float clock_ = 0.0f;
};

}  // namespace Gumo::P2P
