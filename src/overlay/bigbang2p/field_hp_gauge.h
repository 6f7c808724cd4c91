#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"

namespace BigBang::P2P {

using Gumo::Vec2;

// A field's hit points under it: a plate, a red trail that follows losses down and the green
// bar of the hit points left, inside a frame. It fades in while it is asked to show and out
// otherwise.
class FieldHpGauge {
public:
    static constexpr uint8_t kOpaque = 31;
    // Hit points the red trail gives up per frame.
    static constexpr int32_t kTrailStep = 10;
    static constexpr Vec2 kFrameSize{404.0f, 54.0f};
    static constexpr Vec2 kBarSize{389.0f, 39.0f};
    static constexpr Vec2 kBarInset{8.0f, 8.0f};

    // Hidden and to be placed again (every game start).
    void ResetFade();
    // Current and trailing hit points back to the most.
    void Fill();
    void SetMaxHp(int32_t maxHp) { maxHp_ = maxHp; }
    void SetHp(int32_t hp) { hp_ = hp; }
    // True fades the gauge in, false out.
    void SetShowing(bool showing) { fadeIn_ = showing; }
    // Places the gauge at base + offset for a field of the scale; placed once until reset.
    void Place(Vec2 base, Vec2 offset, Vec2 scale);
    // One frame: the fade moves one step and the trail follows the hit points down.
    void Step();

    // Fractions of the bar's width the trail and the hit points fill (0 without a most).
    [[nodiscard]] float TrailFraction() const;
    [[nodiscard]] float HpFraction() const;

    [[nodiscard]] bool IsPlaced() const { return placed_; }
    [[nodiscard]] uint8_t Alpha() const { return alpha_; }
    [[nodiscard]] bool IsShowing() const { return fadeIn_; }
    [[nodiscard]] int32_t MaxHp() const { return maxHp_; }
    [[nodiscard]] int32_t Hp() const { return hp_; }
    [[nodiscard]] int32_t TrailHp() const { return trailHp_; }
    [[nodiscard]] Vec2 FramePosition() const { return framePos_; }
    [[nodiscard]] Vec2 FrameSize() const { return frameSize_; }
    [[nodiscard]] Vec2 BarPosition() const { return barPos_; }
    [[nodiscard]] Vec2 BarSize() const { return barSize_; }

private:
    [[nodiscard]] float FractionOf(int32_t hp) const;

    Vec2 framePos_;
    Vec2 frameSize_;
    Vec2 barPos_;
    Vec2 barSize_;
    int32_t maxHp_ = 0;
    int32_t hp_ = 0;
    int32_t trailHp_ = 0;
    uint8_t alpha_ = 0;
    bool fadeIn_ = false;
    bool placed_ = false;
};

}  // namespace BigBang::P2P
