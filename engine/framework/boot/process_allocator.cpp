#include "engine/framework/boot/process_allocator.h"

#include <cstdlib>
#include <new>

#include "engine/core/memory/global_allocator.h"
#include "engine/core/memory/thread_temp_allocator.h"

namespace rk::fw {
namespace {

constexpr uint64_t kMinAlignment = 16;
constexpr uint64_t kMainThreadTempSize = 0x40000;

}  // namespace

void* ProcessAllocator::Alloc(uint64_t size, int32_t alignment) {
    uint64_t align = static_cast<uint64_t>(alignment < 0 ? -static_cast<int64_t>(alignment)
                                                         : alignment);
    if (align < kMinAlignment) {
        align = kMinAlignment;
    }
    if ((align & (align - 1)) != 0 || size > UINT64_MAX - align) {
        return nullptr;
    }
    const uint64_t rounded = size == 0 ? align : (size + align - 1) / align * align;
    return std::aligned_alloc(static_cast<size_t>(align), static_cast<size_t>(rounded));
}

void ProcessAllocator::Free(void* block) { std::free(block); }

void PublishProcessAllocator() {
    // Never destroyed: blocks may be given back to it until the very end of the process.
    alignas(ProcessAllocator) static unsigned char storage[sizeof(ProcessAllocator)];
    alignas(fnd::AllocatorHolder) static unsigned char holderStorage[sizeof(fnd::AllocatorHolder)];
    if (fnd::GetGlobalAllocator() == nullptr) {
        static ProcessAllocator* allocator = new (storage) ProcessAllocator();
        static auto* holder = new (holderStorage) fnd::AllocatorHolder(allocator);
        fnd::SetGlobalAllocatorHolder(holder);
    }
    (void)fnd::CreateThreadTempAllocator(kMainThreadTempSize);
}

}  // namespace rk::fw
