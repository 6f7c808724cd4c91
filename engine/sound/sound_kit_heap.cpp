#include "engine/sound/sound_kit_heap.h"

#include <new>

#include "engine/core/heap/tlsf_heap_allocator.h"

namespace rk::snd {
namespace {

constexpr int32_t kAlignment = 16;

struct HeapHolder {
    fnd::ThreadSafeTlsfHeapAllocator* heap = nullptr;
    uint64_t size = 0;
};

HeapHolder g_holder;

}  // namespace

uint64_t SoundKitHeap::SizeFromConfig(int32_t megabytes) {
    // Sign-extend the low 12 bits; a negative count is no size at all.
    const int32_t count = static_cast<int32_t>(static_cast<uint32_t>(megabytes) << 20) >> 20;
    return count > 0 ? static_cast<uint64_t>(count) << 20 : 0;
}

bool SoundKitHeap::Create(qel::fnd::IAllocator* parent, uint64_t size) {
    Destroy();
    auto* heap = new (std::nothrow) fnd::ThreadSafeTlsfHeapAllocator(kName);
    if (heap == nullptr) return false;
    g_holder.heap = heap;
    g_holder.size = size;
    if (size == 0 || parent == nullptr) return size == 0;
    return heap->Initialize(parent, fnd::HeapSetupInfo{size, 0});
}

void SoundKitHeap::Destroy() {
    delete g_holder.heap;
    g_holder = HeapHolder{};
}

qel::fnd::IAllocator* SoundKitHeap::Get() { return g_holder.heap; }

uint64_t SoundKitHeap::GetSize() { return g_holder.size; }

void* SoundKitHeap::Allocate(void* /*user*/, uint64_t size) {
    if (size == 0 || g_holder.heap == nullptr || g_holder.size == 0) return nullptr;
    return g_holder.heap->Alloc(size, kAlignment);
}

void SoundKitHeap::Free(void* /*user*/, void* block) {
    if (block != nullptr && g_holder.heap != nullptr) g_holder.heap->Free(block);
}

}  // namespace rk::snd
