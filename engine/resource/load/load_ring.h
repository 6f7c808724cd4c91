#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/core/memory/allocator.h"

namespace rk::fnd {

// A first-in first-out ring of plain pointers with its own allocator. It grows to twice its
// capacity (8 when it has none) when a push finds it full.
template <class T>
class LoadRing {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    LoadRing() = default;
    explicit LoadRing(qel::fnd::IAllocator* allocator) : allocator_(allocator) {}
    ~LoadRing() { FreeStorage(); }
    LoadRing(const LoadRing&) = delete;
    LoadRing& operator=(const LoadRing&) = delete;

    void SetAllocator(qel::fnd::IAllocator* allocator) { allocator_ = allocator; }
    [[nodiscard]] uint64_t Count() const { return count_; }
    [[nodiscard]] uint64_t Capacity() const { return capacity_; }
    [[nodiscard]] bool IsEmpty() const { return count_ == 0; }

    // Makes room for at least n entries; false when the memory cannot be had.
    bool Reserve(uint64_t n) {
        if (n <= capacity_) {
            return true;
        }
        if (allocator_ == nullptr) {
            return false;
        }
        auto* storage = static_cast<T*>(allocator_->Alloc(n * sizeof(T), 16));
        if (storage == nullptr) {
            return false;
        }
        for (uint64_t i = 0; i < count_; ++i) {
            storage[i] = storage_[(read_ + i) % capacity_];
        }
        if (storage_ != nullptr) {
            allocator_->Free(storage_);
        }
        storage_ = storage;
        capacity_ = n;
        read_ = 0;
        write_ = count_ % n;
        return true;
    }

    bool Push(T value) {
        if (count_ == capacity_ && !Reserve(capacity_ == 0 ? 8 : capacity_ * 2)) {
            return false;
        }
        storage_[write_] = value;
        write_ = (write_ + 1) % capacity_;
        ++count_;
        return true;
    }

    // The oldest entry, taken out; false when empty.
    bool Pop(T* value) {
        if (count_ == 0) {
            return false;
        }
        *value = storage_[read_];
        read_ = (read_ + 1) % capacity_;
        --count_;
        return true;
    }

    void FreeStorage() {
        if (storage_ != nullptr && allocator_ != nullptr) {
            allocator_->Free(storage_);
        }
        storage_ = nullptr;
        capacity_ = 0;
        count_ = 0;
        read_ = 0;
        write_ = 0;
    }

private:
    T* storage_ = nullptr;
    uint64_t capacity_ = 0;
    uint64_t count_ = 0;
    uint64_t read_ = 0;
    uint64_t write_ = 0;
    qel::fnd::IAllocator* allocator_ = nullptr;
};

}  // namespace rk::fnd
