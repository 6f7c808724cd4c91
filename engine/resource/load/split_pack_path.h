#pragma once
#include "engine/core/string/basic_string.h"

namespace rk::fnd {

// Split-pack names come from the pack file itself, so they are outside input: a name may only
// name a file beside its pack. Refused: empty names, names that climb out of the folder
// (a ".." level), absolute paths and drive letters, schemes, and '%' (it would expand a
// variable and pick another device).
[[nodiscard]] bool IsSafeSplitPackName(const char* name);

// The split pack's path: the pack path up to its file name (folder and separator, or a bare
// scheme) + the name. False, output unusable, for a refused name or when the text
// cannot be made.
[[nodiscard]] bool MakeSplitPackPath(const char* packPath, const char* name,
                                     qel::ut::BasicString* output);

}  // namespace rk::fnd
