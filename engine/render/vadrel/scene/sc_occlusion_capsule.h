#pragma once
#include <cstdint>

#include "engine/render/base/render_resource.h"
#include "engine/render/vadrel/scene/sc_atmosphere.h"
#include "engine/render/vadrel/scene/scene_component.h"

namespace rk::vadrel {

// A capsule that darkens ambient light around it; inactive until its view mask and its
// three radii are set.
struct OcclusionCapsule {
    static constexpr uint32_t kDefaultKind = 3;

    Float4 centre;
    Float4 radii;
    float orientation[4][4] = {};
    uint32_t viewMask = 0;  // bit v: used by view v
    uint32_t kind = kDefaultKind;
    float factors[3] = {1.0f, 1.0f, 1.0f};
    uint8_t flag = 0;
};

class SCOcclusionCapsule final : public NamedSceneComponent<SCOcclusionCapsule> {
public:
    static constexpr const char* kTypeName = "SCOcclusionCapsule";
    static constexpr uint32_t kCapsuleCount = 512;

    ~SCOcclusionCapsule() override;

    // Null for an index past the last capsule.
    [[nodiscard]] OcclusionCapsule* GetCapsule(uint32_t i) { return i < kCapsuleCount ? &capsules_[i] : nullptr; }
    [[nodiscard]] IRenderResource* GetLookupTexture() const { return lookup_; }
    void SetLookupTexture(IRenderResource* texture);

private:
    OcclusionCapsule capsules_[kCapsuleCount];
    IRenderResource* lookup_ = nullptr;
};

}  // namespace rk::vadrel
