#include "src/overlay/gumo2p/effect/result_font_task.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/field/scene_port_2p.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kResultTexture = 3;
constexpr uint32_t kRectGameWon = 52;
constexpr uint32_t kRectMatchWon = 53;
constexpr uint32_t kRectGameLost = 54;
constexpr uint32_t kRectMatchLost = 55;
constexpr uint8_t kGamePriority = 81;
constexpr uint8_t kMatchPriority = 86;
constexpr float kWaveStep = 640.0f;
constexpr float kWordBob = 4.0f;
constexpr float kGravity = 0.5f;
constexpr float kFallOut = 1080.0f;
constexpr int32_t kMaxTilt = 4096;
constexpr float kDropStart = -64.0f;
constexpr float kSettleFrames = 24.0f;
constexpr float kSettleC = 3.0f / 16384.0f;
constexpr float kOffLeft = -1920.0f;
constexpr float kOffRight = 3840.0f;
constexpr float kSmokeDecay = 0.9f;
constexpr float kSmokeLife = 40.0f;
constexpr float kSmokeFadeFrom = 32.0f;
constexpr uint32_t kConfettiCells = 6;
constexpr uint32_t kConfettiFrames = 8;
constexpr float kConfettiFrameStep = 40.0f;
constexpr float kBurstDecay = 0.92f;
constexpr float kFallGrowth = 1.08f;
// Thirds do not add up exactly in floats; the landing must not slip a frame for it.
constexpr float kZoomTolerance = 1e-4f;

uint16_t Angle(float units) { return static_cast<uint16_t>(static_cast<int64_t>(units)); }

}  // namespace

ResultFontTask::ResultFontTask(TaskBase* player, const uint8_t* resultFlags, uint32_t playerIndex)
    : TaskBase(kTaskGroup, player), flags_(resultFlags), index_(playerIndex < 4 ? playerIndex : 0) {}

void ResultFontTask::Update() {
    const ScenePort2P* scene = ScenePort2P::GetCurrent();
    if (Step(MatchSpeed(), scene != nullptr ? scene->GetFrameCount() : 0)) TaskBase::Kill(this);
}

void ResultFontTask::SetFlag() {
    if (flags_ != nullptr) const_cast<uint8_t*>(flags_)[index_] = 1;
}

void ResultFontTask::Place(const Field2PBase& display, float drop, uint32_t rect, uint8_t priority) {
    const FieldDrawFrame& frame = display.GetInnerRect();
    baseScale_ = frame.cellScale;
    position_ = {display.GetPosition().x + frame.fieldSize.x * baseScale_.x * 0.5f,
                 display.GetPosition().y + frame.fieldSize.y * baseScale_.y * drop};
    sprite_ = MakeEffectSprite(this, EffectTexture(kResultTexture), priority, GetEffectRect(rect).values, position_,
                               kBlendNormal);
    ScaleSprite(sprite_, baseScale_.x, baseScale_.y);
}

WinFontTask::WinFontTask(TaskBase* player, Field2PBase* display, const uint8_t* flags, uint32_t playerIndex)
    : ResultFontTask(player, flags, playerIndex) {
    Place(*display, 9.0f / 144.0f, kRectGameWon, kGamePriority);
}

bool WinFontTask::Step(float s, uint32_t n) {
    if (IsFlagged()) return true;
    PlaceSprite(sprite_, {position_.x, position_.y + kWordBob * Sin16(Angle(static_cast<float>(n) * kWaveStep * s))});
    return false;
}

LoseFontTask::LoseFontTask(TaskBase* player, Field2PBase* display, const uint8_t* flags, uint32_t playerIndex)
    : ResultFontTask(player, flags, playerIndex) {
    Place(*display, 0.18055555f, kRectGameLost, kGamePriority);
}

