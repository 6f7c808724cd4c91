#pragma once

#include <cstdint>

namespace Ability::GameMode {

// A stat with its buff and debuff percentages; never below 0.
float EffectiveStat(float stat, float upPercent, float downPercent);

// The share of damage a receiver takes for its effective defence; at least a tenth.
float DefenceFactor(float effectiveDefence);

// Damage from garbage units booked at a rate, after the receiver's defence and the
// attacker's style adjustment; truncated towards zero.
int32_t GarbageDamage(float units, float rate, float defenceFactor, float styleAdjust);

// A player's hit points as the manager keeps them.
struct AbilityHp {
    int32_t hp = 0;
    int32_t maxHp = 0;

    float Ratio() const { return maxHp < 1 ? 0.0f : static_cast<float>(hp) / static_cast<float>(maxHp); }
    // Takes damage down to 0; returns the damage dealt as asked.
    int32_t ApplyDamage(int32_t damage);
    // Takes floor(maxHp x ratio), the penalty of a topped-out field.
    int32_t ApplyDamageRatio(float ratio);
    // Heals a player still standing, up to the maximum; false for a knocked-out player.
    bool Heal(int32_t amount);
    void KnockOut() { hp = 0; }
};

}  // namespace Ability::GameMode
