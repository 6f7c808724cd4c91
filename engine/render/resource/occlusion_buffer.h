#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/render/resource/frustum.h"

namespace rk::vadrel {

class ScratchAllocator;

// The software depth buffer that hides instances behind large occluders. Depth is reversed
// (larger is nearer); occluders keep the nearest depth per pixel.
inline constexpr uint32_t kOcclusionWidth = 320;
inline constexpr uint32_t kOcclusionHeight = 192;
inline constexpr uint32_t kOcclusionTileColumns = 8;
inline constexpr uint32_t kOcclusionTileRows = 4;
inline constexpr uint32_t kOcclusionTileCount = kOcclusionTileColumns * kOcclusionTileRows;
inline constexpr uint32_t kOcclusionTileWidth = 40;
inline constexpr uint32_t kOcclusionTileHeight = 48;
inline constexpr uint32_t kOcclusionSegmentCount = 32;
inline constexpr uint32_t kOcclusionCellSize = 8;
inline constexpr uint32_t kOcclusionCoarseWidth = kOcclusionWidth / kOcclusionCellSize;
inline constexpr uint32_t kOcclusionCoarseHeight = kOcclusionHeight / kOcclusionCellSize;
inline constexpr float kOcclusionEmptyDepth = -3.4028235e38f;
inline constexpr uint32_t kOcclusionTrianglesPerBlock = 256;
// Requests include room to align the start up by hand: the scratch allocator does not align.
inline constexpr uint64_t kOcclusionDepthRequestBytes = 245824;
inline constexpr uint64_t kOcclusionCoarseRequestBytes = 3904;
inline constexpr uint64_t kOcclusionBlockRequestBytes = 12320;

// Three screen-space vertices (x, y, z, z), all wound the same way.
struct OcclusionTriangle {
    float vertices[3][4];
};
static_assert(sizeof(OcclusionTriangle) == 48);

struct alignas(16) OcclusionTriangleBlock {
    OcclusionTriangleBlock* previous;
    uint32_t count;
    uint32_t unused;
    OcclusionTriangle triangles[kOcclusionTrianglesPerBlock];
};
static_assert(offsetof(OcclusionTriangleBlock, triangles) == 16);
static_assert(sizeof(OcclusionTriangleBlock) <= kOcclusionBlockRequestBytes);

// Written by the coarse box test and read by the fine one.
struct alignas(16) OcclusionBoxTest {
    uint8_t user[32];
    float corners[8][4];
};
static_assert(sizeof(OcclusionBoxTest) == 160);

// Results of the coarse box test.
inline constexpr uint32_t kOcclusionHidden = 0;
inline constexpr uint32_t kOcclusionVisible = 1;
inline constexpr uint32_t kOcclusionNeedsFineTest = 2;

class OcclusionBuffer {
public:
    // Zeroes every block list head and both buffer pointers.
    void Reset();
    // False when no segment submitted any block; otherwise takes the depth and coarse
    // buffers from `allocator` (false as well when it cannot).
    [[nodiscard]] bool AllocateIfUsed(ScratchAllocator& allocator);
    // Clears tile `tile`, draws every triangle binned into it and updates its coarse cells.
    void RasterizeTile(uint32_t tile);
    // One 32-bit colour per pixel of a rectangle whose position and size are multiples of 32.
    [[nodiscard]] bool DrawDebugImage(uint32_t* destination, uint32_t rowPitchBytes, uint32_t x, uint32_t y,
                                      uint32_t width, uint32_t height, uint32_t emptyColour) const;

    // `matrix` takes the box's space to screen pixels (rows applied to row vectors).
    [[nodiscard]] uint32_t TestBoxCoarse(OcclusionBoxTest& test, const float boxMin[4], const float boxMax[4],
                                         const Matrix44& matrix) const;
    // True when a front-facing pixel of the box is at least as near as the stored depth.
    [[nodiscard]] bool TestBoxFine(const float corners[8][4]) const;

    [[nodiscard]] bool HasDepth() const { return depth_ != nullptr; }
    [[nodiscard]] float GetDepth(uint32_t x, uint32_t y) const;
    [[nodiscard]] float GetCoarse(uint32_t column, uint32_t row) const;
    [[nodiscard]] static size_t DepthIndex(uint32_t x, uint32_t y);

    OcclusionTriangleBlock*& Head(uint32_t tile, uint32_t segment) {
        return heads_[tile * kOcclusionSegmentCount + segment];
    }
    [[nodiscard]] const OcclusionTriangleBlock* Head(uint32_t tile, uint32_t segment) const {
        return heads_[tile * kOcclusionSegmentCount + segment];
    }

private:
    void DrawTriangle(const OcclusionTriangle& triangle, uint32_t tile);
    void UpdateCoarseCells(uint32_t tile);

    OcclusionTriangleBlock* heads_[kOcclusionTileCount * kOcclusionSegmentCount];
    float* depth_;
    float* coarse_;
};

// One segment's triangles for one view, binned into tile blocks from the segment's allocator.
class OccluderBatch {
public:
    OccluderBatch(OcclusionBuffer& buffer, ScratchAllocator& allocator, uint32_t segment);

    // Cull mode 0 keeps both facings, 1 keeps only the negative ones, others only the
    // positive ones. Triangles naming a vertex past `vertexCount` are skipped. False when
    // the allocator ran out of blocks (triangles were lost).
    [[nodiscard]] bool AddTriangles(uint32_t cullMode, const float (*vertices)[4], uint32_t vertexCount,
                                    const uint16_t* indices, uint32_t indexCount);
    // Publishes the blocks into the buffer's column of this segment; true when any tile has one.
    bool Flush();

private:
    [[nodiscard]] bool Bin(const OcclusionTriangle& triangle);
    [[nodiscard]] bool Append(uint32_t tile, const OcclusionTriangle& triangle);

    uint32_t counters_[kOcclusionTileCount];
    OcclusionTriangleBlock* blocks_[kOcclusionTileCount];
    ScratchAllocator* allocator_;
    OcclusionBuffer* buffer_;
    uint32_t segment_;
};

// out = a * b * S, where S maps clip x and y to the occlusion buffer's pixels.
void BuildOcclusionScreenMatrix(const Matrix44& a, const Matrix44& b, Matrix44& out);
// Each (x, y, z) source position becomes x * row0 + y * row1 + z * row2 + row3.
void TransformOccluderVertices(const Matrix44& matrix, const void* positions, uint32_t byteStride, uint32_t count,
                               float (*destination)[4]);

}  // namespace rk::vadrel
