#include "engine/render/fx/debug_primitive_renderer.h"

#include <algorithm>
#include <numbers>

namespace rk::vadrel {
namespace {

using qel::math::Matrix44;
using qel::math::Vector4;

constexpr uint32_t kAlphaShift = 24;
constexpr uint32_t kOpaqueAlpha = 255;
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;
constexpr uint32_t kEdgeCount = 12;
// Corner pairs of a box's 12 edges, corners numbered x + 2y + 4z (0 min, 1 max): the face
// at min y, the face at max y, then the vertical edges.
constexpr uint8_t kBoxEdges[kEdgeCount][2] = {{0, 1}, {1, 5}, {5, 4}, {4, 0}, {2, 3}, {3, 7},
                                              {7, 6}, {6, 2}, {0, 2}, {1, 3}, {5, 7}, {4, 6}};
// Frustum corners numbered x + 2y + 4 (far) in clip space: near face, far face, connections.
constexpr uint8_t kFrustumEdges[kEdgeCount][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                                  {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

Vector4 Unproject(const Matrix44& inverse, float x, float y, float depth) {
    Vector4 point = qel::math::TransformPoint(inverse, Vector4{x, y, depth, 1.0f});
    point.x /= point.w;
    point.y /= point.w;
    point.z /= point.w;
    point.w = 1.0f;
    return point;
}

}  // namespace

DebugPrimitiveRenderer::Bucket DebugPrimitiveRenderer::BucketOf(uint32_t colour) {
    const uint32_t alpha = colour >> kAlphaShift;
    if (alpha == kOpaqueAlpha) return kOpaqueBucket;
    if (alpha == 0) return kZeroAlphaBucket;
    return kBlendedBucket;
}

void DebugPrimitiveRenderer::Initialize(uint32_t shapeCapacity) {
    shapes_.assign(shapeCapacity, ShapeRecord{});
    Clear();
}

void DebugPrimitiveRenderer::AddLine(const Vector4& start, const Vector4& end, uint32_t colour, uint32_t viewMask) {
    const LineRecord line{{start.x, start.y, start.z}, {end.x, end.y, end.z}, colour, viewMask, false};
    const std::lock_guard<std::mutex> guard(lock_);
    lines_[BucketOf(colour)].push_back(line);
}

void DebugPrimitiveRenderer::AddQuad(const Vector4 points[4], uint32_t colour, uint32_t viewMask) {
    QuadRecord quad{};
    for (uint32_t i = 0; i < 4; ++i) {
        quad.points[i][0] = points[i].x;
        quad.points[i][1] = points[i].y;
        quad.points[i][2] = points[i].z;
    }
    quad.colour = colour;
    quad.viewMask = viewMask;
    const std::lock_guard<std::mutex> guard(lock_);
    quads_[BucketOf(colour)].push_back(quad);
}

void DebugPrimitiveRenderer::AddBox(const Vector4& minCorner, const Vector4& maxCorner, uint32_t colour,
                                    uint32_t viewMask) {
    Vector4 corners[8];
    for (uint32_t i = 0; i < 8; ++i) {
        corners[i] = Vector4{(i & 1) != 0 ? maxCorner.x : minCorner.x, (i & 2) != 0 ? maxCorner.y : minCorner.y,
                             (i & 4) != 0 ? maxCorner.z : minCorner.z, 1.0f};
    }
    for (const auto& edge : kBoxEdges) {
        AddLine(corners[edge[0]], corners[edge[1]], colour, viewMask);
    }
}

void DebugPrimitiveRenderer::AddFrustum(const Matrix44& viewProjection, uint32_t colour, uint32_t viewMask) {
    Matrix44 inverse = viewProjection;
    // A singular matrix draws through itself: the outline is wrong but finite and visible.
    if (!qel::math::InvertMatrix(viewProjection, &inverse)) {
        inverse = viewProjection;
    }
    Vector4 corners[8];
    for (uint32_t i = 0; i < 8; ++i) {
        const float x = (i & 1) != 0 ? 1.0f : -1.0f;
        const float y = (i & 2) != 0 ? 1.0f : -1.0f;
        const float depth = (i & 4) != 0 ? 0.0f : 1.0f;
        corners[i] = Unproject(inverse, x, y, depth);
    }
    for (const auto& edge : kFrustumEdges) {
        AddLine(corners[edge[0]], corners[edge[1]], colour, viewMask);
    }
}

void DebugPrimitiveRenderer::AddEllipsoid(const Vector4& position, const Vector4& radii,
                                          const qel::math::Quaternion& rotation, uint32_t colour,
                                          uint32_t viewMask) {
    const uint32_t first = shapeCount_.fetch_add(3, std::memory_order_relaxed);
    const Matrix44 placement = qel::math::MakeRotationTranslationMatrix(position, rotation);
    const Matrix44 identity = qel::math::IdentityMatrix();
    const Matrix44 circles[3][2] = {
        {qel::math::MakeScaleMatrix(radii.x, 1.0f, radii.z), identity},
        {qel::math::MakeScaleMatrix(radii.x, 1.0f, radii.y), qel::math::RotateMatrixAroundX(identity, kQuarterTurn)},
        {qel::math::MakeScaleMatrix(radii.y, 1.0f, radii.z), qel::math::RotateMatrixAroundZ(identity, kQuarterTurn)},
    };
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t slot = first + i;
        if (slot >= shapes_.size()) {
            return;
        }
        Matrix44 transform{};
        qel::math::MultiplyMatrix4x4(&transform, circles[i][0], circles[i][1]);
        qel::math::MultiplyMatrix4x4(&transform, transform, placement);
        shapes_[slot] = ShapeRecord{kUnitCircleShape, colour, transform, viewMask};
    }
}

bool DebugPrimitiveRenderer::AddTextureRectangle(const TextureRectangle& rectangle) {
    const std::lock_guard<std::mutex> guard(lock_);
    if (textureRectangleCount_ >= kTextureRectangleCapacity) {
        return false;
    }
    textureRectangles_[textureRectangleCount_++] = rectangle;
    return true;
}

void DebugPrimitiveRenderer::Clear() {
    const std::lock_guard<std::mutex> guard(lock_);
    for (auto& bucket : lines_) bucket.clear();
    for (auto& bucket : quads_) bucket.clear();
    shapeCount_.store(0, std::memory_order_relaxed);
    textureRectangleCount_ = 0;
}

uint32_t DebugPrimitiveRenderer::GetShapeCount() const {
    return std::min(shapeCount_.load(std::memory_order_relaxed), static_cast<uint32_t>(shapes_.size()));
}

}  // namespace rk::vadrel
