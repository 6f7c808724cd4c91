#include "platform/os/tls.h"

#include <pthread.h>

#include <array>
#include <atomic>

namespace platform::os {
namespace {

// The system's keys are small numbers that may be reused after a delete; a table of our own
// knows which ones are ours, so freeing or reading a stale index is refused instead of
// touching a key another part of the process now owns.
constexpr uint32_t kMaxSlots = 1024;

struct SlotTable {
    std::array<std::atomic<bool>, kMaxSlots> reserved{};  // taken by TlsAlloc
    std::array<std::atomic<bool>, kMaxSlots> ready{};     // its key exists
    std::array<pthread_key_t, kMaxSlots> keys{};
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

bool IsValid(uint32_t index) {
    return index < kMaxSlots && Table().ready[index].load(std::memory_order_acquire);
}

}  // namespace

uint32_t TlsAlloc() {
    SlotTable& table = Table();
    for (uint32_t index = 0; index < kMaxSlots; ++index) {
        bool expected = false;
        if (table.reserved[index].load(std::memory_order_relaxed) ||
            !table.reserved[index].compare_exchange_strong(expected, true)) {
            continue;
        }
        if (pthread_key_create(&table.keys[index], nullptr) != 0) {
            table.reserved[index].store(false);
            return kTlsOutOfIndexes;
        }
        table.ready[index].store(true, std::memory_order_release);
        return index;
    }
    return kTlsOutOfIndexes;
}

bool TlsFree(uint32_t index) {
    if (!IsValid(index)) {
        return false;
    }
    SlotTable& table = Table();
    bool expected = true;
    if (!table.ready[index].compare_exchange_strong(expected, false)) {
        return false;  // freed by another thread meanwhile
    }
    pthread_key_delete(table.keys[index]);
    table.reserved[index].store(false, std::memory_order_release);
    return true;
}

void* TlsGetValue(uint32_t index) {
    return IsValid(index) ? pthread_getspecific(Table().keys[index]) : nullptr;
}

bool TlsSetValue(uint32_t index, void* value) {
    return IsValid(index) && pthread_setspecific(Table().keys[index], value) == 0;
}

}  // namespace platform::os
