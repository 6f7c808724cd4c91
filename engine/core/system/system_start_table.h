#pragma once
#include <cstdint>

// The runtime's start table: what comes up when the runtime starts and goes down, in
// reverse, when the process ends.
namespace rk::wolm {

struct SystemStartEntry {
    void (*start)();
    void (*end)();
};

struct SystemStartList {
    const SystemStartEntry* entries;
    uint32_t count;
};

// The runtime's own table (the global mode) and the list it is run through.
extern const SystemStartEntry g_WolmSystemStartTable[];
extern const uint32_t g_WolmSystemStartTableCount;
extern SystemStartList g_WolmSystemStartList;

// Stores the table in the list, then starts each entry in table order.
void RunSystemStartTable(SystemStartList* list, const SystemStartEntry* first, uint32_t count);
// Ends each entry of the list from the last to the first.
void RunSystemEndTable(SystemStartList* list);

}  // namespace rk::wolm
