#include "engine/render/resource/occlusion_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "engine/render/base/scratch_allocator.h"

namespace rk::vadrel {
namespace {

// Areas below this count as negative; it also keeps the box test's depth above zero.
constexpr float kTinyPositive = 2.938736e-39f;
constexpr uint32_t kDebugOverRange = 0x90902000u;
constexpr uint32_t kDebugAlignment = 32;
constexpr uint32_t kGroupSize = 4;
constexpr uint32_t kFrontCullMode = 0;
constexpr uint32_t kNegativeCullMode = 1;

struct BoxCornerAxes {
    uint8_t x, y, z;
};
constexpr BoxCornerAxes kBoxCorners[8] = {{1, 1, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0},
                                          {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}};
constexpr uint8_t kBoxTriangles[12][3] = {{3, 1, 2}, {3, 0, 1}, {7, 5, 4}, {7, 6, 5}, {7, 1, 6}, {7, 2, 1},
                                          {5, 3, 4}, {5, 0, 3}, {4, 2, 7}, {4, 3, 2}, {6, 0, 5}, {6, 1, 0}};

// Nearest integer, ties to even, of the value clamped into [low, high]; NaN gives low.
int32_t RoundClamped(float value, float low, float high) {
    if (!(value > low)) value = low;
    if (!(value < high)) value = high;
    return static_cast<int32_t>(std::nearbyint(value));
}

bool SignBitSet(float value) { return std::signbit(value); }

void* AlignUp(void* pointer, uintptr_t alignment) {
    const auto address = reinterpret_cast<uintptr_t>(pointer);
    return reinterpret_cast<void*>((address + alignment - 1) & ~(alignment - 1));
}

float SignedArea(const float* v0, const float* v1, const float* v2) {
    return (v2[1] - v0[1]) * (v1[0] - v0[0]) - (v0[0] - v2[0]) * (v0[1] - v1[1]);
}

// The edge from a to b is positive on the inside of a triangle of non-negative area.
float EdgeValue(const float* a, const float* b, float px, float py) {
    return (b[0] - a[0]) * (py - a[1]) - (b[1] - a[1]) * (px - a[0]);
}

// The plane through three (x, y, z) points, as z at (px, py).
struct DepthPlane {
    float originX, originY, originZ, dzdx, dzdy;

