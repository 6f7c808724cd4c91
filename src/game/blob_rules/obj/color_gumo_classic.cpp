#include "src/game/blob_rules/obj/color_gumo_classic.h"

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_sprite_table.h"

namespace Gumo::Obj {
namespace {
int32_t CeilSteps(float left, float s) {
    if (left <= 0.0f || s <= 0.0f) return 0;
    return static_cast<int32_t>((left + s - 1.0f) / s);
}
}  // namespace

ColorGumoClassic::ColorGumoClassic(Field::GumoFieldBase* field, int32_t column, int32_t row,
                                   uint32_t colour)
    : ColorGumo(field, column, row, colour), landingAnim_(static_cast<int32_t>(colour)) {
    ChooseStepFunctions(true);
}

float ColorGumoClassic::LandingStep() const {
    float s = NormalSpeed() * groundAnimSpeedRatio_;
    if (landingSpeedScale_ > 0.0f) s *= landingSpeedScale_;
    return s;
}

void ColorGumoClassic::OnLand() {
    if (row_ < field_->GetFloatCheckRow()) {
        SetState(kObjGone);
        return;
    }
    field_->PlayCueOnce(column_, row_, 1.0f, landingCue_);
    timer_ = 0.0f;
    animCounter_ = 0.0f;
    settled_ = 0;  // the blob draws its own landing frames
    y_ = static_cast<float>(row_ - 3);
}

void ColorGumoClassic::StepLanding() {
    animCounter_ += LandingStep();
    const uint8_t offset = GetLinkedSpriteCell(landingAnim_, static_cast<uint8_t>(
        animCounter_ < 0.0f ? 0 : (animCounter_ > 255.0f ? 255 : static_cast<int32_t>(animCounter_))));
    if (offset == 255) {
        landingAnim_ = static_cast<int32_t>(kind_);
        settled_ = 1;
        landingSpeedScale_ = -1.0f;
        field_->LinkWithNeighbours(this);
        SetState(kObjIdle);
        return;
    }
    spriteCell_ = static_cast<uint16_t>(GetObjSpriteCell(static_cast<int32_t>(kind_)) + offset);
}

int32_t ColorGumoClassic::GetLandingFrames() { return CeilSteps(23.0f, LandingStep()); }

void ColorGumoClassic::OnErase() {
    pivotX_ = scaleX_ / 2;
    pivotY_ = scaleY_ / 2;
    x_ += pivotX_;
    y_ += pivotY_;
    spriteCell_ = static_cast<uint16_t>(GetObjSpriteCell(static_cast<int32_t>(kind_)) + linkFlags_);
    timer_ = 0.0f;
    phase_ = 0;
}

void ColorGumoClassic::StepErase() {
    const float s = NormalSpeed() * eraseSpeedRatio_;
    switch (phase_) {
        case 0:
            timer_ += s;
            if (timer_ >= 6.0f) {
                phase_ = 1;
                animCounter_ = 0.0f;
                timer_ = 0.0f;
            }
            break;
        case 1:
            animCounter_ += 1.0f;
            SetVisible((static_cast<int32_t>(animCounter_) & 2) == 0);
            timer_ += s;
            if (timer_ >= 24.0f) {
                SetVisible(true);
                spriteCell_ = GetObjSpriteCellSet2(static_cast<int32_t>(kind_));
                field_->Unlink(this);
                phase_ = 2;
                timer_ = 0.0f;
            }
            break;
        case 2:
            timer_ += s;
            if (timer_ >= delay_ + 8.0f) {
                field_->ReportEffect(this);
                phase_ = 3;
                timer_ = 0.0f;
            }
            break;
        case 3:
            timer_ += s;
            if (timer_ >= 6.0f) {
                SetState(kObjGone);
            } else {
                spriteCell_ = static_cast<uint16_t>(GetObjSpriteCell(static_cast<int32_t>(kind_)) +
                                                    27 + static_cast<int32_t>(timer_ / 3.0f));
            }
            break;
        default:
            break;
    }
}

int32_t ColorGumoClassic::GetEraseFramesLeft() {
    const float s = NormalSpeed() * eraseSpeedRatio_;
    const float ends[4] = {6.0f, 24.0f, delay_ + 8.0f, 6.0f};
    int32_t total = 0;
    for (int32_t p = phase_; p >= 0 && p < 4; ++p) {
        const float t = p == phase_ ? timer_ : 0.0f;
        total += CeilSteps(ends[p] - t, s);
    }
    return total;
}

}  // namespace Gumo::Obj
