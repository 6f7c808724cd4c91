#include "src/game/gumo/paired_memo.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using Gumo::ChainSimulate::FindInPair;
using Gumo::ChainSimulate::PairedMemoSlot;

// Four pairs, chosen by the hash's top two bits.
constexpr uint32_t kEntries = 8;

struct Entry {
    uint64_t hash;
    uint32_t board;  // stands for the board the entry holds
    bool used;
    bool latest;
};

constexpr uint64_t HashInPair(uint64_t pair, uint64_t low) { return (pair << 62) | low; }

// One lookup of a board and where the memory answers it from.
struct Lookup {
    uint64_t hash;
    uint32_t board;
    bool held;
    uint32_t index;
};

// A memory of lately seen boards, looked up one after another, the board written where an
// entry is taken over: each answer (held or taken over, and which entry) as a table of steps.
TEST(PairedMemoTest, KeepsTheBoardsOfAPairUsedLatelyAndTellsBoardsOfOneHashApart) {
    constexpr uint64_t kShared = HashInPair(2, 7);
    constexpr Lookup kLookups[] = {
        {HashInPair(2, 1), 10, false, 4},  // a pair's first entry first
        {HashInPair(2, 2), 11, false, 5},  // then the one not used last
        {HashInPair(2, 1), 10, true, 4},
        {HashInPair(2, 2), 11, true, 5},   // found in the second entry too
        {HashInPair(1, 1), 10, false, 2},  // another pair leaves this one as it is
        {HashInPair(2, 1), 10, true, 4},
        {HashInPair(2, 3), 12, false, 5},  // takes the place of the entry used less lately
        {HashInPair(2, 2), 11, false, 4},
        {HashInPair(2, 3), 12, true, 5},
        {kShared, 20, false, 4},  // one hash, two boards: the compare tells them apart
        {kShared, 21, false, 5},
        {kShared, 20, true, 4},
        {kShared, 21, true, 5},
        {HashInPair(1, 1), 10, true, 2},
    };
    std::array<Entry, kEntries> entries{};
    for (const Lookup& lookup : kLookups) {
        const PairedMemoSlot slot =
            FindInPair<kEntries>(entries.data(), lookup.hash, [&](uint32_t index) { return entries[index].board == lookup.board; });
        ASSERT_EQ(slot.held, lookup.held) << "board " << lookup.board << " hash " << lookup.hash;
        ASSERT_EQ(slot.index, lookup.index) << "board " << lookup.board << " hash " << lookup.hash;
        if (!slot.held) entries[slot.index].board = lookup.board;
    }
}

// Entries never taken hold whatever their bytes say: not a board, even one matching hash and board.
TEST(PairedMemoTest, AnswersNoBoardFromAnEntryNeverTaken) {
    std::array<Entry, kEntries> entries{};
    constexpr uint64_t kHash = HashInPair(3, 5);
    for (Entry& entry : entries) entry = {kHash, 30, false, false};
    const PairedMemoSlot slot = FindInPair<kEntries>(entries.data(), kHash, [&](uint32_t index) { return entries[index].board == 30; });
    EXPECT_FALSE(slot.held);
    EXPECT_EQ(slot.index, 6u);
    EXPECT_TRUE(entries[6].used && entries[6].latest && !entries[7].latest);
}

}  // namespace