    [[nodiscard]] float At(float px, float py) const { return originZ + dzdx * (px - originX) + dzdy * (py - originY); }
};

bool MakeDepthPlane(const float* v0, const float* v1, const float* v2, DepthPlane& plane) {
    const float area = (v1[0] - v0[0]) * (v2[1] - v0[1]) - (v2[0] - v0[0]) * (v1[1] - v0[1]);
    if (area == 0.0f || !std::isfinite(area)) return false;
    const float dz1 = v1[2] - v0[2];
    const float dz2 = v2[2] - v0[2];
    plane = {v0[0], v0[1], v0[2], (dz1 * (v2[1] - v0[1]) - dz2 * (v1[1] - v0[1])) / area,
             (dz2 * (v1[0] - v0[0]) - dz1 * (v2[0] - v0[0])) / area};
    return true;
}

bool Covers(const float* v0, const float* v1, const float* v2, float px, float py) {
    return !SignBitSet(EdgeValue(v0, v1, px, py)) && !SignBitSet(EdgeValue(v1, v2, px, py)) &&
           !SignBitSet(EdgeValue(v2, v0, px, py));
}

struct PixelBox {
    int32_t x0, y0, x1, y1;  // inclusive
};

struct ClipVertex {
    float v[4];
};

ClipVertex Intersect(const ClipVertex& a, const ClipVertex& b) {
    const float da = a.v[3] - a.v[2];
    const float db = b.v[3] - b.v[2];
    const float t = da / (da - db);
    ClipVertex out;
    for (int i = 0; i < 4; ++i) out.v[i] = a.v[i] + t * (b.v[i] - a.v[i]);
    return out;
}

bool Inside(const ClipVertex& vertex) { return vertex.v[2] < vertex.v[3]; }

// Clips a triangle against z = w, keeping its winding: 0, 1 or 2 triangles.
uint32_t ClipTriangle(const ClipVertex (&in)[3], ClipVertex (&out)[2][3]) {
    ClipVertex polygon[4];
    uint32_t count = 0;
    for (uint32_t i = 0; i < 3; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % 3];
        if (Inside(a)) polygon[count++] = a;
        if (Inside(a) != Inside(b)) polygon[count++] = Intersect(a, b);
    }
    if (count < 3) return 0;
    out[0][0] = polygon[0];
    out[0][1] = polygon[1];
    out[0][2] = polygon[2];
    if (count == 3) return 1;
    out[1][0] = polygon[0];
    out[1][1] = polygon[2];
    out[1][2] = polygon[3];
    return 2;
}

// Divides by w and applies the cull mode; false when the triangle is dropped.
bool ProjectAndWind(ClipVertex (&triangle)[3], uint32_t cullMode, OcclusionTriangle& record) {
    for (uint32_t i = 0; i < 3; ++i) {
        const float inverseW = 1.0f / triangle[i].v[3];
        record.vertices[i][0] = triangle[i].v[0] * inverseW;
        record.vertices[i][1] = triangle[i].v[1] * inverseW;
        record.vertices[i][2] = triangle[i].v[2] * inverseW;
        record.vertices[i][3] = record.vertices[i][2];
    }
    const bool negative = SignedArea(record.vertices[0], record.vertices[1], record.vertices[2]) < -kTinyPositive;
    bool flip = false;
    if (cullMode == kFrontCullMode) {
        flip = negative;
    } else if (cullMode == kNegativeCullMode) {
        if (!negative) return false;
        flip = true;
    } else if (negative) {
        return false;
    }
    if (flip) std::swap(record.vertices[1], record.vertices[2]);
    return true;
}

// The triangle's pixel box for drawing or box testing: whole 2 x 2 quads, inside the screen.
PixelBox QuadBox(const float* v0, const float* v1, const float* v2) {
    const float minX = std::min({v0[0], v1[0], v2[0]});
    const float maxX = std::max({v0[0], v1[0], v2[0]});
    const float minY = std::min({v0[1], v1[1], v2[1]});
    const float maxY = std::max({v0[1], v1[1], v2[1]});
    const float limitX = static_cast<float>(kOcclusionWidth) - 0.5f;
    const float limitY = static_cast<float>(kOcclusionHeight) - 0.5f;
    PixelBox box;
    box.x0 = RoundClamped(minX, 0.0f, limitX) & ~1;
    box.y0 = RoundClamped(minY, 0.0f, limitY) & ~1;
    box.x1 = RoundClamped(maxX, 0.0f, limitX) + 1;
    box.y1 = RoundClamped(maxY, 0.0f, limitY) + 1;
    return box;
}

}  // namespace

size_t OcclusionBuffer::DepthIndex(uint32_t x, uint32_t y) {
    return static_cast<size_t>((x & ~1u) + (y & 1u) + (y >> 1) * kOcclusionWidth) * 2 + (x & 1u);
}

void OcclusionBuffer::Reset() {
    std::fill(std::begin(heads_), std::end(heads_), nullptr);
    depth_ = nullptr;
    coarse_ = nullptr;
}

bool OcclusionBuffer::AllocateIfUsed(ScratchAllocator& allocator) {
    if (std::all_of(std::begin(heads_), std::end(heads_), [](const auto* head) { return head == nullptr; })) {
        return false;
    }
    void* depth = allocator.Allocate(kOcclusionDepthRequestBytes);
    void* coarse = allocator.Allocate(kOcclusionCoarseRequestBytes);
    if (depth == nullptr || coarse == nullptr) return false;
    depth_ = static_cast<float*>(AlignUp(depth, 32));
    coarse_ = static_cast<float*>(AlignUp(coarse, 64));
    return true;
}

float OcclusionBuffer::GetDepth(uint32_t x, uint32_t y) const { return depth_[DepthIndex(x, y)]; }

