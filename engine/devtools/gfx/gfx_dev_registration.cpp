#include "engine/devtools/gfx/gfx_dev_registration.h"

#include "engine/devtools/gfx/aabb_viewer.h"
#include "engine/devtools/tool/registration_lists.h"

namespace rk::gfx {

void RegisterGraphicsDevTools(dev::RegistrationLists* lists) {
    lists->viewers.push_back({AabbViewer::kName, &AabbViewer::Create});
}

}  // namespace rk::gfx
