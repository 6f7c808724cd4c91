#pragma once

// The online layer's manager as the frame bridge and the legacy layer call it. The online
// services, a higher layer, fill in the hooks when the platform starts; until they do (or
// when the program runs offline) the manager is never active.
namespace NetworkManager {

// Makes the platform's network manager.
void Create();
[[nodiscard]] bool IsActive();
void Update();
// The session's result object holds an error report not yet shown.
[[nodiscard]] bool HasPendingResult();
// A local wireless session runs.
[[nodiscard]] bool IsLocalSession();
// The matching object's link check: true unless the link is reported lost.
[[nodiscard]] bool IsLinkAlive();
void NotifyTimeout();
void PostUpdate();
void Shutdown();

// The online services' side of the calls above. A null hook keeps the offline answer.
struct Hooks {
    void (*create)() = nullptr;
    bool (*isActive)() = nullptr;
    void (*update)() = nullptr;
    bool (*hasPendingResult)() = nullptr;
    bool (*isLocalSession)() = nullptr;
    bool (*isLinkAlive)() = nullptr;
    void (*notifyTimeout)() = nullptr;
    void (*postUpdate)() = nullptr;
    void (*shutdown)() = nullptr;
};
// Fills the hooks (null clears them back to offline). The hooks must outlive their use.
void RegisterHooks(const Hooks* hooks);

}  // namespace NetworkManager
