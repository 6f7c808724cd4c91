#include "src/game/mode/ability/ability_ojama_gauge.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace Ability::OjamaGauge {

namespace {

constexpr float kGaugeBasePower = 1.0f;

bool IsQueuedSource(uint32_t source) { return source < static_cast<uint32_t>(AbilityDamageQueue::kSourceCount); }

}  // namespace

int64_t AbilityDamageGauge::DisplayDamage(const QueuedDamageFn& toDamage) {
    int64_t total = 0;
    for (int source = 0; source < AbilityDamageQueue::kSourceCount; ++source) {
        const auto s = static_cast<size_t>(source);
        if (queue_.IsDirty(source)) {
            displayDamage_[s] = 0;
            for (const AbilityDamageEntry& entry : queue_.Entries(source)) {
                displayDamage_[s] += toDamage(entry.amount, entry.rate);
            }
            queue_.ClearDirty(source);
        }
        total += displayDamage_[s];
    }
    return total;
}

template <class GaugeBase>
AbilityOjamaGauge<GaugeBase>::AbilityOjamaGauge(Gumo::Player::GumoPlayerBase* owner, uint32_t delayFrames,
                                                AttackPowerFn attackPower)
    : GaugeBase(owner), attackPower_(std::move(attackPower)) {
    this->SetExtraDelay(delayFrames);
}

template <class GaugeBase>
uint32_t AbilityOjamaGauge<GaugeBase>::QueuedTotal(uint32_t sender) const {
    if constexpr (std::is_base_of_v<Klotan::OjamaGauge::Base, GaugeBase>) {
        // The four-block gauge's own total leaves out what is still coming in.
        const Gumo::OjamaGauge::GumoOjamaGaugeBase::Sender& s = this->GetSender(sender);
        const uint32_t all = this->AddCapped(this->AddCapped(s.incoming, s.waiting), s.due);
        return s.otherUnit ? all : this->ToLines(all);
    } else {
        return this->GetSourceTotal(sender);
    }
}

template <class GaugeBase>
void AbilityOjamaGauge<GaugeBase>::AddIncomingWithPower(uint32_t source, uint32_t amount, float power,
                                                        uint16_t flags) {
    const uint32_t before = QueuedTotal(source);
    inPoweredAdd_ = true;
    GaugeBase::AddIncoming(source, amount);
    inPoweredAdd_ = false;
    const uint32_t after = QueuedTotal(source);
    if (!IsQueuedSource(source) || after <= before) return;
    const float rate = attackPower_ ? attackPower_(source, power, flags) : power;
    queue_.AddIncoming(static_cast<int>(source), before, after, rate);
    // Booked here, so a later release of the hold does not book it again.
    lastAmount_[source] = after;
}

template <class GaugeBase>
void AbilityOjamaGauge<GaugeBase>::AddIncoming(uint32_t sender, uint32_t n) {
    if (inPoweredAdd_) {
        GaugeBase::AddIncoming(sender, n);
        return;
    }
    // A four-block projectile sends lines: the source counts in lines before they are booked,
    // so the queue sees the lines themselves and not their conversion from blob units.
    if constexpr (std::is_base_of_v<Klotan::OjamaGauge::Base, GaugeBase>) this->MarkSourceInLines(sender);
    AddIncomingWithPower(sender, n, kGaugeBasePower, 0);
}

template <class GaugeBase>
void AbilityOjamaGauge<GaugeBase>::SetSourceHold(uint32_t sender, uint8_t hold) {
    GaugeBase::SetSourceHold(sender, hold);
    if (!IsQueuedSource(sender)) return;
    const uint32_t total = QueuedTotal(sender);
    uint32_t& last = lastAmount_[sender];
    // Garbage that no attack booked (moved in by the base gauge) costs HP at the plain rate.
    if (hold == 0 && total > last) queue_.AddIncoming(static_cast<int>(sender), last, total, kGaugeBasePower);
    last = total;
}

template <class GaugeBase>
uint32_t AbilityOjamaGauge<GaugeBase>::Offset(uint32_t sender, uint32_t n) {
    const uint32_t before = QueuedTotal(sender);
    const uint32_t result = GaugeBase::Offset(sender, n);
    const uint32_t after = QueuedTotal(sender);
    if (!IsQueuedSource(sender)) return result;
    queue_.Offset(static_cast<int>(sender), before, after);
    lastAmount_[sender] = std::min(lastAmount_[sender], after);
    return result;
}

template <class GaugeBase>
void AbilityOjamaGauge<GaugeBase>::ClearAll() {
    GaugeBase::ClearAll();
    queue_.ClearAll();
    lastAmount_ = {};
    displayDamage_ = {};
}

template class AbilityOjamaGauge<Gumo::OjamaGauge::GumoOjamaGaugeBase>;
template class AbilityOjamaGauge<Klotan::OjamaGauge::Base>;

}  // namespace Ability::OjamaGauge
