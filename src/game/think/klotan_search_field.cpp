#include "src/game/think/klotan_search_field.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/klotan_playfield.h"

namespace Klotan::Think {
namespace {

constexpr int32_t kItemFirst = 11;
constexpr int32_t kItemLast = 50;

bool IsItem(int32_t value) { return value >= kItemFirst && value <= kItemLast; }

}  // namespace

KlotanShapeTable::KlotanShapeTable() {
    for (int32_t type = 0; type < kTypes; ++type) {
        for (int32_t rotation = 0; rotation < kRotations; ++rotation) {
            const KlotanPiece piece(type, 0, 0, rotation, nullptr);
            KlotanShapeOffsets& shape = shapes_[type][rotation];
            shape.count = std::min(piece.GetBlockCount(), 4);
            for (int32_t i = 0; i < shape.count; ++i) {
                shape.column[i] = piece.GetBlockColumnAt(i, 0, 0, rotation);
                shape.row[i] = piece.GetBlockRowAt(i, 0, 0, rotation);
                shape.lowest = i == 0 ? shape.row[i] : std::min(shape.lowest, shape.row[i]);
                shape.highest = i == 0 ? shape.row[i] : std::max(shape.highest, shape.row[i]);
                shape.left = i == 0 ? shape.column[i] : std::min(shape.left, shape.column[i]);
                shape.right = i == 0 ? shape.column[i] : std::max(shape.right, shape.column[i]);
            }
            for (int32_t i = 0; i < shape.count; ++i) {
                shape.rowMasks[shape.row[i] - shape.lowest] |= 1u << (shape.column[i] - shape.left);
                int32_t& top = shape.columnTops[shape.column[i] - shape.left];
                top = std::max(top, shape.row[i]);
                int32_t& bottom = shape.columnBottoms[shape.column[i] - shape.left];
                bottom = std::min(bottom, shape.row[i]);
                shape.rowSum += shape.row[i];
            }
        }
    }
}

void KlotanSearchField::Resize(int32_t width, int32_t height) {
    width_ = std::clamp(width, 0, kMaxWidth);
    height_ = std::max(height, 0);
    fullMask_ = width_ >= 32 ? ~0u : (1u << width_) - 1u;
    const size_t rows = static_cast<size_t>(height_);
    values_.assign(rows * static_cast<size_t>(width_), kCellEmpty);
    blocked_.assign(rows, 0);
    filled_.assign(rows, 0);
    items_.assign(rows, 0);
    stuck_.assign(rows, 0);
    usedBound_ = -1;
    heldSource_ = nullptr;
}

void KlotanSearchField::SetClearRules(const ClearRules& rules) {
    const bool stuckChanged = rules.stuckValue != rules_.stuckValue;
    rules_ = rules;
    if (stuckChanged) MarkStuckCells();
}

void KlotanSearchField::MarkStuckCells() {
    for (int32_t r = 0; r <= usedBound_; ++r) {
        const int32_t* values = &values_[Index(0, r)];
        uint32_t stuck = 0;
        for (int32_t c = 0; c < width_; ++c) stuck |= values[c] == rules_.stuckValue ? 1u << c : 0u;
        stuck_[static_cast<size_t>(r)] = stuck;
    }
}

void KlotanSearchField::SetCell(int32_t column, int32_t row, int32_t value) {
    values_[Index(column, row)] = value;
    heldSource_ = nullptr;
    const uint32_t bit = 1u << column;
    const size_t r = static_cast<size_t>(row);
    const auto put = [bit](uint32_t& mask, bool on) { mask = on ? (mask | bit) : (mask & ~bit); };
    put(blocked_[r], value != kCellEmpty);
    put(filled_[r], value > kCellEmpty);
    put(items_[r], IsItem(value));
    put(stuck_[r], value == rules_.stuckValue);
    if (value != kCellEmpty) usedBound_ = std::max(usedBound_, row);
}

template <typename CellAt>
void KlotanSearchField::BuildRow(int32_t row, int32_t width, CellAt cellAt) {
    // A row's masks are built whole, then stored once.
    uint32_t blocked = 0;
    uint32_t filled = 0;
    uint32_t items = 0;
    uint32_t stuck = 0;
    int32_t* values = &values_[Index(0, row)];
    for (int32_t c = 0; c < width; ++c) {
        const int32_t value = cellAt(c);
        values[c] = value;
        if (value == kCellEmpty) continue;
        const uint32_t bit = 1u << c;
        blocked |= bit;
        if (value > kCellEmpty) filled |= bit;
        if (IsItem(value)) items |= bit;
        if (value == rules_.stuckValue) stuck |= bit;
    }
    const size_t r = static_cast<size_t>(row);
    blocked_[r] = blocked;
    filled_[r] = filled;
    items_[r] = items;
    stuck_[r] = stuck;
}

void KlotanSearchField::Load(const KlotanPlayfield& from) {
    int32_t* const* columns = from.GetCells();
    if (!columns || from.GetWidth() != width_ || from.GetHeight() < height_) {
        LoadAll(from);
        return;
    }
    // A playfield loaded again mostly differs from the cells held in the few rows the last
    // pieces went to: only the rows that differ are built again, and of the playfield these
    // cells came from only the rows it changed since are compared.
    const bool held = heldSource_ == &from && heldChanges_ <= from.GetCellChangeCount();
    const int32_t top = std::min(from.GetHighestUsedRow(), height_ - 1);
    for (int32_t r = top + 1; r <= usedBound_; ++r) {
        if (blocked_[static_cast<size_t>(r)] != 0) ClearRow(r);
    }
    int32_t used = -1;
    for (int32_t r = 0; r <= top; ++r) {
        if (!held || from.GetRowChangeCount(r) > heldChanges_) {
            const int32_t* values = &values_[Index(0, r)];
            int32_t c = 0;
            while (c < width_ && values[c] == columns[c][r]) ++c;
            if (c < width_) BuildRow(r, width_, [&](int32_t column) { return columns[column][r]; });
        }
        if (blocked_[static_cast<size_t>(r)] != 0) used = r;
    }
    usedBound_ = used;
    heldSource_ = &from;
    heldChanges_ = from.GetCellChangeCount();
}

void KlotanSearchField::LoadAll(const KlotanPlayfield& from) {
    const int32_t width = std::min(from.GetWidth(), width_);
    const int32_t height = std::min(from.GetHeight(), height_);
    for (int32_t r = 0; r <= usedBound_; ++r) ClearRow(r);
    usedBound_ = -1;
    heldSource_ = nullptr;
    int32_t* const* columns = from.GetCells();
    for (int32_t r = 0; r < height; ++r) {
        if (from.GetRowCellCount(r) == 0) continue;
        if (columns) BuildRow(r, width, [&](int32_t c) { return columns[c][r]; });
        else BuildRow(r, width, [&](int32_t c) { return from.GetCell(c, r); });
        if (blocked_[static_cast<size_t>(r)] != 0) usedBound_ = r;
    }
}

void KlotanSearchField::CopyFrom(const KlotanSearchField& from) {
    const int32_t rows = std::min(std::max(usedBound_, from.usedBound_) + 1, height_);
    if (rows > 0 && width_ == from.width_) {
        const auto count = static_cast<size_t>(rows);
        std::memcpy(values_.data(), from.values_.data(), count * static_cast<size_t>(width_) * sizeof(int32_t));
        std::memcpy(blocked_.data(), from.blocked_.data(), count * sizeof(uint32_t));
        std::memcpy(filled_.data(), from.filled_.data(), count * sizeof(uint32_t));
        std::memcpy(items_.data(), from.items_.data(), count * sizeof(uint32_t));
        std::memcpy(stuck_.data(), from.stuck_.data(), count * sizeof(uint32_t));
    }
    usedBound_ = std::min(from.usedBound_, height_ - 1);
    heldSource_ = nullptr;
    if (from.rules_.stuckValue != rules_.stuckValue) MarkStuckCells();
}

int32_t KlotanSearchField::HighestUsedRow() const {
    int32_t r = usedBound_;
    while (r >= 0 && blocked_[static_cast<size_t>(r)] == 0) --r;
    return r;
}

int32_t KlotanSearchField::HighestFilledRow() const {
    int32_t r = usedBound_;
    while (r >= 0 && filled_[static_cast<size_t>(r)] == 0) --r;
    return r;
}

void KlotanSearchField::BlockedColumnTops(int32_t* tops) const {
    std::fill(tops, tops + width_, -1);
    uint32_t seen = 0;
    for (int32_t r = usedBound_; r >= 0 && seen != fullMask_; --r) {
        uint32_t fresh = blocked_[static_cast<size_t>(r)] & ~seen;
        seen |= fresh;
        for (; fresh != 0; fresh &= fresh - 1) tops[std::countr_zero(fresh)] = r;
    }
}

int32_t KlotanSearchField::ColumnTop(int32_t column) const {
    int32_t r = usedBound_;
    while (r >= 0 && !((filled_[static_cast<size_t>(r)] >> column) & 1u)) --r;
    return r;
}

int32_t KlotanSearchField::CountCoveredEmptyCells() const {
    int32_t count = 0;
    uint32_t under = 0;  // the columns with a filled cell at or above the row
    for (int32_t r = usedBound_; r >= 0; --r) {
        under |= filled_[static_cast<size_t>(r)];
        count += CountBits(under & ~blocked_[static_cast<size_t>(r)]);
    }
    return count;
}

int32_t KlotanSearchField::LandingRow(const KlotanShapeOffsets& shape, int32_t column, int32_t row) const {
    int32_t r = row - 1;
    while (!Collides(shape, column, r)) --r;
    return r + 1;
}

void KlotanSearchField::WriteShape(const KlotanShapeOffsets& shape, int32_t column, int32_t row, int32_t value) {
    for (int32_t i = 0; i < shape.count; ++i) {
        const int32_t c = column + shape.column[i];
        const int32_t r = row + shape.row[i];
        if (c >= 0 && c < width_ && r >= 0 && r < height_) SetCell(c, r, value);
    }
}

int32_t KlotanSearchField::RemoveFullRows() {
    heldSource_ = nullptr;
    int32_t removed = 0;
    bool items = false;
    int32_t used = HighestUsedRow();
    for (int32_t r = 0; r <= used;) {
        const size_t row = static_cast<size_t>(r);
        if (!IsRowFullWith(r, 0, kCellEmpty)) {
            ++r;
            continue;
        }
        items = items || items_[row] != 0;
        for (int32_t rr = r; rr < used; ++rr) MoveRow(rr + 1, rr);
        ClearRow(used);
        ++removed;
        --used;
    }
    usedBound_ = used;
    if (items && rules_.itemsGoWithRow) EmptyItems();
    return removed;
}

void KlotanSearchField::ClearRow(int32_t row) {
    const size_t r = static_cast<size_t>(row);
    std::fill_n(values_.begin() + static_cast<std::ptrdiff_t>(Index(0, row)), width_, kCellEmpty);
    blocked_[r] = filled_[r] = items_[r] = stuck_[r] = 0;
}

void KlotanSearchField::MoveRow(int32_t from, int32_t to) {
    std::memcpy(&values_[Index(0, to)], &values_[Index(0, from)], static_cast<size_t>(width_) * sizeof(int32_t));
    const size_t f = static_cast<size_t>(from);
    const size_t t = static_cast<size_t>(to);
    blocked_[t] = blocked_[f];
    filled_[t] = filled_[f];
    items_[t] = items_[f];
    stuck_[t] = stuck_[f];
}

void KlotanSearchField::EmptyItems() {
    for (int32_t r = 0; r <= usedBound_; ++r) {
        for (uint32_t m = items_[static_cast<size_t>(r)]; m != 0; m &= m - 1) SetCell(std::countr_zero(m), r, kCellEmpty);
    }
}

}  // namespace Klotan::Think
