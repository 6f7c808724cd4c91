#pragma once
#include <atomic>
#include <cstdint>

// Full-barrier atomic operations on plain integers and pointers that live inside records
// (counters, flags, list heads). Each answers as its name says: the value before the
// operation, except Increment and Decrement, which answer the new value.
namespace platform::os {

template <class T>
inline std::atomic_ref<T> AtomicRef(volatile T* target) {
    return std::atomic_ref<T>(*const_cast<T*>(target));
}

inline uint32_t InterlockedIncrement32(volatile uint32_t* target) {
    return AtomicRef(target).fetch_add(1, std::memory_order_seq_cst) + 1;
}
inline uint32_t InterlockedDecrement32(volatile uint32_t* target) {
    return AtomicRef(target).fetch_sub(1, std::memory_order_seq_cst) - 1;
}
inline uint32_t InterlockedExchange32(volatile uint32_t* target, uint32_t value) {
    return AtomicRef(target).exchange(value, std::memory_order_seq_cst);
}
inline uint32_t InterlockedExchangeAdd32(volatile uint32_t* target, uint32_t value) {
    return AtomicRef(target).fetch_add(value, std::memory_order_seq_cst);
}
inline uint32_t InterlockedOr32(volatile uint32_t* target, uint32_t bits) {
    return AtomicRef(target).fetch_or(bits, std::memory_order_seq_cst);
}
inline uint32_t InterlockedAnd32(volatile uint32_t* target, uint32_t bits) {
    return AtomicRef(target).fetch_and(bits, std::memory_order_seq_cst);
}
// Stores desired when the target holds expected; answers the value it held.
inline uint32_t InterlockedCompareExchange32(volatile uint32_t* target, uint32_t desired,
                                             uint32_t expected) {
    AtomicRef(target).compare_exchange_strong(expected, desired, std::memory_order_seq_cst);
    return expected;
}
inline uint32_t InterlockedLoad32(const volatile uint32_t* target) {
    return AtomicRef(const_cast<volatile uint32_t*>(target)).load(std::memory_order_seq_cst);
}
inline void InterlockedStore32(volatile uint32_t* target, uint32_t value) {
    AtomicRef(target).store(value, std::memory_order_seq_cst);
}

inline uint64_t InterlockedIncrement64(volatile uint64_t* target) {
    return AtomicRef(target).fetch_add(1, std::memory_order_seq_cst) + 1;
}
inline uint64_t InterlockedDecrement64(volatile uint64_t* target) {
    return AtomicRef(target).fetch_sub(1, std::memory_order_seq_cst) - 1;
}
inline uint64_t InterlockedExchange64(volatile uint64_t* target, uint64_t value) {
    return AtomicRef(target).exchange(value, std::memory_order_seq_cst);
}
inline uint64_t InterlockedExchangeAdd64(volatile uint64_t* target, uint64_t value) {
    return AtomicRef(target).fetch_add(value, std::memory_order_seq_cst);
}
inline uint64_t InterlockedOr64(volatile uint64_t* target, uint64_t bits) {
    return AtomicRef(target).fetch_or(bits, std::memory_order_seq_cst);
}
inline uint64_t InterlockedCompareExchange64(volatile uint64_t* target, uint64_t desired,
                                             uint64_t expected) {
    AtomicRef(target).compare_exchange_strong(expected, desired, std::memory_order_seq_cst);
    return expected;
}

inline uint8_t InterlockedExchange8(volatile uint8_t* target, uint8_t value) {
    return AtomicRef(target).exchange(value, std::memory_order_seq_cst);
}
inline uint8_t InterlockedLoad8(const volatile uint8_t* target) {
    return AtomicRef(const_cast<volatile uint8_t*>(target)).load(std::memory_order_seq_cst);
}

template <class T>
inline T* InterlockedExchangePointer(T* volatile* target, T* value) {
    return AtomicRef(target).exchange(value, std::memory_order_seq_cst);
}
template <class T>
inline T* InterlockedCompareExchangePointer(T* volatile* target, T* desired, T* expected) {
    AtomicRef(target).compare_exchange_strong(expected, desired, std::memory_order_seq_cst);
    return expected;
}

}  // namespace platform::os
