#include "src/system/network_manager.h"

namespace NetworkManager {
namespace {
const Hooks* g_hooks = nullptr;
}  // namespace

void RegisterHooks(const Hooks* hooks) { g_hooks = hooks; }

void Create() {
    if (g_hooks != nullptr && g_hooks->create != nullptr) g_hooks->create();
}
bool IsActive() { return g_hooks != nullptr && g_hooks->isActive != nullptr && g_hooks->isActive(); }
void Update() {
    if (g_hooks != nullptr && g_hooks->update != nullptr) g_hooks->update();
}
bool HasPendingResult() {
    return g_hooks != nullptr && g_hooks->hasPendingResult != nullptr && g_hooks->hasPendingResult();
}
bool IsLocalSession() {
    return g_hooks != nullptr && g_hooks->isLocalSession != nullptr && g_hooks->isLocalSession();
}
bool IsLinkAlive() {
    return g_hooks == nullptr || g_hooks->isLinkAlive == nullptr || g_hooks->isLinkAlive();
}
void NotifyTimeout() {
    if (g_hooks != nullptr && g_hooks->notifyTimeout != nullptr) g_hooks->notifyTimeout();
}
void PostUpdate() {
    if (g_hooks != nullptr && g_hooks->postUpdate != nullptr) g_hooks->postUpdate();
}
void Shutdown() {
    if (g_hooks != nullptr && g_hooks->shutdown != nullptr) g_hooks->shutdown();
}

}  // namespace NetworkManager
