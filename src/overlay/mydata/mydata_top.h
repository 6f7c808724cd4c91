#pragma once
#include <cstdint>

#include "src/ui/outgame_context.h"

namespace app::ui {

// The player-data top menu as the title flow reaches it: only the panel it remembers, which
// the title puts back on the first panel. The menu itself is not built yet.
class MydataMenuTask final {
public:
    static void ResetRememberedCursor() { RememberedCursor() = 0; }
    // The panel the menu opens on; -1 after a cancel (kept in the out-game context).
    [[nodiscard]] static int32_t& RememberedCursor() { return OutgameContext::Current().playerDataCursor; }
};

}  // namespace app::ui
