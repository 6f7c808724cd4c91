#pragma once
#include <bit>
#include <cstdint>

namespace Gumo::ChainSimulate {

// The lookup of a memory of boards seen lately, kept in pairs of entries chosen by the top bits
// of a board's hash: a board may sit in either entry of its pair, and a new one takes the
// place of the pair's entry used less lately. `Entry` holds `uint64_t hash`, `bool used` and
// `bool latest`; `holdsBoard(index)` compares the board itself.
struct PairedMemoSlot {
    uint32_t index;  // of the entry that holds the board now
    bool held;       // it held the board already; else it was taken over, nothing else written
};

template <uint32_t kEntries, typename Entry, typename HoldsBoard>
PairedMemoSlot FindInPair(Entry* entries, uint64_t hash, HoldsBoard holdsBoard) {
    static_assert(std::has_single_bit(kEntries) && kEntries >= 4, "pairs chosen by the hash's top bits");
    constexpr int32_t kPairShift = 64 - std::countr_zero(kEntries / 2);
    const auto first = static_cast<uint32_t>(2 * (hash >> kPairShift));
    auto holds = [&](uint32_t index) {
        const Entry& entry = entries[index];
        return entry.used && entry.hash == hash && holdsBoard(index);
    };
    const int32_t held = holds(first) ? 0 : (holds(first + 1) ? 1 : -1);
    const uint32_t at = first + (held >= 0 ? static_cast<uint32_t>(held) : (entries[first].latest ? 1u : 0u));
    entries[at].latest = true;
    entries[at ^ 1u].latest = false;
    if (held < 0) {
        entries[at].used = true;
        entries[at].hash = hash;
    }
    return {at, held >= 0};
}

}  // namespace Gumo::ChainSimulate
