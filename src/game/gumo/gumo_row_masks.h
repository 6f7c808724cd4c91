#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"

// A settled field as row masks, the board the trigger searches play their trials on: a column
// holds a bit per row for each colour, the plain garbage, the kinds that hold their place and
// all filled cells. Bit `row` is the cell of that row; the bottom row has the highest bit.
// Everything here is a few word operations on a column, inline for the searches' inner loops.
namespace Gumo::ChainSimulate::RowMasks {

inline constexpr int32_t kFilledSlot = 0;
inline constexpr int32_t kGarbageSlot = 6;
inline constexpr int32_t kHeldSlot = 7;
inline constexpr int32_t kSlots = 8;
inline constexpr int32_t kFirstPlayRow = 3;

struct Column {
    uint64_t slots[kSlots];  // by slot: all filled cells, 1..5 the colours, garbage, held kinds
};

// The rows `first` to `last` (none when `last` lies above `first`).
inline uint64_t RowsFrom(int32_t first, int32_t last) {
    if (last < first) return 0;
    const uint64_t upToLast = last >= 63 ? ~0ull : (1ull << (last + 1)) - 1;
    return upToLast & ~((1ull << first) - 1);
}

// Counts the set bits: one instruction where the build may use the processor's count, else a
// few word operations (a portable build's count would be a library call).
inline uint32_t CountBits(uint64_t bits) {
#if defined(__POPCNT__)
    return static_cast<uint32_t>(std::popcount(bits));
#else
    bits = bits - ((bits >> 1) & 0x5555555555555555ull);
    bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<uint32_t>((bits * 0x0101010101010101ull) >> 56);
#endif
}

// The lowest row on the field (the highest bit) of a mask that is not zero.
inline int32_t LowestRowOf(uint64_t bits) { return 63 - std::countl_zero(bits); }

// A column's part of a group: the runs of `within` through the cells of `bits`.
inline uint64_t CloseInColumn(uint64_t bits, uint64_t within) {
    for (uint64_t next; (next = (bits | (bits << 1) | (bits >> 1)) & within) != bits;) bits = next;
    return bits;
}

// The slot of the colour at the seed cell (the last colour when none of the others holds it).
inline int32_t ColourSlotAt(const Column& column, uint64_t seed) {
    int32_t slot = 1;
    while (slot < static_cast<int32_t>(kKindColorLast) && !(column.slots[slot] & seed)) ++slot;
    return slot;
}

// The group's cells in a column and the cells beside them (the erase takes the plain garbage
// among these); `group` holds zero in the columns outside the group.
inline uint64_t AroundGroup(const uint64_t* group, int32_t column, int32_t playing) {
    uint64_t around = group[column] | (group[column] << 1) | (group[column] >> 1);
    if (column > 0) around |= group[column - 1];
    if (column + 1 < playing) around |= group[column + 1];
    return around;
}

// Whether a cell of the slot beside the seed cell lies in the play rows.
inline bool HasLikeNeighbour(const Column* board, int32_t playing, int32_t slot, int32_t column, uint64_t seed,
                             uint64_t playRows) {
    uint64_t like = ((seed << 1) | (seed >> 1)) & board[column].slots[slot];
    if (column > 0) like |= board[column - 1].slots[slot] & seed;
    if (column + 1 < playing) like |= board[column + 1].slots[slot] & seed;
    return (like & playRows) != 0;
}

// The cells of the slot in the play rows joined to the seed cell, into `group` per column
// (valid from *low to *high); answers their count.
inline uint32_t Flood(const Column* board, int32_t playing, int32_t slot, int32_t column, uint64_t seed, uint64_t playRows,
                      uint64_t* group, int32_t* lowOut, int32_t* highOut) {
    group[column] = CloseInColumn(seed, board[column].slots[slot] & playRows);
    int32_t low = column;
    int32_t high = column;
    // Each pass carries the group into the columns beside it, until none gains a cell.
    for (bool grew = true; grew;) {
        grew = false;
        const int32_t from = std::max(low - 1, 0);
        const int32_t to = std::min(high + 1, playing - 1);
        for (int32_t c = from; c <= to; ++c) {
            const uint64_t own = c >= low && c <= high ? group[c] : 0;
            uint64_t reach = 0;
            if (c > low && c - 1 <= high) reach |= group[c - 1];
            if (c < high && c + 1 >= low) reach |= group[c + 1];
            const uint64_t allowed = board[c].slots[slot] & playRows;
            if ((reach & allowed & ~own) == 0) continue;
            group[c] = CloseInColumn(own | (reach & allowed), allowed);
            grew = true;
            if (c < low) low = c;
            if (c > high) high = c;
        }
    }
    uint32_t count = 0;
    for (int32_t c = low; c <= high; ++c) count += CountBits(group[c]);
    *lowOut = low;
    *highOut = high;
    return count;
}

// Takes the first fallen colour of a column (whose `fallen` mask is not zero) out of `fallen`
// with the group it joins: answers the group's size (0 for a cell with no like neighbour in the
// play rows) and sets its slot and its cells in `group` (valid from *low to *high).
inline uint32_t TakeFallenGroup(const Column* board, int32_t playing, uint64_t playRows, int32_t column, uint64_t* fallen,
                                int32_t* slot, uint64_t* group, int32_t* low, int32_t* high) {
    const uint64_t seed = fallen[column] & (~fallen[column] + 1);
    *slot = ColourSlotAt(board[column], seed);
    if (!HasLikeNeighbour(board, playing, *slot, column, seed, playRows)) {
        fallen[column] &= ~seed;
        return 0;
    }
    const uint32_t count = Flood(board, playing, *slot, column, seed, playRows, group, low, high);
    for (int32_t g = *low; g <= *high; ++g) fallen[g] &= ~group[g];
    return count;
}

// Takes `cells` of the slot and the plain garbage among `beside` from a column.
inline void EraseFrom(Column& column, int32_t slot, uint64_t cells, uint64_t beside) {
    const uint64_t garbage = column.slots[kGarbageSlot] & beside;
    column.slots[slot] &= ~cells;
    column.slots[kGarbageSlot] &= ~garbage;
    column.slots[kFilledSlot] &= ~(cells | garbage);
}

// Erases a trial's group (zero outside its columns `low` to `high`) and the plain garbage
// beside it.
inline void EraseTrialGroup(Column* board, int32_t playing, int32_t slot, const uint64_t* group, int32_t low, int32_t high) {
    for (int32_t c = std::max(low - 1, 0); c <= std::min(high + 1, playing - 1); ++c) {
        EraseFrom(board[c], slot, group[c], AroundGroup(group, c, playing));
    }
}

// Erases a group Flood found (valid from `low` to `high` only) and the plain garbage beside it.
inline void EraseFloodedGroup(Column* board, int32_t playing, int32_t slot, const uint64_t* group, int32_t low, int32_t high) {
    for (int32_t g = low; g <= high; ++g) {
        const uint64_t taken = group[g];
        EraseFrom(board[g], slot, taken, taken | (taken << 1) | (taken >> 1));
        if (g > 0) EraseFrom(board[g - 1], kGarbageSlot, 0, taken);
        if (g + 1 < playing) EraseFrom(board[g + 1], kGarbageSlot, 0, taken);
    }
}

// Gravity in one column: every cell of `filled` (the column's filled cells of the rows gravity
// moves) that is not held falls onto what lies below it; the floor is below row `bottom`.
// Answers whether a colour moved and sets `fallen` to the colours that landed in the play rows.
inline bool SettleColumn(Column& column, uint64_t filled, int32_t bottom, uint64_t aboveBottomRows, uint64_t* fallen) {
    *fallen = 0;
    const uint64_t held = column.slots[kHeldSlot];
    // A cell falls where the cell below it is empty.
    const uint64_t falling = filled & ~held & ~(filled >> 1) & aboveBottomRows;
    if (falling == 0) return false;
    bool colourMoved = false;
    // What lies below the lowest cell that falls stays; the walk starts at that cell.
    const int32_t firstRow = LowestRowOf(falling);
    int32_t land = firstRow + 1;
    while (land < bottom && !(filled >> (land + 1) & 1u)) ++land;
    for (uint64_t left = filled & RowsFrom(0, firstRow); left != 0;) {
        const int32_t row = LowestRowOf(left);
        const uint64_t bit = 1ull << row;
        left &= ~bit;
        if ((held & bit) || row == land) {
            land = row - 1;
            continue;
        }
        const uint64_t target = 1ull << land;
        for (int32_t slot = 1; slot < kHeldSlot; ++slot) {
            if (!(column.slots[slot] & bit)) continue;
            column.slots[slot] ^= bit | target;
            column.slots[kFilledSlot] ^= bit | target;
            if (slot <= static_cast<int32_t>(kKindColorLast)) {
                colourMoved = true;
                if (land >= kFirstPlayRow) *fallen |= target;
            }
            break;
        }
        --land;
    }
    return colourMoved;
}

// Whether erasing a trial's group (zero outside its columns `low` to `high`) and the plain
// garbage beside it lets a colour of the settled board fall in the rows of `regionRows`.
inline bool CanLetColoursFall(const Column* board, int32_t playing, uint64_t regionRows, const uint64_t* group, int32_t low,
                              int32_t high) {
    // Only the group's columns and those beside it lose anything.
    for (int32_t c = std::max(low - 1, 0); c <= std::min(high + 1, playing - 1); ++c) {
        const Column& column = board[c];
        const uint64_t removed = group[c] | (column.slots[kGarbageSlot] & AroundGroup(group, c, playing));
        if (removed == 0) continue;
        // Only what lies above the lowest cell taken from a column can fall in it.
        const int32_t lowest = LowestRowOf(removed);
        const uint64_t colours = column.slots[kFilledSlot] & ~column.slots[kGarbageSlot] & ~column.slots[kHeldSlot];
        if ((colours & ~removed & regionRows & RowsFrom(0, lowest - 1)) != 0) return true;
    }
    return false;
}

}  // namespace Gumo::ChainSimulate::RowMasks