bool LoseFontTask::Step(float s, uint32_t n) {
    if (phase_ == 0) {
        ScaleSprite(sprite_, baseScale_.x + Sin16(Angle(static_cast<float>(n) * kWaveStep)) / 12.0f, baseScale_.y);
        if (!IsFlagged()) return false;
        const Manager* manager = Manager::GetCurrent();
        const bool matchWon = manager != nullptr && manager->GetWinsPerSet() > 0 &&
                              manager->GetWinCount(index_) >= manager->GetWinsPerSet();
        if (matchWon) return true;
        phase_ = 1;
        return false;
    }
    position_.y += fallSpeed_ * s;
    fallDistance_ += fallSpeed_ * s;
    fallSpeed_ += kGravity * s;
    rotation_ = static_cast<uint16_t>(std::min<int32_t>(rotation_ + static_cast<int32_t>(std::lround(s * 4096.0f)) / 32, kMaxTilt));
    if (fallDistance_ >= kFallOut) return true;
    PlaceSprite(sprite_, position_);
    if (sprite_ != nullptr) sprite_->SetRotation(rotation_);
    return false;
}

MatchLoseFontTask::MatchLoseFontTask(TaskBase* player, Field2PBase* display, uint8_t* flags, uint32_t playerIndex)
    : ResultFontTask(player, flags, playerIndex), writableFlags_(flags) {
    Place(*display, 0.1388889f, kRectMatchLost, kMatchPriority);
    landingY_ = position_.y;
    yScale_ = baseScale_.y;
    position_.y = kDropStart;
    PlaceSprite(sprite_, position_);
    if (sprite_ != nullptr) sprite_->SetRotation(rotation_);
}

bool MatchLoseFontTask::Step(float s, uint32_t /*sceneFrame*/) {
    float factor = 1.0f;
    switch (phase_) {
        case 0:
        case 1:
            position_.y += fallSpeed_ * s;
            fallSpeed_ += kGravity * s;
            if (phase_ == 0 && position_.y >= landingY_ - 12.0f * yScale_) {
                SetFlag();
                phase_ = 1;
            } else if (phase_ == 1 && position_.y >= landingY_) {
                timer_ = kSettleFrames;
                position_.y = landingY_;
                acceleration_ = 2.0f * 16.0f * yScale_ / ((kSettleFrames - kSettleC) * (kSettleFrames - kSettleC));
                fallSpeed_ = -acceleration_ * kSettleC;
                phase_ = 2;
            }
            break;
        case 2:
            rotation_ = static_cast<uint16_t>(rotation_ + static_cast<int32_t>(std::lround(s * 4096.0f)) / 24);
            fallSpeed_ += acceleration_ * s;
            position_.y += fallSpeed_ * s;
            timer_ -= s;
            if (timer_ <= 0.0f) {
                rotation_ = 0;
                position_.y = landingY_;
                phase_ = 3;
            }
            break;
        default: {
            Manager* manager = Manager::GetCurrent();
            const Player::GumoPlayerBase* player = manager != nullptr ? manager->GetPlayer(index_, 2) : nullptr;
            const uint32_t v = player != nullptr ? player->GetFrameCount() : 0;
            factor = 1.0f + Sin16(Angle(static_cast<float>(v) * kWaveStep)) / 12.0f;
            break;
        }
    }
    if (sprite_ != nullptr) {
        sprite_->SetRotation(rotation_);
        PlaceSprite(sprite_, position_);
        ScaleSprite(sprite_, factor * baseScale_.x, factor * baseScale_.y);
    }
    return false;
}

MatchWinFontTask::MatchWinFontTask(TaskBase* player, Field2PBase* display, uint8_t* flags, uint32_t playerIndex)
    : ResultFontTask(player, flags, playerIndex), writableFlags_(flags), display_(display) {
    Place(*display, 0.0625f, kRectMatchWon, kMatchPriority);
    baseY_ = position_.y;
    if (sprite_ != nullptr) sprite_->SetVisible(false);
}

