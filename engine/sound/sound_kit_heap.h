#pragma once
#include <cstdint>

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {
class ThreadSafeTlsfHeapAllocator;
}

namespace rk::snd {

// The heap every allocation of the sound kit comes from: one fixed block taken from the
// parent allocator when the kit starts, with its own lock because the kit allocates from
// its own threads.
class SoundKitHeap {
public:
    static constexpr const char* kName = "CRI";
    static constexpr uint32_t kDefaultMegabytes = 20;

    // The size a configured value stands for: a 12-bit signed count of MiB, so 1 to 2047
    // are the usable sizes (others wrap or give a heap of size 0).
    [[nodiscard]] static uint64_t SizeFromConfig(int32_t megabytes);

    // Makes the heap (destroying an earlier one); false when the parent has no block of
    // that size. A size of 0 makes a heap whose every request fails.
    static bool Create(qel::fnd::IAllocator* parent, uint64_t size);
    static void Destroy();
    [[nodiscard]] static qel::fnd::IAllocator* Get();
    [[nodiscard]] static uint64_t GetSize();

    // The kit's hooks: size 0 gives null, everything else is 16-byte aligned.
    static void* Allocate(void* user, uint64_t size);
    static void Free(void* user, void* block);
};

}  // namespace rk::snd
