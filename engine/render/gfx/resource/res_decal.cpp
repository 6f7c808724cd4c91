#include "engine/render/gfx/resource/res_decal.h"

#include <cstring>

#include "engine/render/base/render_resource.h"
#include "engine/resource/resource/resource_type_info.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::gfnd {
namespace {

const fnd::ResourceTypeInfo kResDecalType{"ResDecal", "ResDecal", sizeof(ResDecal), fnd::ResourceTypeInfo::kFlagBina,
                                          &fnd::CreateResourceObject<ResDecal>};
fnd::ResourceTypeRegistration g_resDecalRegistration{&kResDecalType, nullptr};
fnd::ResourceTypeRegistrationEntry g_resDecalEntry(g_resDecalRegistration);

const fnd::ResourceTypeInfo kResSHLightFieldType{"ResSHLightField", "ResSHLightField", sizeof(ResSHLightField),
                                                 fnd::ResourceTypeInfo::kFlagBina,
                                                 &fnd::CreateResourceObject<ResSHLightField>};
fnd::ResourceTypeRegistration g_resSHLightFieldRegistration{&kResSHLightFieldType, nullptr};
fnd::ResourceTypeRegistrationEntry g_resSHLightFieldEntry(g_resSHLightFieldRegistration);

const char* DecalNameAt(const uint8_t* at) {
    uint64_t pointer;
    std::memcpy(&pointer, at, sizeof(pointer));
    return reinterpret_cast<const char*>(static_cast<uintptr_t>(pointer));
}

}  // namespace

const DataBlockRule ResDecal::kRule{DataBlockRule::Word::Version, DataBlockRule::Test::Equal, 1, 0, true};
const DataBlockRule ResSHLightField::kRule{DataBlockRule::Word::First, DataBlockRule::Test::Equal, 1, 0, false};

void DataBlockTextures::Resize(uint32_t count) {
    for (size_t i = count; i < slots_.size(); ++i) {
        if (slots_[i] != nullptr) slots_[i]->Release();
    }
    slots_.resize(count, nullptr);
}

void DataBlockTextures::Set(uint32_t index, vadrel::IRenderResource* texture) {
    if (index >= slots_.size()) return;
    if (texture != nullptr) texture->AddRef();
    if (slots_[index] != nullptr) slots_[index]->Release();
    slots_[index] = texture;
}

const fnd::ResourceTypeInfo* ResDecal::GetTypeInfo() { return &kResDecalType; }

uint8_t* ResDecal::GetRecords(uint32_t* count) const {
    *count = 0;
    const uint32_t decals = ReadBlockWord(kCountAt);
    auto* records = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(ReadBlockPointer(kRecordsAt)));
    // The count and the pointer come from the file: both must keep the records inside it.
    if (decals == 0 || records == nullptr || decals > GetDataBlockSize() / kRecordBytes ||
        !RangeInBlock(records, uint64_t{decals} * kRecordBytes)) {
        return nullptr;
    }
    *count = decals;
    return records;
}

void ResDecal::OnInstalled() {
    uint32_t count = 0;
    (void)GetRecords(&count);
    textures_.Resize(count * kSlotsPerDecal);
}

void ResDecal::ResolveReferences(fnd::ResourceResolver* resolver) {
    uint32_t count = 0;
    uint8_t* records = GetRecords(&count);
    ResourceDependencyResolver dependencies(resolver, &textures_.Dependencies());
    for (uint32_t decal = 0; decal < count; ++decal) {
        uint8_t* record = records + uint64_t{decal} * kRecordBytes;
        for (uint32_t k = 0; k < kNamedTextures; ++k) {
            const char* name = DecalNameAt(record + kNamesAt + 8 * k);
            if (!NameInBlock(name)) continue;
            vadrel::IRenderResource* texture = dependencies.Resolve(kTextureTag, name);
            if (texture == nullptr) continue;
            textures_.Set(decal * kSlotsPerDecal + k, texture);
            const uint64_t address = reinterpret_cast<uintptr_t>(texture);
            std::memcpy(record + kSlotsAt + 8 * k, &address, sizeof(address));
        }
    }
}

const fnd::ResourceTypeInfo* ResSHLightField::GetTypeInfo() { return &kResSHLightFieldType; }

const uint8_t* ResSHLightField::GetTextureRecords(uint32_t* count) const {
    *count = 0;
    const uint32_t textures = ReadBlockWord(kTextureCountAt);
    const auto* records = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(ReadBlockPointer(kTextureRecordsAt)));
    if (textures == 0 || records == nullptr || textures > GetDataBlockSize() / kTextureRecordBytes ||
        !RangeInBlock(records, uint64_t{textures} * kTextureRecordBytes)) {
        return nullptr;
    }
    *count = textures;
    return records;
}

void ResSHLightField::OnInstalled() {
    uint32_t count = 0;
    (void)GetTextureRecords(&count);
    textures_.Resize(count);
}

void ResSHLightField::ResolveReferences(fnd::ResourceResolver* resolver) {
    uint32_t count = 0;
    const uint8_t* records = GetTextureRecords(&count);
    ResourceDependencyResolver dependencies(resolver, &textures_.Dependencies());
    for (uint32_t i = 0; i < count; ++i) {
        const char* name = DecalNameAt(records + uint64_t{i} * kTextureRecordBytes);
        if (!NameInBlock(name)) continue;
        if (vadrel::IRenderResource* texture = dependencies.Resolve(kTextureTag, name)) textures_.Set(i, texture);
    }
}

}  // namespace rk::gfnd
