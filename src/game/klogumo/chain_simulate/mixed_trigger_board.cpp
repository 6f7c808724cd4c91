#include "src/game/klogumo/chain_simulate/mixed_trigger_board.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "src/game/gumo/gumo_row_masks.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/paired_memo.h"
#include "src/game/klogumo/klotan_playfield.h"

namespace KloGumo::ChainSimulate {
namespace {

namespace RowMasks = Gumo::ChainSimulate::RowMasks;
using Gumo::ChainSimulate::CompactCell;
using Gumo::ChainSimulate::GumoChainSimulateBase;
using Gumo::ChainSimulate::RowMasks::LowestRowOf;
using Gumo::ChainSimulate::RowMasks::RowsFrom;

bool IsColour(uint8_t kind) { return kind >= Gumo::kKindColorFirst && kind <= Gumo::kKindColorLast; }

// The kinds gravity holds in place on the mixed field.
bool IsHeld(uint8_t kind) { return kind == Gumo::kKindWall || kind >= KloGumo::kKindBlockCell; }

#if defined(__SSE2__)
// A row of eight playing columns is read a lane a cell.
constexpr int32_t kLaneColumns = 8;
constexpr uint32_t kAllLanes = 0xFFu;
constexpr uint8_t kHardFlag = GumoChainSimulateBase::kWasHard;

// Eight cells side by side, a 16-bit lane each: the kind in the low byte, the links and the
// hard mark above it (the other flags are never read).
__m128i EightCells(const CompactCell* first) {
    static_assert(sizeof(CompactCell) == 4 && offsetof(CompactCell, kind) == 0 && offsetof(CompactCell, flags) == 1);
    const __m128i read = _mm_set1_epi32(0xFF | (GumoChainSimulateBase::kLinkMask | kHardFlag) << 8);
    const __m128i left = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first)), read);
    const __m128i right = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 4)), read);
    return _mm_packs_epi32(left, right);
}

__m128i KindsOf(__m128i cells) { return _mm_and_si128(cells, _mm_set1_epi16(0xFF)); }

__m128i LanesEqual(__m128i lanes, int32_t value) { return _mm_cmpeq_epi16(lanes, _mm_set1_epi16(static_cast<int16_t>(value))); }

// A bit per lane whose mask is set.
uint32_t LaneBits(__m128i mask) {
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(mask, _mm_setzero_si128())));
}
#endif

// Moves the cells of `run` (none of them held) `drop` rows down in every slot of the column;
// the rows they land in are empty.
void MoveRun(uint64_t run, int32_t drop, RowMasks::Column* column) {
#if defined(__SSE2__)
    static_assert(RowMasks::kSlots % 2 == 0);
    const __m128i runs = _mm_set1_epi64x(static_cast<int64_t>(run));
    const __m128i count = _mm_cvtsi32_si128(drop);
    for (int32_t slot = 0; slot < RowMasks::kSlots; slot += 2) {
        auto* pair = reinterpret_cast<__m128i*>(column->slots + slot);
        const __m128i slots = _mm_loadu_si128(pair);
        _mm_storeu_si128(pair, _mm_or_si128(_mm_andnot_si128(runs, slots), _mm_sll_epi64(_mm_and_si128(slots, runs), count)));
    }
#else
    for (uint64_t& slot : column->slots) slot = (slot & ~run) | ((slot & run) << drop);
#endif
}

// RowMasks::CloseInColumn of one cell of `within`: the run of `within` through it, found at
// once rather than a row a step. The carry of adding the cell runs through the run's cells
// below it; the run's cells above it end at the lowest empty row above the cell.
uint64_t RunThrough(uint64_t cell, uint64_t within) {
    assert((cell & (cell - 1)) == 0 && (cell & within) != 0);
    const uint64_t down = within & ~(within + cell);
    const uint64_t aboveCell = cell - 1;
    const uint64_t gaps = ~within & aboveCell;
    const uint64_t up = gaps == 0 ? aboveCell : aboveCell & ~((2ull << LowestRowOf(gaps)) - 1);
    const uint64_t run = down | up;
    assert(run == RowMasks::CloseInColumn(cell, within));
    return run;
}

// RowMasks::AroundGroup of a group zero one column beyond each side, which needs no bounds.
uint64_t AroundPaddedGroup(const uint64_t* group, int32_t column) {
    const uint64_t own = group[column];
    return own | (own << 1) | (own >> 1) | group[column - 1] | group[column + 1];
}

}  // namespace

bool MixedTriggerBoard::Load(const CompactCell* cells, int32_t columns, int32_t rows, int32_t topRow) {
    return KeepRead(ReadField(cells, columns, rows, topRow, Compare{}));
}

bool MixedTriggerBoard::LoadNear(const CompactCell* cells, int32_t columns, int32_t rows, int32_t topRow, uint64_t token,
                                 uint64_t mayDiffer) {
    return KeepRead(ReadField(cells, columns, rows, topRow, Compare{false, token == keptToken_, mayDiffer}));
}

bool MixedTriggerBoard::Reload(const CompactCell* cells, int32_t columns, int32_t rows, int32_t topRow) {
    return KeepRead(ReadField(cells, columns, rows, topRow, Compare{true, false, 0}));
}

bool MixedTriggerBoard::LoadPlacement(const CompactCell* cells, int32_t columns, int32_t rows, int32_t topRow, uint64_t token,
                                      const PlacedCells& last, const PlacedCells& next) {
    const bool sameShape = cellsKept_ && columns == columns_ && rows == rows_ && topRow == topRow_;
    if (cells == nullptr || !sameShape || !FitsPlayRows(last) || !FitsPlayRows(next)) return Load(cells, columns, rows, topRow);
    const uint64_t mayDiffer = RowsAround(last) | RowsAround(next);
    bool keepsLast = fieldKept_ && token == keptToken_;
    for (int32_t i = 0; keepsLast && i < last.count; ++i) keepsLast = kept_[last.index[i]].kind == last.kind[i];
    for (int32_t i = 0; keepsLast && i < next.count; ++i) keepsLast = cells[next.index[i]].kind == next.kind[i];
    if (!keepsLast) return LoadNear(cells, columns, rows, topRow, token, mayDiffer);
    const bool samePlacement = last.count == next.count && std::equal(last.index, last.index + last.count, next.index) &&
                               std::equal(last.kind, last.kind + last.count, next.kind);
    // Both placements' cells were dropped on one field and linked to their like neighbours, the
    // cells of which differ only in their links to the parts: the field's terms hold for the
    // one as they held for the other.
    if (!samePlacement) {
        const uint32_t changedColumns = MarkPlaced(last, false) | MarkPlaced(next, true);
        // The rows from the first to the last that may differ, at once.
        const uint64_t copied = mayDiffer & RowsFrom(0, rows_ - 1);
        const int32_t first = std::countr_zero(copied);
        const size_t offset = static_cast<size_t>(first) * static_cast<size_t>(columns_);
        const size_t rowCount = static_cast<size_t>(LowestRowOf(copied) - first + 1);
        std::memcpy(kept_ + offset, cells + offset, rowCount * static_cast<size_t>(columns_) * sizeof(CompactCell));
        SumColumns(changedColumns);
        trialChanged_ |= changedColumns;
        boardMemo_ = nullptr;
        ++keptToken_;
    }
    assert(KeepsAsRead(cells));
    return true;
}

bool MixedTriggerBoard::FitsPlayRows(const PlacedCells& parts) const {
    if (parts.count < 0 || parts.count > kMaxPlacedCells) return false;
    for (int32_t i = 0; i < parts.count; ++i) {
        const int32_t column = parts.index[i] % columns_ - 1;
        const int32_t row = parts.index[i] / columns_;
        if (column < 0 || column >= playing_ || row < kFirstPlayRow || row > bottom_ || !IsColour(parts.kind[i])) return false;
    }
    return true;
}

