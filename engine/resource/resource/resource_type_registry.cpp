#include "engine/resource/resource/resource_type_registry.h"

#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/pack/packfile_info.h"
#include "engine/resource/pack/virtual_archive.h"
#include "engine/resource/resource/res_bitmap_font.h"
#include "engine/resource/resource/res_lua_data.h"
#include "engine/resource/resource/res_name_extra.h"
#include "engine/resource/resource/res_object_world.h"
#include "engine/resource/resource/res_optical_kerning.h"
#include "engine/resource/resource/res_pac_depend.h"
#include "engine/resource/resource/res_raw_data.h"
#include "engine/resource/resource/res_reflection.h"
#include "engine/resource/resource/res_scalable_font_set.h"
#include "engine/resource/resource/res_vexa_data.h"

namespace rk::fnd {
namespace {

using TypeGetter = const ResourceTypeInfo* (*)();

// The resource library's own types, in the order of the type list.
constexpr TypeGetter kLibraryTypes[] = {
    &Packfile::GetTypeInfo,         &PackfileInfo::GetTypeInfo,
    &PackfileExtendedInfo::GetTypeInfo, &ResPacDepend::GetTypeInfo,
    &ResLuaData::GetTypeInfo,       &ResReflection::GetTypeInfo,
    &ResNameExtra::GetTypeInfo,     &ResVexaData::GetTypeInfo,
    &ResRawData::GetTypeInfo,       &VirtualArchive::GetTypeInfo,
    &ResBitmapFont::GetTypeInfo,    &ResScalableFontSet::GetTypeInfo,
    &ResOpticalKerning::GetTypeInfo, &ResVibration::GetTypeInfo,
    &ResVibrationHD::GetTypeInfo,   &game::ResObjectWorld::GetTypeInfo,
};

struct ExtensionRow {
    const char* extension;
    TypeGetter type;
};

constexpr ExtensionRow kLibraryExtensions[] = {
    {"vxd", &ResVexaData::GetTypeInfo},          {"pac", &Packfile::GetTypeInfo},
    {"rfl", &ResReflection::GetTypeInfo},        {"bfnt", &ResBitmapFont::GetTypeInfo},
    {"scfnt", &ResScalableFontSet::GetTypeInfo}, {"okern", &ResOpticalKerning::GetTypeInfo},
    {"vib", &ResVibration::GetTypeInfo},         {"bnvib", &ResVibrationHD::GetTypeInfo},
};

qel::fnd::SingletonNode gNode{
    [] { return static_cast<void*>(ResourceTypeRegistry::Create()); },
    &qel::fnd::DestroySingletonInstance<ResourceTypeRegistry>, nullptr, nullptr,
    qel::fnd::ToOrder(qel::fnd::SingletonOrder::kUnordered)};
qel::fnd::SingletonRegistrar gRegistrar(gNode);

}  // namespace

ResourceTypeRegistry* ResourceTypeRegistry::Create() {
    qel::fnd::IAllocator* allocator = GetGlobalAllocator();
    if (allocator == nullptr) {
        return nullptr;
    }
    void* storage = allocator->Alloc(sizeof(ResourceTypeRegistry), 8);
    if (storage == nullptr) {
        return nullptr;
    }
    auto* registry = new (storage, allocator, uint32_t{sizeof(ResourceTypeRegistry)})
        ResourceTypeRegistry(allocator);
    if (!registry->Fill()) {
        registry->DeleteObject(kDeleteFree);
        return nullptr;
    }
    return registry;
}

ResourceTypeRegistry* ResourceTypeRegistry::GetInstance() {
    return static_cast<ResourceTypeRegistry*>(gNode.instance);
}

qel::fnd::SingletonNode& ResourceTypeRegistry::GetSingletonNode() { return gNode; }

ResourceTypeRegistry::ResourceTypeRegistry(qel::fnd::IAllocator* allocator)
    : allocator_(allocator), byClassName_(allocator), byExtension_(allocator) {}

ResourceTypeRegistry::~ResourceTypeRegistry() = default;

bool ResourceTypeRegistry::AddType(const ResourceTypeInfo* type) {
    return type != nullptr && byClassName_.Insert(type->className, reinterpret_cast<uintptr_t>(type));
}

bool ResourceTypeRegistry::AddExtension(const char* extension, const ResourceTypeInfo* type) {
    return extension == nullptr || byExtension_.Insert(extension, reinterpret_cast<uintptr_t>(type));
}

bool ResourceTypeRegistry::Fill() {
    bool ok = true;
    for (TypeGetter type : kLibraryTypes) {
        ok = AddType(type()) && ok;
    }
    qel::fnd::StaticRegistry<ResourceTypeRegistration>::ForEach(
        [&](const ResourceTypeRegistration& registration) { ok = AddType(registration.type) && ok; });
    for (const ExtensionRow& row : kLibraryExtensions) {
        ok = AddExtension(row.extension, row.type()) && ok;
    }
    qel::fnd::StaticRegistry<ResourceTypeRegistration>::ForEach(
        [&](const ResourceTypeRegistration& registration) {
            ok = AddExtension(registration.extension, registration.type) && ok;
        });
    return ok;
}

const ResourceTypeInfo* ResourceTypeRegistry::FindTypeByExtension(const char* extension) const {
    if (extension != nullptr) {
        const auto it = byExtension_.Find(extension);
        if (byExtension_.IsValid(it)) {
            return reinterpret_cast<const ResourceTypeInfo*>(static_cast<uintptr_t>(it.GetValue()));
        }
    }
    return ResRawData::GetTypeInfo();
}

const ResourceTypeInfo* ResourceTypeRegistry::FindTypeByName(const char* className) const {
    if (className == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<const ResourceTypeInfo*>(
        static_cast<uintptr_t>(byClassName_.GetValueOr(className, 0)));
}

const char* ResourceTypeRegistry::FindExtensionOfType(const ResourceTypeInfo* type) const {
    for (auto it = byExtension_.begin(); it != byExtension_.end(); ++it) {
        if (it.GetValue() == reinterpret_cast<uintptr_t>(type)) {
            return it.GetKey();
        }
    }
    return nullptr;
}

void ResourceTypeRegistry::GetAllTypes(qel::ut::Array<const ResourceTypeInfo*>* types) const {
    if (types == nullptr) {
        return;
    }
    const uint64_t count = byClassName_.Count();
    if (types->Capacity() < count) {
        const uint64_t doubled = types->Capacity() * 2;
        (void)types->Reserve(count > doubled ? count : doubled);
    }
    for (auto it = byClassName_.begin(); it != byClassName_.end(); ++it) {
        types->PushBack(reinterpret_cast<const ResourceTypeInfo*>(static_cast<uintptr_t>(it.GetValue())));
    }
}

}  // namespace rk::fnd
