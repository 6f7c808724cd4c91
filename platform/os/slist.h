#pragma once
#include <cstddef>
#include <cstdint>

// Lock-free singly linked list (last in, first out) whose header and entries live inside the
// caller's own records. Any number of threads may push, pop and flush at once.
//
// Entries must be 8-byte aligned and lie in the lower 2^48 bytes of the address space (every
// heap block and record of the engine does). The header packs the first entry together with
// a sequence number that changes on every push and pop, so a pop that was overtaken by other
// pops and pushes of the same entry fails its exchange and retries instead of linking a stale
// successor.
namespace platform::os {

struct SListEntry {
    SListEntry* next;
};

struct alignas(8) SListHeader {
    uint64_t word;      // first entry and sequence, see above; 0 for an empty list
    uint64_t reserved;  // keeps the header at the 16 bytes that records reserve for it
};
static_assert(sizeof(SListHeader) == 16);
static_assert(sizeof(SListEntry) == 8);

void InitializeSListHead(SListHeader* head);
// Answers the entry that was first before the push (null for an empty list).
SListEntry* InterlockedPushEntrySList(SListHeader* head, SListEntry* entry);
// Pushes a chain already linked from `first` to `last` (whose `next` is overwritten) in one
// exchange, so `first` becomes the list's first entry; answers the entry that was first before.
SListEntry* InterlockedPushListSList(SListHeader* head, SListEntry* first, SListEntry* last);
// Makes a chain already linked from `first` (to a null `next`) the list's entries in one
// exchange, but only while the list is empty; false (nothing changed) otherwise.
bool InterlockedInstallSList(SListHeader* head, SListEntry* first);
// Null for an empty list.
SListEntry* InterlockedPopEntrySList(SListHeader* head);
// Takes the whole list at once; answers its first entry (the entries stay linked).
SListEntry* InterlockedFlushSList(SListHeader* head);
// A look at the first entry without taking it (it may be gone a moment later).
[[nodiscard]] SListEntry* FirstEntrySList(const SListHeader* head);

}  // namespace platform::os
