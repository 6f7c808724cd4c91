#pragma once
#include <cstdint>

#include "engine/render/resource/model_instance_renderer.h"

namespace rk::vadrel {

class NameSymbolEntry;

// The renderer's own model instance renderer: depth-only passes draw only the meshes of
// the surface kind they stand for, and keys take their layer from the model's hint one
// lower (layer 6 when it names none).
class DefaultModelInstanceRenderer final : public ModelInstanceRenderer {
public:
    DefaultModelInstanceRenderer();
    ~DefaultModelInstanceRenderer() override;

    // Every pass frustum reads the instance matrix, then the view and projection of set 0.
    void SetupPass(uint32_t pass, RenderingPassGatherer& gatherer) override;
    uint32_t BuildDrawItems(const ModelInstanceDescription& description, InstanceDrawItems& items) override;
    bool CombineDrawKeys(const MeshRecord* mesh, DrawKey a, DrawKey b, DrawKey& out, uint32_t sequence) const override;

    // The mesh pass an item drawn in `pass` must come from: "opaque" for the shadow, height
    // map and depth prepasses, "punchthrough" for their punch-through forms, 0 for others.
    [[nodiscard]] uint64_t RequiredMeshPass(uint64_t pass) const;

private:
    enum Name : uint32_t {
        kShadowPass,
        kHeightMapPass,
        kDepthPrepass,
        kDepthPrepassPunchThrough,
        kShadowPassPunchThrough,
        kOpaque,
        kPunchThrough,
        kNameCount
    };
    NameSymbolEntry* names_[kNameCount] = {};  // counted
};

}  // namespace rk::vadrel
