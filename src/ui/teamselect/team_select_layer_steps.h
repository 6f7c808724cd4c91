#pragma once
#include <cstdint>
#include <string>

namespace rk::ui {
class LayerController;
}

namespace app::ui::teamselect {

// The layer plays the named animation now (a part without its layout is always there).
[[nodiscard]] bool IsTeamSelectLayerAt(const rk::ui::LayerController* layer, const char* animation);
// A cast, pattern or object name with its number filled in.
[[nodiscard]] std::string TeamSelectNumbered(const char* format, uint32_t n);

}  // namespace app::ui::teamselect