uint64_t MixedTriggerBoard::RowsAround(const PlacedCells& parts) const {
    constexpr uint64_t kRowAndBeside = 7;
    uint64_t rows = 0;
    for (int32_t i = 0; i < parts.count; ++i) rows |= kRowAndBeside << (parts.index[i] / columns_) >> 1;
    return rows;
}

uint32_t MixedTriggerBoard::MarkPlaced(const PlacedCells& parts, bool filled) {
    uint32_t columns = 0;
    for (int32_t i = 0; i < parts.count; ++i) {
        const int32_t c = parts.index[i] % columns_ - 1;
        const int32_t row = parts.index[i] / columns_;
        const uint64_t bit = 1ull << row;
        const uint8_t kind = parts.kind[i];
        Column& column = saved_[c];
        if (filled) {
            column.slots[kFilledSlot] |= bit;
            column.slots[kind] |= bit;
            colourColumns_[row] |= 1u << c;
            colourSlots_[row][c] = kind;
        } else {
            column.slots[kFilledSlot] &= ~bit;
            column.slots[kind] &= ~bit;
            colourColumns_[row] &= ~(1u << c);
        }
        columns |= 1u << c;
    }
    return columns;
}

void MixedTriggerBoard::SumColumns(uint32_t columns) {
    const uint64_t fieldRows = RowsFrom(0, bottom_);
    for (uint32_t left = columns; left != 0; left &= left - 1) {
        const int32_t c = std::countr_zero(left);
        const Column& column = saved_[c];
        empty_[c] = ~column.slots[kFilledSlot] & fieldRows;
        colours_[c] = column.slots[kFilledSlot] & ~(column.slots[kGarbageSlot] | column.slots[kHeldSlot]);
        columnPrints_[c] = ColumnPrint(column);
    }
}

bool MixedTriggerBoard::KeepsAsRead(const CompactCell* cells) const {
#ifndef NDEBUG
    const size_t fieldBytes = static_cast<size_t>(columns_) * static_cast<size_t>(rows_) * sizeof(CompactCell);
    return std::memcmp(kept_, cells, fieldBytes) == 0 && ReadsAsAFreshBoard(cells);
#else
    (void)cells;
    return true;
#endif
}

bool MixedTriggerBoard::KeepRead(bool taken) {
    fieldKept_ = taken;
    // A read declined part way may have changed masks in columns it did not note.
    if (!taken) trialChanged_ = kAllColumns;
    return taken;
}

bool MixedTriggerBoard::ReadField(const CompactCell* cells, int32_t columns, int32_t rows, int32_t topRow, const Compare& compare) {
    const int32_t playing = columns - 2;
    const int32_t bottom = rows - 2;
    if (cells == nullptr || playing < 1 || playing > kMaxColumns || rows > kMaxRows || bottom < kFirstPlayRow) {
        if (cellsKept_) ++keptToken_;
        cellsKept_ = false;
        return false;
    }
    // The searches of one decision load fields that differ from the last one by a placement:
    // only the rows that changed are read again, and the rows beside them checked again. A
    // field loaded twice in a row (read ahead of its search) is answered as it was the first time.
    const bool sameShape = cellsKept_ && columns == columns_ && rows == rows_ && topRow == topRow_;
    const bool masksKept = sameShape && fieldKept_;
    cellsKept_ = true;
    if (!sameShape) TakeShape(columns, rows, topRow);
    const uint64_t changed = KeepChangedRows(cells, sameShape, compare);
    if (sameShape && changed == 0) return fieldKept_;
    boardMemo_ = nullptr;
    if (!masksKept) trialChanged_ = kAllColumns;
    if ((!masksKept || (changed >> (rows - 1) & 1u)) && !HasPlainFloor(cells)) return false;
    const uint64_t fieldRows = RowsFrom(0, bottom);
    const uint64_t read = masksKept ? changed & fieldRows : fieldRows;
    // Kept masks of rows a lane a cell change only in the cells whose slot changed; every cell
    // of a changed row is checked again all the same.
    const bool byCells = masksKept && ReadsRowsByLanes();
    // Only a column that held or now holds a filled cell in the rows read has other masks.
    filledColumnsRead_ = masksKept ? 0 : playingColumns_;
    if (!masksKept) garbageColumns_ = 0;
    for (int32_t c = 0; c < playing && !byCells; ++c) {
        // Every slot's cells are filled ones: a column with none in the rows read keeps them all.
        if (masksKept && (saved_[c].slots[kFilledSlot] & read) == 0) continue;
        filledColumnsRead_ |= 1u << c;
        for (uint64_t& slot : saved_[c].slots) slot = masksKept ? slot & ~read : 0;
    }
    for (uint64_t left = read; left != 0; left &= left - 1) {
        const int32_t row = std::countr_zero(left);
        if (!(byCells ? UpdateRow(cells, row) : ReadRow(cells, row))) return false;
    }
    // A row read before keeps its links only while the rows above and below it keep their kinds.
    const uint64_t beside = ((read << 1) | (read >> 1)) & ~read & playRows_;
    for (uint64_t left = beside; left != 0; left &= left - 1) {
        if (!ColoursLinkToTheirLike(cells, std::countr_zero(left))) return false;
    }
    for (uint32_t left = filledColumnsRead_; left != 0; left &= left - 1) {
        const int32_t c = std::countr_zero(left);
        const Column& column = saved_[c];
        empty_[c] = ~column.slots[kFilledSlot] & fieldRows;
        colours_[c] = column.slots[kFilledSlot] & ~(column.slots[kGarbageSlot] | column.slots[kHeldSlot]);
        garbageColumns_ = (garbageColumns_ & ~(1u << c)) | static_cast<uint32_t>(column.slots[kGarbageSlot] != 0) << c;
        // Nothing may be left to fall.
        const uint64_t filled = column.slots[kFilledSlot] & regionRows_;
        if ((filled & ~column.slots[kHeldSlot] & ~(filled >> 1) & aboveBottomRows_) != 0) return false;
        columnPrints_[c] = ColumnPrint(column);
    }
    // The trials' board differs from the new one only where the last trials erased or the read
    // changed masks.
    trialChanged_ |= filledColumnsRead_;
    assert(!byCells || ReadsAsAFreshBoard(cells));
    return true;
}

bool MixedTriggerBoard::ReadsAsAFreshBoard(const CompactCell* cells) const {
#ifndef NDEBUG
    if (!freshBoard_) freshBoard_ = std::make_shared<MixedTriggerBoard>();
    MixedTriggerBoard* fresh = freshBoard_.get();
    fresh->ForgetField();
    if (!fresh->Load(cells, columns_, rows_, topRow_)) return false;
    for (int32_t c = 0; c < playing_; ++c) {
        if (std::memcmp(&fresh->saved_[c], &saved_[c], sizeof(Column)) != 0) return false;
        if (fresh->empty_[c] != empty_[c] || fresh->colours_[c] != colours_[c] || fresh->columnPrints_[c] != columnPrints_[c]) {
            return false;
        }
    }
    if (fresh->garbageColumns_ != garbageColumns_) return false;
    for (int32_t row = 0; row <= bottom_; ++row) {
        if (fresh->colourColumns_[row] != colourColumns_[row]) return false;
        for (uint32_t left = colourColumns_[row]; left != 0; left &= left - 1) {
            const int32_t c = std::countr_zero(left);
            if (fresh->colourSlots_[row][c] != colourSlots_[row][c]) return false;
        }
    }
    return true;
#else
    (void)cells;
    return true;
#endif
}

void MixedTriggerBoard::TakeShape(int32_t columns, int32_t rows, int32_t topRow) {
    columns_ = columns;
    rows_ = rows;
    topRow_ = topRow;
    playing_ = columns - 2;
    playingColumns_ = (1u << playing_) - 1u;
    bottom_ = rows - 2;
    playRows_ = RowsFrom(kFirstPlayRow, bottom_);
    regionRows_ = RowsFrom(std::max(topRow, 0), bottom_);
    aboveBottomRows_ = RowsFrom(0, bottom_ - 1);
    for (int32_t c = 0; c < kMaxColumns; ++c) besideColumns_[c] = ((2u << c) | (1u << c >> 1)) & playingColumns_;
}

