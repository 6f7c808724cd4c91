#pragma once

#include <cstdint>
#include <functional>

#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/klotan/ojama_gauge/klotan_ojama_gauge.h"
#include "src/game/mode/ability/ability_damage_queue.h"

namespace Ability::OjamaGauge {

// The attack power of a source's attack: the mode's manager fills it.
using AttackPowerFn = std::function<float(uint32_t source, float power, uint16_t flags)>;
// Damage of queued garbage units at their rate for the gauge's owner.
using QueuedDamageFn = std::function<int32_t(uint32_t units, float rate)>;

// What the skill battle reads and books on a player's gauge, whatever rule set it counts in.
class AbilityDamageGauge {
public:
    virtual ~AbilityDamageGauge() = default;
    // The skill battle's way of booking an attack on this gauge.
    virtual void AddIncomingWithPower(uint32_t source, uint32_t amount, float power, uint16_t flags) = 0;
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

protected:
    AbilityDamageQueue queue_;
    std::array<uint32_t, AbilityDamageQueue::kSourceCount> lastAmount_{};
    std::array<int64_t, AbilityDamageQueue::kSourceCount> displayDamage_{};
};

// The garbage gauge of a skill-battle player: beside the rule set's gauge it queues every
// source's garbage with the attack power it was sent with, so that falling garbage costs HP
// at that power. The queue counts in the gauge's own units (blobs, or lines for four-block).
template <class GaugeBase>
class AbilityOjamaGauge : public GaugeBase, public AbilityDamageGauge {
public:
    AbilityOjamaGauge(Gumo::Player::GumoPlayerBase* owner, uint32_t delayFrames, AttackPowerFn attackPower);

    void AddIncomingWithPower(uint32_t source, uint32_t amount, float power, uint16_t flags) override;
    // Garbage booked without a power (another rule's projectile) counts at the base power.
    void AddIncoming(uint32_t sender, uint32_t n) override;
    void SetSourceHold(uint32_t sender, uint8_t hold) override;
    uint32_t Offset(uint32_t sender, uint32_t n) override;
    void ClearAll() override;

private:
    // A source's garbage in the gauge's unit, the amount still coming in included.
    uint32_t QueuedTotal(uint32_t sender) const;

    AttackPowerFn attackPower_;
    bool inPoweredAdd_ = false;
};

using AbilityOjamaGaugeGumo = AbilityOjamaGauge<Gumo::OjamaGauge::GumoOjamaGaugeBase>;
using AbilityOjamaGaugeKlotan = AbilityOjamaGauge<Klotan::OjamaGauge::Base>;

extern template class AbilityOjamaGauge<Gumo::OjamaGauge::GumoOjamaGaugeBase>;
extern template class AbilityOjamaGauge<Klotan::OjamaGauge::Base>;

}  // namespace Ability::OjamaGauge
