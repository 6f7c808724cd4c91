#pragma once
#include <cstdint>

#include "engine/devtools/panekol/list_view.h"

namespace rk::gfnd {
struct RenderViewInfo;
}

namespace rk::game {

class ResObjectWorld;

// The developer list of the objects an object-world resource places, by name; a click on
// the header sorts by that column, toggling between descending and ascending.
class ObjectWorldViewer final : public panekol::ListView {
public:
    static constexpr int32_t kNameWidth = 150;

    ObjectWorldViewer();

    // Empties the list, then one row per object of the resource's list (none for null).
    void Fill(const ResObjectWorld* world);
    // The graphics context's view of that index; null without a context.
    [[nodiscard]] static gfnd::RenderViewInfo* GetView(int32_t index);

private:
    void OnColumnClick(Control* sender, uint32_t column);
};

}  // namespace rk::game