uint64_t MixedTriggerBoard::KeepChangedRows(const CompactCell* cells, bool sameShape, const Compare& compare) {
    const size_t rowBytes = static_cast<size_t>(columns_) * sizeof(CompactCell);
    if (!sameShape) {
        ++keptToken_;
        std::memcpy(kept_, cells, rowBytes * static_cast<size_t>(rows_));
        return RowsFrom(0, rows_ - 1);
    }
    if (compare.likelySame && std::memcmp(cells, kept_, rowBytes * static_cast<size_t>(rows_)) == 0) return 0;
    const bool byLanes = ReadsRowsByLanes();
    const auto keepIfChanged = [&](int32_t row, uint64_t* changed) {
        const size_t offset = static_cast<size_t>(row) * static_cast<size_t>(columns_);
        if (byLanes) {
            if (KeepLaneRowIfChanged(cells + offset, row)) *changed |= 1ull << row;
            return;
        }
        if (std::memcmp(cells + offset, kept_ + offset, rowBytes) == 0) return;
        std::memcpy(kept_ + offset, cells + offset, rowBytes);
        *changed |= 1ull << row;
    };
    uint64_t changed = 0;
    if (compare.onlyNear) {
        for (uint64_t left = compare.near & RowsFrom(0, rows_ - 1); left != 0; left &= left - 1) {
            keepIfChanged(std::countr_zero(left), &changed);
        }
    } else {
        for (int32_t first = 0; first < rows_; first += kRowsCompared) {
            // Most rows are as they were: they are compared a block at a time.
            const int32_t count = std::min(kRowsCompared, rows_ - first);
            const size_t offset = static_cast<size_t>(first) * static_cast<size_t>(columns_);
            if (std::memcmp(cells + offset, kept_ + offset, rowBytes * static_cast<size_t>(count)) == 0) continue;
            for (int32_t row = first; row < first + count; ++row) keepIfChanged(row, &changed);
        }
    }
    if (changed != 0) ++keptToken_;
    return changed;
}

inline bool MixedTriggerBoard::ReadsRowsByLanes() const {
#if defined(__SSE2__)
    return playing_ == kLaneColumns;
#else
    return false;
#endif
}

inline bool MixedTriggerBoard::KeepLaneRowIfChanged(const CompactCell* line, int32_t row) {
#if defined(__SSE2__)
    // A row of eight playing columns and its walls: ten cells, compared as three words.
    static_assert(sizeof(CompactCell) == 4 && kLaneColumns + 2 == 10);
    CompactCell* kept = kept_ + static_cast<size_t>(row) * static_cast<size_t>(columns_);
    const auto load = [](const CompactCell* first) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(first)); };
    const auto loadTail = [](const CompactCell* first) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(first + 8)); };
    const __m128i head = load(line);
    const __m128i middle = load(line + 4);
    const __m128i tail = loadTail(line);
    const __m128i same = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(head, load(kept)), _mm_cmpeq_epi8(middle, load(kept + 4))),
                                       _mm_cmpeq_epi8(tail, loadTail(kept)));
    if (_mm_movemask_epi8(same) == 0xFFFF) return false;
    // A cell's slot is its kind and, for garbage, its hard mark.
    const __m128i slot = _mm_set1_epi16(static_cast<int16_t>(0xFF | kHardFlag << 8));
    const __m128i sameSlot = _mm_cmpeq_epi16(_mm_and_si128(EightCells(line + 1), slot), _mm_and_si128(EightCells(kept + 1), slot));
    changedSlotColumns_[row] = ~LaneBits(sameSlot) & kAllLanes;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(kept), head);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(kept + 4), middle);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(kept + 8), tail);
    return true;
#else
    // Rows are read a lane a cell only where the build has the lanes.
    (void)line;
    (void)row;
    assert(false);
    return false;
#endif
}

inline bool MixedTriggerBoard::UpdateRow(const CompactCell* cells, int32_t row) {
#if defined(__SSE2__)
    const CompactCell* line = cells + row * columns_;
    return HasPlainWalls(line) && UpdateEightColumnRow(line, row, changedSlotColumns_[row]);
#else
    // Rows are read a lane a cell only where the build has the lanes.
    (void)cells;
    (void)row;
    assert(false);
    return false;
#endif
}

bool MixedTriggerBoard::HasPlainFloor(const CompactCell* cells) const {
    // Walls under the playing columns, linked to nothing: no group grows into them.
    constexpr uint8_t kLinks = GumoChainSimulateBase::kLinkMask;
    const CompactCell* floor = cells + (rows_ - 1) * columns_;
    for (int32_t c = 1; c <= playing_; ++c) {
        if (floor[c].kind != Gumo::kKindWall || (floor[c].flags & kLinks)) return false;
    }
    return true;
}

inline uint8_t MixedTriggerBoard::LikeLinks(const CompactCell* line, int32_t c, int32_t row) const {
    // Every colour is linked to exactly its like neighbours of the play rows.
    const uint8_t kind = line[c + 1].kind;
    uint8_t like = 0;
    if (row < kFirstPlayRow) return like;
    if (row < bottom_ && line[c + 1 + columns_].kind == kind) like |= Gumo::kLinkDown;
    if (row > kFirstPlayRow && line[c + 1 - columns_].kind == kind) like |= Gumo::kLinkUp;
    if (line[c + 2].kind == kind) like |= Gumo::kLinkRight;
    if (line[c].kind == kind) like |= Gumo::kLinkLeft;
    return like;
}

#if defined(__SSE2__)
inline __m128i MixedTriggerBoard::LikeLinksOfEight(const CompactCell* line, int32_t row, __m128i kinds) const {
    __m128i like = _mm_setzero_si128();
    if (row < kFirstPlayRow) return like;
    const auto linkWhere = [&](const CompactCell* first, uint8_t link) {
        const __m128i same = _mm_cmpeq_epi16(KindsOf(EightCells(first)), kinds);
        like = _mm_or_si128(like, _mm_and_si128(same, _mm_set1_epi16(link)));
    };
    if (row < bottom_) linkWhere(line + 1 + columns_, Gumo::kLinkDown);
    if (row > kFirstPlayRow) linkWhere(line + 1 - columns_, Gumo::kLinkUp);
    // The neighbours in the row are the row's own kinds a lane over; a wall beside the row is
    // never a colour, and neither is the empty kind shifted in for it.
    const auto sameBeside = [&](__m128i beside, uint8_t link) {
        like = _mm_or_si128(like, _mm_and_si128(_mm_cmpeq_epi16(beside, kinds), _mm_set1_epi16(link)));
    };
    sameBeside(_mm_srli_si128(kinds, 2), Gumo::kLinkRight);
    sameBeside(_mm_slli_si128(kinds, 2), Gumo::kLinkLeft);
    return like;
}

inline uint32_t MixedTriggerBoard::ColoursOfEightLinkedToTheirLike(const CompactCell* line, int32_t row, __m128i cells,
                                                                   __m128i* colour) const {
    const __m128i kinds = KindsOf(cells);
    *colour = _mm_and_si128(_mm_cmpgt_epi16(kinds, _mm_setzero_si128()),
                            _mm_cmplt_epi16(kinds, _mm_set1_epi16(static_cast<int16_t>(Gumo::kKindColorLast + 1))));
    const __m128i links = _mm_and_si128(_mm_srli_epi16(cells, 8), _mm_set1_epi16(GumoChainSimulateBase::kLinkMask));
    const __m128i expected = _mm_and_si128(LikeLinksOfEight(line, row, kinds), *colour);
    // Any other cell holds no link.
    return LaneBits(_mm_cmpeq_epi16(links, expected));
}

