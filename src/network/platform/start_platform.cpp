#include "src/network/platform/start_platform.h"

#include "src/network/network_manager.h"
#include "src/system/network_manager.h"

namespace app {
namespace {

net::NetworkManager* Manager() { return net::NetworkManager::GetInstance(); }

bool ManagerIsActive() { return Manager() != nullptr && Manager()->IsActive(); }

void UpdateManager() {
    if (Manager() != nullptr) Manager()->Update();
}

bool ManagerHasPendingResult() {
    return Manager() != nullptr && Manager()->GetResult() != nullptr && Manager()->GetResult()->HasPending();
}

bool ManagerIsLocalSession() { return Manager() != nullptr && Manager()->IsLocalSession(); }

void ManagerNotifyTimeout() {
    if (Manager() != nullptr) Manager()->NotifyTimeout();
}

// The legacy layer's calls reach the online layer's manager of the process, when one runs.
constexpr ::NetworkManager::Hooks kManagerHooks = [] {
    ::NetworkManager::Hooks hooks;
    hooks.isActive = &ManagerIsActive;
    hooks.update = &UpdateManager;
    hooks.hasPendingResult = &ManagerHasPendingResult;
    hooks.isLocalSession = &ManagerIsLocalSession;
    hooks.notifyTimeout = &ManagerNotifyTimeout;
    hooks.shutdown = &net::NetworkManager::Shutdown;
    return hooks;
}();

}  // namespace

bool StartPlatform() {
    ::NetworkManager::RegisterHooks(&kManagerHooks);
    // No online platform is configured for the program yet: it runs offline.
    return false;
}

}  // namespace app
