#pragma once
#include <vector>

#include "engine/text/text_block_layout.h"

namespace rk::font {
struct LineRecord;
class TextLayoutObject;
}  // namespace rk::font

namespace rk::ui {

struct DecoTechParam;

// A gradient that runs top to bottom is drawn over each line on its own, so that every line
// shows the whole gradient: true when the decoration's font gradient or one of its passes'
// gradients runs vertically.
[[nodiscard]] bool IsDecoratedByLine(const DecoTechParam& record);

// Appends the line's character rectangles, then its ruby rectangles, to `out`, merging a
// rectangle into one of the same list and line when the two touch side by side on the same
// band (same top and height): the merged rectangle is their bounding box.
void AppendLineBoxes(const font::LineRecord& line, std::vector<font::TextRect>* out);
// Every laid-out line's boxes in the layout's pixels. The vector's storage is reused, so a
// text set again of no more boxes allocates nothing.
void CollectLineBoxes(const font::TextLayoutObject& layout, std::vector<font::TextRect>* out);

}  // namespace rk::ui
