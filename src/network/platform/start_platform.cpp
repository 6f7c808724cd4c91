#include "src/network/platform/start_platform.h"

namespace app {

// There are no online services yet: the platform does not start, and the game runs offline.
bool StartPlatform() { return false; }

}  // namespace app
