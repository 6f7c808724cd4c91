#pragma once
#include <atomic>
#include <cstdint>
#include <new>

#include "engine/core/memory/allocator.h"

namespace rk::fnd {

// A singly linked list of {target, function} records, each allocated with alignment 16 from
// the list's allocator and added at the front. Load commands keep their completion steps in
// one and load operations their completion listeners. The list itself has no lock: its owner
// guards it (an operation under its spin lock; a command is touched by one thread at a time).
template <class Function>
class LoadCallbackList {
public:
    struct Record {
        Record* next;
        void* target;
        Function function;
    };

    LoadCallbackList() = default;
    explicit LoadCallbackList(qel::fnd::IAllocator* allocator) : allocator_(allocator) {}
    ~LoadCallbackList() { Clear(); }
    LoadCallbackList(const LoadCallbackList&) = delete;
    LoadCallbackList& operator=(const LoadCallbackList&) = delete;

    void SetAllocator(qel::fnd::IAllocator* allocator) { allocator_ = allocator; }
    [[nodiscard]] qel::fnd::IAllocator* GetAllocator() const { return allocator_; }
    [[nodiscard]] bool IsEmpty() const { return head_ == nullptr; }
    [[nodiscard]] Record* Head() const { return head_; }

    // False when no record could be allocated.
    bool AddFront(void* target, Function function) {
        if (allocator_ == nullptr) {
            return false;
        }
        void* storage = allocator_->Alloc(sizeof(Record), 16);
        if (storage == nullptr) {
            return false;
        }
        head_ = new (storage) Record{head_, target, function};
        return true;
    }

    // Removes the newest record with this target and function; false when there is none.
    bool Remove(void* target, Function function) {
        for (Record** link = &head_; *link != nullptr; link = &(*link)->next) {
            Record* record = *link;
            if (record->target == target && record->function == function) {
                *link = record->next;
                allocator_->Free(record);
                return true;
            }
        }
        return false;
    }

    // Newest first.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (Record* record = head_; record != nullptr; record = record->next) {
            visit(*record);
        }
    }

    // Oldest first: the order in which the records were added.
    template <class Visit>
    void ForEachOldestFirst(Visit&& visit) const {
        VisitReversed(head_, visit);
    }

    void Clear() {
        while (head_ != nullptr) {
            Record* next = head_->next;
            allocator_->Free(head_);
            head_ = next;
        }
    }

private:
    // Lists are a handful of records long (one step per command, a few listeners per
    // operation), so recursion depth stays tiny.
    template <class Visit>
    static void VisitReversed(Record* record, Visit& visit) {
        if (record == nullptr) {
            return;
        }
        VisitReversed(record->next, visit);
        visit(*record);
    }

    qel::fnd::IAllocator* allocator_ = nullptr;
    Record* head_ = nullptr;
};

}  // namespace rk::fnd
