#include "engine/render/resource/occluder_collection.h"

#include <algorithm>

#include "engine/render/base/scratch_allocator.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kCullSpecifiedBit = 43;
constexpr uint32_t kCullModeShift = 41;
constexpr uint64_t kCullModeMask = 0x3;

uint64_t OccluderCollectionRoundUp16(uint64_t value) { return (value + 15) & ~uint64_t{15}; }

}  // namespace

uint32_t ConvertTriangleStrip(const uint16_t* strip, uint32_t count, uint16_t* triangles) {
    uint32_t written = 0;
    bool flipped = false;
    uint32_t i = 0;
    while (i + 2 < count) {
        const uint32_t restart = strip[i] == kStripRestartIndex       ? 1
                                 : strip[i + 1] == kStripRestartIndex ? 2
                                 : strip[i + 2] == kStripRestartIndex ? 3
                                                                      : 0;
        if (restart != 0) {
            i += restart;
            flipped = false;
            continue;
        }
        triangles[written++] = strip[flipped ? i + 2 : i];
        triangles[written++] = strip[i + 1];
        triangles[written++] = strip[flipped ? i : i + 2];
        flipped = !flipped;
        ++i;
    }
    return written;
}

uint32_t GetOccluderCullMode(uint64_t renderStateKey) {
    if (((renderStateKey >> kCullSpecifiedBit) & 1) == 0) return 0;
    return static_cast<uint32_t>((renderStateKey >> kCullModeShift) & kCullModeMask);
}

bool IsLargeEnoughOccluder(const float boxMin[3], const float boxMax[3], const Frustum& frustum,
                           const Matrix44& occlusionMatrix, float threshold) {
    float nearest[3];
    float diagonal = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        nearest[axis] = std::clamp(frustum.nearCentre[axis], boxMin[axis], boxMax[axis]);
        const float extent = boxMax[axis] - boxMin[axis];
        diagonal += extent * extent;
    }
    const float w = nearest[0] * occlusionMatrix.m[0][3] + nearest[1] * occlusionMatrix.m[1][3] +
                    nearest[2] * occlusionMatrix.m[2][3] + occlusionMatrix.m[3][3];
    const float limit = w * threshold;
    return diagonal > limit * limit;
}

bool SubmitOccluderGeometry(OccluderBatch& batch, ScratchAllocator& temporary, const Matrix44& matrix,
                            uint32_t cullMode, const OccluderGeometry& geometry) {
    if (geometry.vertexCount == 0 || geometry.vertexCount > kMaxOccluderVertices) return false;
    auto* vertices = static_cast<float(*)[4]>(temporary.Allocate(OccluderCollectionRoundUp16(geometry.vertexCount * 16ull)));
    if (vertices == nullptr) return false;
    TransformOccluderVertices(matrix, geometry.positions, geometry.byteStride, geometry.vertexCount, vertices);
    bool stored = true;
    for (uint32_t r = 0; r < geometry.rangeCount; ++r) {
        const OccluderIndexRange& range = geometry.ranges[r];
        if (range.topology == kTriangleListTopology) {
            stored = batch.AddTriangles(cullMode, vertices, geometry.vertexCount, range.indices, range.count) && stored;
        } else if (range.topology == kTriangleStripTopology && range.count >= 3) {
            auto* list = static_cast<uint16_t*>(temporary.Allocate(OccluderCollectionRoundUp16(uint64_t{range.count} * 3 * 2)));
            if (list == nullptr) return false;
            const uint32_t listCount = ConvertTriangleStrip(range.indices, range.count, list);
            stored = batch.AddTriangles(cullMode, vertices, geometry.vertexCount, list, listCount) && stored;
        }
    }
    return stored;
}

bool MarkOccluderViewUsed(std::atomic<uint32_t>& usedMask, uint32_t view) {
    const uint32_t bit = 1u << (view & 31u);
    return (usedMask.fetch_or(bit, std::memory_order_acq_rel) & bit) == 0;
}

}  // namespace rk::vadrel
