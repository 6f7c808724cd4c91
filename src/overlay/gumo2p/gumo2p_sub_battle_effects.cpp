#include "src/overlay/gumo2p/gumo2p_sub_battle_effects.h"

#include <algorithm>
#include <cmath>

#include "src/graphic/graphic.h"
#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/gumo2p_sub_battle.h"
#include "src/system/table_sin_cos.h"
#include "src/ui/outgame_context.h"

namespace Gumo::P2P {
namespace {

// Cells of the effect sheet: {u, v, width, height, origin x, origin y}.
constexpr float kFlashCell[6] = {46.0f, 96.0f, 74.0f, 36.0f, 37.0f, 36.0f};
constexpr float kSparkCell[6] = {92.0f, 0.0f, 22.0f, 22.0f, 11.0f, 11.0f};
constexpr float kDropCell[6] = {0.0f, 144.0f, 12.0f, 14.0f, 6.0f, 7.0f};
constexpr float kMarkCellLeft[6] = {0.0f, 0.0f, 80.0f, 44.0f, 23.0f, 25.0f};
constexpr float kMarkCellRight[6] = {0.0f, 0.0f, 80.0f, 44.0f, 40.0f, 25.0f};
// The plate sheet holds the left player's plate under the right one's.
constexpr float kPlateCellRight[6] = {1.0f, 1.0f, 159.0f, 36.0f, 79.5f, 18.0f};
constexpr float kPlateCellLeft[6] = {1.0f, 38.0f, 159.0f, 36.0f, 79.5f, 18.0f};

constexpr uint8_t kFlashPriority = 77;
constexpr uint8_t kSparkPriority = 80;
constexpr uint8_t kMarkPriority = 80;
constexpr uint8_t kDropPriority = 80;
constexpr uint8_t kStrongBlurPriority = 76;
constexpr uint8_t kBlurPriority = 86;
// The plates share the screen with the streak's win pop-ups (drawn at 40) and stay under them.
constexpr uint8_t kPlatePriority = 39;
constexpr uint16_t kEffectTaskGroup = 4;
constexpr uint16_t kBlurTaskGroup = 3;
constexpr uint16_t kSweatTaskGroup = 6;
constexpr uint8_t kMainScreen = 0;

constexpr float kFlashGrowth = 0.25f;
constexpr float kFlashBlinkFrom = 2.0f;
constexpr float kFlashEnd = 6.0f;
constexpr float kSparkDecay = 0.95f;
constexpr float kSparkEnd = 101.0f;
constexpr float kSparkBlinkBelow = 201.0f;
constexpr float kSparkStep = 0.01f;
constexpr uint16_t kSparkSpin = 1024;
constexpr float kBlurRise = 0.25f;
// The glow is drawn added over the fields at this share of its strength.
constexpr float kBlurGlow = 0.5f;
constexpr uint32_t kBlurBands = 12;
constexpr float kMarkJitterScale = 1.25f;
constexpr SubBattlePoint kMarkOffset = {30.0f, -110.0f};
constexpr std::array<SubBattlePoint, 3> kDropStarts = {{{-20.0f, -120.0f}, {-40.0f, -100.0f}, {-50.0f, -90.0f}}};
constexpr float kDropDecay = 0.95f;
constexpr float kDropGravity = 0.25f;
constexpr float kDropGrowth = 0.25f;
constexpr float kDropLargest = 1.2f;
constexpr float kDropShrink = 0.02f;
constexpr float kDropSmallest = 0.5f;
constexpr float kDropFadeFrom = 24.0f;
constexpr int32_t kDropFade = 16;
constexpr float kDropGone = 1112.0f;
constexpr float kPlateEntryDecay = 0.8f;
constexpr float kPlateSettled = 2.0f;
constexpr float kPlateEntry = 160.0f;
constexpr float kPlateFallGravity = 0.25f;
constexpr float kPlateFlyGravity = 0.5f;
constexpr float kPlateGone = 1300.0f;

Sprite* MakeSubBattleSprite(TaskBase* owner, ResTex* texture, uint8_t priority, const float cell[6], SubBattlePoint at) {
    return MakeEffectSprite(owner, texture, priority, cell, Vec2{at[0], at[1]}, kBlendNormal);
}

float StepSpeed(const SubCutIn2P_New* cutIn) { return cutIn != nullptr ? std::max(cutIn->GetFrameSpeed(), 0.0f) : 1.0f; }

}  // namespace

HitEffTask2::HitEffTask2(SubCutIn2P_New* cutIn, ResTex* texture, SubBattlePoint centre)
    : TaskBase(kEffectTaskGroup, cutIn), cutIn_(cutIn) {
    for (size_t i = 0; i < halves_.size(); ++i) {
        halves_[i] = MakeSubBattleSprite(this, texture, kFlashPriority, kFlashCell, centre);
        ScaleSprite(halves_[i], 0.0f, 0.0f);
    }
    // The second half is the first turned over both ways: together they make the flash.
    if (halves_[1] != nullptr) {
        halves_[1]->SetFlipX(true);
        halves_[1]->SetFlipY(true);
    }
}

void HitEffTask2::Update() {
    const float speed = StepSpeed(cutIn_);
    if (scale_ < 1.0f) {
        scale_ = std::min(scale_ + kFlashGrowth * speed, 1.0f);
        for (Sprite* half : halves_) ScaleSprite(half, scale_, scale_);
        return;
    }
    timer_ += speed;
    if (timer_ > kFlashEnd) {
        TaskBase::Kill(this);
        return;
    }
    const bool shown = timer_ <= kFlashBlinkFrom || (static_cast<uint32_t>(timer_) & 2u) != 0;
    for (Sprite* half : halves_) {
        if (half != nullptr) half->SetVisible(shown);
    }
}

HitEffTask1::HitEffTask1(SubCutIn2P_New* cutIn, ResTex* texture, SubBattlePoint centre, uint16_t angle, float startSpeed)
    : TaskBase(kEffectTaskGroup, cutIn), cutIn_(cutIn), position_(centre), angle_(angle), startSpeed_(startSpeed) {
    sprite_ = MakeSubBattleSprite(this, texture, kSparkPriority, kSparkCell, centre);
}

void HitEffTask1::Update() {
    const float speed = StepSpeed(cutIn_);
    const float v = std::trunc(startSpeed_ * std::pow(kSparkDecay, age_));
    age_ += speed;
    if (v < kSparkEnd) {
        TaskBase::Kill(this);
        return;
    }
    if (v < kSparkBlinkBelow) {
        blink_ += speed;
        if ((static_cast<uint32_t>(blink_) & 4u) != 0) {
            if (sprite_ != nullptr) sprite_->SetVisible(false);
            return;
        }
    }
    if (sprite_ == nullptr) return;
    sprite_->SetVisible(true);
    // 16-bit angles: a quarter turn points up the screen.
    position_[0] += Platform::TableCos(angle_) * v * kSparkStep * speed;
    position_[1] -= Platform::TableSin(angle_) * v * kSparkStep * speed;
    spin_ = static_cast<uint16_t>(spin_ + static_cast<uint16_t>(static_cast<float>(kSparkSpin) * speed));
    sprite_->SetRotation(spin_);
    PlaceSprite(sprite_, Vec2{position_[0], position_[1]});
}

SubBgBlurDraw::SubBgBlurDraw(TaskBase* owner, SubBattlePoint centre, float radius, bool strong)
    : DrawList::Obj(owner, kMainScreen), centre_(centre), radius_(radius) {
    SetPriority(strong ? kStrongBlurPriority : kBlurPriority);
}

SubBattlePoint SubBgBlurDraw::RingPoint(bool inner, uint32_t index) const {
    const uint32_t points = inner ? kInnerPoints : kOuterPoints;
    const auto angle = static_cast<uint16_t>((65536u / points) * (index % points));
    const float r = inner ? radius_ * kInnerRatio : radius_;
    return {centre_[0] + Platform::TableCos(angle) * r, centre_[1] - Platform::TableSin(angle) * r};
}

// The weights fall from the inner ring to the outer one; the vertices carry no colour of their
// own, so the fall is drawn as bands, each at the weight of its middle.
void SubBgBlurDraw::Draw(void* /*context*/) {
    Graphic* g = app::ui::OutgameContext::CurrentGraphic();
    if (g == nullptr || strength_ <= 0.0f) return;
    g->BindTexture(nullptr);
    g->EnableBlend(true);
    g->SetBlendMode(kBlendAdditive);
    g->SetColor(1.0f, 1.0f, 1.0f);
    const float inner = radius_ * kInnerRatio;
    const auto ring = [&](float from, float to, float weight) {
        g->SetAlpha(weight * kBlurGlow);
        g->Begin(Graphic::kTriangleList);
        for (uint32_t i = 0; i < kOuterPoints; ++i) {
            const auto a0 = static_cast<uint16_t>((65536u / kOuterPoints) * i);
            const auto a1 = static_cast<uint16_t>((65536u / kOuterPoints) * (i + 1));
            const float c0 = Platform::TableCos(a0), s0 = Platform::TableSin(a0);
            const float c1 = Platform::TableCos(a1), s1 = Platform::TableSin(a1);
            const auto vertex = [&](float c, float s, float r) { g->Vertex3(centre_[0] + c * r, -(centre_[1] - s * r), 0.0f); };
            vertex(c0, s0, from);
            vertex(c0, s0, to);
            vertex(c1, s1, to);
            vertex(c0, s0, from);
            vertex(c1, s1, to);
            vertex(c1, s1, from);
        }
        g->End();
    };
    ring(0.0f, inner, strength_);
    for (uint32_t band = 0; band < kBlurBands; ++band) {
        const float t0 = static_cast<float>(band) / kBlurBands;
        const float t1 = static_cast<float>(band + 1) / kBlurBands;
        const float weight = strength_ * (1.0f - (t0 + t1) * 0.5f);
        ring(inner + (radius_ - inner) * t0, inner + (radius_ - inner) * t1, weight);
    }
    g->SetAlpha(1.0f);
    g->SetBlendMode(kBlendNormal);
}

SubBgBlurTask::Shape SubBgBlurTask::ShapeOf(bool strong, int32_t chain) {
    if (strong) return {180.0f, 8.0f, 20.0f};
    const auto steps = static_cast<float>(std::max(chain - 1, 0));
    return {std::min(64.0f + 8.0f * steps, 128.0f), 20.0f, std::min(4.0f + 2.0f * steps, 16.0f)};
}

SubBgBlurTask::SubBgBlurTask(SubCutIn2P_New* cutIn, SubBattlePoint centre, bool strong, int32_t chain)
    : TaskBase(kBlurTaskGroup, cutIn), cutIn_(cutIn), shape_(ShapeOf(strong, chain)) {
    draw_ = new SubBgBlurDraw(this, centre, shape_.radius, strong);
}

void SubBgBlurTask::Update() {
    const float speed = StepSpeed(cutIn_);
    switch (stage_) {
        case 0:
            strength_ = std::min(strength_ + kBlurRise * speed, 1.0f);
            if (strength_ >= 1.0f) stage_ = 1;
            break;
        case 1:
            held_ += speed;
            if (held_ >= shape_.holdFrames) stage_ = 2;
            break;
        default:
            strength_ -= speed / shape_.fadeFrames;
            if (strength_ <= 0.0f) {
                strength_ = 0.0f;
                TaskBase::Kill(this);
            }
            break;
    }
    if (draw_ != nullptr) draw_->SetStrength(strength_);
}

GoodMarkTask::GoodMarkTask(SubCutIn2P_New* cutIn, ResTex* texture) : TaskBase(kEffectTaskGroup, cutIn), cutIn_(cutIn) {
    const bool right = cutIn != nullptr && cutIn->IsRight();
    sprite_ = MakeSubBattleSprite(this, texture, kMarkPriority, right ? kMarkCellRight : kMarkCellLeft, {0.0f, 0.0f});
    if (sprite_ != nullptr) {
        sprite_->SetFlipX(right);
        sprite_->SetVisible(false);
    }
    Place();
}

bool GoodMarkTask::IsShown() const { return sprite_ != nullptr && !sprite_->IsHidden(); }

void GoodMarkTask::Update() {
    if (cutIn_ == nullptr || cutIn_->GetPhase() != SubCutIn2P_New::kActive || cutIn_->GetShownFace() != 1 ||
        cutIn_->GetMark() != this) {
        TaskBase::Kill(this);
        return;
    }
    timer_ += StepSpeed(cutIn_);
    if (timer_ >= kToggleFrames) {
        timer_ -= kToggleFrames;
        if (sprite_ != nullptr) sprite_->SetVisible(sprite_->IsHidden());
        jitter_ = {(static_cast<float>(EffectRandom(10)) - 5.0f) * kMarkJitterScale,
                   -static_cast<float>(EffectRandom(10)) * kMarkJitterScale};
    }
    Place();
}

void GoodMarkTask::Place() {
    if (sprite_ == nullptr || cutIn_ == nullptr) return;
    const SubBattlePoint at = cutIn_->GetDrawnPoint();
    const float side = cutIn_->IsRight() ? -1.0f : 1.0f;
    PlaceSprite(sprite_, Vec2{at[0] + side * kMarkOffset[0] + jitter_[0], at[1] + kMarkOffset[1] + jitter_[1]});
}

SwetEffCreateTask::SwetEffCreateTask(SubCutIn2P_New* cutIn, ResTex* texture)
    : TaskBase(kSweatTaskGroup, cutIn), cutIn_(cutIn), texture_(texture) {}

void SwetEffCreateTask::Update() {
    if (cutIn_ == nullptr || cutIn_->GetPhase() != SubCutIn2P_New::kActive || cutIn_->GetShownFace() != 2 ||
        cutIn_->GetSweatEmitter() != this) {
        TaskBase::Kill(this);
        return;
    }
    wait_ -= StepSpeed(cutIn_);
    if (wait_ > 0.0f) return;
    Emit();
    wait_ = static_cast<float>(EffectRandom(4) + 8);
}

void SwetEffCreateTask::Emit() {
    const bool right = cutIn_->IsRight();
    const float side = right ? -1.0f : 1.0f;
    const SubBattlePoint& start = kDropStarts[next_];
    next_ = (next_ + 1) % kDropStarts.size();
    const float dx = (start[0] + static_cast<float>(EffectRandom(30)) * 0.25f) * side;
    const float dy = start[1] + (15.0f - static_cast<float>(EffectRandom(31))) * 0.5f;
    const SubBattlePoint at = cutIn_->GetDrawnPoint();
    const float vx = (-40.0f - static_cast<float>(EffectRandom(20))) / 15.0f * side;
    const float vy = (-16.0f - static_cast<float>(EffectRandom(16))) / 15.0f;
    // The drop belongs to the cut-in, so it falls on after its emitter has stopped.
    new SwetEffTask(cutIn_, texture_, {at[0] + dx, at[1] + dy}, {vx, vy});
    ++made_;
}

SwetEffTask::SwetEffTask(SubCutIn2P_New* cutIn, ResTex* texture, SubBattlePoint start, SubBattlePoint speed)
    : TaskBase(kEffectTaskGroup, cutIn), cutIn_(cutIn), position_(start), speed_(speed) {
    sprite_ = MakeSubBattleSprite(this, texture, kDropPriority, kDropCell, start);
    ScaleSprite(sprite_, scale_, scale_);
}

void SwetEffTask::Update() {
    const float speed = StepSpeed(cutIn_);
    position_[0] += speed_[0] * std::pow(kDropDecay, age_) * speed;
    position_[1] += speed_[1] * speed;
    const bool rising = speed_[1] < 0.0f;
    speed_[1] += kDropGravity * speed;
    scale_ = rising ? std::min(scale_ + kDropGrowth * speed, kDropLargest) : std::max(scale_ - kDropShrink * speed, kDropSmallest);
    if (age_ >= kDropFadeFrom) {
        if (alpha_ - kDropFade < kDropFade) {
            TaskBase::Kill(this);
            return;
        }
        alpha_ -= kDropFade;
    }
    age_ += speed;
    if (position_[1] >= kDropGone) {
        TaskBase::Kill(this);
        return;
    }
    if (sprite_ == nullptr) return;
    sprite_->SetAlpha(static_cast<uint8_t>(alpha_));
    ScaleSprite(sprite_, scale_, scale_);
    PlaceSprite(sprite_, Vec2{position_[0], position_[1]});
}

SubBattlePlate::SubBattlePlate(TaskBase* display, const SubBattleMatch* match, const SubBattleTextures& textures,
                               SubBattlePoint place, bool right)
    : TaskBase(kEffectTaskGroup, display), match_(match), place_(place), entryOffset_(right ? kPlateEntry : -kPlateEntry) {
    offset_ = {entryOffset_, 0.0f};
    sprite_ = MakeSubBattleSprite(this, textures.plate, kPlatePriority, right ? kPlateCellRight : kPlateCellLeft, place);
    Place();
}

void SubBattlePlate::Enter(uint32_t state, float vx, float vy) {
    state_ = state;
    speed_ = {vx, vy};
    timer_ = 0.0f;
}

void SubBattlePlate::Update() {
    const float speed = match_ != nullptr ? std::max(match_->GetSpeed(), 0.0f) : 1.0f;
    switch (state_) {
        case kEntering:
            timer_ += speed;
            offset_[0] = entryOffset_ * std::pow(kPlateEntryDecay, timer_);
            if (std::fabs(offset_[0]) < kPlateSettled) {
                offset_[0] = 0.0f;
                state_ = kResting;
            }
            break;
        case kFalling:
        case kFlying:
            offset_[0] += speed_[0] * speed;
            offset_[1] += speed_[1] * speed;
            speed_[1] += (state_ == kFalling ? kPlateFallGravity : kPlateFlyGravity) * speed;
            if (place_[1] + offset_[1] > kPlateGone) {
                if (sprite_ != nullptr) sprite_->SetVisible(false);
            }
            break;
        default: break;
    }
    Place();
}

void SubBattlePlate::Place() {
    if (sprite_ != nullptr) PlaceSprite(sprite_, Vec2{place_[0] + offset_[0], place_[1] + offset_[1]});
}

}  // namespace Gumo::P2P
