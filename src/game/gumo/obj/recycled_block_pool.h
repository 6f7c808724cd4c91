#pragma once
#include <cstddef>
#include <span>

namespace Gumo {
namespace Obj {

// Memory for the objects a running game makes and drops over and over (the blobs of every
// landed piece, the parts of the falling pieces, the four-block pieces, the works of every
// chain step: its effect task, its attacks and the chain's end). A dropped object's
// block waits on the list of its size for the next object of that size, so once the fields
// have been filled a game no longer asks the system heap for anything. The lists belong to
// the thread, and a block may be handed back on another thread than the one that took it.
class RecycledBlockPool {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargestBlock = 1024;

    [[nodiscard]] static void* Take(std::size_t size);
    static void Give(void* block, std::size_t size) noexcept;

    // Holds `count` more blocks of each of the sizes (sizes of one size class counted once) on
    // this thread's lists, in use or waiting, until the matching Release: a field made with a
    // match reserves as many blocks as it has cells, so that filling it takes nothing from the
    // system heap during play. Blocks a release frees stay on the lists for the next match.
    static void Reserve(std::span<const std::size_t> sizes, std::size_t count);
    static void Release(std::span<const std::size_t> sizes, std::size_t count) noexcept;
};

// A standard allocator over the pool, for the short lists that every chain step copies
// from the field to its effect and on to its projectiles.
template <typename T>
struct RecycledAllocator {
    using value_type = T;

    RecycledAllocator() noexcept = default;
    template <typename U>
    RecycledAllocator(const RecycledAllocator<U>&) noexcept {}

    [[nodiscard]] T* allocate(std::size_t count) {
        return static_cast<T*>(RecycledBlockPool::Take(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { RecycledBlockPool::Give(block, count * sizeof(T)); }

    template <typename U>
    bool operator==(const RecycledAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace Obj
}  // namespace Gumo
