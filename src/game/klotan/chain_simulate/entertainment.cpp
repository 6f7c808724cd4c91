#include "src/game/klotan/chain_simulate/entertainment.h"

#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_playfield.h"

namespace Klotan::ChainSimulate {
namespace {

// A stack template: rows from the top of the grid, '0' must be empty, '1' filled, '2' either;
// the entry point A and the T centre B as (column, row from the top of the grid), the
// orientation of the T, the side of the overhang to test and the kind of slot.
struct Template {
    int32_t width;
    int32_t height;
    const char* rows[6];
    int32_t ax, ay;
    int32_t bx, by;
    int32_t orientation;
    int32_t overhang;
    int32_t kind;
};

constexpr Template kTemplates[6] = {
    {4, 5, {"0001", "0000", "1110", "1100", "1110"}, 1, 1, 3, 3, 3, 1, 1},
    {4, 5, {"1001", "2000", "1210", "1100", "1110"}, 1, 0, 3, 3, 3, 0, 1},
    {4, 5, {"2001", "1000", "1010", "1100", "1110"}, 1, 1, 3, 3, 3, 0, 2},
    {4, 6, {"0012", "0002", "1102", "1001", "1000", "1101"}, 0, 1, 2, 4, 2, 1, 2},
    {3, 3, {"001", "000", "101"}, 1, 1, 1, 1, 2, 0, 2},
    {4, 3, {"2002", "1001", "0001"}, 2, 1, 1, 2, 0, 0, 4},
};

struct Point {
    int32_t column;
    int32_t row;
};

class View {
public:
    explicit View(const PlayfieldInterface& field) : field_(field) {}
    // Cells outside the playfield count as filled.
    bool Filled(int32_t column, int32_t row) const {
        if (column < 0 || row < 0 || column >= field_.GetWidth() || row >= field_.GetHeight()) return true;
        return field_.GetCell(column, row) != kCellEmpty;
    }
    bool Empty(int32_t column, int32_t row) const { return !Filled(column, row); }
    int32_t EmptyInRow(int32_t row) const {
        int32_t n = 0;
        for (int32_t c = 0; c < field_.GetWidth(); ++c) n += Empty(c, row) ? 1 : 0;
        return n;
    }
    int32_t Width() const { return field_.GetWidth(); }
    int32_t VisibleHeight() const { return field_.GetVisibleHeight(); }
    int32_t TopRow() const { return field_.GetTopRow(); }

private:
    const PlayfieldInterface& field_;
};

char CodeAt(const Template& t, bool mirrored, int32_t gx, int32_t gy) {
    return t.rows[gy][mirrored ? t.width - 1 - gx : gx];
}

// From the entry point up to the top of the visible field there must be a way in: on every
// row the run of empty cells around the path holds at least two cells with an empty cell
// above, one of them with two; the path goes on up from the last such cell.
bool HasOpenPath(const View& view, Point a) {
    int32_t column = a.column;
    for (int32_t row = a.row; row < view.VisibleHeight(); ++row) {
        if (!view.Empty(column, row)) return false;
        int32_t left = column;
        while (view.Empty(left - 1, row)) --left;
        int32_t right = column;
        while (view.Empty(right + 1, row)) ++right;
        int32_t open = 0;
        int32_t next = -1;
        for (int32_t c = left; c <= right; ++c) {
            if (!view.Empty(c, row + 1)) continue;
            ++open;
            if (view.Empty(c, row + 2)) next = c;
        }
        if (open < 2 || next < 0) return false;
        column = next;
    }
    return true;
}

bool Matches(const View& view, const Template& t, bool mirrored, int32_t top, int32_t left, Point* a, Point* b) {
    for (int32_t gy = 0; gy < t.height; ++gy) {
        for (int32_t gx = 0; gx < t.width; ++gx) {
            const char code = CodeAt(t, mirrored, gx, gy);
            const bool filled = view.Filled(left + gx, top - gy);
            if ((code == '0' && filled) || (code == '1' && !filled)) return false;
        }
    }
    const int32_t ax = mirrored ? t.width - 1 - t.ax : t.ax;
    const int32_t bx = mirrored ? t.width - 1 - t.bx : t.bx;
    *a = {left + ax, top - t.ay};
    *b = {left + bx, top - t.by};
    const int32_t corners = view.Filled(b->column - 1, b->row + 1) + view.Filled(b->column + 1, b->row + 1) +
                            view.Filled(b->column - 1, b->row - 1) + view.Filled(b->column + 1, b->row - 1);
    if (corners < 3) return false;
    if (!HasOpenPath(view, *a)) return false;
    const int32_t overhang = mirrored ? -t.overhang : t.overhang;
    if (overhang != 0) {
        const int32_t c = a->column - 2 * overhang;
        if (view.Filled(c, a->row) && view.Empty(c, a->row + 1)) return false;
    }
    return true;
}

bool FindPlacement(const View& view, const Template& t, bool mirrored, Point* a, Point* b) {
    for (int32_t top = view.TopRow() + 2; top >= -1; --top) {
        for (int32_t left = -1; left <= view.Width() - t.width + 1; ++left) {
            if (Matches(view, t, mirrored, top, left, a, b)) return true;
        }
    }
    return false;
}

uint8_t ExpectedLines(const View& view, int32_t kind, Point b) {
    int32_t q = 0;
    if (kind == 1) {
        q += view.EmptyInRow(b.row) == 2;
        q += view.EmptyInRow(b.row - 1) == 1;
        q += view.EmptyInRow(b.row + 1) == 1;
    } else if (kind == 2) {
        q += view.EmptyInRow(b.row) == 3;
        q += view.EmptyInRow(b.row - 1) == 1;
    } else if (kind == 4) {
        q += view.EmptyInRow(b.row) == 3;
    }
    return static_cast<uint8_t>(q);
}

}  // namespace

Entertainment::Entertainment(Gumo::Player::GumoPlayerBase* owner) : WorkClass(owner), owner_(owner) {}

void Entertainment::Request() {
    if (busy_) return;
    Reset();
    busy_ = 1;
}

void Entertainment::Update() {
    if (!busy_) return;
    const auto* field = owner_ ? dynamic_cast<const Field::KlotanFieldClassic*>(owner_->GetField()) : nullptr;
    result_ = field ? Search(*field->GetPlayfield()) : SpinSlotResult{};
    result_.ready = 1;
    busy_ = 0;
}

SpinSlotResult Entertainment::Search(const PlayfieldInterface& field) {
    const View view(field);
    SpinSlotResult result;
    for (const Template& t : kTemplates) {
        Point a{};
        Point b{};
        bool mirrored = false;
        bool found = FindPlacement(view, t, false, &a, &b);
        if (!found) {
            mirrored = true;
            found = FindPlacement(view, t, true, &a, &b);
        }
        if (!found) continue;
        const uint8_t lines = ExpectedLines(view, t.kind, b);
        if (lines == 0) continue;
        const int32_t w = view.Width();
        const int32_t centre = w * b.row + b.column;
        int32_t orientation = t.orientation;
        if (mirrored && (orientation == 1 || orientation == 3)) orientation = 4 - orientation;
        result.centre = centre;
        result.expectedLines = lines;
        switch (orientation) {
            case 0: result.cells[0] = centre - 1; result.cells[1] = centre + 1; result.cells[2] = centre + w; break;
            case 1: result.cells[0] = centre + 1; result.cells[1] = centre + w; result.cells[2] = centre - w; break;
            case 2: result.cells[0] = centre - 1; result.cells[1] = centre + 1; result.cells[2] = centre - w; break;
            default: result.cells[0] = centre - 1; result.cells[1] = centre + w; result.cells[2] = centre - w; break;
        }
        break;
    }
    result.ready = 1;
    return result;
}

}  // namespace Klotan::ChainSimulate
