#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/resource/resource/managed_resource.h"

namespace rk::gfnd {

// Kinds of light a light file describes.
enum class VantelLightType : uint32_t { Directional = 0, Point = 1, Spot = 2 };

// The native light the light component copies. A directional light's position is the
// direction it shines from; a point light keeps its range where a spot keeps its outer cone.
struct VantelLightBlock {
    uint32_t type = 0;
    float color[3] = {};
    float position[3] = {};
    float direction[3] = {};
    float innerConeAngle = 0.0f;
    float rangeOrOuterCone = 0.0f;
    float spotRange = 0.0f;
    uint32_t rangeBits = 0;  // the last range read, raw
};
static_assert(sizeof(VantelLightBlock) == 56);
static_assert(offsetof(VantelLightBlock, innerConeAngle) == 40);
static_assert(offsetof(VantelLightBlock, rangeBits) == 52);

// A big-endian light file ("light") read into a native light block. Only version 1 files
// with a known light type change the light; anything else, or a file too short for its
// record, keeps the light it had (its range re-applied).
class ResVantelLight final : public fnd::ManagedResource {
public:
    static constexpr uint32_t kVersion = 1;

    explicit ResVantelLight(qel::fnd::IAllocator* allocator) : fnd::ManagedResource(allocator) {}
    ResVantelLight(const ResVantelLight&) = delete;
    ResVantelLight& operator=(const ResVantelLight&) = delete;

    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;
    void OnReload(void* data, uint64_t size) override { OnLoad(data, size, nullptr); }

    // Parses the file's bytes into the light; false (the light's range re-applied, nothing
    // else changed) when the bytes hold no light this reader knows.
    bool Parse(const void* data, uint64_t size);
    [[nodiscard]] const VantelLightBlock& GetLight() const { return light_; }

private:
    void ReapplyRange();

    VantelLightBlock light_;
};

}  // namespace rk::gfnd
