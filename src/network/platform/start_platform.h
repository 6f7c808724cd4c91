#pragma once

namespace app {

// Starts the platform layer's online services. The game runs on when they do not start;
// the caller uses nothing of the result.
bool StartPlatform();

}  // namespace app
