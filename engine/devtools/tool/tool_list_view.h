#pragma once
#include <cstdint>
#include <vector>

#include "engine/devtools/panekol/list_view.h"

namespace rk::dbg {

// The developer tools' list: a name column first, and column widths that outlive the
// window (taken with SaveColumnWidths, given back with RestoreColumnWidths).
class ToolListView : public panekol::ListView {
public:
    static constexpr int32_t kNameWidth = 200;

    ToolListView() { AddColumn("Name", kNameWidth); }

    [[nodiscard]] std::vector<int32_t> SaveColumnWidths() const;
    // Widths past the column count are ignored.
    void RestoreColumnWidths(const std::vector<int32_t>& widths);
};

}  // namespace rk::dbg
