#include "src/overlay/gumo2p/effect/gumo_sun_erase_effect.h"

#include <cmath>

#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"

namespace Gumo::P2P {
namespace {

constexpr float kRingRect[6] = {0.0f, 0.0f, 76.0f, 76.0f, 38.0f, 38.0f};
constexpr float kFlashRect[6] = {96.0f, 0.0f, 144.0f, 144.0f, 72.0f, 72.0f};
constexpr float kAlphaStep = 31.875f;
constexpr float kFlashGrowth = 0.125f;
constexpr float kFlashBloom = 1.04f;
constexpr uint8_t kOpaque = 255;

// The alpha byte moves by whole steps of the frame's share; it wraps as the byte it is.
uint8_t AlphaStep(float speed) { return static_cast<uint8_t>(static_cast<int32_t>(kAlphaStep * speed)); }

}  // namespace

GumoSunEraseEffect1::GumoSunEraseEffect1(Field2PBase* display) : EffectTask(display), display_(display) {}

void GumoSunEraseEffect1::Setup(Field2PBase* display, Vec2 cell, ResTex* texture) {
    display_ = display;
    texture_ = texture;
    displayScale_ = display->GetScale();
    const FieldDrawFrame& frame = display->GetInnerRect();
    const Vec2 at = display->CellToScreen(cell);
    position_ = {at.x + frame.cellSize.x * frame.cellScale.x * displayScale_.x * 0.5f,
                 at.y + frame.cellSize.y * frame.cellScale.y * displayScale_.y * 0.5f};
    sprite_ = MakeEffectSprite(this, texture, kPriority, kRingRect, position_, kBlendNormal);
    if (sprite_ == nullptr) return;
    sprite_->SetAlpha(0);
    ScaleSprite(sprite_, displayScale_.x, displayScale_.y);
}

bool GumoSunEraseEffect1::Step(float s) {
    if (sprite_ == nullptr) return true;
    timer_ += s;
    if (phase_ == 0) {
        sprite_->SetAlpha(static_cast<uint8_t>(sprite_->GetAlpha() + AlphaStep(s)));
        if (timer_ < kPhaseFrames) return false;
        static_cast<void>(new GumoSunEraseEffect2(display_, position_, texture_));
        sprite_->SetAlpha(kOpaque);
        phase_ = 1;
        timer_ = 0.0f;
        return false;
    }
    sprite_->SetAlpha(static_cast<uint8_t>(sprite_->GetAlpha() - AlphaStep(s)));
    return timer_ >= kPhaseFrames;
}

GumoSunEraseEffect2::GumoSunEraseEffect2(Field2PBase* display, Vec2 position, ResTex* texture)
    : EffectTask(display), displayScale_(display->GetScale()) {
    sprite_ = MakeEffectSprite(this, texture, kPriority, kFlashRect, position, kBlendNormal);
    ScaleSprite(sprite_, scale_ * displayScale_.x, scale_ * displayScale_.y);
}

bool GumoSunEraseEffect2::Step(float s) {
    if (sprite_ == nullptr) return true;
    timer_ += s;
    bool over = false;
    if (phase_ == 0) {
        scale_ += kFlashGrowth * s;
        if (timer_ >= GumoSunEraseEffect1::kPhaseFrames) {
            phaseStartScale_ = scale_;
            phase_ = 1;
            timer_ = 0.0f;
        }
    } else {
        scale_ = phaseStartScale_ * std::pow(kFlashBloom, timer_);
        sprite_->SetAlpha(static_cast<uint8_t>(sprite_->GetAlpha() - AlphaStep(s)));
        over = timer_ >= GumoSunEraseEffect1::kPhaseFrames;
    }
    ScaleSprite(sprite_, scale_ * displayScale_.x, scale_ * displayScale_.y);
    return over;
}

}  // namespace Gumo::P2P
