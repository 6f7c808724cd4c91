#include "engine/core/reflection/rfl_type_info_registry.h"

#include <cstring>

#include "engine/core/memory/allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"

namespace rk::fnd {
namespace {

void* CreateInstance() { return RflTypeInfoRegistry::Create(); }

qel::fnd::SingletonNode gNode{&CreateInstance,
                              &qel::fnd::DestroySingletonInstance<RflTypeInfoRegistry>, nullptr,
                              nullptr,
                              qel::fnd::ToOrder(qel::fnd::SingletonOrder::kReflectionRegistry2)};
qel::fnd::SingletonRegistrar gRegistrar(gNode);

}  // namespace

RflTypeInfoRegistry* RflTypeInfoRegistry::Create() {
    qel::fnd::IAllocator* allocator = GetGlobalAllocator();
    if (allocator == nullptr) {
        return nullptr;
    }
    return new (allocator) RflTypeInfoRegistry(allocator);
}

RflTypeInfoRegistry* RflTypeInfoRegistry::GetInstance() {
    return static_cast<RflTypeInfoRegistry*>(gNode.instance);
}

qel::fnd::SingletonNode& RflTypeInfoRegistry::GetSingletonNode() { return gNode; }

void* RflTypeInfoRegistry::CreateObject(qel::fnd::IAllocator* allocator,
                                        const char* className) const {
    const RflTypeInfo* info = Find(className);
    if (info == nullptr || allocator == nullptr) {
        return nullptr;
    }
    void* object = allocator->Alloc(info->size, 16);
    if (object == nullptr) {
        return nullptr;
    }
    // Padding and members a constructor leaves alone start as zero bytes, not as whatever
    // the heap held.
    std::memset(object, 0, info->size);
    info->Construct(object, allocator);
    return object;
}

void RflTypeInfoRegistry::DestroyObject(void* object, const char* className) const {
    const RflTypeInfo* info = Find(className);
    if (info != nullptr && object != nullptr) {
        info->Destroy(object);
    }
}

}  // namespace rk::fnd