bool MatchWinFontTask::Step(float s, uint32_t n) {
    if (delay_ > 0.0f) {
        delay_ -= s;
        return false;
    }
    switch (phase_) {
        case 0:
            if (sprite_ != nullptr) sprite_->SetVisible(true);
            zoom_ -= s / 3.0f;
            if (zoom_ <= 1.0f + kZoomTolerance) {
                SetFlag();
                ThrowConfetti();
                zoom_ = 1.0f;
                phase_ = 1;
            }
            break;
        case 1:
            zoom_ += s / 8.0f;
            if (zoom_ >= 1.5f) {
                zoom_ = 1.5f;
                phase_ = 2;
            }
            break;
        case 2:
            zoom_ -= s / 4.0f;
            if (zoom_ <= 1.0f) {
                zoom_ = 1.0f;
                phase_ = 3;
            }
            break;
        default:
            position_.y = baseY_ + kWordBob * Sin16(Angle(static_cast<float>(n) * kWaveStep * s));
            break;
    }
    PlaceSprite(sprite_, position_);
    ScaleSprite(sprite_, zoom_ * baseScale_.x, zoom_ * baseScale_.y);
    return false;
}

void MatchWinFontTask::ThrowConfetti() {
    const FieldDrawFrame& frame = display_->GetInnerRect();
    const Vec2 scale{frame.cellScale.x * display_->GetScale().x, frame.cellScale.y * display_->GetScale().y};
    const Vec2 start{position_.x, display_->GetPosition().y + frame.fieldSize.y * scale.y * 0.75f};
    for (uint32_t i = 0; i < GameWinEff::kPieces; ++i) new GameWinEff(this, start, scale, i);
}

GameWinEff::GameWinEff(TaskBase* word, Vec2 start, Vec2 scale, uint32_t piece)
    : EffectTask(word), scale_(scale), base_(start), position_(start) {
    const auto angle = static_cast<uint16_t>(piece * 0x888 + EffectRandom(1024));
    velocity_.x = static_cast<float>(EffectRandom(600) + 1200) * Cos16(angle) / 90.0f;
    velocity_.y = -static_cast<float>(1200 + EffectRandom(6000)) / 110.0f;
    period_ = EffectRandom(4) + 3;
    cell_ = EffectRandom(kConfettiCells);
    fallLimit_ = static_cast<float>(EffectRandom(30) + 10) * scale.y * 0.1f;
    sprite_ = MakeEffectSprite(this, EffectTexture(kResultTexture), kPriority,
                               GetEffectRect(kEffectRectConfetti + cell_).values, position_, kBlendNormal);
    ScaleSprite(sprite_, scale.x, scale.y);
}

bool GameWinEff::Step(float s) {
    timer_ += s;
    const float jitter = (EffectRandom(2) == 0 ? -4.0f : 4.0f) * scale_.x;
    if (phase_ == 0) {
        const float decay = std::pow(kBurstDecay, timer_);
        const float dy = velocity_.y * decay * s;
        position_.x += velocity_.x * decay * s + jitter;
        position_.y += dy;
        if (dy > -1.0f && dy < 1.0f) {
            velocity_.y = 1.0f;
            phase_ = 1;
        }
    } else if (phase_ == 1) {
        const float fall = velocity_.y * std::pow(kFallGrowth, fallTimer_);
        position_.y += fall * s;
        position_.x += jitter;
        fallTimer_ += s;
        if (fall > fallLimit_) {
            base_.x = position_.x;
            velocity_.y = fallLimit_;
            amplitude_ = static_cast<float>(EffectRandom(8) + 8) * 40.0f;
            phase_ = 2;
        }
    } else {
        sway_ = static_cast<uint16_t>(sway_ + static_cast<int32_t>(s * 512.0f));
        if (timer_ == std::trunc(timer_)) base_.x += jitter;
        position_.y += s * velocity_.y;
        position_.x = base_.x + Cos16(sway_) * amplitude_ * 0.01f;
        if (position_.y > base_.y + kFallOut + scale_.y * 8.0f) return true;
    }
    if (sprite_ != nullptr) {
        float rect[6];
        std::copy(std::begin(GetEffectRect(kEffectRectConfetti + cell_).values),
                  std::end(GetEffectRect(kEffectRectConfetti + cell_).values), rect);
        rect[0] += kConfettiFrameStep * std::floor(animation_ / static_cast<float>(period_));
        sprite_->SetRectAndOrigin(rect);
        PlaceSprite(sprite_, position_);
    }
    animation_ += s;
    if (animation_ >= static_cast<float>(kConfettiFrames * period_)) animation_ = 0.0f;
    return false;
}

