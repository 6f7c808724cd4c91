#pragma once

// The online layer's manager as the frame bridge and the legacy layer call it: never active
// here until the online subsystem replaces it.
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

}  // namespace NetworkManager
