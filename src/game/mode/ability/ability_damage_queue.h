#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>

namespace Ability::OjamaGauge {

// Garbage booked on a receiver's gauge with the attack power fixed when it was booked.
struct AbilityDamageEntry {
    uint32_t amount = 0;
    float rate = 0.0f;
};
static_assert(sizeof(AbilityDamageEntry) == 8);

// What one take from the front of a queue gave.
struct AbilityDamageTake {
    uint32_t taken = 0;
    float rate = 0.0f;
    uint32_t rest = 0;  // the part of the asked amount left for the next entry
};

// Per garbage source, the queued garbage of a skill-battle gauge, oldest first.
class AbilityDamageQueue {
public:
    static constexpr int kSourceCount = 4;

    // The source's gauge total went from before to after as garbage arrived; growth is booked
    // at the given attack power. Bad source indices are ignored.
    void AddIncoming(int source, uint32_t before, uint32_t after, float rate);
    // The source's total went from before to after in an offset: a drop leaves from the front.
    void Offset(int source, uint32_t before, uint32_t after);
    // Takes up to amount from the front entry of a source.
    AbilityDamageTake Take(int source, uint32_t amount);
    void ClearAll();

    // Damage of what would remain after amount is taken from the front of every source.
    int64_t DamageAfterOffset(uint32_t amount, const std::function<int32_t(uint32_t units, float rate)>& toDamage) const;

    uint32_t Queued(int source) const;
    bool IsDirty(int source) const { return IsSource(source) && dirty_[static_cast<size_t>(source)] != 0; }
    void ClearDirty(int source) {
        if (IsSource(source)) dirty_[static_cast<size_t>(source)] = 0;
    }
    const std::deque<AbilityDamageEntry>& Entries(int source) const { return queues_[IsSource(source) ? static_cast<size_t>(source) : 0]; }

private:
    static bool IsSource(int source) { return source >= 0 && source < kSourceCount; }
    static void RemoveFront(std::deque<AbilityDamageEntry>& queue, uint32_t amount);

    std::array<std::deque<AbilityDamageEntry>, kSourceCount> queues_{};
    std::array<uint8_t, kSourceCount> dirty_{};
};

}  // namespace Ability::OjamaGauge
