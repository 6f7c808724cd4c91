#pragma once
#include <atomic>
#include <cstdint>

#include "engine/render/resource/frustum.h"
#include "engine/render/resource/occlusion_buffer.h"

namespace rk::vadrel {

class ScratchAllocator;

// Occluders are small meshes: larger geometry never serves as one.
inline constexpr uint32_t kMaxOccluderVertices = 1024;
inline constexpr uint16_t kStripRestartIndex = 0xFFFF;
inline constexpr uint32_t kTriangleListTopology = 3;
inline constexpr uint32_t kTriangleStripTopology = 4;

struct OccluderIndexRange {
    uint32_t topology;
    const uint16_t* indices;
    uint32_t count;
};

// The positions (x, y, z floats at a stride) and index ranges of one occluder sub-mesh.
struct OccluderGeometry {
    const void* positions;
    uint32_t byteStride;
    uint32_t vertexCount;
    const OccluderIndexRange* ranges;
    uint32_t rangeCount;
};

// One occluder sub-mesh of a model: its geometry and the render state key of its material.
struct OccluderSubMesh {
    OccluderGeometry geometry;
    uint64_t renderStateKey;
};

// What a model's source model offers the occluder collection: the positions it keeps on
// the CPU side for the sub-meshes of one mesh group.
class OccluderSource {
public:
    virtual ~OccluderSource() = default;
    // The sub-meshes of `group`; answers their count (0 for none).
    [[nodiscard]] virtual uint32_t GetOccluderSubMeshes(uint32_t group, const OccluderSubMesh** out) const = 0;
};

// A strip as a triangle list, alternating the winding and starting over after each restart
// index; `triangles` has room for count * 3 indices. Answers the indices written.
uint32_t ConvertTriangleStrip(const uint16_t* strip, uint32_t count, uint16_t* triangles);

// The cull mode a sub-mesh's render state key asks for: its cull field when the key marks
// it as specified, else 0 (both facings).
[[nodiscard]] uint32_t GetOccluderCullMode(uint64_t renderStateKey);

// True when a box is large for its distance: its squared diagonal exceeds the square of
// (the occlusion view's w at the frustum's near centre clamped into the box) * threshold.
[[nodiscard]] bool IsLargeEnoughOccluder(const float boxMin[3], const float boxMax[3], const Frustum& frustum,
                                         const Matrix44& occlusionMatrix, float threshold);

// Transforms the positions by `matrix` into vectors from `temporary`, then submits the
// list and strip ranges to the batch. False when the geometry is too large, the allocator
// is exhausted or the batch lost triangles.
bool SubmitOccluderGeometry(OccluderBatch& batch, ScratchAllocator& temporary, const Matrix44& matrix,
                            uint32_t cullMode, const OccluderGeometry& geometry);

// Marks view `view` as holding occluders; true for exactly the one caller that marked it
// first, which then sets the view's buffer up.
[[nodiscard]] bool MarkOccluderViewUsed(std::atomic<uint32_t>& usedMask, uint32_t view);

}  // namespace rk::vadrel
