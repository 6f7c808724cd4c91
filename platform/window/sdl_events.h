#pragma once
#include <cstdint>

#include "platform/window/window.h"

union SDL_Event;

// The entrance of the display system's events. Real events are polled by PeekMessage;
// tests hand in synthetic ones here and get the same messages, without a display.
namespace platform::window {

// Queues an event; the next PeekMessage turns it into messages before anything else.
void InjectSdlEvent(const SDL_Event& event);

// The display system's id of a window, to address synthetic events to it (0 for none).
[[nodiscard]] uint32_t GetSdlWindowId(WindowHandle window);

}  // namespace platform::window
