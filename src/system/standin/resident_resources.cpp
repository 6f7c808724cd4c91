#include "src/system/standin/resident_resources.h"

namespace ResidentResources {
namespace {

constexpr uint32_t kGroupCount = 6;
uint32_t g_loaded = 0;
uint32_t g_pending = 0;
uint32_t g_loadCounts[kGroupCount] = {};
uint32_t g_resolverInstalls = 0;
bool g_hold = false;

void Request(uint32_t group) {
    ++g_loadCounts[group];
    if (g_hold) {
        g_pending |= 1u << group;
    } else {
        g_loaded |= 1u << group;
    }
}

}  // namespace

void LoadGroup(uint32_t group) {
    if (group >= kGroupCount || ((g_loaded | g_pending) & (1u << group)) != 0) return;
    Request(group);
}

void LoadGroupAlways(uint32_t group) {
    if (group < kGroupCount) Request(group);
}

bool IsReady() { return g_pending == 0; }
bool IsLoaded(uint32_t group) { return group < kGroupCount && (g_loaded & (1u << group)) != 0; }
uint32_t GetLoadCount(uint32_t group) { return group < kGroupCount ? g_loadCounts[group] : 0; }
void InstallFileNameResolver() { ++g_resolverInstalls; }
uint32_t GetResolverInstallCount() { return g_resolverInstalls; }

void SetHoldLoads(bool hold) { g_hold = hold; }

void FinishPending() {
    g_loaded |= g_pending;
    g_pending = 0;
}

void Reset() {
    g_loaded = 0;
    g_pending = 0;
    for (uint32_t& count : g_loadCounts) count = 0;
    g_resolverInstalls = 0;
    g_hold = false;
}

}  // namespace ResidentResources
