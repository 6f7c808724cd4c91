#include "src/game/mode/ability/ability_damage_queue.h"

#include <algorithm>

namespace Ability::OjamaGauge {

void AbilityDamageQueue::AddIncoming(int source, uint32_t before, uint32_t after, float rate) {
    if (!IsSource(source) || after <= before) return;
    const auto s = static_cast<size_t>(source);
    queues_[s].push_back({after - before, rate});
    dirty_[s] = 1;
}

void AbilityDamageQueue::RemoveFront(std::deque<AbilityDamageEntry>& queue, uint32_t amount) {
    while (amount > 0 && !queue.empty()) {
        AbilityDamageEntry& front = queue.front();
        if (front.amount > amount) {
            front.amount -= amount;
            return;
        }
        amount -= front.amount;
        queue.pop_front();
    }
}

void AbilityDamageQueue::Offset(int source, uint32_t before, uint32_t after) {
    if (!IsSource(source) || after >= before) return;
    const auto s = static_cast<size_t>(source);
    RemoveFront(queues_[s], before - after);
    dirty_[s] = 1;
}

AbilityDamageTake AbilityDamageQueue::Take(int source, uint32_t amount) {
    if (!IsSource(source) || queues_[static_cast<size_t>(source)].empty()) return {0, 0.0f, amount};
    const auto s = static_cast<size_t>(source);
    AbilityDamageEntry& front = queues_[s].front();
    const uint32_t taken = std::min(front.amount, amount);
    const AbilityDamageTake result{taken, front.rate, amount - taken};
    front.amount -= taken;
    if (front.amount == 0) queues_[s].pop_front();
    dirty_[s] = 1;
    return result;
}

void AbilityDamageQueue::ClearAll() {
    for (auto& queue : queues_) queue.clear();
    dirty_.fill(0);
}

int64_t AbilityDamageQueue::DamageAfterOffset(uint32_t amount,
                                              const std::function<int32_t(uint32_t, float)>& toDamage) const {
    int64_t total = 0;
    for (const auto& queue : queues_) {
        std::deque<AbilityDamageEntry> rest = queue;
        RemoveFront(rest, amount);
        for (const AbilityDamageEntry& entry : rest) total += toDamage(entry.amount, entry.rate);
    }
    return total;
}

uint32_t AbilityDamageQueue::Queued(int source) const {
    if (!IsSource(source)) return 0;
    uint32_t sum = 0;
    for (const AbilityDamageEntry& entry : queues_[static_cast<size_t>(source)]) sum += entry.amount;
    return sum;
}

}  // namespace Ability::OjamaGauge
