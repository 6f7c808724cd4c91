#pragma once
#include <cstdint>

#include "src/graphic/draw_list.h"
#include "src/system/task_base.h"

class ResTex;

namespace Gumo::P2P {

class Field2PBase;

// The drawing of a chain count: its digits (leading zeros skipped) and the label of its
// variant, centred on the count's point over the field.
class ChainFontDraw final : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 90;

    ChainFontDraw(TaskBase* owner, Field2PBase* field, ResTex* digits, ResTex* label, uint32_t variant, uint8_t chain);
    // The drawing of another count, as a new drawing starts and where a new one draws.
    void Restart(Field2PBase* field, ResTex* digits, ResTex* label, uint32_t variant, uint8_t chain);

    void Draw(void* context) override;
    [[nodiscard]] float GetLayoutWidth() const { return width_; }
    [[nodiscard]] uint32_t GetVariant() const { return variant_; }
    [[nodiscard]] uint32_t GetDigitCount() const;
    [[nodiscard]] uint32_t GetChain() const { return digitsOf_[0] * 100u + digitsOf_[1] * 10u + digitsOf_[2]; }
    void Place(float x, float y, float scaleX, float scaleY, uint8_t alpha) {
        x_ = x;
        y_ = y;
        scaleX_ = scaleX;
        scaleY_ = scaleY;
        alpha_ = alpha;
    }

private:
    void Start(uint32_t variant, uint8_t chain);

    uint32_t variant_;
    Field2PBase* field_;
    ResTex* digits_;
    ResTex* label_;
    float scaleX_ = 0.0f;
    float scaleY_ = 0.0f;
    float x_ = 0.0f;
    float y_ = 0.0f;
    float width_ = 0.0f;
    uint8_t alpha_ = 255;
    uint8_t digitsOf_[3] = {};
};

// A chain count popping up over the field where the chain fired: it grows and settles for 36
// frames, then rises and fades out in 12. All motion follows the match's speed. One its manager
// keeps for reuse parks hidden when over instead of ending, until it shows another count.
class ChainFontTask : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 6;
    static constexpr float kStartOffset = 24.0f;
    static constexpr float kGrowFrames = 36.0f;
    static constexpr float kEdgeLeft = 24.0f;
    static constexpr float kEdgeRight = 20.0f;

    ChainFontTask(TaskBase* parent, Field2PBase* field, ResTex* digits, ResTex* label, float x, float y, uint8_t chain,
                  uint32_t variant);

    void Update() override;
    // A parked count shows another count, as a new task would.
    void Restart(Field2PBase* field, ResTex* digits, ResTex* label, float x, float y, uint8_t chain, uint32_t variant);
    // From now on the task parks when over.
    void KeepForReuse() { keptForReuse_ = true; }
    // A count made ahead of its first use: kept for reuse and parked, its drawing hidden.
    void ParkUnused();
    [[nodiscard]] bool IsParked() const { return ended_ && keptForReuse_; }
    [[nodiscard]] TaskBase* GetParentTask() const { return parent_; }
    [[nodiscard]] uint32_t GetPhase() const { return phase_; }
    [[nodiscard]] float GetX() const { return x_; }
    [[nodiscard]] float GetScale() const { return scaleX_; }
    [[nodiscard]] float GetOffset() const { return offset_; }
    [[nodiscard]] float GetAlpha() const { return alpha_; }
    [[nodiscard]] const ChainFontDraw* GetDraw() const { return draw_; }
    [[nodiscard]] ChainFontDraw* GetDraw() { return draw_; }
    // One frame at a match speed: the phase's step, then the drawing's copy of the state.
    void Step(float speed);

protected:
    // Whether the settled count squeezes away sideways instead of rising.
    [[nodiscard]] virtual bool SqueezesAway() const { return false; }

private:
    void SetPoint(float x, float y);
    void BeginRise();
    void Grow(float speed);
    void Rise(float speed);
    void Squeeze(float speed);
    void End();

    uint32_t phase_ = 0;
    float scaleX_ = 0.0f;
    float scaleY_ = 0.0f;
    float x_;
    float y_;
    float timer_ = 0.0f;
    float riseSpeed_ = 0.0f;
    float offset_ = kStartOffset;
    float alpha_ = 255.0f;
    uint8_t hold_ = 0;
    uint8_t basePriority_ = 0;
    ChainFontDraw* draw_ = nullptr;
    TaskBase* parent_;
    Field2PBase* field_;
    bool ended_ = false;
    bool keptForReuse_ = false;
};

}  // namespace Gumo::P2P
