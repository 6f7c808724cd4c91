#include "engine/core/system/system_tick_table.h"

#include <cstring>
#include <new>

#include "engine/core/system/wolm_atomic.h"
#include "engine/core/system/wolm_debug.h"
#include "engine/core/system/wolm_event.h"
#include "engine/core/system/wolm_object.h"
#include "engine/core/system/wolm_thread_entry_main.h"
#include "platform/os/thread.h"

namespace rk::wolm {

namespace {

struct SystemTickTable {
    SystemEventEntry entries[kSystemTickSlotCount];
    void* arguments[kSystemTickSlotCount];
    WolmCriticalSection section;
    CWolmThreadEntryMain* thread;
    // Set at stop: the loop waits on it between ticks, so joining the thread does not wait
    // out the rest of a tick interval.
    WolmEvent stop;
};

constexpr uint32_t kTickThreadStackSize = 0x10000;
constexpr uint32_t kTickThreadProcessor = 0xFFFFFFFFu;

SystemTickTable* g_TickTable = nullptr;
uint32_t g_TickRegistrationCount = 0;
volatile uint32_t g_TickMutex = 0;

uint64_t TickLoop(void* argument) {
    auto* table = static_cast<SystemTickTable*>(argument);
    if (WolmCheckEvent(table->stop)) {
        return 0;
    }
    do {
        WolmEnterCriticalSection(&table->section);
        for (uint32_t slot = 0; slot < kSystemTickSlotCount; ++slot) {
            if (table->entries[slot] != nullptr) {
                table->entries[slot](table->arguments[slot]);
            }
        }
        WolmLeaveCriticalSection(&table->section);
    } while (!WolmWaitEvent(table->stop, kSystemTickIntervalMs));
    return 0;
}

SystemTickTable* CreateTickTable() {
    auto* table = static_cast<SystemTickTable*>(WolmObjectNew(sizeof(SystemTickTable)));
    if (table == nullptr) {
        return nullptr;
    }
    std::memset(static_cast<void*>(table), 0, sizeof(SystemTickTable));
    table->stop = WolmCreateEvent(false, true);
    if (table->stop == nullptr) {
        WolmObjectDelete(table);
        return nullptr;
    }
    WolmInitializeCriticalSection(&table->section, 0);
    // Nobody asks for the tick thread's id, so the first registrant does not wait for its first
    // run (on a busy machine a new thread can wait milliseconds for a processor); the wait
    // comes at the end, long after the thread has run.
    CWolmThreadEntryMain* thread = WolmBeginCreateThread(kTickThreadStackSize, &TickLoop, table, true,
                                                         kTickThreadProcessor, nullptr);
    if (thread != nullptr) {
        WolmSetThreadName(thread, "WolmTickThread");
        WolmSetThreadPriority(thread, platform::os::kThreadPriorityBelowNormal);
        WolmStartThread(thread);
    }
    table->thread = thread;
    return table;
}

void DestroyTickTable(SystemTickTable* table) {
    WolmSetEvent(table->stop);
    (void)WolmAwaitThreadStart(table->thread);
    WolmJoinIfNotNull(table->thread, platform::os::kInfinite);
    WolmReleaseIfNotNull(table->thread);
    WolmDeleteCriticalSection(&table->section);
    WolmCloseEvent(table->stop);
    WolmObjectDelete(table);
}

}  // namespace

uint32_t RegisterSystemEventEntry(SystemEventEntry entry, void* argument) {
    WolmLockMutexU32(&g_TickMutex);
    if (g_TickRegistrationCount == 0 && g_TickTable == nullptr) {
        g_TickTable = CreateTickTable();
    }
    SystemTickTable* table = g_TickTable;
    if (table == nullptr) {
        WolmUnlockMutexU32(&g_TickMutex);
        return kSystemTickNoSlot;
    }
    ++g_TickRegistrationCount;
    WolmUnlockMutexU32(&g_TickMutex);

    uint32_t placed = kSystemTickNoSlot;
    WolmEnterCriticalSection(&table->section);
    for (uint32_t slot = 0; slot < kSystemTickSlotCount; ++slot) {
        if (table->entries[slot] == nullptr) {
            table->entries[slot] = entry;
            table->arguments[slot] = argument;
            placed = slot;
            break;
        }
    }
    WolmLeaveCriticalSection(&table->section);
    if (placed != kSystemTickNoSlot) {
        return placed;
    }

    WOLM_FAIL("rk::wolm::RegisterSystemEventEntry");
    WolmLockMutexU32(&g_TickMutex);
    --g_TickRegistrationCount;
    WolmUnlockMutexU32(&g_TickMutex);
    return kSystemTickNoSlot;
}

uint32_t RemoveSystemEventEntry(SystemEventEntry entry) {
    WolmLockMutexU32(&g_TickMutex);
    SystemTickTable* table = g_TickTable;
    WolmUnlockMutexU32(&g_TickMutex);
    if (table == nullptr || entry == nullptr) {
        return 0;
    }

    uint32_t cleared = 0;
    WolmEnterCriticalSection(&table->section);
    for (uint32_t slot = 0; slot < kSystemTickSlotCount; ++slot) {
        if (table->entries[slot] == entry) {
            table->entries[slot] = nullptr;
            table->arguments[slot] = nullptr;
            ++cleared;
        }
    }
    WolmLeaveCriticalSection(&table->section);
    if (cleared == 0) {
        return 0;
    }

    WolmLockMutexU32(&g_TickMutex);
    g_TickRegistrationCount -= cleared;
    if (g_TickRegistrationCount == 0) {
        DestroyTickTable(g_TickTable);
        g_TickTable = nullptr;
    }
    WolmUnlockMutexU32(&g_TickMutex);
    return cleared;
}

uint32_t GetSystemEventEntryCount() {
    WolmLockMutexU32(&g_TickMutex);
    const uint32_t count = g_TickRegistrationCount;
    WolmUnlockMutexU32(&g_TickMutex);
    return count;
}

}  // namespace rk::wolm
