#pragma once
#include "engine/core/reflection/rfl_registry.h"
#include "engine/core/reflection/rfl_type_record.h"

namespace qel::fnd {
struct SingletonNode;
}

namespace rk::fnd {

// The process-wide registry of class records by class name (a singleton).
class RflClassRegistry final : public RflRegistry<RflTypeRecord> {
public:
    using RflRegistry::RflRegistry;

    // The singleton's create function: null while there is no default allocator.
    [[nodiscard]] static RflClassRegistry* Create();
    // The process-wide registry, or null before it is made.
    [[nodiscard]] static RflClassRegistry* GetInstance();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();
};

}  // namespace rk::fnd
