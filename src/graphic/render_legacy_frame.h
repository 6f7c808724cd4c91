#pragma once

namespace app::game {

// The legacy layer's screen step of one draw frame, from the HUD group's renderable of the
// screen: the fade overlay and the loading screen's layout, or, while a loading screen is up,
// that layout alone; `skipDraw` leaves out the screen step (the loading screen still draws).
// The registration lists are cleared at the frame's end, after every draw object, since a
// scene player draws only while it is registered for the frame.
void RenderLegacyFrame(bool skipDraw, void* context);

}  // namespace app::game
