#pragma once
#include "engine/core/reflection/rfl_registry.h"
#include "engine/core/reflection/rfl_type_info.h"

namespace qel::fnd {
class IAllocator;
struct SingletonNode;
}

namespace rk::fnd {

// The process-wide registry of type infos by class name (a singleton). It makes and unmakes
// reflected objects by name.
class RflTypeInfoRegistry final : public RflRegistry<RflTypeInfo> {
public:
    using RflRegistry::RflRegistry;

    // The singleton's create function: null while there is no default allocator.
    [[nodiscard]] static RflTypeInfoRegistry* Create();
    // The process-wide registry, or null before it is made.
    [[nodiscard]] static RflTypeInfoRegistry* GetInstance();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();

    // Storage of the class's size (alignment 16) from `allocator`, filled with the class's
    // default values. Null when the class is not registered or the storage cannot be had.
    [[nodiscard]] void* CreateObject(qel::fnd::IAllocator* allocator, const char* className) const;
    // Runs the class's destructor on the object; the storage stays the caller's. Nothing
    // when the class is not registered.
    void DestroyObject(void* object, const char* className) const;
};

}  // namespace rk::fnd
