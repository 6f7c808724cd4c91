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
    // The pair's two entries addressed from its first, so that neither side's place is worked
    // out again for each flag set.
    Entry* const pair = entries + first;
    auto holds = [&](uint32_t side) {
        const Entry& entry = pair[side];
        return entry.used && entry.hash == hash && holdsBoard(first + side);
    };
    const int32_t held = holds(0) ? 0 : (holds(1) ? 1 : -1);
    const uint32_t side = held >= 0 ? static_cast<uint32_t>(held) : (pair[0].latest ? 1u : 0u);
    pair[0].latest = side == 0;
    pair[1].latest = side != 0;
    if (held < 0) {
        pair[side].used = true;
        pair[side].hash = hash;
    }
    return {first + side, held >= 0};
}

}  // namespace Gumo::ChainSimulate
