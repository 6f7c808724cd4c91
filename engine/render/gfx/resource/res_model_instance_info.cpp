#include "engine/render/gfx/resource/res_model_instance_info.h"

#include <cstring>

#include "engine/render/resource/relocatable_data.h"
#include "engine/render/resource/resource_archive.h"
#include "engine/resource/resource/resource_type_info.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::gfnd {
namespace {

const fnd::ResourceTypeInfo kResModelInstanceInfoType{"ResModelInstanceInfo", "ResModelInstanceInfo",
                                                      sizeof(ResModelInstanceInfo), fnd::ResourceTypeInfo::kFlagBina,
                                                      &fnd::CreateResourceObject<ResModelInstanceInfo>};
fnd::ResourceTypeRegistration g_resModelInstanceInfoRegistration{&kResModelInstanceInfoType, nullptr};
fnd::ResourceTypeRegistrationEntry g_resModelInstanceInfoEntry(g_resModelInstanceInfoRegistration);

const fnd::ResourceTypeInfo kResVantelTerrainInstanceInfoType{
    "ResVantelTerrainInstanceInfo", "ResVantelTerrainInstanceInfo", sizeof(ResVantelTerrainInstanceInfo), 0,
    &fnd::CreateResourceObject<ResVantelTerrainInstanceInfo>};
fnd::ResourceTypeRegistration g_resVantelTerrainInstanceInfoRegistration{&kResVantelTerrainInstanceInfoType, nullptr};
fnd::ResourceTypeRegistrationEntry g_resVantelTerrainInstanceInfoEntry(g_resVantelTerrainInstanceInfoRegistration);

constexpr char kInstanceFormMagic[4] = {'M', 'I', 'N', 'S'};
constexpr uint64_t kInstanceRowBytes = 12 * sizeof(float);
constexpr uint64_t kInstanceNameEntryBytes = 8;

bool InstanceRefuse(const char** reason, const char* why) {
    if (reason != nullptr) *reason = why;
    return false;
}

const uint8_t* InstancePointerAt(const uint8_t* block, uint64_t at) {
    uint64_t address;
    std::memcpy(&address, block + at, sizeof(address));
    return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(address));
}

// The pointers of the instance form are used only when what they point at lies inside it.
bool InstanceInside(const uint8_t* block, uint64_t size, const uint8_t* at, uint64_t bytes) {
    const auto begin = reinterpret_cast<uintptr_t>(block);
    const auto start = reinterpret_cast<uintptr_t>(at);
    return at != nullptr && start >= begin && start - begin <= size && bytes <= size - (start - begin);
}

}  // namespace

const fnd::ResourceTypeInfo* ResModelInstanceInfo::GetTypeInfo() { return &kResModelInstanceInfoType; }

ResModelInstanceInfo::~ResModelInstanceInfo() { Hold(nullptr); }

void ResModelInstanceInfo::Hold(vadrel::ModelInstanceInfo* info) {
    if (info != nullptr) info->AddRef();
    if (info_ != nullptr) info_->Release();
    info_ = info;
    if (info_ != nullptr) info_->SetDebugName(GetName());
}

void ResModelInstanceInfo::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    (void)Parse(data, size);
}

void ResModelInstanceInfo::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    Hold(nullptr);
}

bool ResModelInstanceInfo::Parse(void* data, uint64_t size, const char** reason) {
    Hold(nullptr);
    const auto* block = static_cast<const uint8_t*>(data);
    if (block == nullptr || size < sizeof(kInstanceFormMagic)) return InstanceRefuse(reason, "the data is too short");
    if (std::memcmp(block, kInstanceFormMagic, sizeof(kInstanceFormMagic)) == 0) {
        if (size < kHeaderBytes) return InstanceRefuse(reason, "the instance header does not fit the data");
        const uint32_t version = (uint32_t{block[kVersionAt]} << 24) | (uint32_t{block[kVersionAt + 1]} << 16) |
                                 (uint32_t{block[kVersionAt + 2]} << 8) | uint32_t{block[kVersionAt + 3]};
        if (version != kInstanceFormVersion) return InstanceRefuse(reason, "the instance version is unknown");
        const uint8_t* names = InstancePointerAt(block, kNamesAt);
        const uint8_t* rows = InstancePointerAt(block, kRowsAt);
        if (!InstanceInside(block, size, names, 2 * kInstanceNameEntryBytes) ||
            !InstanceInside(block, size, rows, kInstanceRowBytes)) {
            return InstanceRefuse(reason, "the instance's names or transform lie outside the data");
        }
        const auto* name = reinterpret_cast<const char*>(InstancePointerAt(names, kInstanceNameEntryBytes));
        const auto* text = reinterpret_cast<const uint8_t*>(name);
        if (!InstanceInside(block, size, text, 1) ||
            std::memchr(name, 0, size - static_cast<uint64_t>(text - block)) == nullptr) {
            return InstanceRefuse(reason, "the instance's name lies outside the data");
        }
        float matrix[12];
        std::memcpy(matrix, rows, sizeof(matrix));
        vadrel::ModelInstanceInfo* info = vadrel::CreateModelInstanceInfoFromPlacement(name, matrix);
        if (info == nullptr) return InstanceRefuse(reason, "no memory for the instance info");
        Hold(info);
        return true;
    }
    return ParseVantel(data, size, reason);
}

bool ResModelInstanceInfo::ParseVantel(void* data, uint64_t size, const char** reason) {
    Hold(nullptr);
    if (data == nullptr) return InstanceRefuse(reason, "the data is too short");
    const vadrel::RelocationResult resolved = vadrel::RelocatableData::ResolveOffsets(data, size);
    if (!resolved.done) return InstanceRefuse(reason, resolved.reason);
    vadrel::ModelInstanceInfo* info = vadrel::CreateModelInstanceInfo(data, size, reason);
    (void)vadrel::RelocatableData::UnresolveOffsets(data, size);
    if (info == nullptr) return false;
    Hold(info);
    return true;
}

const fnd::ResourceTypeInfo* ResVantelTerrainInstanceInfo::GetTypeInfo() { return &kResVantelTerrainInstanceInfoType; }

void ResVantelTerrainInstanceInfo::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    (void)ParseVantel(data, size);
}

}  // namespace rk::gfnd
