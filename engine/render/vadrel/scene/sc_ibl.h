#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/vadrel/scene/scene_component.h"

namespace rk::vadrel {

namespace ImplGpu {
class RenderingContextGpu;
}
class IRenderResource;
class ParameterValueSet;
class ScratchAllocator;
struct RenderView;

inline constexpr uint32_t kMaxViewProbes = 24;
inline constexpr int32_t kNoProbeNode = -1;

// A node of the probe tree: its children (kNoProbeNode: none), the probe it holds
// (kNoProbeNode: none) and its box. Node 0 is the root.
struct ProbeTreeNode {
    int32_t left = kNoProbeNode;
    int32_t right = kNoProbeNode;
    int32_t probe = kNoProbeNode;
    float minimum[4] = {};
    float maximum[4] = {};
};

// A local reflection probe. Its box is the cube [-1, 1]^3 mapped by the box matrix: three
// axis vectors, then the centre.
struct IBLProbe {
    float position[4] = {};
    float parameter[4] = {};
    float box[12] = {};
    float data[3][4] = {};
    float sh[7][4] = {};
    float priority = 0.0f;
    IRenderResource* cubeMap = nullptr;  // held by the tree
    bool dirty = false;
};

// What a view's probe selection writes: up to kMaxViewProbes probes in slot order.
struct ProbeConstants {
    IRenderResource* cubeMaps[kMaxViewProbes];
    float data[kMaxViewProbes * 3][4];
    float position[kMaxViewProbes][4];
    float parameter[kMaxViewProbes][4];
    float sh[kMaxViewProbes * 7][4];
    float count[4];
    uint32_t indices[kMaxViewProbes];
    float priorities[kMaxViewProbes];
};
void ClearProbeConstants(ProbeConstants& constants);

// A box as the selection tests it (w lanes unused).
struct ProbeBox {
    float minimum[4] = {};
    float maximum[4] = {};
};

// The scene's reflection probes as a tree of boxes, and the cube-map array their cube maps
// are gathered into (probe i's faces in slices 6 i to 6 i + 5).
class ProbeTree final : public RefCountObject {
public:
    static constexpr uint32_t kReserved = 1024;
    static constexpr uint32_t kCubeFaces = 6;

    ProbeTree();
    ~ProbeTree() override;
    ProbeTree(const ProbeTree&) = delete;
    ProbeTree& operator=(const ProbeTree&) = delete;

    // Filling the tree is its owner's: nodes and probes keep the order they are added in.
    void AddNode(const ProbeTreeNode& node) { nodes_.push_back(node); }
    // Takes a reference on the probe's cube map.
    void AddProbe(const IBLProbe& probe);
    [[nodiscard]] uint32_t GetNodeCount() const { return static_cast<uint32_t>(nodes_.size()); }
    [[nodiscard]] uint32_t GetProbeCount() const { return static_cast<uint32_t>(probes_.size()); }
    [[nodiscard]] IBLProbe* GetProbe(uint32_t i) { return i < probes_.size() ? &probes_[i] : nullptr; }
    // Holds the texture.
    void SetProbeArrayTexture(IRenderResource* texture);
    [[nodiscard]] IRenderResource* GetProbeArrayTexture() const { return array_; }

    void SetFlag(uint8_t flag) { flag_ = flag; }
    [[nodiscard]] uint8_t GetFlag() const { return flag_; }
    // At most kMaxViewProbes.
    void SetMaxProbes(uint32_t count);
    [[nodiscard]] uint32_t GetMaxProbes() const { return maxProbes_; }

    // The probes of the nodes a depth-first walk from `node` visits, written from `out` up
    // to `end`: every visited node's probe is taken, and a node's children are visited
    // when its box meets `box`. Each node is visited at most once, and children or probes
    // outside the tree are skipped. Returns the new output position.
    uint32_t* Query(uint32_t* out, uint32_t* end, const ProbeBox& box, int32_t node) const;
    // The probes the query box meets, the nearest kept when there are more than the
    // maximum, in priority order (equal priorities keep their order).
    void SelectProbes(const ProbeBox& box, const float cameraPosition[3], ProbeConstants& out,
                      ScratchAllocator& scratch) const;
    // The same for the box around a camera's frustum (row-vector matrices).
    void SelectProbesForView(const float view[16], const float projection[16], const float cameraPosition[3],
                             ProbeConstants& out, ScratchAllocator& scratch) const;
    // Copies every dirty probe's faces, every mip level, into its slices of the array and
    // clears its flag. Probes whose slices lie outside the array are left dirty.
    void CopyDirtyProbes(ImplGpu::RenderingContextGpu* context);

    // The distance from a point to the probe's box (0 inside it).
    [[nodiscard]] static float DistanceToBox(const IBLProbe& probe, const float point[3]);

private:
    std::vector<ProbeTreeNode> nodes_;
    std::vector<IBLProbe> probes_;
    IRenderResource* array_ = nullptr;
    uint32_t maxProbes_ = kMaxViewProbes;
    uint8_t flag_ = 0;
};

// Image-based lighting: the sky's lighting texture and the probe tree, and per view the
// lighting textures and the probes selected for it.
class SCIBL final : public NamedSceneComponent<SCIBL> {
public:
    static constexpr const char* kTypeName = "SCIBL";

    ~SCIBL() override;
    // Registers the hook, makes a new probe tree and keeps the manager's immediate context.
    void Initialize(const SceneComponentContext& context) override;
    void Update(const SceneUpdate& update) override;
    [[nodiscard]] ProbeTree* GetProbeTree() const { return tree_; }
    // Holds the texture.
    void SetIBLTexture(IRenderResource* texture);
    [[nodiscard]] IRenderResource* GetIBLTexture() const { return sky_; }

private:
    IRenderResource* sky_ = nullptr;
    ProbeTree* tree_ = nullptr;
    ImplGpu::RenderingContextGpu* context_ = nullptr;
};

// Binds a view's lighting textures and its probes. The bindings are the view's frame
// parameter set and the view context its render view.
class IBLViewHook final : public SceneViewHook {
public:
    explicit IBLViewHook(SCIBL* component) : SceneViewHook(component) {}
    void ApplyToView(void* bindings, void* viewContext) override;
};

}  // namespace rk::vadrel
