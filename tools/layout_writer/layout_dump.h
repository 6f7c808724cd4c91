#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/layout_writer/layout_model.h"

namespace layout_writer {

// Reads a layout file back into its model; writing that model again gives the same bytes
// for every file the writer made. False, with a reason, when the file does not load.
bool DumpLayout(const std::vector<uint8_t>& file, LayoutModel* out, std::string* error);

// The model as readable text, one record a line (for people, not read back).
std::string DescribeLayout(const LayoutModel& model);

}  // namespace layout_writer
