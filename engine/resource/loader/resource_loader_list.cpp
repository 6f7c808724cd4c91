#include "engine/resource/loader/resource_loader_list.h"

#include "engine/core/heap/heap_allocator_holder.h"
#include "engine/core/heap/tlsf_heap_allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"
#include "engine/resource/loader/resource_loader.h"

namespace rk::fnd {
namespace {

qel::fnd::SingletonNode gNode{[] { return static_cast<void*>(ResourceLoaderList::Create()); },
                              &qel::fnd::DestroySingletonInstance<ResourceLoaderList>, nullptr, nullptr,
                              qel::fnd::ToOrder(qel::fnd::SingletonOrder::kResourceLoaderList)};
qel::fnd::SingletonRegistrar gRegistrar(gNode);

}  // namespace

ResourceLoaderList* ResourceLoaderList::Create() {
    const HeapAllocatorHolder* holder = GetEngineHeapHolder();
    qel::fnd::IAllocator* allocator = holder != nullptr ? holder->GetHeapAllocator() : nullptr;
    if (allocator == nullptr) {
        allocator = GetGlobalAllocator();
    }
    return allocator != nullptr ? new (allocator) ResourceLoaderList(allocator) : nullptr;
}

ResourceLoaderList* ResourceLoaderList::GetInstance() { return static_cast<ResourceLoaderList*>(gNode.instance); }

qel::fnd::SingletonNode& ResourceLoaderList::GetSingletonNode() { return gNode; }

ResourceLoaderList::ResourceLoaderList(qel::fnd::IAllocator* allocator)
    : loaders_(allocator), language_(nullptr, allocator) {
    (void)loaders_.Reserve(kLoaderReserve);
}

ResourceLoaderList::~ResourceLoaderList() = default;

void ResourceLoaderList::AddLoader(ResourceLoader* loader) {
    lock_.Enter();
    (void)loaders_.PushBack(loader);
    lock_.Leave();
}

void ResourceLoaderList::RemoveLoader(ResourceLoader* loader) {
    lock_.Enter();
    (void)loaders_.RemoveSwap(loader);
    lock_.Leave();
}

void ResourceLoaderList::SetLanguage(const char* code) {
    lock_.Enter();
    language_.Assign(code);
    lock_.Leave();
}

bool ResourceLoaderList::GetLanguage(qel::ut::BasicString* output) {
    lock_.Enter();
    const bool done = output != nullptr && output->Assign(language_.GetCString());
    lock_.Leave();
    return done;
}

void ResourceLoaderList::UpdateAll() {
    lock_.Enter();
    for (ResourceLoader* loader : loaders_) {
        loader->Update();
    }
    lock_.Leave();
}

void ResourceLoaderList::CancelAll() {
    lock_.Enter();
    for (ResourceLoader* loader : loaders_) {
        loader->CancelRequests();
    }
    lock_.Leave();
}

void ResourceLoaderList::FinishAll() {
    lock_.Enter();
    for (ResourceLoader* loader : loaders_) {
        loader->WaitAndUpdate();
    }
    lock_.Leave();
}

uint64_t ResourceLoaderList::GetLoaderCount() {
    lock_.Enter();
    const uint64_t count = loaders_.Count();
    lock_.Leave();
    return count;
}

}  // namespace rk::fnd
