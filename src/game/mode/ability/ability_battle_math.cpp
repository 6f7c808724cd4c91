#include "src/game/mode/ability/ability_battle_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ability::GameMode {

namespace {

constexpr float kMinDefenceFactor = 0.1f;
constexpr float kDefenceScale = 0.01f;
constexpr float kPercent = 100.0f;

// Float results beyond the int range (corrupt data) are held at its ends.
int32_t TruncToInt(float value) {
    if (!(value == value)) return 0;
    const float truncated = std::trunc(value);
    if (truncated >= static_cast<float>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (truncated <= static_cast<float>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(truncated);
}

}  // namespace

float EffectiveStat(float stat, float upPercent, float downPercent) {
    return stat * std::max(0.0f, 1.0f + (upPercent - downPercent) / kPercent);
}

float DefenceFactor(float effectiveDefence) {
    return std::max(kMinDefenceFactor, 1.0f - std::sqrt(std::max(0.0f, effectiveDefence)) * kDefenceScale);
}

int32_t GarbageDamage(float units, float rate, float defenceFactor, float styleAdjust) {
    return TruncToInt(units * rate * defenceFactor * styleAdjust);
}

int32_t AbilityHp::ApplyDamage(int32_t damage) {
    hp = static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(hp) - damage));
    return damage;
}

int32_t AbilityHp::ApplyDamageRatio(float ratio) {
    const int32_t damage = TruncToInt(std::floor(static_cast<float>(maxHp) * ratio));
    return ApplyDamage(damage);
}

bool AbilityHp::Heal(int32_t amount) {
    if (hp <= 0) return false;
    hp = static_cast<int32_t>(std::min<int64_t>(maxHp, static_cast<int64_t>(hp) + amount));
    return true;
}

}  // namespace Ability::GameMode
