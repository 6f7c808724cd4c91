#pragma once

namespace rk::dev {
struct RegistrationLists;
}

namespace rk::anim {

// Adds the animation system's viewers, viewer contexts, object-world object, preview object
// class, inspector pages, resource page and live-link endpoint to the lists.
void RegisterAnimationDevTools(dev::RegistrationLists* lists);

}  // namespace rk::anim
