#include "src/overlay/gumo2p/effect/gumo_zardo_hajike_eff_task.h"

#include <algorithm>
#include <cmath>

#include "src/game/gumo/effect/effect_base.h"
#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"

namespace Gumo::P2P {
namespace {

constexpr float kSpeedScale = 0.1f;
constexpr float kGravityShare = 1.0f / 3.0f;
constexpr float kDrag = 0.9765625f;
constexpr float kGrowFrames = 6.0f;
constexpr float kGrowth = 1.0f / 12.0f;
constexpr float kShrink = 0.0625f;
constexpr float kMinScale = 0.5f;
constexpr float kFramesPerCell = 3.0f;
constexpr float kAnimationFrames = 18.0f;

}  // namespace

GumoZardoHajikeEffTask::GumoZardoHajikeEffTask(Field2PBase* display, uint8_t player, Vec2 cell, ResTex* texture,
                                               float delay, bool mirror)
    : EffectTask(display), display_(display), clock_(delay), player_(player), displayScale_(display->GetScale()) {
    position_ = display->CellToScreen(cell);
    velocity_.x = static_cast<float>(EffectRandom(8) + 15) * displayScale_.x * kSpeedScale;
    if (mirror) velocity_.x = -velocity_.x;
    gravity_ = displayScale_.y * kGravityShare;
    bounceSpeed_ = displayScale_.y * (-38.0f - static_cast<float>(EffectRandom(5))) * kSpeedScale;
    velocity_.y = bounceSpeed_;
    floor_ = display->GetPosition().y + display->GetInnerRect().fieldSize.y;
    const CellRect& c = display->GetCellTable2()[kFirstPieceCell];
    const float rect[6] = {c.u, c.v, c.width, c.height, c.width * 0.5f, c.height * 0.5f};
    sprite_ = MakeEffectSprite(this, texture, kPriority, rect, position_, kBlendNormal);
    if (sprite_ != nullptr) sprite_->SetVisible(false);
    ScaleSprite(sprite_, scale_ * displayScale_.x, scale_ * displayScale_.y);
}

GumoZardoHajikeEffTask::~GumoZardoHajikeEffTask() {
    if (Effect::Base* effect = Effect::Base::GetCurrent()) effect->CountDownA(player_);
}

uint32_t GumoZardoHajikeEffTask::GetFrame() const { return static_cast<uint32_t>(frameClock_ / kFramesPerCell); }

bool GumoZardoHajikeEffTask::Step(float s) {
    if (phase_ == 0) {
        if (clock_ > 0.0f) {
            clock_ -= s;
            return false;
        }
        if (sprite_ != nullptr) sprite_->SetVisible(true);
        phase_ = 1;
        clock_ = 0.0f;
    }
    Move(s);
    if (clock_ < kGrowFrames) scale_ += kGrowth * s;
    const bool blinking = clock_ >= kBlinkFrom;
    if (blinking) scale_ = std::max(scale_ - kShrink * s, kMinScale);
    if (blinking && sprite_ != nullptr) sprite_->SetVisible((static_cast<uint32_t>(clock_) & 1u) != 0);
    clock_ += s;
    if (clock_ >= kLifeFrames) return true;
    frameClock_ += s;
    if (frameClock_ >= kAnimationFrames) frameClock_ = 0.0f;
    Show();
    return false;
}

void GumoZardoHajikeEffTask::Move(float s) {
    position_.x += velocity_.x * std::pow(kDrag, clock_) * s;
    position_.y += velocity_.y * s;
    velocity_.y += gravity_ * s;
    if (position_.y < floor_) return;
    bounceSpeed_ *= kBounceLoss;
    velocity_.y = bounceSpeed_;
    position_.y = floor_;
}

void GumoZardoHajikeEffTask::Show() {
    if (sprite_ == nullptr) return;
    const uint32_t frame = std::min(GetFrame(), kPieceCells - 1);
    const CellRect& c = display_->GetCellTable2()[kFirstPieceCell + frame];
    const float rect[6] = {c.u, c.v, c.width, c.height, c.width * 0.5f, c.height * 0.5f};
    sprite_->SetRectAndOrigin(rect);
    PlaceSprite(sprite_, position_);
    ScaleSprite(sprite_, scale_ * displayScale_.x, scale_ * displayScale_.y);
}

}  // namespace Gumo::P2P
