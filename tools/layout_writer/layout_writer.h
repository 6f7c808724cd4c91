#pragma once
#include <cstdint>
#include <vector>

#include "tools/layout_writer/layout_model.h"

namespace layout_writer {

// Writes a layout file: the header, a texture-list chunk, the other chunks, the project
// chunk (everything the project points to lies inside it) and the relocation block listing
// every non-null pointer once, with the applied marker 0. The same model always gives the
// same bytes.
std::vector<uint8_t> WriteLayout(const LayoutModel& model);

}  // namespace layout_writer