float OcclusionBuffer::GetCoarse(uint32_t column, uint32_t row) const {
    return coarse_[row * kOcclusionCoarseWidth + column];
}

void OcclusionBuffer::RasterizeTile(uint32_t tile) {
    if (depth_ == nullptr || tile >= kOcclusionTileCount) return;
    const uint32_t x0 = (tile % kOcclusionTileColumns) * kOcclusionTileWidth;
    const uint32_t y0 = (tile / kOcclusionTileColumns) * kOcclusionTileHeight;
    for (uint32_t y = y0; y < std::min(y0 + kOcclusionTileHeight, kOcclusionHeight); ++y) {
        for (uint32_t x = x0; x < x0 + kOcclusionTileWidth; ++x) depth_[DepthIndex(x, y)] = kOcclusionEmptyDepth;
    }
    for (uint32_t segment = 0; segment < kOcclusionSegmentCount; ++segment) {
        for (const OcclusionTriangleBlock* block = Head(tile, segment); block != nullptr; block = block->previous) {
            const uint32_t count = std::min(block->count, kOcclusionTrianglesPerBlock);
            for (uint32_t i = 0; i < count; ++i) DrawTriangle(block->triangles[i], tile);
        }
    }
    UpdateCoarseCells(tile);
}

void OcclusionBuffer::DrawTriangle(const OcclusionTriangle& triangle, uint32_t tile) {
    const float* v0 = triangle.vertices[0];
    const float* v1 = triangle.vertices[1];
    const float* v2 = triangle.vertices[2];
    DepthPlane plane;
    if (!MakeDepthPlane(v0, v1, v2, plane)) return;
    const int32_t tileX0 = static_cast<int32_t>((tile % kOcclusionTileColumns) * kOcclusionTileWidth);
    const int32_t tileY0 = static_cast<int32_t>((tile / kOcclusionTileColumns) * kOcclusionTileHeight);
    PixelBox box = QuadBox(v0, v1, v2);
    box.x0 = std::max(box.x0, tileX0);
    box.y0 = std::max(box.y0, tileY0);
    box.x1 = std::min(box.x1, tileX0 + static_cast<int32_t>(kOcclusionTileWidth) - 1);
    box.y1 = std::min(box.y1, tileY0 + static_cast<int32_t>(kOcclusionTileHeight) - 1);
    for (int32_t y = box.y0; y <= box.y1; ++y) {
        for (int32_t x = box.x0; x <= box.x1; ++x) {
            const auto px = static_cast<float>(x);
            const auto py = static_cast<float>(y);
            if (!Covers(v0, v1, v2, px, py)) continue;
            float& stored = depth_[DepthIndex(static_cast<uint32_t>(x), static_cast<uint32_t>(y))];
            stored = std::max(stored, plane.At(px, py));
        }
    }
}

void OcclusionBuffer::UpdateCoarseCells(uint32_t tile) {
    const uint32_t cellX0 = (tile % kOcclusionTileColumns) * (kOcclusionTileWidth / kOcclusionCellSize);
    const uint32_t cellY0 = (tile / kOcclusionTileColumns) * (kOcclusionTileHeight / kOcclusionCellSize);
    for (uint32_t row = cellY0; row < cellY0 + kOcclusionTileHeight / kOcclusionCellSize; ++row) {
        for (uint32_t column = cellX0; column < cellX0 + kOcclusionTileWidth / kOcclusionCellSize; ++column) {
            float smallest = std::numeric_limits<float>::max();
            for (uint32_t y = 0; y < kOcclusionCellSize; ++y) {
                for (uint32_t x = 0; x < kOcclusionCellSize; ++x) {
                    smallest = std::min(smallest, GetDepth(column * kOcclusionCellSize + x, row * kOcclusionCellSize + y));
                }
            }
            coarse_[row * kOcclusionCoarseWidth + column] = std::min(1.0f, smallest);
        }
    }
}

