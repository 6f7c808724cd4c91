#pragma once
#include <cstdint>

namespace rk::anim {

// Bounds of one loaded data block. The block's offsets have been turned into addresses;
// every address a file hands us is checked against the block before it is followed.
class BlockView {
public:
    BlockView(const void* data, uint64_t size)
        : begin_(reinterpret_cast<uintptr_t>(data)), end_(begin_ + size) {}

    // The array at `address` when `count` elements of T fit inside the block at T's
    // alignment; null otherwise (also for count 0 at address 0, which callers may allow).
    template <class T>
    [[nodiscard]] const T* Array(uint64_t address, uint64_t count) const {
        if (!Fits(address, count, sizeof(T), alignof(T))) return nullptr;
        return reinterpret_cast<const T*>(static_cast<uintptr_t>(address));
    }
    // How many whole T fit from `address` to the end of the block (0 when misplaced).
    template <class T>
    [[nodiscard]] uint64_t Room(uint64_t address) const {
        if (!Fits(address, 0, sizeof(T), alignof(T))) return 0;
        return (end_ - address) / sizeof(T);
    }
    // A NUL-terminated text that ends inside the block; null otherwise.
    [[nodiscard]] const char* String(uint64_t address) const;

private:
    [[nodiscard]] bool Fits(uint64_t address, uint64_t count, uint64_t size, uint64_t alignment) const;

    uintptr_t begin_;
    uintptr_t end_;
};

// Each check answers whether the block can be used safely and, when not, names the first
// fault in `reason`. A wrong magic is a fault here too; the resources decide what it means.
[[nodiscard]] bool CheckStateMachineFile(const void* data, uint64_t size, const char** reason);
[[nodiscard]] bool CheckAnimationFile(const void* data, uint64_t size, const char** reason);
[[nodiscard]] bool CheckSkeletonFile(const void* data, uint64_t size, const char** reason);

}  // namespace rk::anim
