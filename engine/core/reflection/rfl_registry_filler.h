#pragma once
#include "engine/core/object/base_object.h"
#include "engine/core/registration/static_registry.h"
#include "engine/core/reflection/rfl_type_info.h"
#include "engine/core/reflection/rfl_type_record.h"

namespace qel::fnd {
struct SingletonNode;
}

namespace rk::fnd {

class RflClassRegistry;
class RflTypeInfoRegistry;

// Links one reflected class's record and type info, as a static object, so that the start-up
// fill puts both into the process-wide registries:
//
//   const RflTypeRecord gFooRecord{"Foo", nullptr, sizeof(Foo), ...};
//   const RflTypeInfo gFooInfo{"Foo", "Foo", &ConstructFoo, nullptr, nullptr, sizeof(Foo)};
//   const RflClassRegistration gFooRegistration(gFooRecord, gFooInfo);
class RflClassRegistration {
public:
    RflClassRegistration(const RflTypeRecord& record, const RflTypeInfo& info) noexcept
        : record_(record), info_(info) {}
    RflClassRegistration(const RflClassRegistration&) = delete;
    RflClassRegistration& operator=(const RflClassRegistration&) = delete;

private:
    qel::fnd::StaticRegistry<const RflTypeRecord>::Entry record_;
    qel::fnd::StaticRegistry<const RflTypeInfo>::Entry info_;
};

// The singleton that fills both registries at start-up from every registered class. It can
// only be made once both registries exist; until then its create function answers null and
// the singleton list retries it.
class RflRegistryFiller final : public BaseObject {
public:
    [[nodiscard]] static RflRegistryFiller* Create();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();

    // Puts every statically registered record and type info into the two registries. False
    // when one of them could not be stored.
    static bool Fill(RflClassRegistry& classes, RflTypeInfoRegistry& typeInfos);

private:
    RflRegistryFiller() = default;
};

}  // namespace rk::fnd
