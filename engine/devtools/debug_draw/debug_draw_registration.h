#pragma once

namespace rk::gfx {
class RenderingEngine;
}

namespace rk::gfx {

// Hands the rendering engine the factories of the developer tools' debug drawing: the
// drawing context it makes per view to draw its clients with, the debug mesh and the
// pipeline set the contexts draw through.
void RegisterDebugDrawFactories(RenderingEngine& engine);

}  // namespace rk::gfx
