#include "src/overlay/gumo2p/effect/all_clear_add_chain_eff_task.h"

#include <algorithm>
#include <cmath>

#include "src/game/mode/match_sound.h"
#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect/add_chain_font_task.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"

namespace Gumo::P2P {
namespace {

constexpr int32_t kBlobTrail = 0;
constexpr float kBonusSize = 1.0f;
constexpr uint16_t kMirroredTurn = 0x4000;
constexpr uint16_t kLaunchTurn = 0x6000;
constexpr uint8_t kBonusPriorities[2] = {86, 98};
constexpr uint32_t kFlashRect = 18;
constexpr uint32_t kSparkRect = 43;
constexpr float kEnd = 0.2f;

constexpr float kFlashWidth = 3.0f;
constexpr float kFlashMaxWidth = 4.0f;
constexpr float kFlashWiden = 1.5f;
constexpr float kFlashFlatten = 0.9f;

constexpr uint16_t kSparkTurn = 0x1555;
constexpr float kSparkSlow = 0.9f;
constexpr float kSparkShrink = 0.95f;

TailLaunch BonusLaunch(const Field2PBase& display, Vec2 start, uint8_t priority, uint32_t flight) {
    TailLaunch launch;
    launch.start = start;
    launch.target = AddedChainPoint(display);
    launch.level = AllClearAddChainEffTask::kTrailLevel;
    launch.flightTime = static_cast<uint8_t>(std::min<uint32_t>(flight + AllClearAddChainEffTask::kExtraFlight, 255));
    launch.size = kBonusSize;
    launch.colour = AllClearAddChainEffTask::kColour;
    // Mirrored fields launch a quarter turn the other way.
    launch.angle = static_cast<uint16_t>((display.GetDisplaySlot() & 1u) * kMirroredTurn - kLaunchTurn);
    launch.priorities[0] = priority;
    launch.priorities[1] = kBonusPriorities[0];
    launch.priorities[2] = kBonusPriorities[1];
    launch.drawTrail = true;
    return launch;
}

}  // namespace

AllClearAddChainEffTask::AllClearAddChainEffTask(TaskBase* player, Field2PBase* display, Vec2 start, uint8_t priority,
                                                 uint32_t flight)
    : TailEffectTask(player, kBlobTrail), player_(player), playerIndex_(static_cast<uint8_t>(display->GetPlayerIndex())) {
    CreateDraw(BonusLaunch(*display, start, priority, flight));
}

bool AllClearAddChainEffTask::Step(float s) {
    if (StepPath(s)) return true;
    if (hit_ == 0 && GetHead() != nullptr && GetHead()->IsHidden()) Hit();
    return false;
}

void AllClearAddChainEffTask::Hit() {
    hit_ = 1;
    new AllClearAddChainHitEffTask1(player_, target_);
    const auto baseAngle = static_cast<uint16_t>(EffectRandom(0x2000));
    for (uint32_t k = 0; k < kSparks; ++k) new AllClearAddChainHitEffTask2(player_, target_, k, baseAngle);
    static_cast<void>(PlaySeForPlayer(playerIndex_, kLandingSound, 0));
}

AllClearAddChainHitEffTask1::AllClearAddChainHitEffTask1(TaskBase* player, Vec2 at)
    : EffectTask(player), scale_{kFlashWidth, 1.0f} {
    sprite_ = MakeEffectSprite(this, EffectTexture(1), kPriority, GetEffectRect(kFlashRect).values, at, kBlendAdditive);
    ScaleSprite(sprite_, scale_.x, scale_.y);
}

bool AllClearAddChainHitEffTask1::Step(float s) {
    clock_ += s;
    scale_.x = std::min(kFlashWidth * std::pow(kFlashWiden, clock_), kFlashMaxWidth);
    scale_.y = std::pow(kFlashFlatten, clock_);
    if (scale_.y <= kEnd) return true;
    ScaleSprite(sprite_, scale_.x, scale_.y);
    return false;
}

AllClearAddChainHitEffTask2::AllClearAddChainHitEffTask2(TaskBase* player, Vec2 at, uint32_t k, uint16_t baseAngle)
    : EffectTask(player), start_(at), position_(at) {
    const auto angle = static_cast<uint16_t>(k * kSparkTurn + baseAngle);
    const float speed = static_cast<float>(EffectRandom(40) + 40) * 0.1f;
    velocity_ = {speed * Cos16(angle), speed * Sin16(angle)};
    startScale_ = static_cast<float>(EffectRandom(2) + 1);
    scale_ = startScale_;
    sprite_ = MakeEffectSprite(this, EffectTexture(1), kPriority, GetEffectRect(kSparkRect).values, at, kBlendAdditive);
    ScaleSprite(sprite_, scale_, scale_);
}

bool AllClearAddChainHitEffTask2::Step(float s) {
    clock_ += s;
    // The speed decays by a tenth a frame: the distance is the sum of the decaying steps.
    const float travelled = (1.0f - std::pow(kSparkSlow, clock_)) / (1.0f - kSparkSlow);
    position_ = {start_.x + velocity_.x * travelled, start_.y + velocity_.y * travelled};
    scale_ = startScale_ * std::pow(kSparkShrink, clock_);
    if (scale_ <= kEnd) return true;
    PlaceSprite(sprite_, position_);
    ScaleSprite(sprite_, scale_, scale_);
    return false;
}

}  // namespace Gumo::P2P
