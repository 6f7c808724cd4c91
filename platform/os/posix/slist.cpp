#include "platform/os/slist.h"

#include "platform/os/processor.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform::os {
namespace {

constexpr uint32_t kAddressShift = 3;       // entries are 8-byte aligned
constexpr uint32_t kSequenceShift = 45;     // 48 address bits less the 3 alignment bits
constexpr uint64_t kAddressMask = (uint64_t{1} << kSequenceShift) - 1;

std::atomic_ref<uint64_t> Word(SListHeader* head) { return std::atomic_ref<uint64_t>(head->word); }

// The header is read and then exchanged: asking for it writable before the read saves the
// second trip for its cache line when another processor changed it last.
uint64_t LoadForExchange(SListHeader* head, std::memory_order order) {
    PrefetchForWrite(&head->word);
    return Word(head).load(order);
}

SListEntry* FirstOf(uint64_t word) {
    return reinterpret_cast<SListEntry*>((word & kAddressMask) << kAddressShift);
}

uint64_t Pack(SListEntry* first, uint64_t previousWord) {
    const uint64_t sequence = (previousWord >> kSequenceShift) + 1;
    return (sequence << kSequenceShift) |
           (reinterpret_cast<uintptr_t>(first) >> kAddressShift);
}

void CheckEntry(const SListEntry* entry) {
    const auto address = reinterpret_cast<uintptr_t>(entry);
    if (entry == nullptr || (address & 7u) != 0 || (address >> 48) != 0) {
        // A list entry outside the packable range would be linked wrongly and lose entries.
        std::fprintf(stderr, "lock-free list: entry %p is null, not 8-byte aligned or out of range\n",
                     static_cast<const void*>(entry));
        std::abort();
    }
}

// Links `last` to the list's first entry and makes `first` the first, in one exchange.
SListEntry* PushChain(SListHeader* head, SListEntry* first, SListEntry* last) {
    auto word = Word(head);
    uint64_t old = LoadForExchange(head, std::memory_order_relaxed);
    std::atomic_ref<SListEntry*> next(last->next);
    do {
        next.store(FirstOf(old), std::memory_order_relaxed);
    } while (!word.compare_exchange_weak(old, Pack(first, old), std::memory_order_acq_rel,
                                         std::memory_order_relaxed));
    return FirstOf(old);
}

}  // namespace

void InitializeSListHead(SListHeader* head) {
    head->word = 0;
    head->reserved = 0;
}

SListEntry* InterlockedPushEntrySList(SListHeader* head, SListEntry* entry) {
    CheckEntry(entry);
    return PushChain(head, entry, entry);
}

SListEntry* InterlockedPushListSList(SListHeader* head, SListEntry* first, SListEntry* last) {
    CheckEntry(first);
    CheckEntry(last);
    return PushChain(head, first, last);
}

bool InterlockedInstallSList(SListHeader* head, SListEntry* first) {
    CheckEntry(first);
    auto word = Word(head);
    uint64_t old = LoadForExchange(head, std::memory_order_relaxed);
    while (FirstOf(old) == nullptr) {
        if (word.compare_exchange_weak(old, Pack(first, old), std::memory_order_acq_rel,
                                       std::memory_order_relaxed)) {
            return true;
        }
    }
    return false;
}

SListEntry* InterlockedPopEntrySList(SListHeader* head) {
    auto word = Word(head);
    uint64_t old = LoadForExchange(head, std::memory_order_acquire);
    for (;;) {
        SListEntry* first = FirstOf(old);
        if (first == nullptr) {
            return nullptr;
        }
        // The entry may be taken by another thread right now; a stale successor read here is
        // caught by the sequence number and the exchange is retried.
        // Whoever pops an entry writes it soon (its link at the least), and it usually comes
        // from another processor's cache: fetched writable at once, the line travels once
        // instead of once for this read and again for the first write.
        PrefetchForWrite(first);
        SListEntry* next = std::atomic_ref<SListEntry*>(first->next).load(std::memory_order_relaxed);
        if (word.compare_exchange_weak(old, Pack(next, old), std::memory_order_acq_rel,
                                       std::memory_order_acquire)) {
            return first;
        }
    }
}

SListEntry* InterlockedFlushSList(SListHeader* head) {
    auto word = Word(head);
    uint64_t old = word.load(std::memory_order_acquire);
    while (FirstOf(old) != nullptr &&
           !word.compare_exchange_weak(old, Pack(nullptr, old), std::memory_order_acq_rel,
                                       std::memory_order_acquire)) {
    }
    return FirstOf(old);
}

SListEntry* FirstEntrySList(const SListHeader* head) {
    return FirstOf(std::atomic_ref<uint64_t>(const_cast<SListHeader*>(head)->word)
                       .load(std::memory_order_acquire));
}

}  // namespace platform::os
