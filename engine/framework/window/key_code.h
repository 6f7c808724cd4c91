#pragma once
#include <cstdint>

#include "engine/framework/window/input_event.h"

namespace rk::fw {

// The keyboard usage of a virtual key: digits and letters by their code, the rest through a
// fixed table; 0 for keys the engine does not name.
[[nodiscard]] uint16_t TranslateVirtualKey(uint32_t virtualKey);

// A key event for the virtual key, with the held flags read from the keyboard state.
[[nodiscard]] KeyEvent MakeKeyEvent(uint32_t virtualKey);

}  // namespace rk::fw
