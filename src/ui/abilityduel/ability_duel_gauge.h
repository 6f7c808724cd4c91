#pragma once
#include <cstdint>

namespace rk::ui {
class LayerController;
}

namespace app::ui {

// One bar of the skill-battle HUD: a layer (and an optional second one) whose animation
// "size" runs from a full bar at frame 0 to an empty one at its last frame. The bar shows its
// shown fraction and, once it may move, slides towards its target at a fixed speed.
class AbilityDuelGauge {
public:
    static constexpr float kDefaultSpeed = 0.25f;  // of the full bar per second

    AbilityDuelGauge() = default;
    AbilityDuelGauge(rk::ui::LayerController* primary, rk::ui::LayerController* secondary);

    // Target and shown fraction at once, redrawn.
    void Jump(float fraction);
    void SetTarget(float fraction) { target_ = fraction; }
    void SetShown(float fraction) { shown_ = fraction; }
    void StopMoving() { moving_ = false; }
    // One frame of t seconds: a resting bar starts when it may and is off target; a moving one
    // slides towards the target and stops on it.
    void Step(float seconds, bool mayStart);
    // Poses the layers at the shown fraction.
    void Redraw();
    void SetLayersVisible(bool visible);
    void FreezeLayers();

    [[nodiscard]] float Target() const { return target_; }
    [[nodiscard]] float Shown() const { return shown_; }
    [[nodiscard]] bool IsMoving() const { return moving_; }
    [[nodiscard]] bool IsAtTarget() const { return shown_ == target_; }
    [[nodiscard]] rk::ui::LayerController* Primary() const { return primary_; }

private:
    rk::ui::LayerController* primary_ = nullptr;
    rk::ui::LayerController* secondary_ = nullptr;
    float target_ = 1.0f;
    float shown_ = 1.0f;
    float speed_ = kDefaultSpeed;
    bool moving_ = false;
};

// A player's HP gauge: the slow damage trail, the notice bar over the HP that pending damage
// will take, and the HP bar.
struct AbilityDuelHpGauge {
    enum Bar : uint32_t { kTrail = 0, kNotice = 1, kHp = 2, kBarCount = 3 };
    AbilityDuelGauge bars[kBarCount];

    // A new HP fraction: the notice and HP bars jump to it; the trail follows at once only when
    // immediate, else it waits for the update to move it.
    void SetRatio(float fraction, bool immediate);
    // One frame while the trail is off target: every bar that may move moves.
    void StepBars(float seconds, bool mayStart);
    // The HP number the gauge shows: it follows the trail.
    [[nodiscard]] int32_t ShownHp(int32_t maxHp) const;
    [[nodiscard]] bool TrailArrived() const { return bars[kTrail].IsAtTarget(); }
};

}  // namespace app::ui
