#pragma once

namespace rk::dev {
struct RegistrationLists;
}

namespace rk::gfx {

// Adds the renderer's developer viewers to the lists: the "Aabb" bounding-box viewer.
void RegisterGraphicsDevTools(dev::RegistrationLists* lists);

}  // namespace rk::gfx
