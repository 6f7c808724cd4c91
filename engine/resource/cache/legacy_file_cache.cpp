#include "engine/resource/cache/legacy_file_cache.h"

#include "engine/core/heap/heap_allocator_holder.h"
#include "engine/core/heap/tlsf_heap_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"

namespace rk::fnd {
namespace {

qel::fnd::SingletonNode gLegacyFileCacheNode{[] { return static_cast<void*>(LegacyFileCache::Create()); },
                              &qel::fnd::DestroySingletonInstance<LegacyFileCache>, nullptr, nullptr,
                              qel::fnd::ToOrder(qel::fnd::SingletonOrder::kFileCache)};
qel::fnd::SingletonRegistrar gLegacyFileCacheRegistrar(gLegacyFileCacheNode);

}  // namespace

LegacyFileCache* LegacyFileCache::Create() {
    const HeapAllocatorHolder* holder = GetEngineHeapHolder();
    qel::fnd::IAllocator* allocator = holder != nullptr ? holder->GetHeapAllocator() : nullptr;
    return allocator != nullptr ? new (allocator) LegacyFileCache(allocator) : nullptr;
}

LegacyFileCache* LegacyFileCache::GetInstance() { return static_cast<LegacyFileCache*>(gLegacyFileCacheNode.instance); }

qel::fnd::SingletonNode& LegacyFileCache::GetSingletonNode() { return gLegacyFileCacheNode; }

LegacyFileCache::LegacyFileCache(qel::fnd::IAllocator* allocator)
    : heap_(kHeapName), index_(allocator), entries_(allocator), listeners_(allocator) {
    (void)listeners_.Reserve(kListenerReserve);
}

LegacyFileCache::~LegacyFileCache() { Clear(); }

bool LegacyFileCache::AddListener(LegacyFileCacheListener* listener) {
    lock_.Enter();
    const bool added = listener != nullptr && listeners_.PushBack(listener);
    lock_.Leave();
    return added;
}

void LegacyFileCache::Clear() {
    lock_.Enter();
    index_.Clear();
    for (void* block : entries_) {
        heap_.Free(block);
    }
    entries_.Clear();
    for (LegacyFileCacheListener* listener : listeners_) {
        listener->OnCleared(this);
    }
    lock_.Leave();
}

}  // namespace rk::fnd
