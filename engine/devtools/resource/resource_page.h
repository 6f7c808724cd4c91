#pragma once
#include <cstdint>

#include "engine/devtools/panekol/control.h"

namespace panekol {
class ToolTip;
}
namespace rk::fnd {
class ManagedResource;
}

namespace rk::dev {

// A page of the resource viewer: the resources of one type. Pages without a filter box or
// a pack-file column leave the first two operations alone.
class ResourcePage : public panekol::Control {
public:
    virtual void SetToolTip(panekol::ToolTip* toolTip) { (void)toolTip; }
    virtual void SetPackfileColumnVisible(uint8_t visible) { (void)visible; }
    // Selects the resource's row in the page's own list.
    virtual void ShowResource(fnd::ManagedResource* resource) = 0;
};

}  // namespace rk::dev
