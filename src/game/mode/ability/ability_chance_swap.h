#pragma once

namespace Gumo::Field {
class GumoFieldBase;
}

namespace Klotan::Field {
class KlotanFieldClassic;
}

namespace Ability::GameMode {

// Puts a blob field's settled contents into a chance field: every cell between the walls from
// the top down to the row above the floor gets an object of the same kind, a big block coming
// over as a garbage blob.
void CopyBlobFieldContents(const Gumo::Field::GumoFieldBase& from, Gumo::Field::GumoFieldBase& to);

// Puts a four-block field's visible stack into a chance field: the 20 visible rows from the top
// down, piece blocks kept and anything else left empty; every row with a kept block is pushed
// in from the bottom, so the stack stands as it did (rows with nothing kept close up). Under
// the multicoloured block skin the kept blocks take that skin's random colours.
void CopyKlotanFieldContents(const Klotan::Field::KlotanFieldClassic& from, Klotan::Field::KlotanFieldClassic& to);

// Shows a player's own field on its chance field again when the rush turns back: whatever the
// rush left is cleared and the own field's contents come over as at the swap-in. Fields of
// different rule sets are only cleared.
void CopyFieldContentsAgain(const Gumo::Field::GumoFieldBase& from, Gumo::Field::GumoFieldBase& to);

}  // namespace Ability::GameMode