LoseByAttackTask::LoseByAttackTask(Field2PBase* display, float frames)
    : EffectTask(display),
      display_(display),
      baseShift_(display->GetInnerRect().shift),
      framesLeft_(frames > 0.0f ? frames : 1.0f) {
    const float n = framesLeft_;
    const float targetX = (display->GetDisplaySlot() & 1u) == 0 ? kOffLeft : kOffRight;
    velocity_.x = (targetX - display->GetPosition().x) / n;
    velocity_.y = (display->GetInnerRect().fieldSize.y * -0.25f) / (n / 2.0f) - (n / 2.0f) * 0.25f;
}

bool LoseByAttackTask::Step(float s) {
    framesLeft_ -= s;
    Vec2& shift = display_->GetInnerRect().shift;
    if (framesLeft_ < 0.0f) {
        // The field itself is taken off by the rules; the display only comes back to its place.
        shift = baseShift_;
        return true;
    }
    shift.x += velocity_.x * s;
    shift.y += velocity_.y * s;
    velocity_.x += acceleration_.x * s;
    velocity_.y += acceleration_.y * s;
    return false;
}

FeverTimeAddEffSmokeTask::FeverTimeAddEffSmokeTask(TaskBase* parent, Field2PBase* display, Vec2 offset, uint32_t puff)
    : EffectTask(parent) {
    const FieldDrawFrame& frame = display->GetInnerRect();
    start_ = {display->GetPosition().x + frame.fieldSize.x * display->GetScale().x * 0.5f + offset.x,
              display->GetPosition().y + offset.y};
    position_ = start_;
    delay_ = static_cast<float>(EffectRandom(4));
    const auto angle = static_cast<uint16_t>(EffectRandom(1024) + puff * 0x4000 + 0x2000);
    const auto k = static_cast<float>(EffectRandom(10) + 30);
    velocity_ = {k * Cos16(angle) * 0.1f, k * Sin16(angle) * 0.05f};
    sprite_ = MakeEffectSprite(this, EffectTexture(1), kPriority, GetEffectRect(kEffectRectSmokeStart).values, start_,
                               kBlendAdditive);
}

uint32_t FeverTimeAddEffSmokeTask::GetSmokeRow() const {
    return static_cast<uint32_t>(std::trunc((timer_ - 8.0f) / 4.0f + 44.0f));
}

bool FeverTimeAddEffSmokeTask::Step(float s) {
    if (delay_ > 0.0f) {
        delay_ -= s;
        return false;
    }
    timer_ += s;
    const float carried = (1.0f - std::pow(kSmokeDecay, timer_)) / (1.0f - kSmokeDecay);
    position_ = {start_.x + velocity_.x * carried, start_.y + velocity_.y * carried};
    if (timer_ >= kSmokeLife) return true;
    if (timer_ > kSmokeFadeFrom) alpha_ = std::max(alpha_ - std::trunc(31.875f * s), 0.0f);
    if (sprite_ != nullptr) {
        PlaceSprite(sprite_, position_);
        sprite_->SetAlpha(static_cast<uint8_t>(alpha_));
        sprite_->SetRectAndOrigin(GetEffectRect(std::min(GetSmokeRow(), kEffectRectSmoke + 7)).values);
    }
    return false;
}

}  // namespace Gumo::P2P
