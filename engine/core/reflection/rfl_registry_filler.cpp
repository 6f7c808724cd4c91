#include "engine/core/reflection/rfl_registry_filler.h"

#include "engine/core/memory/global_allocator.h"
#include "engine/core/reflection/rfl_class_registry.h"
#include "engine/core/reflection/rfl_type_info_registry.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"

namespace rk::fnd {
namespace {

void* RflRegistryFillerCreateInstance() { return RflRegistryFiller::Create(); }

qel::fnd::SingletonNode gRflRegistryFillerNode{&RflRegistryFillerCreateInstance, &qel::fnd::DestroySingletonInstance<RflRegistryFiller>,
                              nullptr, nullptr,
                              qel::fnd::ToOrder(qel::fnd::SingletonOrder::kReflectionClassRegistry)};
qel::fnd::SingletonRegistrar gRflRegistryFillerRegistrar(gRflRegistryFillerNode);

}  // namespace

RflRegistryFiller* RflRegistryFiller::Create() {
    RflClassRegistry* classes = RflClassRegistry::GetInstance();
    RflTypeInfoRegistry* typeInfos = RflTypeInfoRegistry::GetInstance();
    qel::fnd::IAllocator* allocator = GetGlobalAllocator();
    if (classes == nullptr || typeInfos == nullptr || allocator == nullptr) {
        return nullptr;
    }
    Fill(*classes, *typeInfos);
    return new (allocator) RflRegistryFiller();
}

qel::fnd::SingletonNode& RflRegistryFiller::GetSingletonNode() { return gRflRegistryFillerNode; }

bool RflRegistryFiller::Fill(RflClassRegistry& classes, RflTypeInfoRegistry& typeInfos) {
    bool stored = true;
    qel::fnd::StaticRegistry<const RflTypeRecord>::ForEach(
        [&](const RflTypeRecord& record) { stored = classes.Register(record) && stored; });
    qel::fnd::StaticRegistry<const RflTypeInfo>::ForEach(
        [&](const RflTypeInfo& info) { stored = typeInfos.Register(info) && stored; });
    return stored;
}

}  // namespace rk::fnd
