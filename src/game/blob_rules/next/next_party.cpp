#include "src/game/blob_rules/next/next_party.h"

#include <algorithm>

namespace Gumo::Next {

void Party::SetSingleColor(bool on) {
    Normal::SetSingleColor(on);
    if (!on) return;
    // The pieces already shown take the colour of their first part.
    for (int slot = 0; slot < 2; ++slot) {
        Piece& piece = next_[slot];
        std::fill(piece.colour + 1, piece.colour + 4, piece.colour[0]);
    }
}

void Party::FillNext(Piece* out) {
    if (!singleColor_) {
        Normal::FillNext(out);
        return;
    }
    if (!out) return;
    *out = Piece{};
    out->word = PopShape();
    const uint32_t colour = DrawColor();
    std::fill(std::begin(out->colour), std::end(out->colour), colour);
}

}  // namespace Gumo::Next
