#pragma once
#include <cstdint>
#include <string>

#include "src/ui/mainmenu/menu_layers.h"

namespace rk::ui {
class LayerController;
}

namespace app::ui::teamselect {

// The layer plays the named animation now (a part without its layout is always there).
[[nodiscard]] bool IsTeamSelectLayerAt(const rk::ui::LayerController* layer, const char* animation);
// A cast, pattern or object name with its number filled in.
[[nodiscard]] std::string TeamSelectNumbered(const char* format, uint32_t n);

// Where a panel or plate with an ok mark goes from its deciding, decided, undeciding or
// closing state (its own State enum, with these names): the mark's or the body's animation has
// ended, or the decision or the open request was taken back. The state itself while it waits.
template <typename State>
[[nodiscard]] State NextMarkedState(State state, const rk::ui::LayerController* okMark, const rk::ui::LayerController* body,
                                    bool decided, bool openRequested) {
    switch (state) {
        case State::kDeciding: return menu_layers::IsEnded(okMark) ? State::kDecided : state;
        case State::kDecided:
            if (!decided) return State::kUndeciding;
            return openRequested ? state : State::kClosing;
        case State::kUndeciding: return menu_layers::IsEnded(okMark) ? State::kShown : state;
        case State::kClosing: return menu_layers::IsEnded(body) ? State::kClosed : state;
        default: return state;
    }
}

}  // namespace app::ui::teamselect
