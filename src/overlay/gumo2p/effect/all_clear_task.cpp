#include "src/overlay/gumo2p/effect/all_clear_task.h"

#include <algorithm>
#include <cmath>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"

namespace Gumo::P2P {
namespace {

constexpr float kLettering[6] = {4, 4, 320, 224, 160, 112};
constexpr float kStar[6] = {340, 4, 44, 44, 22, 22};
constexpr float kPlainDrop = 0.1875f;
constexpr float kBelowScreen = 1103.0f;
constexpr float kSlideDecay = 0.8f;
constexpr float kOffTop = -64.0f;
constexpr float kStarDrift = 0.125f;
constexpr float kStarDepth = -2.0f;

struct StarRow {
    int16_t dx;
    int16_t dy;
    int16_t delay;
    int16_t moveTime;
};
constexpr StarRow kStarRows[AllClearFontStarTask::kStars] = {
    {-125, -55, 0, 24}, {-125, 55, 0, 42}, {125, 55, 38, 0}, {125, -55, 10, 24}, {0, 0, 22, 10}};

const Field::GumoFieldBase* RulesField(TaskBase* player) {
    const auto* rules = static_cast<const Player::GumoPlayerBase*>(player);
    return rules != nullptr ? rules->GetField() : nullptr;
}

// The notices run on the match's speed times the player's field speed.
float NoticeClock(TaskBase* player) {
    const Field::GumoFieldBase* field = RulesField(player);
    const float fieldSpeed = field != nullptr && field->GetSpeed() > 0.0f ? field->GetSpeed() : 1.0f;
    return MatchSpeed() * fieldSpeed;
}

Vec2 NoticePoint(const Field2PBase& display, float drop) {
    const FieldDrawFrame& frame = display.GetInnerRect();
    const Vec2& position = display.GetPosition();
    return {position.x + frame.fieldSize.x * frame.cellScale.x * 0.5f,
            position.y + frame.fieldSize.y * drop * frame.cellScale.y};
}

// Advances a timed phase; true (and the timer restarted) when it reaches its length.
bool Timed(float* timer, float dt, float length) {
    *timer += dt;
    if (*timer < length) return false;
    *timer = 0.0f;
    return true;
}

}  // namespace

AllClearFontTask::AllClearFontTask(TaskBase* player, Field2PBase* display, ResTex* texture)
    : AllClearFontTask(player, display, texture, kPriority) {}

AllClearFontTask::AllClearFontTask(TaskBase* player, Field2PBase* display, ResTex* texture, uint8_t priority)
    : TaskBase(kTaskGroup, player), player_(player), display_(display), layoutScale_(display->GetInnerRect().cellScale) {
    sprite_ = MakeEffectSprite(this, texture, priority, kLettering, NoticePoint(*display, kPlainDrop), kBlendNormal);
    ScaleSprite(sprite_, 0.0f, 0.0f);
}

void AllClearFontTask::ThrowStars(Vec2 position, uint8_t priority) {
    ThrowAllClearStars(player_, display_, position, priority);
}

void AllClearFontTask::Update() {
    if (Step(NoticeClock(player_))) TaskBase::Kill(this);
}

bool AllClearFontTask::Step(float dt) {
    const uint32_t phase = phase_;
    switch (phase) {
        case 0:
            scaleX_ += 0.11f * dt;
            if (Timed(&timer_, dt, 10.0f)) {
                scaleX_ = 1.1f;
                phase_ = 1;
            }
            break;
        case 1:
            scaleX_ -= 0.0375f * dt;
            if (Timed(&timer_, dt, 8.0f)) {
                if (sprite_ != nullptr) {
                    const float* p = sprite_->GetPosition();
                    ThrowStars({p[0], p[1]}, static_cast<uint8_t>(sprite_->GetPriority() - 1));
                }
                scaleX_ = 0.8f;
                phase_ = 2;
            }
            break;
        case 2:
            scaleX_ += 0.025f * dt;
            if (Timed(&timer_, dt, 8.0f)) {
                scaleX_ = 1.0f;
                phase_ = 3;
            }
            break;
        case 3:
            if (Timed(&timer_, dt, 24.0f)) phase_ = 4;
            break;
        default:
            scaleY_ -= 0.1f * dt;
            scaleX_ += 0.1f * dt;
            alpha_ = std::max(alpha_ - 21.333334f * dt, 0.0f);
            if (scaleY_ <= 0.25f) return true;
            break;
    }
    if (phase <= 2) scaleY_ = scaleX_;
    ApplyToSprite();
    return false;
}

void AllClearFontTask::ApplyToSprite() {
    if (sprite_ == nullptr) return;
    sprite_->SetAlpha(static_cast<uint8_t>(alpha_));
    ScaleSprite(sprite_, scaleX_ * layoutScale_.x, scaleY_ * layoutScale_.y);
}

AllClearFontClassicTask::AllClearFontClassicTask(TaskBase* player, Field2PBase* display, ResTex* texture)
    : TaskBase(kTaskGroup, player), player_(player), display_(display) {
    SetStart();
    sprite_ = MakeEffectSprite(this, texture, kPriority, kLettering, position_, kBlendNormal);
    const Vec2 scale = display->GetInnerRect().cellScale;
    ScaleSprite(sprite_, scale.x, scale.y);
    if (sprite_ != nullptr) {
        const float o[2] = {0.0f, offset_};
        sprite_->SetOffset(o);
    }
}

void AllClearFontClassicTask::SetStart() {
    const Vec2 scale = display_->GetInnerRect().cellScale;
    position_ = NoticePoint(*display_, kFieldDrop);
    startOffset_ = kBelowScreen * scale.y - position_.y;
    offset_ = startOffset_;
}

void AllClearFontClassicTask::ParkUnused() {
    keptForReuse_ = true;
    Park();
}

void AllClearFontClassicTask::Park() {
    parked_ = true;
    if (sprite_ != nullptr) sprite_->SetVisible(false);
}

void AllClearFontClassicTask::Restart(ResTex* texture) {
    TaskBase::MoveToGroupTail(this);
    parked_ = false;
    phase_ = 0;
    timer_ = 0.0f;
    riseSpeed_ = 0.0f;
    flip_ = 0;
    scaleX_ = 1.0f;
    scaleY_ = 1.0f;
    SetStart();
    if (sprite_ == nullptr) return;
    RemakeEffectSprite(sprite_, texture, kPriority, kLettering, position_, kBlendNormal);
    const Vec2 scale = display_->GetInnerRect().cellScale;
    ScaleSprite(sprite_, scale.x, scale.y);
    const float o[2] = {0.0f, offset_};
    sprite_->SetOffset(o);
}

bool AllClearFontClassicTask::FieldStillShowsClear() const {
    const Field::GumoFieldBase* field = RulesField(player_);
    if (field == nullptr || field->IsOver()) return false;
    const uint8_t* flags = field->GetAllClearFlags();
    return flags != nullptr && (flags[0] != 0 || flags[1] != 0);
}

void AllClearFontClassicTask::Update() {
    if (parked_ || !Step(NoticeClock(player_))) return;
    if (keptForReuse_) {
        Park();
    } else {
        TaskBase::Kill(this);
    }
}

Vec2 AllClearFontClassicTask::LayoutScale() const { return display_->GetInnerRect().cellScale; }

bool AllClearFontClassicTask::Step(float dt) {
    const Vec2 scale = LayoutScale();
    const uint32_t phase = phase_;
    switch (phase) {
        case 0:
            timer_ += dt;
            offset_ = startOffset_ * std::pow(kSlideDecay, timer_);
            if (offset_ < 2.0f * scale.y) {
                offset_ = 0.0f;
                phase_ = 1;
            }
            break;
        case 1:
            if (FieldStillShowsClear()) break;
            ThrowAllClearStars(player_, display_, position_, kPriority - 1);
            timer_ = 0.0f;
            phase_ = 2;
            break;
        case 2:
            scaleX_ += 0.0375f * dt;
            if (Timed(&timer_, dt, 8.0f)) {
                scaleX_ = 1.3f;
                phase_ = 3;
            }
            break;
        case 3:
            scaleX_ -= 0.023076924f * dt;
            if (Timed(&timer_, dt, 13.0f)) {
                scaleX_ = 1.0f;
                phase_ = 4;
            }
            break;
        default:
            flip_ = static_cast<uint16_t>(flip_ + static_cast<int32_t>(std::lround(8192.0f * dt)));
            scaleX_ = Cos16(flip_);
            riseSpeed_ += 0.5f * scale.y * dt;
            position_.y -= riseSpeed_;
            if (position_.y < kOffTop * scale.y) return true;
            break;
    }
    if (phase == 2 || phase == 3) scaleY_ = scaleX_;
    if (sprite_ != nullptr) {
        const float o[2] = {0.0f, offset_};
        sprite_->SetOffset(o);
        PlaceSprite(sprite_, position_);
        ScaleSprite(sprite_, scaleX_ * scale.x, scaleY_ * scale.y);
    }
    return false;
}

AllClearFontStarTask::AllClearFontStarTask(TaskBase* player, Field2PBase* /*display*/, ResTex* texture, Vec2 position,
                                           uint8_t priority, uint32_t star)
    : EffectTask(player) {
    const StarRow& row = kStarRows[star % kStars];
    const float jitterY = static_cast<float>(EffectRandom(60)) - 30.0f;
    const float jitterX = static_cast<float>(EffectRandom(60)) - 30.0f;
    position_ = {position.x + row.dx + jitterX, position.y + row.dy + jitterY};
    velocity_ = {row.dx >= 0 ? kStarDrift : -kStarDrift, 0.0f};
    delay_ = row.delay;
    moveTime_ = row.moveTime;
    Start(texture, priority, star);
}

AllClearFontStarTask::AllClearFontStarTask(TaskBase* player, ResTex* texture, Vec2 position, uint8_t priority,
                                           uint32_t star, const Throw& thrown)
    : EffectTask(player) {
    position_ = {position.x + thrown.dx, position.y + thrown.dy};
    velocity_ = {thrown.dx >= 0 ? kStarDrift : -kStarDrift, 0.0f};
    delay_ = thrown.delay;
    moveTime_ = thrown.hold;
    Start(texture, priority, star);
}

// The first three stars fade in, the last two grow in.
void AllClearFontStarTask::Start(ResTex* texture, uint8_t priority, uint32_t star) {
    sprite_ = MakeEffectSprite(this, texture, priority, kStar, position_, kBlendNormal);
    if (sprite_ != nullptr) sprite_->SetDepth(kStarDepth);
    if (star < 3) {
        alpha_ = 0.0f;
    } else {
        scale_ = 0.0f;
    }
    if (sprite_ != nullptr) sprite_->SetAlpha(static_cast<uint8_t>(alpha_));
    ScaleSprite(sprite_, scale_, scale_);
}

bool AllClearFontStarTask::Step(float s) {
    switch (phase_) {
        case 0:
            if (delay_ > 0.0f) {
                delay_ -= s;
            } else {
                phase_ = 1;
            }
            break;
        case 1:
            alpha_ = std::min(alpha_ + 51.0f * s, 255.0f);
            scale_ = std::min(scale_ + 0.2f * s, 1.0f);
            timer_ += s;
            if (timer_ > 5.0f) {
                alpha_ = 255.0f;
                scale_ = 1.0f;
                phase_ = 2;
            }
            break;
        default:
            position_.x += velocity_.x * s;
            position_.y += velocity_.y * s;
            if (moveTime_ > 0.0f) {
                moveTime_ -= s;
            } else {
                scale_ -= 0.2f * s;
                if (scale_ < 0.0f) return true;
            }
            break;
    }
    if (sprite_ != nullptr) {
        sprite_->SetAlpha(static_cast<uint8_t>(alpha_));
        PlaceSprite(sprite_, position_);
        ScaleSprite(sprite_, scale_, scale_);
        sprite_->SetRotation(static_cast<uint16_t>(sprite_->GetRotation() - static_cast<int32_t>(0.125f * s)));
    }
    return false;
}

void ThrowAllClearStars(TaskBase* player, Field2PBase* display, Vec2 position, uint8_t priority) {
    ResTex* texture = EffectTexture(4);
    for (uint32_t i = 0; i < AllClearFontStarTask::kStars; ++i) {
        new AllClearFontStarTask(player, display, texture, position, priority, i);
    }
}

}  // namespace Gumo::P2P
