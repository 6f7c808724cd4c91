#pragma once
#include <cstdint>

namespace Ability::P2P {

// What a player's field HP gauge shows, apart from where it stands: its fade, the maximum, the
// current HP and the shown HP, which follows the current HP downward a little every frame so
// that a loss shows as a red tail behind the green bar.
class FieldHpGauge {
public:
    static constexpr uint8_t kOpaque = 31;
    // HP the red tail loses a frame.
    static constexpr int32_t kTailStep = 10;

    // Hidden, fading neither in nor showing.
    void ResetFade() {
        alpha_ = 0;
        fadeIn_ = false;
    }
    // Current and shown HP become the maximum.
    void FillHp() {
        current_ = maximum_;
        shown_ = maximum_;
    }
    void SetMaxHp(int32_t value) { maximum_ = value; }
    void SetHp(int32_t value) { current_ = value; }
    // True fades the gauge in, false out.
    void SetVisible(bool visible) { fadeIn_ = visible; }
    // One frame of the fade and of the tail.
    void Step();

    // The parts of the bar width the red tail and the green bar cover (0 to the HP's share; 0
    // without a positive maximum, so a broken maximum draws no bars).
    [[nodiscard]] float TailFraction() const;
    [[nodiscard]] float BarFraction() const;

    [[nodiscard]] uint8_t GetAlpha() const { return alpha_; }
    [[nodiscard]] bool IsFadingIn() const { return fadeIn_; }
    [[nodiscard]] int32_t GetMaxHp() const { return maximum_; }
    [[nodiscard]] int32_t GetHp() const { return current_; }
    [[nodiscard]] int32_t GetShownHp() const { return shown_; }

private:
    [[nodiscard]] float Share(int32_t value) const;

    uint8_t alpha_ = 0;
    bool fadeIn_ = false;
    int32_t maximum_ = 0;
    int32_t current_ = 0;
    int32_t shown_ = 0;
};

}  // namespace Ability::P2P
