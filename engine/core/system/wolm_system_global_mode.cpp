#include "engine/core/system/wolm_system_global_mode.h"

#include <cstdint>

#include "engine/core/system/system_tick_table.h"
#include "engine/core/system/wolm_debug.h"
#include "engine/core/system/wolm_object.h"

namespace rk::wolm {

namespace {

uint8_t* g_GlobalModeInternalPtr = nullptr;

// Keeps the tick thread alive while the global mode is up; it has no work of its own.
void GlobalModeTick(void* /*record*/) {}

}  // namespace

void CWolmSystemGlobalMode::StartSystemUtilManager() {
    WOLM_CHECK(!g_GlobalModeInternalPtr,
               "rk::wolm::CWolmSystemGlobalMode::StartSystemUtilManager");
    auto* record = static_cast<uint8_t*>(WolmObjectNew(1));
    if (record != nullptr) {
        *record = 0;
    }
    g_GlobalModeInternalPtr = record;
    RegisterSystemEventEntry(&GlobalModeTick, record);
}

void CWolmSystemGlobalMode::EndSystemUtilManager() {
    WOLM_CHECK(g_GlobalModeInternalPtr, "rk::wolm::CWolmSystemGlobalMode::EndSystemUtilManager");
    if (!g_GlobalModeInternalPtr) {
        return;
    }
    RemoveSystemEventEntry(&GlobalModeTick);
    WOLM_CHECK(g_GlobalModeInternalPtr,
               "rk::wolm::CWolmSystemGlobalMode::FinalizeSystemUtilManager");
    WolmObjectDelete(g_GlobalModeInternalPtr);
    g_GlobalModeInternalPtr = nullptr;
}

bool CWolmSystemGlobalMode::IsSystemUtilManagerRunning() {
    return g_GlobalModeInternalPtr != nullptr;
}

}  // namespace rk::wolm
