#include "src/overlay/gumo2p/effect/score_eff_task.h"

#include <algorithm>

#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/ui/outgame_context.h"

namespace Gumo::P2P {
namespace {

constexpr float kCellWidth = 76.0f;
constexpr float kCellHeight = 88.0f;
constexpr float kCellPitchU = 84.0f;
constexpr float kCellPitchV = 96.0f;
constexpr float kCellInset = 4.0f;
constexpr uint32_t kDigitsPerRow = 5;
constexpr uint32_t kLossRowBase = 10;
constexpr float kLossRowsV = 192.0f;
constexpr float kSignU = 424.0f;
constexpr float kPlusV = 4.0f;
constexpr float kMinusV = 196.0f;
constexpr uint32_t kMaxDigits = 10;

uint32_t DigitCount(uint32_t value) {
    uint32_t n = 1;
    for (; value >= 10; value /= 10) ++n;
    return n;
}

// The magnitude of a change, for every change including the most negative one.
uint32_t Magnitude(int32_t delta) {
    return delta < 0 ? 0u - static_cast<uint32_t>(delta) : static_cast<uint32_t>(delta);
}

}  // namespace

ScoreEffDraw::ScoreEffDraw(TaskBase* owner, uint8_t screen, ResTex* texture, Vec2 point, bool gain)
    : DrawList::Obj(owner, screen),
      point_(point),
      texture_(texture),
      rowBase_(gain ? 0 : kLossRowBase),
      gain_(gain ? 1 : 0) {
    SetPriority(kPriority);
}

float ScoreEffDraw::FirstDigitX() const {
    return point_.x - kCentring * static_cast<float>(DigitCount(shown_) - 1);
}

void ScoreEffDraw::Draw(void* /*context*/) {
    Graphic* g = app::ui::OutgameContext::CurrentGraphic();
    if (g == nullptr || texture_ == nullptr || texture_->GetNativeTexture() == nullptr) return;
    const auto alpha = static_cast<uint32_t>(alpha_);
    g->SetBlendMode(kBlendNormal);
    g->SetAlpha(static_cast<float>(alpha) / kMaxAlpha);
    g->SetColor(1.0f, 1.0f, 1.0f);
    g->BindTexture(texture_);
    float pen = FirstDigitX();
    const float y = point_.y - rise_;
    if (shown_ != 0) g->DrawTexRect(pen - kDigitAdvance, y, 0.0f, kSignU, gain_ != 0 ? kPlusV : kMinusV, kCellWidth, kCellHeight);
    uint32_t digits[kMaxDigits] = {};
    const uint32_t count = DigitCount(shown_);
    uint32_t rest = shown_;
    for (uint32_t i = count; i-- > 0; rest /= 10) digits[i] = rest % 10;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t d = digits[i];
        const float u = kCellInset + kCellPitchU * static_cast<float>(d % kDigitsPerRow);
        const float v = kCellInset + kCellPitchV * static_cast<float>(d / kDigitsPerRow) +
                        (rowBase_ == kLossRowBase ? kLossRowsV : 0.0f);
        g->DrawTexRect(pen, y, 0.0f, u, v, kCellWidth, kCellHeight);
        pen += kDigitAdvance;
    }
    g->BindTexture(nullptr);
    g->SetAlpha(1.0f);
}

Vec2 ScoreEffTask::FieldBottomCentre(const Field2PBase& field) {
    const FieldDrawFrame& frame = field.GetInnerRect();
    const Vec2& position = field.GetPosition();
    return {position.x + frame.origin.x + frame.fieldSize.x * frame.cellScale.x * 0.5f,
            position.y + frame.origin.y + frame.fieldSize.y * frame.cellScale.y};
}

ScoreEffTask::ScoreEffTask(Field2PBase* field, ResTex* texture, int32_t delta)
    : EffectTask(field), target_(Magnitude(delta)) {
    draw_ = new ScoreEffDraw(this, field->GetScreen(), texture, FieldBottomCentre(*field), delta >= 0);
}

bool ScoreEffTask::Step(float s) {
    timer_ += s;
    if (phase_ == 0) {
        const float t = std::min(timer_ / kCountFrames, 1.0f);
        shown_ = static_cast<uint32_t>(static_cast<double>(target_) * t);
        if (t >= 1.0f) {
            shown_ = target_;
            phase_ = 1;
            timer_ = 0.0f;
        }
    } else {
        const float t = timer_ / kRiseFrames;
        if (t >= 1.0f) return true;
        rise_ = kRiseDistance * t;
        alpha_ = ScoreEffDraw::kMaxAlpha * (1.0f - t);
    }
    if (draw_ != nullptr) draw_->Place(shown_, rise_, alpha_);
    return false;
}

}  // namespace Gumo::P2P
