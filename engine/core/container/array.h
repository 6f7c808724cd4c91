#pragma once
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/container/reallocate.h"
#include "engine/core/memory/allocator.h"

namespace qel::ut {

// Growable array that keeps the allocator it was built with and never allocates through
// anything else. The capacity word holds the element capacity in bits 0 to 30; bit 31
// marks a buffer the array does not own (an inline buffer of its owner, or one lent by the
// caller): such a buffer is never freed and is copied into an owned one before growing.
//
// Growth doubles the element count (the first growth makes room for one element) and a
// reservation allocates exactly what is asked. Every size is checked before it is
// multiplied: a request the capacity word or a 64-bit byte count cannot hold fails and
// leaves the array as it was, as does an allocator that returns null.
template <class T>
class Array {
public:
    static constexpr uint64_t kNotOwnedBit = 0x80000000u;
    static constexpr uint64_t kCapacityMask = 0x7FFFFFFFu;
    static constexpr uint64_t kMaxCapacity = kCapacityMask;

    Array() = default;
    explicit Array(fnd::IAllocator* allocator) : allocator_(allocator) {}
    // Starts over a buffer the array does not own. The first `count` elements are live and
    // belong to the array from now on; the memory stays the lender's.
    Array(T* buffer, uint64_t count, uint64_t capacity, fnd::IAllocator* allocator)
        : data_(buffer),
          count_(count),
          capacity_((capacity & kCapacityMask) | kNotOwnedBit),
          allocator_(allocator) {}

    ~Array() { Destroy(); }

    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;

    Array(Array&& other) noexcept
        : data_(other.data_), count_(other.count_), capacity_(other.capacity_),
          allocator_(other.allocator_) {
        other.data_ = nullptr;
        other.count_ = 0;
        other.capacity_ = 0;
    }
    Array& operator=(Array&& other) noexcept {
        if (this != &other) {
            Destroy();
            data_ = other.data_;
            count_ = other.count_;
            capacity_ = other.capacity_;
            allocator_ = other.allocator_;
            other.data_ = nullptr;
            other.count_ = 0;
            other.capacity_ = 0;
        }
        return *this;
    }

    [[nodiscard]] uint64_t Count() const { return count_; }
    [[nodiscard]] uint64_t Capacity() const { return capacity_ & kCapacityMask; }
    [[nodiscard]] bool IsEmpty() const { return count_ == 0; }
    [[nodiscard]] bool IsOwned() const { return (capacity_ & kNotOwnedBit) == 0; }
    [[nodiscard]] T* Data() { return data_; }
    [[nodiscard]] const T* Data() const { return data_; }
    [[nodiscard]] fnd::IAllocator* GetAllocator() const { return allocator_; }

    // The allocator may only change while the array holds no buffer of its own, since the
    // buffer has to go back to the allocator that gave it.
    bool SetAllocator(fnd::IAllocator* allocator) {
        if (data_ != nullptr && IsOwned()) {
            return false;
        }
        allocator_ = allocator;
        return true;
    }

    T& operator[](uint64_t index) { return data_[index]; }
    const T& operator[](uint64_t index) const { return data_[index]; }
    T& Front() { return data_[0]; }
    const T& Front() const { return data_[0]; }
    T& Back() { return data_[count_ - 1]; }
    const T& Back() const { return data_[count_ - 1]; }

    T* begin() { return data_; }
    T* end() { return data_ + count_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + count_; }

    // Makes the capacity exactly n. A request that is not larger than the current capacity
    // changes nothing: recording a capacity below the live count would let a later push
    // write past the buffer. True when the array has a buffer afterwards.
    [[nodiscard]] bool Reserve(uint64_t n) {
        if (n <= Capacity()) {
            return data_ != nullptr || n == 0;
        }
        return Relocate(n) && data_ != nullptr;
    }

    // Grows for at least one more element; returns the capacity afterwards (unchanged when
    // the growth could not be made).
    uint64_t Grow() {
        uint64_t wanted = count_ == 0 ? 1 : count_ * 2;
        if (wanted > kMaxCapacity) {
            wanted = kMaxCapacity;
        }
        if (wanted > Capacity()) {
            Relocate(wanted);
        }
        return Capacity();
    }

    // Appends; false (and nothing changed) when the array cannot grow.
    bool PushBack(const T& value) { return EmplaceBack(value) != nullptr; }
    bool PushBack(T&& value) { return EmplaceBack(std::move(value)) != nullptr; }

    template <class... Args>
    T* EmplaceBack(Args&&... args) {
        if (count_ < Capacity()) {
            T* slot = new (data_ + count_) T(std::forward<Args>(args)...);
            ++count_;
            return slot;
        }
        // The arguments may refer to an element of this array; build the value before the
        // buffer moves.
        T value(std::forward<Args>(args)...);
        if (Grow() <= count_) {
            return nullptr;
        }
        T* slot = new (data_ + count_) T(std::move(value));
        ++count_;
        return slot;
    }

    void PopBack() {
        --count_;
        data_[count_].~T();
    }

