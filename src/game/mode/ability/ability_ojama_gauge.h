#pragma once

#include <cstdint>
#include <functional>

#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/mode/ability/ability_damage_queue.h"

namespace Ability::OjamaGauge {

// The attack power of a source's attack: the mode's manager fills it.
using AttackPowerFn = std::function<float(uint32_t source, float power, uint16_t flags)>;
// Damage of queued garbage units at their rate for the gauge's owner.
using QueuedDamageFn = std::function<int32_t(uint32_t units, float rate)>;

// The blob garbage gauge of a skill-battle player: beside the base gauge it queues every
// source's garbage with the attack power it was sent with, so that falling garbage costs HP
// at that power.
class AbilityOjamaGaugeGumo : public Gumo::OjamaGauge::GumoOjamaGaugeBase {
public:
    AbilityOjamaGaugeGumo(Gumo::Player::GumoPlayerBase* owner, uint32_t delayFrames, AttackPowerFn attackPower);

    // The skill battle's way of booking an attack on this gauge.
    void AddIncomingWithPower(uint32_t source, uint32_t amount, float power, uint16_t flags);
    // Garbage booked without a power (another rule's projectile) counts at the base power.
    void AddIncoming(uint32_t sender, uint32_t n) override;
    void SetSourceHold(uint32_t sender, uint8_t hold) override;
    uint32_t Offset(uint32_t sender, uint32_t n) override;
    void ClearAll() override;

    // Takes up to amount from the front entry of a source's queue.
    AbilityDamageTake TakeDamageEntry(uint32_t source, uint32_t amount) {
        return queue_.Take(static_cast<int>(source), amount);
    }
    AbilityDamageQueue& Queue() { return queue_; }
    // The damage the queued garbage would deal, for the displays.
    int64_t DisplayDamage(const QueuedDamageFn& toDamage);
    int64_t DamageAfterOffset(uint32_t amount, const QueuedDamageFn& toDamage) const {
        return queue_.DamageAfterOffset(amount, toDamage);
    }

private:
    AttackPowerFn attackPower_;
    AbilityDamageQueue queue_;
    std::array<uint32_t, AbilityDamageQueue::kSourceCount> lastAmount_{};
    std::array<int64_t, AbilityDamageQueue::kSourceCount> displayDamage_{};
    bool inPoweredAdd_ = false;
};

}  // namespace Ability::OjamaGauge
