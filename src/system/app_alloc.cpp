#include "src/system/app_alloc.h"

#include <cstddef>
#include <cstdlib>

#include "engine/core/memory/allocator.h"
#include "engine/core/memory/global_allocator.h"

namespace {

// Serves the application before the engine heap exists.
class RuntimeAllocator final : public qel::fnd::IAllocator {
public:
    void* Alloc(uint64_t size, int32_t alignment) override {
        uint64_t align = alignment < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(alignment))
                                       : static_cast<uint64_t>(alignment);
        if (align < alignof(std::max_align_t)) align = alignof(std::max_align_t);
        if ((align & (align - 1)) != 0) return nullptr;
        if (size == 0) size = 1;
        const uint64_t rounded = (size + align - 1) & ~(align - 1);
        if (rounded < size) return nullptr;
        return std::aligned_alloc(align, rounded);
    }
    void Free(void* block) override { std::free(block); }
};

RuntimeAllocator g_runtimeAllocator;

}  // namespace

qel::fnd::IAllocator* GetAppAllocator() {
    qel::fnd::IAllocator* engine = rk::fnd::GetGlobalAllocator();
    return engine != nullptr ? engine : &g_runtimeAllocator;
}

void* AppAlloc(uint64_t size, const char* /*file*/, int32_t /*line*/) {
    return GetAppAllocator()->Alloc(size, 16);
}

void* AppAllocAligned(uint64_t size, const char* /*file*/, uint32_t alignment) {
    return GetAppAllocator()->Alloc(size, static_cast<int32_t>(alignment));
}

void AppFree(void* block) {
    if (block != nullptr) GetAppAllocator()->Free(block);
}

void* AppAllocNetwork(uint64_t size, uint32_t alignment) {
    return AppAllocAligned(size, nullptr, alignment);
}

void AppFreeNetwork(void* block) { AppFree(block); }