bool OcclusionBuffer::DrawDebugImage(uint32_t* destination, uint32_t rowPitchBytes, uint32_t x, uint32_t y,
                                     uint32_t width, uint32_t height, uint32_t emptyColour) const {
    if (depth_ == nullptr || destination == nullptr) return false;
    if (x % kDebugAlignment != 0 || y % kDebugAlignment != 0 || width % kDebugAlignment != 0 ||
        height % kDebugAlignment != 0 || x + width > kOcclusionWidth || y + height > kOcclusionHeight) {
        return false;
    }
    auto* bytes = reinterpret_cast<uint8_t*>(destination);
    for (uint32_t row = y; row < y + height; ++row) {
        auto* out = reinterpret_cast<uint32_t*>(bytes + static_cast<size_t>(row) * rowPitchBytes);
        for (uint32_t column = 0; column < width; ++column) {
            const float depth = GetDepth(x + column, row);
            uint32_t colour = emptyColour;
            if (depth > 1.0f) {
                colour = kDebugOverRange;
            } else if (depth > 0.0f) {
                const auto grey = static_cast<uint32_t>(std::min(depth * 100.0f, 1.0f) * 255.9f);
                colour = grey * 0x01010101u;
            }
            out[column] = colour;
        }
    }
    return true;
}

uint32_t OcclusionBuffer::TestBoxCoarse(OcclusionBoxTest& test, const float boxMin[4], const float boxMax[4],
                                        const Matrix44& matrix) const {
    constexpr float kGrow = 0.1f;
    const float low[3] = {boxMin[0] - kGrow, boxMin[1] - kGrow, boxMin[2] - kGrow};
    const float high[3] = {boxMax[0] + kGrow, boxMax[1] + kGrow, boxMax[2] + kGrow};
    float minimum[4] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    float maximum[4] = {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                        -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    bool reachesNearPlane = false;
    for (uint32_t c = 0; c < 8; ++c) {
        const float px = kBoxCorners[c].x ? high[0] : low[0];
        const float py = kBoxCorners[c].y ? high[1] : low[1];
        const float pz = kBoxCorners[c].z ? high[2] : low[2];
        float p[4];
        for (int i = 0; i < 4; ++i) {
            p[i] = px * matrix.m[0][i] + py * matrix.m[1][i] + pz * matrix.m[2][i] + matrix.m[3][i];
        }
        reachesNearPlane = reachesNearPlane || !(p[2] < p[3]);
        for (int i = 0; i < 4; ++i) {
            test.corners[c][i] = p[i] / p[3];
            minimum[i] = std::min(minimum[i], test.corners[c][i]);
            maximum[i] = std::max(maximum[i], test.corners[c][i]);
        }
    }
    if (reachesNearPlane) return kOcclusionVisible;
    const float upper[4] = {kOcclusionWidth - 1.0f, kOcclusionHeight - 1.0f, 1.0f, std::numeric_limits<float>::max()};
    for (int i = 0; i < 4; ++i) {
        maximum[i] = std::min(maximum[i], upper[i]);
        minimum[i] = std::max(minimum[i], i < 2 ? 0.0f : -std::numeric_limits<float>::max());
        if (maximum[i] < minimum[i]) return kOcclusionHidden;
    }
    const float lastX = kOcclusionWidth - 1.0f;
    const float lastY = kOcclusionHeight - 1.0f;
    const int32_t cx0 = RoundClamped(minimum[0], 0.0f, lastX) >> 3;
    const int32_t cy0 = RoundClamped(minimum[1], 0.0f, lastY) >> 3;
    const int32_t cx1 = RoundClamped(maximum[0], 0.0f, lastX) >> 3;
    const int32_t cy1 = RoundClamped(maximum[1], 0.0f, lastY) >> 3;
    if (cy0 > cy1 || coarse_ == nullptr) return kOcclusionHidden;
    const float depth = maximum[2] < 0.0f ? kTinyPositive : maximum[2];
    for (int32_t row = cy0; row <= cy1; ++row) {
        for (int32_t column = cx0; column <= cx1; ++column) {
            if (depth >= coarse_[row * static_cast<int32_t>(kOcclusionCoarseWidth) + column]) {
                return kOcclusionNeedsFineTest;
            }
        }
    }
    return kOcclusionHidden;
}

bool OcclusionBuffer::TestBoxFine(const float corners[8][4]) const {
    if (depth_ == nullptr) return true;
    for (const auto& indices : kBoxTriangles) {
        const float* v0 = corners[indices[0]];
        const float* v1 = corners[indices[1]];
        const float* v2 = corners[indices[2]];
        if (!(SignedArea(v0, v1, v2) > kTinyPositive)) continue;
        DepthPlane plane;
        if (!MakeDepthPlane(v0, v1, v2, plane)) continue;
        const float minX = std::min({v0[0], v1[0], v2[0]});
        const float minY = std::min({v0[1], v1[1], v2[1]});
        const float maxX = std::max({v0[0], v1[0], v2[0]});
        const float maxY = std::max({v0[1], v1[1], v2[1]});
        const float lastX = kOcclusionWidth - 1.0f;
        const float lastY = kOcclusionHeight - 1.0f;
        const int32_t x0 = RoundClamped(minX, 0.0f, lastX) & ~1;
        const int32_t y0 = RoundClamped(minY, 0.0f, lastY) & ~1;
        const int32_t x1 = RoundClamped(maxX + 1.0f, 0.0f, lastX);
        const int32_t y1 = RoundClamped(maxY + 1.0f, 0.0f, lastY);
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                const auto px = static_cast<float>(x);
                const auto py = static_cast<float>(y);
                if (!Covers(v0, v1, v2, px, py)) continue;
                if (!(GetDepth(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) > plane.At(px, py))) return true;
            }
        }
    }
    return false;
}

