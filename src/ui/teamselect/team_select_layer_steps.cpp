#include "src/ui/teamselect/team_select_layer_steps.h"

#include <cstdio>

#include "engine/ui/sprite/layer_controller.h"

namespace app::ui::teamselect {
namespace {

constexpr size_t kTeamSelectNameSize = 48;

}  // namespace

bool IsTeamSelectLayerAt(const rk::ui::LayerController* layer, const char* animation) {
    return layer == nullptr || layer->IsCurrentAnimation(animation);
}

std::string TeamSelectNumbered(const char* format, uint32_t n) {
    char name[kTeamSelectNameSize];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

}  // namespace app::ui::teamselect
