// The program's global operators new and delete: every allocation of the program, the
// standard library's containers included, goes to the engine's default allocator (the C
// library before one is published). A failed allocation ends the program with a message; it
// never answers null, which callers of the plain forms do not expect.
//
// Under the address sanitizer the sanitizer's own operators stay in place: they do the same
// (they stop the program when memory runs out) and keep its checks of every block.
#if !defined(ENGINE_ASAN) && !defined(ENGINE_TSAN)

#include <cstddef>
#include <new>

#include "engine/framework/boot/global_block.h"

namespace {

constexpr std::size_t kDefaultAlignment = 16;

}  // namespace

void* operator new(std::size_t size) {
    return rk::fw::AllocateGlobalBlockOrExit(size, kDefaultAlignment);
}
void* operator new[](std::size_t size) {
    return rk::fw::AllocateGlobalBlockOrExit(size, kDefaultAlignment);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return rk::fw::AllocateGlobalBlockOrExit(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return rk::fw::AllocateGlobalBlockOrExit(size, static_cast<std::size_t>(alignment));
}
// The nothrow forms answer null by contract; their callers check.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return rk::fw::AllocateGlobalBlock(size, kDefaultAlignment);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return rk::fw::AllocateGlobalBlock(size, kDefaultAlignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return rk::fw::AllocateGlobalBlock(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t&) noexcept {
    return rk::fw::AllocateGlobalBlock(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept { rk::fw::FreeGlobalBlock(block); }
void operator delete[](void* block) noexcept { rk::fw::FreeGlobalBlock(block); }
void operator delete(void* block, std::size_t) noexcept { rk::fw::FreeGlobalBlock(block); }
void operator delete[](void* block, std::size_t) noexcept { rk::fw::FreeGlobalBlock(block); }
void operator delete(void* block, std::align_val_t) noexcept { rk::fw::FreeGlobalBlock(block); }
void operator delete[](void* block, std::align_val_t) noexcept { rk::fw::FreeGlobalBlock(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    rk::fw::FreeGlobalBlock(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    rk::fw::FreeGlobalBlock(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept { rk::fw::FreeGlobalBlock(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    rk::fw::FreeGlobalBlock(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    rk::fw::FreeGlobalBlock(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    rk::fw::FreeGlobalBlock(block);
}

#endif
