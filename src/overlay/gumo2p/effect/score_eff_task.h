#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/effect/effect_task.h"

class ResTex;

namespace Gumo::P2P {

class Field2PBase;

// The drawing of a score change: its digits (leading zeros skipped) centred on a point, the
// sign before them unless the value is 0, in the gain or the loss colours.
class ScoreEffDraw final : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 86;
    static constexpr float kDigitAdvance = 54.0f;
    static constexpr float kCentring = 38.0f;
    static constexpr float kMaxAlpha = 31.0f;

    ScoreEffDraw(TaskBase* owner, uint8_t screen, ResTex* texture, Vec2 point, bool gain);

    void Draw(void* context) override;
    void Place(uint32_t shown, float rise, float alpha) {
        shown_ = shown;
        rise_ = rise;
        alpha_ = alpha;
    }
    [[nodiscard]] uint32_t GetShown() const { return shown_; }
    [[nodiscard]] bool IsGain() const { return gain_ != 0; }
    // The x of the first digit of a shown value (the pen's start).
    [[nodiscard]] float FirstDigitX() const;

private:
    uint32_t shown_ = 0;
    Vec2 point_;
    ResTex* texture_;
    float rise_ = 0.0f;
    float alpha_ = kMaxAlpha;
    uint32_t rowBase_;
    uint8_t gain_;
};

// A score change at the bottom of a field: it counts up to its size for 30 frames, then rises
// and fades out in 30 more. All motion follows the match's speed.
class ScoreEffTask final : public EffectTask {
public:
    static constexpr float kCountFrames = 30.0f;
    static constexpr float kRiseFrames = 30.0f;
    static constexpr float kRiseDistance = 60.0f;

    ScoreEffTask(Field2PBase* field, ResTex* texture, int32_t delta);

    bool Step(float speed) override;
    [[nodiscard]] uint32_t GetPhase() const { return phase_; }
    [[nodiscard]] float GetRise() const { return rise_; }
    [[nodiscard]] float GetAlpha() const { return alpha_; }
    [[nodiscard]] const ScoreEffDraw* GetDraw() const { return draw_; }
    // The bottom centre of the field, where the change is shown.
    [[nodiscard]] static Vec2 FieldBottomCentre(const Field2PBase& field);

private:
    uint32_t phase_ = 0;
    float timer_ = 0.0f;
    float rise_ = 0.0f;
    uint32_t shown_ = 0;
    uint32_t target_;
    float alpha_ = ScoreEffDraw::kMaxAlpha;
    ScoreEffDraw* draw_ = nullptr;
};

}  // namespace Gumo::P2P
