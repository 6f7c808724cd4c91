#include "src/game/mode/ability/ability_ojama_gauge.h"

#include <algorithm>
#include <utility>

namespace Ability::OjamaGauge {

namespace {

constexpr float kGaugeBasePower = 1.0f;

bool IsQueuedSource(uint32_t source) { return source < static_cast<uint32_t>(AbilityDamageQueue::kSourceCount); }

}  // namespace

AbilityOjamaGaugeGumo::AbilityOjamaGaugeGumo(Gumo::Player::GumoPlayerBase* owner, uint32_t delayFrames,
                                             AttackPowerFn attackPower)
    : GumoOjamaGaugeBase(owner), attackPower_(std::move(attackPower)) {
    SetExtraDelay(delayFrames);
}

void AbilityOjamaGaugeGumo::AddIncomingWithPower(uint32_t source, uint32_t amount, float power, uint16_t flags) {
    const uint32_t before = GetSourceTotal(source);
    inPoweredAdd_ = true;
    GumoOjamaGaugeBase::AddIncoming(source, amount);
    inPoweredAdd_ = false;
    const uint32_t after = GetSourceTotal(source);
    if (!IsQueuedSource(source) || after <= before) return;
    const float rate = attackPower_ ? attackPower_(source, power, flags) : power;
    queue_.AddIncoming(static_cast<int>(source), before, after, rate);
    // Booked here, so a later release of the hold does not book it again.
    lastAmount_[source] = after;
}

void AbilityOjamaGaugeGumo::AddIncoming(uint32_t sender, uint32_t n) {
    if (inPoweredAdd_) {
        GumoOjamaGaugeBase::AddIncoming(sender, n);
        return;
    }
    AddIncomingWithPower(sender, n, kGaugeBasePower, 0);
}

void AbilityOjamaGaugeGumo::SetSourceHold(uint32_t sender, uint8_t hold) {
    GumoOjamaGaugeBase::SetSourceHold(sender, hold);
    if (!IsQueuedSource(sender)) return;
    const uint32_t total = GetSourceTotal(sender);
    uint32_t& last = lastAmount_[sender];
    // Garbage that no attack booked (moved in by the base gauge) costs HP at the plain rate.
    if (hold == 0 && total > last) queue_.AddIncoming(static_cast<int>(sender), last, total, kGaugeBasePower);
    last = total;
}

uint32_t AbilityOjamaGaugeGumo::Offset(uint32_t sender, uint32_t n) {
    const uint32_t before = GetSourceTotal(sender);
    const uint32_t result = GumoOjamaGaugeBase::Offset(sender, n);
    const uint32_t after = GetSourceTotal(sender);
    if (!IsQueuedSource(sender)) return result;
    queue_.Offset(static_cast<int>(sender), before, after);
    lastAmount_[sender] = std::min(lastAmount_[sender], after);
    return result;
}

void AbilityOjamaGaugeGumo::ClearAll() {
    GumoOjamaGaugeBase::ClearAll();
    queue_.ClearAll();
    lastAmount_ = {};
    displayDamage_ = {};
}

int64_t AbilityOjamaGaugeGumo::DisplayDamage(const QueuedDamageFn& toDamage) {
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

}  // namespace Ability::OjamaGauge
