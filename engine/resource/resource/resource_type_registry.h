#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/container/string_hash_map.h"
#include "engine/core/object/base_object.h"
#include "engine/core/registration/static_registry.h"
#include "engine/resource/resource/resource_type_info.h"

namespace qel::fnd {
struct SingletonNode;
}

namespace rk::fnd {

// How a resource class outside the resource library makes itself known: a static record
// with its type and, when it has one, its file extension (without the point), linked by a
// static entry:
//
//   ResourceTypeRegistration gModelRegistration{ResModel::GetTypeInfo(), "model"};
//   ResourceTypeRegistrationEntry gModelEntry(gModelRegistration);
struct ResourceTypeRegistration {
    const ResourceTypeInfo* type;
    const char* extension;  // null: reached only by class name or by its record
};
using ResourceTypeRegistrationEntry = qel::fnd::StaticRegistry<ResourceTypeRegistration>::Entry;

// The one place that knows every resource type: which type a file extension stands for,
// which type a class name stands for, and under which extension a type is registered. It is
// filled once when the singleton pass creates it and only read afterwards, from any thread.
class ResourceTypeRegistry final : public BaseObject {
public:
    // The singleton's create function: made from the process-wide default allocator; null
    // when there is none yet (the singleton pass asks again later).
    [[nodiscard]] static ResourceTypeRegistry* Create();
    [[nodiscard]] static ResourceTypeRegistry* GetInstance();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();

    // The types of the resource library, then every registered one; the extension rows of
    // both. False when the maps could not be filled.
    explicit ResourceTypeRegistry(qel::fnd::IAllocator* allocator);
    ~ResourceTypeRegistry() override;
    [[nodiscard]] bool Fill();

    // The record registered for the extension (exact, case-sensitive); the raw-data record
    // when none is. Never null.
    [[nodiscard]] const ResourceTypeInfo* FindTypeByExtension(const char* extension) const;
    // By class name ("ResRawData", not "ResPacGeneral"); null when unknown.
    [[nodiscard]] const ResourceTypeInfo* FindTypeByName(const char* className) const;
    // The extension the type is registered under, or null.
    [[nodiscard]] const char* FindExtensionOfType(const ResourceTypeInfo* type) const;
    // Appends every registered record, in the class-name map's slot order.
    void GetAllTypes(qel::ut::Array<const ResourceTypeInfo*>* types) const;
    [[nodiscard]] uint64_t GetTypeCount() const { return byClassName_.Count(); }

private:
    bool AddType(const ResourceTypeInfo* type);
    bool AddExtension(const char* extension, const ResourceTypeInfo* type);

    qel::fnd::IAllocator* allocator_;
    qel::ut::StringHashMap byClassName_;
    qel::ut::StringHashMap byExtension_;
};

}  // namespace rk::fnd
