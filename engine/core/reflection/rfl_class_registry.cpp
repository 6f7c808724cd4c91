#include "engine/core/reflection/rfl_class_registry.h"

#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"

namespace rk::fnd {
namespace {

void* CreateInstance() { return RflClassRegistry::Create(); }

qel::fnd::SingletonNode gNode{&CreateInstance, &qel::fnd::DestroySingletonInstance<RflClassRegistry>,
                              nullptr, nullptr,
                              qel::fnd::ToOrder(qel::fnd::SingletonOrder::kReflectionRegistry)};
qel::fnd::SingletonRegistrar gRegistrar(gNode);

}  // namespace

RflClassRegistry* RflClassRegistry::Create() {
    qel::fnd::IAllocator* allocator = GetGlobalAllocator();
    if (allocator == nullptr) {
        return nullptr;
    }
    return new (allocator) RflClassRegistry(allocator);
}

RflClassRegistry* RflClassRegistry::GetInstance() {
    return static_cast<RflClassRegistry*>(gNode.instance);
}

qel::fnd::SingletonNode& RflClassRegistry::GetSingletonNode() { return gNode; }

}  // namespace rk::fnd