inline bool MixedTriggerBoard::ClassifyEightColumnRow(const CompactCell* line, int32_t row, __m128i cells, uint64_t* slotBytes,
                                                       uint32_t* filledColumns) {
    __m128i colour;
    const uint32_t rightlyLinked = ColoursOfEightLinkedToTheirLike(line, row, cells, &colour);
    const __m128i kinds = KindsOf(cells);
    const __m128i empty = _mm_cmpeq_epi16(kinds, _mm_setzero_si128());
    const __m128i notHard = _mm_cmpeq_epi16(_mm_and_si128(cells, _mm_set1_epi16(kHardFlag << 8)), _mm_setzero_si128());
    const __m128i garbage = _mm_and_si128(LanesEqual(kinds, Gumo::kKindOjama), notHard);
    const __m128i held = _mm_or_si128(LanesEqual(kinds, Gumo::kKindWall),
                                      _mm_cmpgt_epi16(kinds, _mm_set1_epi16(static_cast<int16_t>(KloGumo::kKindBlockCell - 1))));
    const uint32_t known = LaneBits(_mm_or_si128(_mm_or_si128(empty, colour), _mm_or_si128(garbage, held)));
    if ((rightlyLinked & known) != kAllLanes) return false;
    // Each filled cell's slot: its colour, the plain garbage or the held kinds, a byte a column.
    const __m128i slots = _mm_or_si128(_mm_or_si128(_mm_and_si128(colour, kinds), _mm_and_si128(garbage, _mm_set1_epi16(kGarbageSlot))),
                                       _mm_and_si128(held, _mm_set1_epi16(kHeldSlot)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(slotBytes), _mm_packus_epi16(slots, _mm_setzero_si128()));
    std::memcpy(colourSlots_[row], slotBytes, sizeof *slotBytes);
    colourColumns_[row] = LaneBits(colour);
    *filledColumns = ~LaneBits(empty) & kAllLanes;
    return true;
}

inline bool MixedTriggerBoard::ReadEightColumnRow(const CompactCell* line, int32_t row) {
    const __m128i cells = EightCells(line + 1);
    // A row whose cells hold no kind and no link is passed at once.
    const __m128i kindAndLinks = _mm_and_si128(cells, _mm_set1_epi16(0xFF | GumoChainSimulateBase::kLinkMask << 8));
    if (LaneBits(_mm_cmpeq_epi16(kindAndLinks, _mm_setzero_si128())) == kAllLanes) return true;
    uint64_t slotBytes = 0;
    uint32_t filledColumns = 0;
    if (!ClassifyEightColumnRow(line, row, cells, &slotBytes, &filledColumns)) return false;
    const uint64_t bit = 1ull << row;
    filledColumnsRead_ |= filledColumns;
    for (uint32_t left = filledColumns; left != 0; left &= left - 1) {
        const int32_t c = std::countr_zero(left);
        Column& column = saved_[c];
        column.slots[kFilledSlot] |= bit;
        column.slots[slotBytes >> (8 * c) & 0xFFu] |= bit;
    }
    return true;
}

inline bool MixedTriggerBoard::UpdateEightColumnRow(const CompactCell* line, int32_t row, uint32_t changedColumns) {
    uint64_t slotBytes = 0;
    uint32_t filledColumns = 0;
    if (!ClassifyEightColumnRow(line, row, EightCells(line + 1), &slotBytes, &filledColumns)) return false;
    // Only a cell whose slot changed moves a mask bit; the other masks hold the row as it is.
    const uint64_t bit = 1ull << row;
    filledColumnsRead_ |= changedColumns;
    for (uint32_t left = changedColumns; left != 0; left &= left - 1) {
        const int32_t c = std::countr_zero(left);
        Column& column = saved_[c];
        const __m128i keep = _mm_set1_epi64x(static_cast<int64_t>(~bit));
        for (int32_t slot = 0; slot < RowMasks::kSlots; slot += 2) {
            auto* pair = reinterpret_cast<__m128i*>(column.slots + slot);
            _mm_storeu_si128(pair, _mm_and_si128(_mm_loadu_si128(pair), keep));
        }
        if (!(filledColumns >> c & 1u)) continue;
        column.slots[kFilledSlot] |= bit;
        column.slots[slotBytes >> (8 * c) & 0xFFu] |= bit;
    }
    return true;
}
#endif

inline bool MixedTriggerBoard::ColoursLinkToTheirLike(const CompactCell* cells, int32_t row) const {
    // The row's other cells were read linked to nothing, as they still are.
    if (colourColumns_[row] == 0) return true;
    const CompactCell* line = cells + row * columns_;
#if defined(__SSE2__)
    if (playing_ == kLaneColumns) {
        __m128i colour;
        const uint32_t rightlyLinked = ColoursOfEightLinkedToTheirLike(line, row, EightCells(line + 1), &colour);
        return (rightlyLinked | (~LaneBits(colour) & kAllLanes)) == kAllLanes;
    }
#endif
    for (uint32_t left = colourColumns_[row]; left != 0; left &= left - 1) {
        const int32_t c = std::countr_zero(left);
        if ((line[c + 1].flags & GumoChainSimulateBase::kLinkMask) != LikeLinks(line, c, row)) return false;
    }
    return true;
}

inline bool MixedTriggerBoard::HasPlainWalls(const CompactCell* line) const {
    constexpr uint8_t kLinks = GumoChainSimulateBase::kLinkMask;
    const CompactCell& leftWall = line[0];
    const CompactCell& rightWall = line[columns_ - 1];
    return leftWall.kind == Gumo::kKindWall && rightWall.kind == Gumo::kKindWall && !((leftWall.flags | rightWall.flags) & kLinks);
}

inline bool MixedTriggerBoard::ReadRow(const CompactCell* cells, int32_t row) {
    constexpr uint8_t kLinks = GumoChainSimulateBase::kLinkMask;
    const CompactCell* line = cells + row * columns_;
    if (!HasPlainWalls(line)) return false;
    colourColumns_[row] = 0;
#if defined(__SSE2__)
    if (playing_ == kLaneColumns) return ReadEightColumnRow(line, row);
#endif
    static_assert(std::endian::native == std::endian::little, "a cell's kind and links are read as its low bytes");
    // Two cells a word: a row whose cells hold no kind and no link is passed at once.
    constexpr uint64_t kKindAndLinks = 0x00000FFF00000FFFull;
    uint64_t used = 0;
    int32_t c = 0;
    for (; c + 2 <= playing_; c += 2) {
        uint64_t pair;
        std::memcpy(&pair, line + 1 + c, sizeof pair);
        used |= pair;
    }
    if (c < playing_) used |= line[1 + c].kind | static_cast<uint64_t>(line[1 + c].flags) << 8;
    if ((used & kKindAndLinks) == 0) return true;
    const uint64_t bit = 1ull << row;
    uint32_t colourColumns = 0;
    for (c = 0; c < playing_; ++c) {
        const CompactCell& cell = line[c + 1];
        const uint8_t kind = cell.kind;
        const uint8_t links = cell.flags & kLinks;
        if (kind == Gumo::kKindEmpty) {
            // A link on any other cell than a colour is one a grown cell could meet.
            if (links) return false;
            continue;
        }
        Column& column = saved_[c];
        column.slots[kFilledSlot] |= bit;
        filledColumnsRead_ |= 1u << c;
        if (IsColour(kind)) {
            column.slots[kind] |= bit;
            colourColumns |= 1u << c;
            colourSlots_[row][c] = kind;
            if (links != LikeLinks(line, c, row)) return false;
            continue;
        }
        if (links) return false;
        if (kind == Gumo::kKindOjama && !(cell.flags & GumoChainSimulateBase::kWasHard)) column.slots[kGarbageSlot] |= bit;
        else if (IsHeld(kind)) column.slots[kHeldSlot] |= bit;
        else return false;
    }
    colourColumns_[row] = colourColumns;
    return true;
}

uint64_t MixedTriggerBoard::ColumnPrint(const Column& column) {
    // The filled cells and where each colour lies; the garbage and held cells are the filled
    // cells of no colour, up to which is which.
    const uint64_t* slots = column.slots;
    return slots[kFilledSlot] + slots[1] * 3 + slots[2] * 5 + slots[3] * 9 + slots[4] * 17 + slots[5] * 33;
}

template <typename Print>
uint64_t MixedTriggerBoard::MixColumnPrints(Print print) const {
    constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
    uint64_t hash = static_cast<uint64_t>(playing_) << 32 | static_cast<uint64_t>(bottom_);
    for (int32_t c = 0; c < playing_; ++c) hash = (hash ^ print(c)) * kMix;
    return hash ^ (hash >> 31);
}

uint64_t MixedTriggerBoard::Fingerprint() const {
    return MixColumnPrints([&](int32_t c) { return ColumnPrint(saved_[c]); });
}

uint64_t MixedTriggerBoard::KeptFingerprint() const {
    return MixColumnPrints([&](int32_t c) { return columnPrints_[c]; });
}

int32_t MixedTriggerBoard::HighestFilledRow() const {
    uint64_t filled = 0;
    for (int32_t c = 0; c < playing_; ++c) filled |= saved_[c].slots[kFilledSlot];
    filled &= regionRows_;
    return filled != 0 ? std::countr_zero(filled) : rows_ - 1;
}

inline uint32_t MixedTriggerBoard::ColumnsBeside(int32_t column) const { return besideColumns_[column]; }

uint64_t MixedTriggerBoard::FindExtendable(int32_t depth) {
    // CanExtend for every cell at once: a cell extends when the cell above it is empty, or
    // when a side of it is free and the cells `depth` rows below do not hold it on both sides.
    const uint64_t beyondBottom = ~RowsFrom(0, bottom_);
    const uint64_t judged = RowsFrom(0, bottom_ - depth);
    // Beyond the playing columns every cell is occupied; each column's cells are read once.
    uint64_t left = ~0ull;
    uint64_t own = saved_[0].slots[kFilledSlot] | beyondBottom;
    uint64_t leftHolds = ~0ull;
    uint64_t ownHolds = own | ~(own >> depth);
    uint64_t startRows = 0;
    for (int32_t c = 0; c < playing_; ++c) {
        const uint64_t right = c + 1 < playing_ ? saved_[c + 1].slots[kFilledSlot] | beyondBottom : ~0ull;
        const uint64_t rightHolds = right | ~(right >> depth);
        const uint64_t aboveEmpty = ~(own << 1);
        extendable_[c] = aboveEmpty | (~(left & right) & ~(judged & leftHolds & rightHolds));
        startRows |= extendable_[c] & colours_[c];
        left = own;
        leftHolds = ownHolds;
        own = right;
        ownHolds = rightHolds;
    }
    return startRows & playRows_;
}

template <typename Allowed>
inline void MixedTriggerBoard::SpreadAcrossColumns(Allowed allowed, int32_t column, uint64_t* reached, int32_t* from,
                                                   int32_t* to) const {
    // The columns beside one that grew, to be looked at again; the group's columns stay side
    // by side, from `from` to `to`.
    uint32_t waiting = ColumnsBeside(column);
    while (waiting != 0) {
        const int32_t c = std::countr_zero(waiting);
        waiting &= waiting - 1;
        const uint64_t own = reached[c];
        const uint64_t reach = reached[c - 1] | reached[c + 1];
        const uint64_t within = allowed(c);
        if ((reach & within & ~own) == 0) continue;
        reached[c] = RowMasks::CloseInColumn(own | (reach & within), within | own);
        *from = std::min(*from, c);
        *to = std::max(*to, c);
        waiting |= ColumnsBeside(c);
    }
}

inline uint32_t MixedTriggerBoard::TakeFallenGroup(int32_t column, uint64_t* fallen, int32_t* slot, uint64_t* group,
                                                   int32_t* low, int32_t* high) const {
    // As RowMasks::TakeFallenGroup takes it, the group spread a column at a time.
    const uint64_t seed = fallen[column] & (~fallen[column] + 1);
    *slot = RowMasks::ColourSlotAt(trial_[column], seed);
    if (!RowMasks::HasLikeNeighbour(trial_, playing_, *slot, column, seed, playRows_)) {
        fallen[column] &= ~seed;
        return 0;
    }
    const int32_t kind = *slot;
    const auto allowed = [&](int32_t c) { return trial_[c].slots[kind] & playRows_; };
    group[column] = RunThrough(seed, allowed(column));
    *low = column;
    *high = column;
    SpreadAcrossColumns(allowed, column, group, low, high);
    uint32_t count = 0;
    for (int32_t c = *low; c <= *high; ++c) {
        count += RowMasks::CountBits(group[c]);
        fallen[c] &= ~group[c];
    }
    return count;
}

inline uint32_t MixedTriggerBoard::TakeSaved(int32_t slot, int32_t column, uint64_t seed, Masks group, Masks fresh, int32_t* low,
                                      int32_t* high) {
    // The colour's cells of the play rows joined to the seed. An earlier trial took whole groups
    // of the play rows, and the seed is of none of them: none of these cells is tried yet.
    const auto allowed = [&](int32_t c) { return saved_[c].slots[slot] & playRows_; };
    // Zero round the group, a column beyond each side included; left zero again.
    uint64_t* reached = reached_ + 1;
    reached[column] = RunThrough(seed, allowed(column) | seed);
    int32_t from = column;
    int32_t to = column;
    SpreadAcrossColumns(allowed, column, reached, &from, &to);
    uint32_t count = 0;
    for (int32_t c = from; c <= to; ++c) {
        const uint64_t cells = reached[c];
        reached[c] = 0;
        assert((tried_[c] & cells) == 0);
        tried_[c] |= cells;
        group[c] |= cells;
        fresh[c] |= cells;
        count += RowMasks::CountBits(cells);
    }
    *low = std::min(*low, from);
    *high = std::max(*high, to);
    return count;
}

bool MixedTriggerBoard::GrowGroup(int32_t slot, int32_t column, int32_t row, int32_t minGroup, Masks group, uint32_t* size,
                                  int32_t* low, int32_t* high) {
    const uint64_t start = 1ull << row;
    // Whole arrays are cleared: a fixed size clears in a few stores.
    std::fill(group, group + kMaxColumns, 0);
    *low = column;
    *high = column;
    grownCount_ = 0;
    grownOverflow_ = false;
    // The cells the last pass collected: on the first pass the whole group, which needs no
    // array of its own; `fresh` is cleared when the group first grows.
    Masks fresh;
    const uint64_t* pass = group;
    uint32_t count = TakeSaved(slot, column, start, group, group, low, high);
    // The start cell is emptied before its group is collected, but the cells of its group stay
    // linked to it: it is a way out only for the cells that join later. The grown cells are
    // filled (they are the group's cells that were empty).
    bool startEmpty = false;
    const auto emptyAt = [&](int32_t c) {
        return (empty_[c] & ~group[c]) | (startEmpty && c == column ? start : 0);
    };
    bool linksOutside = false;
    // A group with exactly one way to grow is grown that way until it would erase.
    while (count < static_cast<uint32_t>(minGroup)) {
        uint32_t ways = 0;
        int32_t wayColumn = 0;
        uint64_t way = 0;
        const auto note = [&](int32_t c, uint64_t cells) {
            if (cells == 0) return;
            if (ways != 0 || (cells & (cells - 1)) != 0) {
                ways = 2;
                return;
            }
            ways = 1;
            wayColumn = c;
            way = cells;
        };
        // The fresh cells lie in the group's columns.
        for (int32_t c = *low; c <= *high && ways < 2; ++c) {
            const uint64_t cells = pass[c];
            if (cells == 0) continue;
            const uint64_t here = emptyAt(c);
            note(c, (cells >> 1) & here);
            note(c, (cells << 1) & here);
            if (c > 0) note(c - 1, cells & emptyAt(c - 1));
            if (c + 1 < playing_) note(c + 1, cells & emptyAt(c + 1));
        }
        if (ways != 1) break;
        startEmpty = true;
        if (grownCount_ >= kMaxGrown) {
            grownOverflow_ = true;
            break;
        }
        grown_[grownCount_++] = static_cast<uint16_t>(LowestRowOf(way) * columns_ + wayColumn + 1);
        std::fill(fresh, fresh + kMaxColumns, 0);
        pass = fresh;
        tried_[wayColumn] |= way;
        group[wayColumn] |= way;
        fresh[wayColumn] = way;
        *low = std::min(*low, wayColumn);
        *high = std::max(*high, wayColumn);
        ++count;
        // The grown cell links to the cells of its colour beside it (not to the hidden rows
        // above it), and its group takes in those no earlier trial took, with theirs.
        const int32_t wayRow = LowestRowOf(way);
        const auto take = [&](int32_t c, uint64_t cell) {
            // `c` is a playing column: the callers pass over those beyond the walls.
            if (!(saved_[c].slots[slot] & cell) || (c == column && cell == start)) return;
            if (group[c] & cell) return;
            if (tried_[c] & cell) {
                linksOutside = true;
                return;
            }
            if (cell & playRows_) {
                count += TakeSaved(slot, c, cell, group, fresh, low, high);
                return;
            }
            tried_[c] |= cell;
            group[c] |= cell;
            fresh[c] |= cell;
            ++count;
            *low = std::min(*low, c);
            *high = std::max(*high, c);
        };
        if (wayRow - 1 >= kFirstPlayRow) take(wayColumn, way >> 1);
        if (wayRow + 1 <= bottom_) take(wayColumn, way << 1);
        if (wayColumn > 0) take(wayColumn - 1, way);
        if (wayColumn + 1 < playing_) take(wayColumn + 1, way);
    }
    *size = count;
    return !linksOutside;
}

inline uint32_t MixedTriggerBoard::ColumnsErasedFrom(int32_t low, int32_t high) const {
    const uint32_t own = (2u << high) - (1u << low);
    const uint32_t beside = ((own << 1) | (own >> 1)) & ~own & playingColumns_;
    return own | (beside & garbageColumns_);
}

bool MixedTriggerBoard::CanLetColoursFall(const Masks group, int32_t low, int32_t high) const {
    // RowMasks::CanLetColoursFall on the board's colours of the load and a group padded zero.
    // Most columns hold no garbage: the cells beside the group are looked at only in those that do.
    uint32_t left = ColumnsErasedFrom(low, high);
    for (; left != 0; left &= left - 1) {
        const int32_t c = std::countr_zero(left);
        const uint64_t garbage = saved_[c].slots[kGarbageSlot];
        const uint64_t removed = group[c] | (garbage != 0 ? garbage & AroundPaddedGroup(group, c) : 0);
        if (removed == 0) continue;
        // Only what lies above the lowest cell taken from a column can fall in it.
        const uint64_t above = (1ull << LowestRowOf(removed)) - 1;
        if ((colours_[c] & ~removed & regionRows_ & above) != 0) break;
    }
    const bool canFall = left != 0;
    assert(canFall == RowMasks::CanLetColoursFall(saved_, playing_, regionRows_, group, low, high));
    return canFall;
}

inline bool MixedTriggerBoard::Settle(Masks fallen, uint32_t touched, uint32_t* fallenColumns) {
    bool colourMoved = false;
    uint32_t landed = 0;
    // The board was settled: only a column an erase took cells from can let any fall.
    for (uint32_t left = touched; left != 0; left &= left - 1) {
        const int32_t c = std::countr_zero(left);
        Column& column = trial_[c];
        const uint64_t filled = column.slots[kFilledSlot] & regionRows_;
#ifndef NDEBUG
        Column expected = column;
        uint64_t expectedFallen = 0;
        const bool expectedMoved = RowMasks::SettleColumn(expected, filled, bottom_, aboveBottomRows_, &expectedFallen);
#endif
        const bool moved = SettleColumnByRuns(column, filled, &fallen[c]);
        assert(moved == expectedMoved && fallen[c] == expectedFallen && std::memcmp(&expected, &column, sizeof column) == 0);
        if (moved) colourMoved = true;
        if (fallen[c] != 0) landed |= 1u << c;
    }
    *fallenColumns = landed;
    return colourMoved;
}

inline bool MixedTriggerBoard::SettleColumnByRuns(Column& column, uint64_t filled, uint64_t* fallen) const {
    *fallen = 0;
    const uint64_t held = column.slots[kHeldSlot];
    const uint64_t landedInPlay = ~RowsFrom(0, kFirstPlayRow - 1);
    bool colourMoved = false;
    for (;;) {
        const uint64_t movable = filled & ~held;
        const uint64_t falling = movable & ~(filled >> 1) & aboveBottomRows_;
        if (falling == 0) return colourMoved;
        // The lowest cell over an empty one and the movable cells right above it.
        const int32_t lowest = LowestRowOf(falling);
        const uint64_t stops = ~movable & RowsFrom(0, lowest);
        const uint64_t run = RowsFrom(stops == 0 ? 0 : LowestRowOf(stops) + 1, lowest);
        // They land on the first filled cell under them, or on the floor.
        const uint64_t under = filled & ~RowsFrom(0, lowest);
        const int32_t drop = (under != 0 ? std::countr_zero(under) - 1 : bottom_) - lowest;
        // A run holds colours and plain garbage alone.
        const uint64_t movedColours = (run & ~column.slots[kGarbageSlot]) << drop;
        MoveRun(run, drop, &column);
        filled = (filled & ~run) | (run << drop);
        if (movedColours != 0) colourMoved = true;
        *fallen |= movedColours & landedInPlay;
    }
}

bool MixedTriggerBoard::TrialBoardMatchesSavedOutside(uint32_t columns) const {
    for (int32_t c = 0; c < playing_; ++c) {
        if (!(columns >> c & 1u) && std::memcmp(&trial_[c], &saved_[c], sizeof(Column)) != 0) return false;
    }
    return true;
}

uint8_t MixedTriggerBoard::TrialRegionEmpty() const {
    for (int32_t c = 0; c < playing_; ++c) {
        if ((trial_[c].slots[kFilledSlot] & regionRows_) != 0) return 0;
    }
    return 1;
}

inline uint32_t MixedTriggerBoard::EraseTrialGroup(int32_t slot, const Masks group, int32_t low, int32_t high) {
    uint32_t erased = 0;
    // The trial's board is the saved one here: its columns of garbage are the saved board's.
    for (uint32_t left = ColumnsErasedFrom(low, high); left != 0; left &= left - 1) {
        const int32_t c = std::countr_zero(left);
        Column& column = trial_[c];
        // The cells beside the group matter only where there is garbage to take.
        const uint64_t garbage = column.slots[kGarbageSlot];
        const uint64_t around = garbage != 0 ? AroundPaddedGroup(group, c) : 0;
        if ((group[c] | (garbage & around)) == 0) continue;
        RowMasks::EraseFrom(column, slot, group[c], around);
        erased |= 1u << c;
    }
    trialChanged_ |= erased;
    return erased;
}

inline void MixedTriggerBoard::ClearFlooded(int32_t low, int32_t high) {
    // Most groups lie in one or two columns: those are cleared outright, not by a library call.
    uint64_t* group = flooded_ + 1;
    group[low] = 0;
    group[high] = 0;
    for (int32_t c = low + 1; c < high; ++c) group[c] = 0;
}

inline uint32_t MixedTriggerBoard::EraseFallenGroup(int32_t slot, const uint64_t* group, int32_t low, int32_t high) {
    // Every column of the group holds some of its cells; a column beside it loses only the
    // garbage beside its first or last column.
    uint32_t erased = (2u << high) - (1u << low);
    if (low > 0 && (trial_[low - 1].slots[kGarbageSlot] & group[low]) != 0) erased |= 1u << (low - 1);
    if (high + 1 < playing_ && (trial_[high + 1].slots[kGarbageSlot] & group[high]) != 0) erased |= 1u << (high + 1);
    RowMasks::EraseFloodedGroup(trial_, playing_, slot, group, low, high);
    trialChanged_ |= erased;
    return erased;
}

uint8_t MixedTriggerBoard::PlayTrial(int32_t slot, const Masks group, int32_t low, int32_t high, int32_t minGroup,
                                     Chain* trial) {
    // Only the columns an earlier trial erased from (gravity moves cells in no other) and those
    // a read changed since differ from the saved board.
    assert(TrialBoardMatchesSavedOutside(trialChanged_));
    for (uint32_t left = trialChanged_ & playingColumns_; left != 0; left &= left - 1) {
        const int32_t c = std::countr_zero(left);
        trial_[c] = saved_[c];
    }
    trialChanged_ = 0;
    const uint32_t erased = EraseTrialGroup(slot, group, low, high);
    trial->eraseCount = 0;
    trial->endsWithReset = 0;
    // Zero but in the columns Settle names: each erase step takes every fallen colour out, and
    // a chain ends with none left (gravity that moves no colour lands none).
    uint64_t* fallen = trialFallen_;
    // Zero round each group taken, a column beyond each side included: cleared after each.
    uint64_t* found = flooded_ + 1;
    uint32_t fallenColumns = 0;
    (void)Settle(fallen, erased, &fallenColumns);
    uint8_t chain = 1;
    for (;;) {
        bool erasedAny = false;
        uint32_t touched = 0;
        // A group taken out clears its fallen colours in the other columns too.
        for (uint32_t left = fallenColumns; left != 0; left &= left - 1) {
            const int32_t c = std::countr_zero(left);
            while (fallen[c] != 0) {
                int32_t kind = 0;
                int32_t groupLow = 0;
                int32_t groupHigh = 0;
                const uint32_t count = TakeFallenGroup(c, fallen, &kind, found, &groupLow, &groupHigh);
                // A group of one (size 0) is always too small: the erase size is at least two.
                if (count == 0) continue;
                if (count < static_cast<uint32_t>(minGroup)) {
                    ClearFlooded(groupLow, groupHigh);
                    continue;
                }
                if (trial->eraseCount >= kMaxErases) {
                    std::fill(fallen, fallen + kMaxColumns, 0);
                    ClearFlooded(groupLow, groupHigh);
                    return 0;
                }
                trial->erases[trial->eraseCount++] = {static_cast<uint8_t>(kind), 0, static_cast<uint16_t>(count)};
                touched |= EraseFallenGroup(kind, found, groupLow, groupHigh);
                ClearFlooded(groupLow, groupHigh);
                erasedAny = true;
            }
        }
        if (!erasedAny) {
            trial->endsWithReset = 1;
            break;
        }
        if (chain < 255) ++chain;
        trial->erases[trial->eraseCount - 1].endsStep = 1;
        if (!Settle(fallen, touched, &fallenColumns)) break;
    }
    // Gravity keeps the cells in the region: the board is as empty as the last erase left it.
    trial->empty = TrialRegionEmpty();
    lastTrialEmpty_ = trial->empty;
    return chain;
}

size_t MixedTriggerBoard::UsedChainBytes(const Chain& chain) {
    // Only the erases it holds: the rest is never read.
    return offsetof(Chain, erases) + static_cast<size_t>(chain.eraseCount) * sizeof(Erase);
}

void MixedTriggerBoard::CopyChain(const Chain& from, Chain* to) {
    // Only the erases it holds: the rest is never read.
    to->empty = from.empty;
    to->endsWithReset = from.endsWithReset;
    to->eraseCount = from.eraseCount;
    std::copy(from.erases, from.erases + from.eraseCount, to->erases);
}

uint8_t MixedTriggerBoard::EraseAlone(const Masks group, int32_t low, int32_t high, Chain* trial) {
    // Nothing falls after the erase: the chain is the erase alone, and the board played out
    // would hold what the erase left.
    uint8_t empty = 1;
    for (int32_t c = 0; c < playing_ && empty; ++c) {
        const Column& column = saved_[c];
        uint64_t left = column.slots[kFilledSlot] & regionRows_;
        if (c >= low - 1 && c <= high + 1) {
            const uint64_t own = c >= low && c <= high ? group[c] : 0;
            const uint64_t beside = column.slots[kGarbageSlot];
            const uint64_t garbage = beside != 0 ? beside & AroundPaddedGroup(group, c) : 0;
            left &= ~(own | garbage);
        }
        if (left != 0) empty = 0;
    }
    trial->eraseCount = 0;
    trial->endsWithReset = 1;
    trial->empty = empty;
    lastTrialEmpty_ = empty;
    return 1;
}

void MixedTriggerBoard::FillCellTrial(int32_t slot, int32_t column, int32_t row, const Masks group) {
    cellTrial_.kind = static_cast<uint8_t>(slot);
    cellTrial_.startIndex = static_cast<uint16_t>(row * columns_ + column + 1);
    cellTrial_.grownCount = grownCount_;
    std::copy(grown_, grown_ + grownCount_, cellTrial_.grown);
    cellTrial_.size = 0;
    for (int32_t c = 0; c < playing_; ++c) {
        for (uint64_t left = group[c]; left != 0; left &= left - 1) {
            cellTrial_.cells[cellTrial_.size++] = static_cast<uint16_t>(std::countr_zero(left) * columns_ + c + 1);
        }
    }
}

// kMemoEntries in pairs by Fingerprint, made for the shape of the boards it holds.
class MixedTriggerBoard::SearchMemory {
public:
    std::unique_ptr<SearchMemo[]> entries;
    std::unique_ptr<Column[]> boards;  // each entry's masks, a column per playing column
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t topRow = 0;
    int32_t playing = 0;
    // Counts the entries taken over and the times it forgot or was made again.
    uint64_t changes = 0;
    // The callers' weights, by WeightsId; kept as long as the memory.
    std::vector<std::vector<uint8_t>> weights;
};

uint32_t MixedTriggerBoard::WeightsId(const uint8_t* weights, size_t count) const {
    std::vector<std::vector<uint8_t>>& known = Memory().weights;
    for (size_t i = 0; i < known.size(); ++i) {
        if (known[i].size() == count && std::equal(weights, weights + count, known[i].begin())) return static_cast<uint32_t>(i);
    }
    known.emplace_back(weights, weights + count);
    return static_cast<uint32_t>(known.size() - 1);
}

void MixedTriggerBoard::ShareSearches(std::shared_ptr<SearchMemory>* memory) {
    if (!*memory) *memory = std::make_shared<SearchMemory>();
    memory_ = *memory;
    boardMemo_ = nullptr;
}

MixedTriggerBoard::SearchMemory& MixedTriggerBoard::Memory() const {
    if (!memory_) memory_ = std::make_shared<SearchMemory>();
    return *memory_;
}

MixedTriggerBoard::Column* MixedTriggerBoard::MemoBoard(uint32_t entry) const {
    return memory_->boards.get() + static_cast<size_t>(entry) * static_cast<size_t>(memory_->playing);
}

void MixedTriggerBoard::ForgetSearches() const {
    boardMemo_ = nullptr;
    if (!memory_) return;
    SearchMemory& memory = *memory_;
    ++memory.changes;
    for (uint32_t i = 0; memory.entries && i < kMemoEntries; ++i) memory.entries[i].used = memory.entries[i].latest = false;
}

void MixedTriggerBoard::SizeMemo() const {
    SearchMemory& memory = Memory();
    if (memory.entries && memory.columns == columns_ && memory.rows == rows_ && memory.topRow == topRow_) return;
    if (!memory.entries) memory.entries = std::make_unique_for_overwrite<SearchMemo[]>(kMemoEntries);
    // Only a used entry's masks are read, and taking an entry over writes them first.
    memory.boards = std::make_unique_for_overwrite<Column[]>(static_cast<size_t>(kMemoEntries) * static_cast<size_t>(playing_));
    memory.columns = columns_;
    memory.rows = rows_;
    memory.topRow = topRow_;
    memory.playing = playing_;
    ForgetSearches();
}

MixedTriggerBoard::SearchMemo& MixedTriggerBoard::MemoOfBoard() const {
    if (boardMemo_ != nullptr && boardMemoChanges_ == memory_->changes) return *boardMemo_;
    SizeMemo();
    SearchMemory& memory = *memory_;
    const size_t boardBytes = sizeof(Column) * static_cast<size_t>(playing_);
    const Gumo::ChainSimulate::PairedMemoSlot slot = Gumo::ChainSimulate::FindInPair<kMemoEntries>(
        memory.entries.get(), KeptFingerprint(), [&](uint32_t index) { return std::memcmp(MemoBoard(index), saved_, boardBytes) == 0; });
    SearchMemo& memo = memory.entries[slot.index];
    if (!slot.held) {
        ++memory.changes;
        memo.searched = false;
        memo.scoredSlots = 0;
        memo.lastScoreSlot = 0;
        std::memcpy(MemoBoard(slot.index), saved_, boardBytes);
    }
    boardMemo_ = &memo;
    boardMemoChanges_ = memory.changes;
    return memo;
}

void MixedTriggerBoard::KeepSearch(SearchMemo& memo, int32_t depth, int32_t minGroup, const Best& best) const {
    memo.depth = depth;
    memo.minGroup = minGroup;
    std::memcpy(memo.best.data(), &best, sizeof best);
    std::memcpy(memo.chain.data(), &bestChain_, UsedChainBytes(bestChain_));
    memo.lastTrialEmpty = lastTrialEmpty_;
    memo.playedTrial = playedTrial_;
    memo.searched = true;
}

bool MixedTriggerBoard::RememberedScore(uint64_t key, int64_t* score) const {
    if (referenceSearch_ || !fieldKept_) return false;
    SearchMemo& memo = MemoOfBoard();
    for (int32_t i = 0; i < kScoreSlots; ++i) {
        if (!(memo.scoredSlots >> i & 1u) || memo.scoreKeys[i] != key) continue;
        *score = memo.scores[i];
        memo.lastScoreSlot = static_cast<uint8_t>(i);
        return true;
    }
    return false;
}

void MixedTriggerBoard::KeepScore(uint64_t key, int64_t score) const {
    if (referenceSearch_ || !fieldKept_) return;
    SearchMemo& memo = MemoOfBoard();
    // The slot of the same key, else a free one, else the one not used last.
    int32_t slot = -1;
    for (int32_t i = 0; i < kScoreSlots && slot < 0; ++i) {
        if ((memo.scoredSlots >> i & 1u) && memo.scoreKeys[i] == key) slot = i;
    }
    for (int32_t i = 0; i < kScoreSlots && slot < 0; ++i) {
        if (!(memo.scoredSlots >> i & 1u)) slot = i;
    }
    if (slot < 0) slot = (memo.lastScoreSlot + 1) % kScoreSlots;
    memo.scoreKeys[slot] = key;
    memo.scores[slot] = score;
    memo.scoredSlots |= static_cast<uint8_t>(1u << slot);
    memo.lastScoreSlot = static_cast<uint8_t>(slot);
}

bool MixedTriggerBoard::FindBest(int32_t depth, int32_t minGroup, Host* host, Best* best) {
    if (referenceSearch_ || !fieldKept_) return Search(depth, minGroup, host, best);
    SearchMemo& memo = MemoOfBoard();
    if (memo.searched && memo.depth == depth && memo.minGroup == minGroup) {
        std::memcpy(best, memo.best.data(), sizeof *best);
        // The chain's count first, then its erases (a chain is trivially copyable).
        std::memcpy(static_cast<void*>(&bestChain_), memo.chain.data(), offsetof(Chain, erases));
        std::memcpy(bestChain_.erases, memo.chain.data() + offsetof(Chain, erases), UsedChainBytes(bestChain_) - offsetof(Chain, erases));
        // A search that plays no trial leaves the last emptiness as it found it.
        if (memo.playedTrial) lastTrialEmpty_ = memo.lastTrialEmpty;
        playedTrial_ = memo.playedTrial;
        // The search's last count was the best trial's chain: the host counts it again.
        if (best->chain > 0) host->ScoreChain(bestChain_, &best->attack, &best->penalty);
        return true;
    }
    cellTrialPlayed_ = false;
    if (!Search(depth, minGroup, host, best)) return false;
    // A trial played on the cells leaves the host as only the cells can say, unless the best
    // trial's count came after it.
    if (!cellTrialPlayed_ || best->lastScoredBest) KeepSearch(memo, depth, minGroup, *best);
    return true;
}

bool MixedTriggerBoard::Search(int32_t depth, int32_t minGroup, Host* host, Best* best) {
    *best = Best{};
    playedTrial_ = false;
    if (minGroup < 2) return false;
    std::fill(tried_, tried_ + kMaxColumns, 0);
    if (depth < 1 || depth > 63) return false;
    const uint64_t startRows = FindExtendable(depth);
    // A count of the score leaves it as that chain alone leaves it: the best trial on the
    // board is counted once, when it can no longer be beaten or before the cells count another.
    bool countOwed = false;
    const auto countBest = [&]() {
        if (!countOwed) return;
        countOwed = false;
        host->ScoreChain(bestChain_, &best->attack, &best->penalty);
    };
    // Each trial's group, zero a column beyond each side: GrowGroup writes the columns between.
    uint64_t groupCells[kMaxColumns + 2];
    groupCells[0] = 0;
    groupCells[kMaxColumns + 1] = 0;
    // Start cells in the cell search's order: row by row from the top play row, left to right.
    for (uint64_t rowsLeft = startRows; rowsLeft != 0; rowsLeft &= rowsLeft - 1) {
        const int32_t row = std::countr_zero(rowsLeft);
        const uint64_t bit = 1ull << row;
        for (uint32_t left = colourColumns_[row]; left != 0; left &= left - 1) {
            const int32_t c = std::countr_zero(left);
            if ((tried_[c] | ~extendable_[c]) & bit) continue;
            const int32_t slot = colourSlots_[row][c];
            assert(saved_[c].slots[slot] & bit);
            uint64_t* group = groupCells + 1;
            uint32_t size = 0;
            int32_t low = 0;
            int32_t high = 0;
            const bool onBoard = GrowGroup(slot, c, row, minGroup, group, &size, &low, &high);
            if (grownOverflow_) {
                countBest();
                return false;
            }
            // A trial whose erase lets no colour fall stops at its own step: it cannot beat a best.
            bool lone = !CanLetColoursFall(group, low, high);
            if (best->chain >= 1 && lone) continue;
            if (referenceSearch_) lone = false;
            uint32_t attack = 0;
            int32_t penalty = 0;
            uint8_t empty = 0;
            uint8_t chain = 0;
            if (onBoard) {
                chain = lone ? EraseAlone(group, low, high, &trialChain_)
                             : PlayTrial(slot, group, low, high, minGroup, &trialChain_);
                if (chain == 0) {
                    countBest();
                    return false;
                }
                empty = trialChain_.empty;
                // Only a trial that beats the best counts its attack.
                if (chain > best->chain) {
                    CopyChain(trialChain_, &bestChain_);
                    best->lastScoredBest = true;
                    if (referenceSearch_) host->ScoreChain(trialChain_, &attack, &penalty);
                    else countOwed = true;
                }
            } else {
                countBest();
                FillCellTrial(slot, c, row, group);
                chain = host->PlayOnCells(cellTrial_, &attack, &penalty, &empty);
                cellTrialPlayed_ = true;
                lastTrialEmpty_ = empty;
                best->lastScoredBest = false;
            }
            playedTrial_ = true;
            if (chain <= best->chain) continue;
            best->chain = chain;
            best->empty = empty;
            best->groupSize = static_cast<uint16_t>(size);
            best->startIndex = static_cast<uint16_t>(row * columns_ + c + 1);
            best->attack = attack;
            best->penalty = penalty;
        }
    }
    countBest();
    return true;
}

}  // namespace KloGumo::ChainSimulate
