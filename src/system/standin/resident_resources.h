#pragma once
#include <cstdint>

// The application resource manager's resident groups (0 to 5), as the game modes use them:
// a group asked for is pending until it is marked loaded. Until the application services
// replace it, groups load at once unless a test holds them back.
namespace ResidentResources {

// Loads the group unless it is loaded or pending already.
void LoadGroup(uint32_t group);
// Loads the group even when it was loaded before.
void LoadGroupAlways(uint32_t group);
// No group is pending.
[[nodiscard]] bool IsReady();
[[nodiscard]] bool IsLoaded(uint32_t group);
[[nodiscard]] uint32_t GetLoadCount(uint32_t group);
// Installs a new file-name resolver for the resident groups 2 and 3.
void InstallFileNameResolver();
[[nodiscard]] uint32_t GetResolverInstallCount();

// Test control: while held, requested groups stay pending until FinishPending.
void SetHoldLoads(bool hold);
void FinishPending();
void Reset();

}  // namespace ResidentResources
