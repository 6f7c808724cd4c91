#pragma once

namespace rk::dev {
struct RegistrationLists;
}

namespace rk::ui {

// The UI's developer tools: the collision view and the layout project page.
void RegisterUIDevTools(rk::dev::RegistrationLists* lists);

}  // namespace rk::ui
