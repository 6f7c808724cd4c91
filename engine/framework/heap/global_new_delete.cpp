// The program's operators new and delete. Every allocation of the program, the standard
// library's containers included, takes its block from the engine's default heap, 16-byte
// aligned; before the heaps exist (static initialisers) the C library serves. The plain
// forms never answer null: running out of memory ends the program with a message. This file
// is linked into the program alone, never into test programs, and not in the sanitizer
// builds, whose own operators must stay in place to check every block.
#include <cstddef>
#include <new>

#include "engine/framework/heap/global_new_block.h"

namespace {

constexpr std::size_t kDefaultAlignment = 16;

void* Allocate(std::size_t size, std::size_t alignment) {
    return rk::fw::AllocateGlobalNewBlock(size, alignment);
}

void* TryAllocate(std::size_t size, std::size_t alignment) noexcept {
    return rk::fw::TryAllocateGlobalNewBlock(size, alignment);
}

void Release(void* block) noexcept { rk::fw::FreeGlobalNewBlock(block); }

}  // namespace

void* operator new(std::size_t size) { return Allocate(size, kDefaultAlignment); }
void* operator new[](std::size_t size) { return Allocate(size, kDefaultAlignment); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}

// The nothrow forms answer null by contract; their callers check.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return TryAllocate(size, kDefaultAlignment);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return TryAllocate(size, kDefaultAlignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return TryAllocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t&) noexcept {
    return TryAllocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(block);
}
