#pragma once
#include <cstdint>

namespace qel::ut {

// The link an element embeds to sit in an OffsetLinkedList.
struct OffsetListLink {
    void* prev = nullptr;
    void* next = nullptr;
};

// Intrusive, null-terminated doubly linked list of elements whose link sits at a fixed
// byte offset. It has no sentinel, so it can live in memory that is moved or copied as
// plain bytes (the heaps keep their block lists in it).
template <class T>
class OffsetLinkedList {
public:
    void Init(uint16_t linkOffset) {
        first_ = nullptr;
        last_ = nullptr;
        count_ = 0;
        linkOffset_ = linkOffset;
    }

    [[nodiscard]] T* First() const { return first_; }
    [[nodiscard]] T* Last() const { return last_; }
    [[nodiscard]] uint32_t Count() const { return count_; }
    [[nodiscard]] bool IsEmpty() const { return first_ == nullptr; }

    void PushBack(T* element) {
        OffsetListLink* link = LinkOf(element);
        link->prev = last_;
        link->next = nullptr;
        if (last_ != nullptr) {
            LinkOf(last_)->next = element;
        } else {
            first_ = element;
        }
        last_ = element;
        ++count_;
    }

    // Unlinks the element and clears its links.
    void Remove(T* element) {
        OffsetListLink* link = LinkOf(element);
        T* prev = static_cast<T*>(link->prev);
        T* next = static_cast<T*>(link->next);
        if (prev != nullptr) {
            LinkOf(prev)->next = next;
        } else {
            first_ = next;
        }
        if (next != nullptr) {
            LinkOf(next)->prev = prev;
        } else {
            last_ = prev;
        }
        link->prev = nullptr;
        link->next = nullptr;
        --count_;
    }

    // The first element for null, otherwise the element after the given one (null at the end).
    [[nodiscard]] T* Next(T* element) const {
        return element == nullptr ? first_ : static_cast<T*>(LinkOf(element)->next);
    }
    [[nodiscard]] T* Previous(T* element) const {
        return element == nullptr ? last_ : static_cast<T*>(LinkOf(element)->prev);
    }

private:
    OffsetListLink* LinkOf(T* element) const {
        return reinterpret_cast<OffsetListLink*>(reinterpret_cast<char*>(element) + linkOffset_);
    }

    T* first_ = nullptr;
    T* last_ = nullptr;
    // Wide enough that a long list (a heap's many small blocks) cannot wrap the count.
    uint32_t count_ = 0;
    uint16_t linkOffset_ = 0;
};

}  // namespace qel::ut
