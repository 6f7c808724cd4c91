#include "src/overlay/bigbang2p/field_damage.h"

#include <algorithm>

namespace BigBang::P2P {
namespace {
constexpr int32_t kShakeAmplitudes[kShakeLevels] = {5, 10, 15, 20, 25, 30, 40, 45, 50, 100};
constexpr const char* kCrackAnimations[kCrackStages] = {"field_damage_0_1", "field_damage_1_2", "field_damage_2_3",
                                                       "field_damage_3_4"};
}  // namespace

int32_t ShakeLevel(int32_t hp, int32_t maxHp) {
    const int32_t level = kShakeLevels - hp / std::max(1, maxHp / kShakeLevels);
    return std::clamp(level, 0, kShakeLevels - 1);
}

int32_t ShakeAmplitude(int32_t level) { return kShakeAmplitudes[std::clamp(level, 0, kShakeLevels - 1)]; }

int32_t CrackStage(int32_t hp, int32_t maxHp) {
    return std::clamp(kCrackStages - hp / std::max(1, maxHp / (kCrackStages + 1)), 0, kCrackStages);
}

void FieldDamageTracker::Reset(int32_t hp) {
    maxHp_ = hp;
    crackStage_ = 0;
}

void FieldDamageTracker::RaiseMax(int32_t hp) { maxHp_ = std::max(maxHp_, hp); }

int32_t FieldDamageTracker::OnHit(int32_t hp) {
    RaiseMax(hp);
    const int32_t stage = CrackStage(hp, maxHp_);
    if (stage <= crackStage_) return 0;
    crackStage_ = stage;
    return stage;
}

const char* CrackAnimationName(int32_t stage) {
    return stage >= 1 && stage <= kCrackStages ? kCrackAnimations[stage - 1] : nullptr;
}

}  // namespace BigBang::P2P
