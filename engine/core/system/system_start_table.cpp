#include "engine/core/system/system_start_table.h"

#include "engine/core/system/wolm_system_global_mode.h"

namespace rk::wolm {

const SystemStartEntry g_WolmSystemStartTable[] = {
    {&CWolmSystemGlobalMode::StartSystemUtilManager,
     &CWolmSystemGlobalMode::EndSystemUtilManager},
};
const uint32_t g_WolmSystemStartTableCount =
    sizeof(g_WolmSystemStartTable) / sizeof(g_WolmSystemStartTable[0]);
SystemStartList g_WolmSystemStartList = {nullptr, 0};

void RunSystemStartTable(SystemStartList* list, const SystemStartEntry* first, uint32_t count) {
    list->entries = first;
    list->count = count;
    for (uint32_t i = 0; i < count; ++i) {
        if (first[i].start != nullptr) {
            first[i].start();
        }
    }
}

void RunSystemEndTable(SystemStartList* list) {
    for (uint32_t i = list->count; i > 0; --i) {
        if (list->entries[i - 1].end != nullptr) {
            list->entries[i - 1].end();
        }
    }
}

}  // namespace rk::wolm
