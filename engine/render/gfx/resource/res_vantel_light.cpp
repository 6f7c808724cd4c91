#include "engine/render/gfx/resource/res_vantel_light.h"

#include <bit>

#include "engine/resource/resource/resource_type_info.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::gfnd {
namespace {

const fnd::ResourceTypeInfo kResVantelLightType{"ResVantelLight", "ResVantelLight", sizeof(ResVantelLight), 0,
                                                &fnd::CreateResourceObject<ResVantelLight>};
fnd::ResourceTypeRegistration g_resVantelLightRegistration{&kResVantelLightType, "light"};
fnd::ResourceTypeRegistrationEntry g_resVantelLightEntry(g_resVantelLightRegistration);

// Header words of the file, and the record's fields by byte offset.
constexpr uint64_t kLightVersionField = 4;
constexpr uint64_t kLightContentField = 12;
constexpr uint64_t kLightHeaderBytes = 16;
constexpr uint64_t kLightVectorAt = 4;
constexpr uint64_t kLightColorAt = 16;
constexpr uint64_t kSpotDirectionAt = 16;
constexpr uint64_t kSpotColorAt = 28;
constexpr uint64_t kSpotInnerAt = 40;
constexpr uint64_t kPointRangeAt = 44;
constexpr uint64_t kSpotOuterAt = 44;
constexpr uint64_t kSpotRangeAt = 64;
// The bytes each kind of record needs.
constexpr uint64_t kDirectionalRecordBytes = 28;
constexpr uint64_t kPointRecordBytes = 48;
constexpr uint64_t kSpotRecordBytes = 68;

uint32_t LightReadWord(const uint8_t* at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | uint32_t{at[3]};
}

float LightReadFloat(const uint8_t* at) { return std::bit_cast<float>(LightReadWord(at)); }

void LightReadVector(const uint8_t* at, float* out) {
    for (int i = 0; i < 3; ++i) out[i] = LightReadFloat(at + 4 * i);
}

uint64_t LightRecordBytes(uint32_t type) {
    switch (type) {
        case static_cast<uint32_t>(VantelLightType::Directional): return kDirectionalRecordBytes;
        case static_cast<uint32_t>(VantelLightType::Point): return kPointRecordBytes;
        case static_cast<uint32_t>(VantelLightType::Spot): return kSpotRecordBytes;
        default: return 0;
    }
}

}  // namespace

const fnd::ResourceTypeInfo* ResVantelLight::GetTypeInfo() { return &kResVantelLightType; }

void ResVantelLight::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    (void)Parse(data, size);
}

void ResVantelLight::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
}

void ResVantelLight::ReapplyRange() {
    const float range = std::bit_cast<float>(light_.rangeBits);
    if (light_.type == static_cast<uint32_t>(VantelLightType::Point)) light_.rangeOrOuterCone = range;
    if (light_.type == static_cast<uint32_t>(VantelLightType::Spot)) light_.spotRange = range;
}

bool ResVantelLight::Parse(const void* data, uint64_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes == nullptr || size < kLightHeaderBytes || LightReadWord(bytes + kLightVersionField) != kVersion) {
        ReapplyRange();
        return false;
    }
    // The record must lie whole inside the file: its offset and type come from the file.
    const uint64_t content = LightReadWord(bytes + kLightContentField);
    const uint32_t type = content <= size && size - content >= 4 ? LightReadWord(bytes + content) : ~0u;
    const uint64_t need = LightRecordBytes(type);
    if (need == 0 || size - content < need) {
        ReapplyRange();
        return false;
    }
    const uint8_t* record = bytes + content;
    light_.type = type;
    if (type == static_cast<uint32_t>(VantelLightType::Directional)) {
        LightReadVector(record + kLightColorAt, light_.color);
        LightReadVector(record + kLightVectorAt, light_.position);
        for (float& value : light_.position) value = -value;
        return true;
    }
    LightReadVector(record + kLightVectorAt, light_.position);
    if (type == static_cast<uint32_t>(VantelLightType::Point)) {
        LightReadVector(record + kLightColorAt, light_.color);
        for (float& value : light_.direction) value = 0.0f;
        light_.innerConeAngle = 0.0f;
        light_.rangeBits = LightReadWord(record + kPointRangeAt);
        light_.rangeOrOuterCone = std::bit_cast<float>(light_.rangeBits);
        return true;
    }
    LightReadVector(record + kSpotColorAt, light_.color);
    LightReadVector(record + kSpotDirectionAt, light_.direction);
    light_.innerConeAngle = LightReadFloat(record + kSpotInnerAt);
    light_.rangeOrOuterCone = LightReadFloat(record + kSpotOuterAt);
    light_.rangeBits = LightReadWord(record + kSpotRangeAt);
    light_.spotRange = std::bit_cast<float>(light_.rangeBits);
    return true;
}

}  // namespace rk::gfnd
