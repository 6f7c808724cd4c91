#pragma once

namespace Gumo::Field {
class GumoFieldBase;
}

namespace Ability::GameMode {

// Puts a blob field's settled contents into a chance field: every cell between the walls from
// the top down to the row above the floor gets an object of the same kind, a big block coming
// over as a garbage blob.
void CopyBlobFieldContents(const Gumo::Field::GumoFieldBase& from, Gumo::Field::GumoFieldBase& to);

}  // namespace Ability::GameMode