OccluderBatch::OccluderBatch(OcclusionBuffer& buffer, ScratchAllocator& allocator, uint32_t segment)
    : allocator_(&allocator), buffer_(&buffer), segment_(segment) {
    std::fill(std::begin(counters_), std::end(counters_), kOcclusionTrianglesPerBlock);
    std::fill(std::begin(blocks_), std::end(blocks_), nullptr);
}

bool OccluderBatch::AddTriangles(uint32_t cullMode, const float (*vertices)[4], uint32_t vertexCount,
                                 const uint16_t* indices, uint32_t indexCount) {
    const uint32_t triangleCount = indexCount / 3;
    bool stored = true;
    for (uint32_t first = 0; first < triangleCount; first += kGroupSize) {
        const uint32_t lanes = std::min(kGroupSize, triangleCount - first);
        ClipVertex group[kGroupSize][3];
        bool laneValid[kGroupSize] = {};
        bool allBehind = true;
        for (uint32_t lane = 0; lane < lanes; ++lane) {
            const uint16_t* triangle = indices + static_cast<size_t>(first + lane) * 3;
            laneValid[lane] = triangle[0] < vertexCount && triangle[1] < vertexCount && triangle[2] < vertexCount;
            if (!laneValid[lane]) continue;
            for (uint32_t corner = 0; corner < 3; ++corner) {
                std::memcpy(group[lane][corner].v, vertices[triangle[corner]], sizeof(float) * 4);
                allBehind = allBehind && group[lane][corner].v[2] < 0.0f;
            }
        }
        if (allBehind) continue;
        // A clipped quad's second half goes out after the whole group's first halves.
        ClipVertex clipped[kGroupSize][2][3];
        uint32_t pieces[kGroupSize] = {};
        for (uint32_t pass = 0; pass < 2; ++pass) {
            for (uint32_t lane = 0; lane < lanes; ++lane) {
                if (!laneValid[lane]) continue;
                if (pass == 0) pieces[lane] = ClipTriangle(group[lane], clipped[lane]);
                if (pieces[lane] <= pass) continue;
                OcclusionTriangle record;
                if (ProjectAndWind(clipped[lane][pass], cullMode, record)) stored = Bin(record) && stored;
            }
        }
    }
    return stored;
}

