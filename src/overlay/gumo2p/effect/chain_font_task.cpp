#include "src/overlay/gumo2p/effect/chain_font_task.h"

#include <cmath>

#include "src/game/match/manager/gumo_manager.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/ui/outgame_context.h"

namespace Gumo::P2P {
namespace {

constexpr float kDigitAdvance = 14.0f;
constexpr float kLabelWidth = 32.0f;
constexpr float kPrefixWidth = 32.0f;
constexpr float kLargeLabelWidth = 24.0f;
constexpr uint32_t kPrefixVariant = 3;
constexpr uint32_t kLargeVariant = 4;
constexpr float kScreenDrop = 14.0f;
constexpr float kDigitCellWidth = 56.0f;
constexpr float kDigitCellHeight = 112.0f;
constexpr float kDigitPitchU = 64.0f;
constexpr float kDigitPitchV = 120.0f;
constexpr uint32_t kDigitsPerRow = 8;
constexpr float kLift = 6.0f;
constexpr float kSettle = 0.859375f;
constexpr float kSettled = 2.0f;
constexpr float kFadePerFrame = 21.25f;
constexpr uint32_t kHoldFramesPerPriority = 6;

struct LabelCell {
    float u;
    float v;
    float width;
    float height;
    float y;
};
// The label of each variant; past the table, none.
constexpr LabelCell kLabels[5] = {{196, 124, 128, 96, 16},
                                  {332, 124, 128, 96, 40},
                                  {4, 244, 128, 96, 40},
                                  {332, 124, 128, 96, 40},
                                  {276, 244, 224, 176, -32}};
constexpr LabelCell kPrefix{140, 244, 128, 96, 0};

}  // namespace

ChainFontDraw::ChainFontDraw(TaskBase* owner, Field2PBase* field, ResTex* digits, ResTex* label, uint32_t variant,
                             uint8_t chain)
    : DrawList::Obj(owner, field->GetScreen()), variant_(variant), field_(field), digits_(digits), label_(label) {
    Start(variant, chain);
}

void ChainFontDraw::Restart(Field2PBase* field, ResTex* digits, ResTex* label, uint32_t variant, uint8_t chain) {
    field_ = field;
    digits_ = digits;
    label_ = label;
    Place(0.0f, 0.0f, 0.0f, 0.0f, 255);
    SetVisible(true);
    Start(variant, chain);
    PlaceAsNewest(this);
}

void ChainFontDraw::Start(uint32_t variant, uint8_t chain) {
    variant_ = variant;
    digitsOf_[0] = static_cast<uint8_t>(chain / 100);
    digitsOf_[1] = static_cast<uint8_t>(chain % 100 / 10);
    digitsOf_[2] = static_cast<uint8_t>(chain % 10);
    width_ = kLabelWidth + kDigitAdvance * static_cast<float>(GetDigitCount());
    if (variant == kPrefixVariant) width_ += kPrefixWidth;
    if (variant == kLargeVariant) width_ += kLargeLabelWidth;
    SetPriority(kPriority);
}

uint32_t ChainFontDraw::GetDigitCount() const {
    if (digitsOf_[0] != 0) return 3;
    return digitsOf_[1] != 0 ? 2 : 1;
}

void ChainFontDraw::Draw(void* /*context*/) {
    if ((alpha_ >> 3) == 0 || digits_ == nullptr || digits_->GetNativeTexture() == nullptr) return;
    if (!BeginFieldDrawNoCheck(*field_, {0.0f, 0.0f})) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    g.SetAlpha(static_cast<float>(alpha_) / 255.0f);
    g.BindTexture(digits_);
    g.Translate(x_, -y_, 0.0f);
    g.Scale(scaleX_, scaleY_, 1.0f);
    g.Translate(-width_ * 0.5f, kLift, 0.0f);
    float pen = 0.0f;
    if (variant_ == kPrefixVariant) {
        g.DrawTexRect(0.0f, 0.0f, 0.0f, kPrefix.u, kPrefix.v, kPrefix.width, kPrefix.height);
        pen = kPrefix.width;
    }
    for (uint32_t i = 3 - GetDigitCount(); i < 3; ++i) {
        const uint32_t d = digitsOf_[i];
        const float u = static_cast<float>(d % kDigitsPerRow) * kDigitPitchU + 1.0f;
        const float v = static_cast<float>(d / kDigitsPerRow) * kDigitPitchV + 1.0f;
        g.DrawTexRect(pen, 0.0f, 0.0f, u, v, kDigitCellWidth, kDigitCellHeight);
        pen += kDigitCellWidth;
    }
    if (variant_ < 5 && label_ != nullptr) {
        const LabelCell& l = kLabels[variant_];
        g.BindTexture(label_);
        g.DrawTexRect(pen, l.y, 0.0f, l.u, l.v, l.width, l.height);
    }
    g.BindTexture(nullptr);
    g.SetAlpha(1.0f);
    g.PopMatrix(1);
}

ChainFontTask::ChainFontTask(TaskBase* parent, Field2PBase* field, ResTex* digits, ResTex* label, float x, float y,
                             uint8_t chain, uint32_t variant)
    : TaskBase(kTaskGroup, parent), x_(x), y_(y), parent_(parent), field_(field) {
    SetPoint(x, y);
    draw_ = new ChainFontDraw(this, field, digits, label, variant, chain);
    basePriority_ = draw_ != nullptr ? draw_->GetPriority() : ChainFontDraw::kPriority;
}

void ChainFontTask::Restart(Field2PBase* field, ResTex* digits, ResTex* label, float x, float y, uint8_t chain,
                            uint32_t variant) {
    // It steps among the other tasks of its group where a count made now would, so that its
    // drawing changes priority in the order a new one's would.
    TaskBase::MoveToGroupTail(this);
    field_ = field;
    phase_ = 0;
    scaleX_ = 0.0f;
    scaleY_ = 0.0f;
    timer_ = 0.0f;
    riseSpeed_ = 0.0f;
    offset_ = kStartOffset;
    alpha_ = 255.0f;
    hold_ = 0;
    ended_ = false;
    SetPoint(x, y);
    if (draw_ == nullptr) {
        draw_ = new ChainFontDraw(this, field, digits, label, variant, chain);
    } else {
        draw_->Restart(field, digits, label, variant, chain);
    }
    basePriority_ = draw_ != nullptr ? draw_->GetPriority() : ChainFontDraw::kPriority;
}

void ChainFontTask::ParkUnused() {
    keptForReuse_ = true;
    ended_ = true;
    if (draw_ != nullptr) draw_->SetVisible(false);
}

void ChainFontTask::SetPoint(float x, float y) {
    x_ = x;
    y_ = y;
    const float width = field_->GetInnerRect().fieldSize.x;
    if (x_ < kEdgeLeft) x_ = kEdgeLeft;
    if (x_ > width - kEdgeRight) x_ = width - kEdgeRight;
}

void ChainFontTask::Update() { Step(MatchSpeed()); }

void ChainFontTask::Step(float s) {
    if (ended_) return;
    switch (phase_) {
        case 0: Grow(s); break;
        case 1: Rise(s); break;
        case 2: Squeeze(s); break;
        default: break;
    }
    if (ended_ || draw_ == nullptr) return;
    draw_->Place(x_, y_ + offset_, scaleX_, scaleY_, static_cast<uint8_t>(alpha_));
}

void ChainFontTask::Grow(float s) {
    float scale = scaleX_ + s / 8.0f;
    if (scale >= 1.0f) {
        scale = 1.0f;
        ++hold_;
    }
    scaleX_ = scale;
    scaleY_ = scale;
    if (draw_ != nullptr) draw_->SetPriority(static_cast<uint8_t>(basePriority_ + hold_ / kHoldFramesPerPriority));
    timer_ += s;
    if (timer_ < kGrowFrames && offset_ != 0.0f) {
        offset_ = kStartOffset * std::pow(kSettle, timer_);
        if (offset_ <= kSettled) offset_ = 0.0f;
    }
    if (timer_ >= kGrowFrames) {
        if (draw_ != nullptr) {
            draw_->SetPriority(static_cast<uint8_t>(basePriority_ + hold_ / kHoldFramesPerPriority + 1));
        }
        phase_ = 1;
        BeginRise();
    }
}

void ChainFontTask::BeginRise() {
    if (SqueezesAway()) {
        phase_ = 2;
        return;
    }
    riseSpeed_ = 0.0f;
    offset_ = 0.0f;
    timer_ = 0.0f;
}

void ChainFontTask::Rise(float s) {
    offset_ -= riseSpeed_ * s;
    riseSpeed_ += s / 4.0f;
    if (alpha_ <= kFadePerFrame * s) {
        alpha_ = 0.0f;
        End();
        return;
    }
    alpha_ -= kFadePerFrame * s;
}

void ChainFontTask::Squeeze(float s) {
    scaleX_ -= s / 4.0f;
    if (scaleX_ <= 0.0f) {
        scaleX_ = 0.0f;
        End();
    }
}

void ChainFontTask::End() {
    ended_ = true;
    if (draw_ != nullptr) draw_->SetVisible(false);
    if (!keptForReuse_) TaskBase::Kill(this);
}

}  // namespace Gumo::P2P
