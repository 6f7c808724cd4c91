#include "engine/devtools/tool/tool_list_view.h"

namespace rk::dbg {

std::vector<int32_t> ToolListView::SaveColumnWidths() const {
    std::vector<int32_t> widths;
    for (const Column& column : GetColumns()) widths.push_back(column.width);
    return widths;
}

void ToolListView::RestoreColumnWidths(const std::vector<int32_t>& widths) {
    for (size_t i = 0; i < widths.size(); ++i) SetColumnWidth(static_cast<uint32_t>(i), widths[i]);
}

}  // namespace rk::dbg
