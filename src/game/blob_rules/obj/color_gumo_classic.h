#pragma once
#include "src/game/gumo/obj/color_gumo.h"

namespace Gumo::Obj {

// The coloured blob of the classic rules: frame-table landing and a blinking erase.
class ColorGumoClassic : public ColorGumo {
public:
    ColorGumoClassic(Field::GumoFieldBase* field, int32_t column, int32_t row, uint32_t colour);

    void OnLand() override;
    void StepLanding() override;
    int32_t GetLandingFrames() override;
    void OnErase() override;
    void StepErase() override;
    int32_t GetEraseFramesLeft() override;

    virtual void SetAnimCounter(float value) { animCounter_ = value; }
    virtual void SetLandingAnim(int32_t anim) { landingAnim_ = anim; }
    int32_t GetLandingAnim() const { return landingAnim_; }
    void SetLandingSpeedScale(float scale) { landingSpeedScale_ = scale; }

private:
    float LandingStep() const;
    int32_t landingAnim_;
};

}  // namespace Gumo::Obj
