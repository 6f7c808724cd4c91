#pragma once
#include "engine/devtools/resource/resource_page.h"

namespace rk::dbg {

// The base panel of the developer viewers: the resource viewer opens one for the selected
// resource's type and hands it the resource through ShowResource, which every panel defines.
class ToolPanel : public dev::ResourcePage {};

}  // namespace rk::dbg
