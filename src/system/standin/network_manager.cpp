#include "src/system/standin/network_manager.h"

namespace NetworkManager {

void Create() {}
bool IsActive() { return false; }
void Update() {}
bool HasPendingResult() { return false; }
bool IsLocalSession() { return false; }
bool IsLinkAlive() { return true; }
void NotifyTimeout() {}
void PostUpdate() {}
void Shutdown() {}

}  // namespace NetworkManager
