#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "src/game/gumo/gumo_chain_simulate.h"

namespace {

using Gumo::ChainSimulate::CompactCell;

constexpr int32_t kWidestRow = 32;
constexpr uint32_t kPatternsPerWidth = 64;

// What every row reader must answer, read a cell at a time.
uint32_t FilledOneByOne(const std::vector<CompactCell>& row, int32_t count) {
    uint32_t filled = 0;
    for (int32_t c = 0; c < count; ++c) {
        if (row[static_cast<size_t>(c)].kind != 0) filled |= 1u << c;
    }
    return filled;
}

// A row of `count` cells (and a tail past it holding kinds, which no reader may count) from a
// pattern: every cell carries links, the hard mark and an index, which are not kinds either.
std::vector<CompactCell> RowOf(uint32_t pattern, int32_t count, uint32_t kindSeed) {
    constexpr int32_t kTail = 8;
    std::vector<CompactCell> row(static_cast<size_t>(count + kTail));
    for (int32_t c = 0; c < count + kTail; ++c) {
        const bool filled = c >= count || ((pattern >> (c % 32)) & 1u) != 0;
        CompactCell& cell = row[static_cast<size_t>(c)];
        cell.kind = filled ? static_cast<uint8_t>(1 + (kindSeed + static_cast<uint32_t>(c) * 37u) % 255u) : 0;
        cell.flags = static_cast<uint8_t>(0x1Fu & (kindSeed + static_cast<uint32_t>(c)));
        cell.index = static_cast<uint16_t>(0xFF00u | static_cast<uint32_t>(c));
    }
    return row;
}

// Patterns of each width: none, all, each cell alone, and scrambled ones.
std::vector<uint32_t> PatternsOf(int32_t count) {
    const uint32_t all = count == 32 ? ~0u : (1u << count) - 1u;
    std::vector<uint32_t> patterns = {0u, all};
    for (int32_t c = 0; c < count; ++c) patterns.push_back(1u << c);
    uint32_t state = 0x9E3779B9u ^ static_cast<uint32_t>(count);
    for (uint32_t i = 0; i < kPatternsPerWidth; ++i) {
        state = state * 1664525u + 1013904223u;
        patterns.push_back(state & all);
    }
    return patterns;
}

TEST(GumoRowReadersTest, EveryReaderFindsExactlyTheCellsHoldingAKind) {
    for (int32_t count = 1; count <= kWidestRow; ++count) {
        for (uint32_t pattern : PatternsOf(count)) {
            const std::vector<CompactCell> row = RowOf(pattern, count, pattern ^ static_cast<uint32_t>(count));
            const uint32_t expected = FilledOneByOne(row, count);
            SCOPED_TRACE(testing::Message() << "cells " << count << " pattern " << pattern);
            EXPECT_EQ(Gumo::ChainSimulate::FilledColumns(row.data(), count), expected);
            EXPECT_EQ(Gumo::ChainSimulate::HoldsAnyKind(row.data(), count), expected != 0);
            if (count < Gumo::ChainSimulate::kWideRowCells) continue;
            EXPECT_EQ(Gumo::ChainSimulate::WideRowFilledColumns(row.data(), count), expected);
            EXPECT_EQ(Gumo::ChainSimulate::WideRowHoldsAnyKind(row.data(), count), expected != 0);
        }
    }
}

}  // namespace
