#include "src/overlay/gumo2p/effect/ojama_effect_task.h"

#include <algorithm>
#include <cmath>

#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect/effect_2p.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/ui/outgame_context.h"

namespace Gumo::P2P {
namespace {

constexpr float kPuffLife = 16.0f;
constexpr float kPuffFadeFrom = 12.0f;
constexpr float kPuffFade = 0.25f;
constexpr float kPuffSizeFactor = 0.6666667f;
constexpr float kPuffDrift = -0.025f;
constexpr float kDriftDecay = 0.9f;
constexpr float kStampDecay = 0.94f;
constexpr float kStampAnimateFrom = 8.0f;
constexpr float kStampLife = 32.0f;
constexpr float kStampFadeFrom = 24.0f;
constexpr float kFadeStep = 31.875f;
constexpr uint32_t kSmokeCells = 8;
constexpr uint32_t kEyeCell = 177;
constexpr uint32_t kFragmentCell = 176;
constexpr float kFragmentSlice = 14.0f;
constexpr float kEyeLife = 30.0f;
constexpr float kEyeFade = 16.0f;
constexpr float kGone = 32.0f;
constexpr float kFragmentDecay = 0.95f;
constexpr float kFragmentFadeFrom = 8.0f;

// How far a motion with a per-frame decay has carried after t frames.
float Decayed(float velocity, float decay, float t) { return velocity * (1.0f - std::pow(decay, t)) / (1.0f - decay); }

float CellRectValues(const CellRect& cell, float out[6]) {
    out[0] = cell.u;
    out[1] = cell.v;
    out[2] = cell.width;
    out[3] = cell.height;
    out[4] = cell.width * 0.5f;
    out[5] = cell.height * 0.5f;
    return cell.width;
}

uint8_t FadeAlpha(float* alpha, float step) {
    *alpha = std::max(*alpha - std::trunc(step), 0.0f);
    return static_cast<uint8_t>(*alpha);
}

}  // namespace

OjamaFallEffDraw::OjamaFallEffDraw(TaskBase* owner, Field2PBase* display, ResTex* texture, float size)
    : DrawList::Obj(owner, display->GetScreen()), display_(display), texture_(texture), size_(size) {
    SetPriority(kPriority);
}

void OjamaFallEffDraw::Draw(void* /*context*/) {
    if (!BeginFieldDrawScaledNoCheck(*display_, {0.0f, 0.0f})) return;
    Graphic& g = *app::ui::OutgameContext::CurrentGraphic();
    const float* r = GetEffectRect(row_).values;
    g.SetBlendMode(kBlendAdditive);
    g.SetAlpha(alpha_);
    g.BindTexture(texture_);
    const float x = position_.x - size_ * r[4];
    const float y = position_.y - size_ * r[5];
    g.DrawTexBox(x, y, x + size_ * r[2], y + size_ * r[3], 0.0f, r[0], r[1], r[2], r[3]);
    g.SetAlpha(1.0f);
    g.PopMatrix(1);
}

OjamaFallEffTask::OjamaFallEffTask(Field2PBase* display, Vec2 cell, float dx, ResTex* texture)
    : EffectTask(display) {
    const Vec2 size = display->GetInnerRect().cellSize;
    start_ = {(cell.x + dx) * size.x, (cell.y + 0.5f) * size.y};
    x_ = start_.x;
    const float scale = display->GetOffset().x;
    draw_ = new OjamaFallEffDraw(this, display, texture, scale * kPuffSizeFactor);
    clock_ = static_cast<float>(EffectRandom(10)) * 0.1f;
    driftVelocity_ = static_cast<float>(EffectRandom(10) + 30) * scale * kPuffDrift;
    if (dx > 0.0f) driftVelocity_ = -driftVelocity_;
    if (draw_ != nullptr) draw_->Set(start_, alpha_, kEffectRectSmoke);
}

bool OjamaFallEffTask::Step(float s) {
    clock_ = std::min(clock_ + s, kPuffLife);
    if (clock_ >= kPuffFadeFrom) {
        alpha_ -= kPuffFade * s;
        if (alpha_ <= 0.0f) return true;
    }
    driftClock_ += s;
    x_ = start_.x + Decayed(driftVelocity_, kDriftDecay, driftClock_);
    const auto row = kEffectRectSmoke + std::min(static_cast<uint32_t>(clock_ / 2.0f), kSmokeCells - 1);
    if (draw_ != nullptr) draw_->Set({x_, start_.y}, alpha_, row);
    return false;
}

OjamaStampEffTask::OjamaStampEffTask(Field2PBase* display, int32_t side, float step, ResTex* texture)
    : EffectTask(display) {
    const Vec2& scale = display->GetScale();
    const Vec2& position = display->GetPosition();
    const FieldDrawFrame& frame = display->GetInnerRect();
    const auto direction = static_cast<float>(side);
    position_.x = (step + frame.cellSize.x * 0.5f) * scale.x * direction + position.x + frame.fieldSize.x * scale.x * 0.5f;
    position_.y = (2.0f - static_cast<float>(EffectRandom(5))) * scale.y + position.y + frame.fieldSize.y * scale.y;
    startX_ = position_.x;
    const Vec2& size = display->GetOffset();
    velocity_ = (static_cast<float>(EffectRandom(16)) * 25.0f + 112.0f) * size.x * direction * 0.01f;
    sprite_ = MakeEffectSprite(this, texture, kPriority, GetEffectRect(kEffectRectSmoke).values, position_, kBlendAdditive);
    ScaleSprite(sprite_, size.x, size.y);
}

OjamaStampEffTask::OjamaStampEffTask(Field2PBase* display, Vec2 position, float velocity, Vec2 size, ResTex* texture)
    : EffectTask(display), position_(position), startX_(position.x), velocity_(velocity) {
    sprite_ = MakeEffectSprite(this, texture, kPriority, GetEffectRect(kEffectRectSmoke).values, position_, kBlendAdditive);
    ScaleSprite(sprite_, size.x, size.y);
}

uint32_t OjamaStampEffTask::GetSmokeRow() const {
    return kEffectRectSmoke + std::min(static_cast<uint32_t>(animation_ / 4.0f), kSmokeCells - 1);
}

bool OjamaStampEffTask::Step(float s) {
    if (phase_ == 0) {
        clock_ -= s;
        if (clock_ > 0.0f) return false;
        phase_ = 1;
        clock_ = 0.0f;
    }
    position_.x = startX_ + Decayed(velocity_, kStampDecay, clock_);
    clock_ += s;
    if (clock_ > kStampAnimateFrom) animation_ += s;
    if (clock_ >= kStampLife) return true;
    if (clock_ > kStampFadeFrom) FadeAlpha(&alpha_, kFadeStep * s);
    if (sprite_ != nullptr) {
        PlaceSprite(sprite_, position_);
        sprite_->SetRectAndOrigin(GetEffectRect(GetSmokeRow()).values);
        sprite_->SetAlpha(static_cast<uint8_t>(alpha_));
    }
    return false;
}

HardOjamaEyeTask::HardOjamaEyeTask(Field2PBase* display, Vec2 cell) : EffectTask(display) {
    const Vec2 p = display->CellToScreen(cell);
    const Vec2& scale = display->GetScale();
    float rect[6];
    CellRectValues(display->GetCellTable()[kEyeCell], rect);
    position_ = {p.x + scale.x, p.y + 3.0f * scale.y};
    sprite_ = MakeEffectSprite(this, display->GetSkinTexture(), kPriority, rect, position_, kBlendNormal);
    ScaleSprite(sprite_, scale.x, scale.y);
    velocityY_ = -scale.y;
    baseX_ = p.x;
    amplitude_ = display->GetInnerRect().cellSize.x * scale.x;
}

bool HardOjamaEyeTask::Step(float s) {
    if (phase_ == 0) {
        clock_ -= s;
        if (clock_ > 0.0f) return false;
        phase_ = 1;
        clock_ = 0.0f;
    }
    position_.y += velocityY_ * s;
    position_.x = baseX_ + Sin16(sway_) * amplitude_ * 0.5f;
    clock_ += s;
    sway_ = static_cast<uint16_t>(sway_ + static_cast<int32_t>(2048.0f * s));
    if (clock_ > kEyeLife) FadeAlpha(&alpha_, kEyeFade * s);
    if (alpha_ < kGone) return true;
    if (sprite_ != nullptr) {
        sprite_->SetAlpha(static_cast<uint8_t>(alpha_));
        PlaceSprite(sprite_, position_);
    }
    return false;
}

HardOjamaPartsTask::HardOjamaPartsTask(Field2PBase* display, uint8_t player, Vec2 position, uint32_t index)
    : EffectTask(display), player_(player), position_(position) {
    const Vec2& scale = display->GetScale();
    float rect[6];
    CellRectValues(display->GetCellTable()[kFragmentCell], rect);
    rect[0] += static_cast<float>(index + 1) * kFragmentSlice;
    sprite_ = MakeEffectSprite(this, display->GetSkinTexture(), kPriority, rect, position_, kBlendNormal);
    ScaleSprite(sprite_, scale.x, scale.y);
    const auto k = static_cast<int32_t>(index);
    int32_t a = k < 4 ? k * 0x1000 - 0x6000 : 0x6000 - k * 0x1000;
    a = a - static_cast<int32_t>(EffectRandom(0x1000)) + 0x800;
    const float speed = static_cast<float>(EffectRandom(10) + 10) * 7.0f * 0.01f;
    const auto angle = static_cast<uint16_t>(a);
    velocity_ = {speed * Cos16(angle) * scale.x, speed * Sin16(angle) * scale.y};
}

HardOjamaPartsTask::~HardOjamaPartsTask() {
    if (Effect::Base* effect = Effect::Base::GetCurrent()) effect->CountDownB(player_);
}

bool HardOjamaPartsTask::Step(float s) {
    const float decay = std::pow(kFragmentDecay, clock_);
    position_.x += velocity_.x * decay * s;
    position_.y += velocity_.y * decay * s;
    clock_ += s;
    if (clock_ > kFragmentFadeFrom) FadeAlpha(&alpha_, kEyeFade * s);
    if (alpha_ < kGone) return true;
    if (sprite_ != nullptr) {
        sprite_->SetAlpha(static_cast<uint8_t>(alpha_));
        PlaceSprite(sprite_, position_);
    }
    return false;
}

}  // namespace Gumo::P2P