bool OccluderBatch::Bin(const OcclusionTriangle& triangle) {
    const float* v0 = triangle.vertices[0];
    const float* v1 = triangle.vertices[1];
    const float* v2 = triangle.vertices[2];
    const float minX = std::max(std::min({v0[0], v1[0], v2[0]}), 0.0f);
    const float maxX = std::min(std::max({v0[0], v1[0], v2[0]}), static_cast<float>(kOcclusionWidth));
    const float minY = std::max(std::min({v0[1], v1[1], v2[1]}), 0.0f);
    const float maxY = std::min(std::max({v0[1], v1[1], v2[1]}), static_cast<float>(kOcclusionHeight));
    if (!(minX < maxX) || !(minY < maxY)) return true;
    const float lastX = kOcclusionWidth - 1.0f;
    const float lastY = kOcclusionHeight - 1.0f;
    const int32_t x0 = RoundClamped(minX, 0.0f, lastX);
    const int32_t x1 = RoundClamped(maxX, 0.0f, lastX);
    const int32_t y0 = RoundClamped(minY, 0.0f, lastY);
    const int32_t y1 = RoundClamped(maxY, 0.0f, lastY);
    bool stored = true;
    for (int32_t row = y0 / int32_t{kOcclusionTileHeight}; row <= y1 / int32_t{kOcclusionTileHeight}; ++row) {
        for (int32_t column = x0 / int32_t{kOcclusionTileWidth}; column <= x1 / int32_t{kOcclusionTileWidth}; ++column) {
            stored = Append(static_cast<uint32_t>(row) * kOcclusionTileColumns + static_cast<uint32_t>(column), triangle) &&
                     stored;
        }
    }
    return stored;
}

bool OccluderBatch::Append(uint32_t tile, const OcclusionTriangle& triangle) {
    if (counters_[tile] >= kOcclusionTrianglesPerBlock) {
        auto* block = static_cast<OcclusionTriangleBlock*>(allocator_->Allocate(kOcclusionBlockRequestBytes));
        if (block == nullptr) return false;
        block->previous = blocks_[tile];
        block->count = 0;
        block->unused = 0;
        if (blocks_[tile] != nullptr) blocks_[tile]->count = counters_[tile];
        blocks_[tile] = block;
        counters_[tile] = 0;
    }
    blocks_[tile]->triangles[counters_[tile]++] = triangle;
    return true;
}

bool OccluderBatch::Flush() {
    bool any = false;
    for (uint32_t tile = 0; tile < kOcclusionTileCount; ++tile) {
        if (blocks_[tile] != nullptr) {
            blocks_[tile]->count = counters_[tile];
            any = true;
        }
        buffer_->Head(tile, segment_ % kOcclusionSegmentCount) = blocks_[tile];
    }
    return any;
}

void BuildOcclusionScreenMatrix(const Matrix44& a, const Matrix44& b, Matrix44& out) {
    constexpr Matrix44 kScreen{{{160.0f, 0.0f, 0.0f, 0.0f},
                                {0.0f, -96.0f, 0.0f, 0.0f},
                                {0.0f, 0.0f, 1.0f, 0.0f},
                                {160.0f, 96.0f, 0.0f, 1.0f}}};
    out = MultiplyMatrix44(MultiplyMatrix44(a, b), kScreen);
}

void TransformOccluderVertices(const Matrix44& matrix, const void* positions, uint32_t byteStride, uint32_t count,
                               float (*destination)[4]) {
    const auto* bytes = static_cast<const uint8_t*>(positions);
    for (uint32_t i = 0; i < count; ++i) {
        float p[3];
        std::memcpy(p, bytes + static_cast<size_t>(i) * byteStride, sizeof(p));
        for (int column = 0; column < 4; ++column) {
            destination[i][column] =
                p[0] * matrix.m[0][column] + p[1] * matrix.m[1][column] + p[2] * matrix.m[2][column] + matrix.m[3][column];
        }
    }
}

}  // namespace rk::vadrel
