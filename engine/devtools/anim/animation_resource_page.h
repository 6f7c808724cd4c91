#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/devtools/tool/tool_list_view.h"

namespace rk::anim {

class ResAnimationPxd;

// The resource list page of animations: each one's name, track count and duration,
// sortable by either number.
class AnimationResourcePage final : public dbg::ToolListView {
public:
    enum Column : uint32_t { kName = 0, kTrack = 1, kSeconds = 2 };
    static constexpr int32_t kNumberWidth = 60;

    AnimationResourcePage();

    // One row per animation (not held: the rows live no longer than the list shown).
    void Fill(const std::vector<ResAnimationPxd*>& animations);
    // Sorts ascending by that column's value.
    void SortBy(uint32_t column);

    [[nodiscard]] static std::string GetCellText(const ResAnimationPxd* animation, uint32_t column);
    // Negative, 0 or positive as a sorts before, with or after b.
    [[nodiscard]] static int32_t CompareItems(const ResAnimationPxd* a, const ResAnimationPxd* b, uint32_t column);
};

}  // namespace rk::anim