    // Inserts before `index` (index == Count() appends), keeping the order of the others.
    bool Insert(uint64_t index, T value) {
        if (index > count_ || !EnsureRoomForOne()) {
            return false;
        }
        if (index == count_) {
            new (data_ + count_) T(std::move(value));
        } else {
            new (data_ + count_) T(std::move(data_[count_ - 1]));
            for (uint64_t i = count_ - 1; i > index; --i) {
                data_[i] = std::move(data_[i - 1]);
            }
            data_[index] = std::move(value);
        }
        ++count_;
        return true;
    }

    // Removes the element at index and closes the gap, keeping the order of the others.
    void RemoveAt(uint64_t index) {
        for (uint64_t i = index + 1; i < count_; ++i) {
            data_[i - 1] = std::move(data_[i]);
        }
        PopBack();
    }

    // Removes the element at index by moving the last element into the hole.
    void RemoveAtSwap(uint64_t index) {
        if (index + 1 != count_) {
            data_[index] = std::move(data_[count_ - 1]);
        }
        PopBack();
    }

    // Index of the first element equal to value, or -1.
    [[nodiscard]] int64_t IndexOf(const T& value) const {
        for (uint64_t i = 0; i < count_; ++i) {
            if (data_[i] == value) {
                return static_cast<int64_t>(i);
            }
        }
        return -1;
    }
    [[nodiscard]] bool Contains(const T& value) const { return IndexOf(value) >= 0; }

    // Removes the first element equal to value, keeping the order of the others.
    bool Remove(const T& value) {
        const int64_t index = IndexOf(value);
        if (index < 0) {
            return false;
        }
        RemoveAt(static_cast<uint64_t>(index));
        return true;
    }
    // Removes the first element equal to value by moving the last element into its place.
    bool RemoveSwap(const T& value) {
        const int64_t index = IndexOf(value);
        if (index < 0) {
            return false;
        }
        RemoveAtSwap(static_cast<uint64_t>(index));
        return true;
    }

    // Sets the count; new elements are value-initialised. False when the room cannot be made.
    [[nodiscard]] bool Resize(uint64_t n) {
        if (n > Capacity() && !Reserve(n)) {
            return false;
        }
        while (count_ > n) {
            PopBack();
        }
        for (; count_ < n; ++count_) {
            new (data_ + count_) T();
        }
        return true;
    }
    [[nodiscard]] bool Resize(uint64_t n, const T& fill) {
        if (n > Capacity() && !Reserve(n)) {
            return false;
        }
        while (count_ > n) {
            PopBack();
        }
        for (; count_ < n; ++count_) {
            new (data_ + count_) T(fill);
        }
        return true;
    }

    // Replaces the content with a copy of n items. False (content cleared) when the room
    // cannot be made.
    [[nodiscard]] bool Assign(const T* items, uint64_t n) {
        Clear();
        if (n > Capacity() && !Reserve(n)) {
            return false;
        }
        for (; count_ < n; ++count_) {
            new (data_ + count_) T(items[count_]);
        }
        return true;
    }

    // Destroys the elements and keeps the buffer.
    void Clear() {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (uint64_t i = 0; i < count_; ++i) {
                data_[i].~T();
            }
        }
        count_ = 0;
    }

    // Destroys the elements and gives an owned buffer back; the array is empty afterwards.
    void Release() { Destroy(); }

private:
    static constexpr uint32_t kAlignment = static_cast<uint32_t>(alignof(T));

    bool EnsureRoomForOne() { return count_ < Capacity() || Grow() > count_; }

    void Destroy() {
        Clear();
        if (data_ != nullptr && IsOwned() && allocator_ != nullptr) {
            allocator_->Free(data_);
        }
        data_ = nullptr;
        capacity_ = 0;
    }

    // Moves the elements into an owned buffer of exactly n elements (n > capacity).
    bool Relocate(uint64_t n) {
        uint64_t bytes = 0;
        if (n > kMaxCapacity || !CheckedMul(n, sizeof(T), &bytes) || allocator_ == nullptr) {
            return false;
        }
        T* block = nullptr;
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (IsOwned()) {
                block = static_cast<T*>(
                    Reallocate(allocator_, data_, Capacity() * sizeof(T), bytes, kAlignment));
            } else {
                block = static_cast<T*>(allocator_->Alloc(bytes, static_cast<int32_t>(kAlignment)));
                if (block != nullptr && count_ != 0) {
                    std::memcpy(block, data_, count_ * sizeof(T));
                }
            }
        } else {
            block = static_cast<T*>(allocator_->Alloc(bytes, static_cast<int32_t>(kAlignment)));
            if (block != nullptr) {
                for (uint64_t i = 0; i < count_; ++i) {
                    new (block + i) T(std::move(data_[i]));
                    data_[i].~T();
                }
                if (data_ != nullptr && IsOwned()) {
                    allocator_->Free(data_);
                }
            }
        }
        if (block == nullptr) {
            return false;
        }
        data_ = block;
        capacity_ = n;
        return true;
    }

    T* data_ = nullptr;
    uint64_t count_ = 0;
    uint64_t capacity_ = 0;
    fnd::IAllocator* allocator_ = nullptr;
};

}  // namespace qel::ut
