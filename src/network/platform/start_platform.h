#pragma once

namespace app {

// Starts the platform layer's online services: hands the legacy layer the online network
// manager and the platform wrapper's online side. The game runs on offline when no online
// platform is configured; the caller uses nothing of the result.
bool StartPlatform();

}  // namespace app
