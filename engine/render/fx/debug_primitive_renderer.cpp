#include "engine/render/fx/debug_primitive_renderer.h"

#include <algorithm>
#include <cstring>
#include <numbers>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/fx/primitive_programs.h"

namespace rk::vadrel {
namespace {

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

Vector4 Unproject(const qel::math::Matrix44& inverse, float x, float y, float depth) {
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

void DebugPrimitiveRenderer::AddFrustum(const qel::math::Matrix44& viewProjection, uint32_t colour, uint32_t viewMask) {
    qel::math::Matrix44 inverse = viewProjection;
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
    const qel::math::Matrix44 placement = qel::math::MakeRotationTranslationMatrix(position, rotation);
    const qel::math::Matrix44 identity = qel::math::IdentityMatrix();
    const qel::math::Matrix44 circles[3][2] = {
        {qel::math::MakeScaleMatrix(radii.x, 1.0f, radii.z), identity},
        {qel::math::MakeScaleMatrix(radii.x, 1.0f, radii.y), qel::math::RotateMatrixAroundX(identity, kQuarterTurn)},
        {qel::math::MakeScaleMatrix(radii.y, 1.0f, radii.z), qel::math::RotateMatrixAroundZ(identity, kQuarterTurn)},
    };
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t slot = first + i;
        if (slot >= shapes_.size()) {
            return;
        }
        qel::math::Matrix44 transform{};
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

namespace {

constexpr uint32_t kCullNone = 0;
constexpr uint32_t kBlendSourceAlpha = 2;
constexpr uint32_t kBlendInverseSourceAlpha = 4;
constexpr uint32_t kDebugPrimitiveRendererBlendAdd = 0;
constexpr uint32_t kWhiteColour = 0xFFFFFFFFu;
// Bytes R, G, B, A in memory from 0xAARRGGBB.
uint32_t VertexColour(uint32_t argb) {
    const uint32_t red = (argb >> 16) & 0xFFu;
    const uint32_t green = (argb >> 8) & 0xFFu;
    const uint32_t blue = argb & 0xFFu;
    return red | (green << 8) | (blue << 16) | (argb & 0xFF000000u);
}

PrimitiveVertex VertexAt(float x, float y, float z, uint32_t colour) { return {{x, y, z}, colour}; }

void FillConstants(PrimitiveConstants* constants, const qel::math::Matrix44& world, const qel::math::Matrix44& view,
                   const qel::math::Matrix44& projection, uint32_t argb) {
    *constants = PrimitiveConstants{};
    std::memcpy(constants->world, &world, sizeof(constants->world));
    std::memcpy(constants->view, &view, sizeof(constants->view));
    std::memcpy(constants->projection, &projection, sizeof(constants->projection));
    const PrimitiveColor colour = ToShaderColor(argb);
    std::copy(colour.rgba, colour.rgba + 4, constants->colour);
}

}  // namespace

bool DebugPrimitiveRenderer::DrawBatch(const DrawTarget& target, uint32_t topology, const qel::math::Matrix44& world,
                                       uint32_t colour) {
    if (batch_.empty()) return false;
    PrimitiveConstants constants;
    const qel::math::Matrix44 identity = qel::math::IdentityMatrix();
    FillConstants(&constants, world, target.view != nullptr ? *target.view : identity,
                  target.projection != nullptr ? *target.projection : identity, colour);
    if (!target.programs->Bind(target.context, PrimitivePrograms::kPlain, constants)) return false;
    target.context->SetPrimitiveTopology(topology);
    const bool drawn =
        target.context->DrawUser(batch_.data(), static_cast<uint32_t>(batch_.size()), sizeof(PrimitiveVertex));
    batch_.clear();
    return drawn;
}

uint32_t DebugPrimitiveRenderer::DrawPrimitives(const DrawTarget& target) {
    const qel::math::Matrix44 viewProjection = qel::math::MultiplyMatrix(*target.view, *target.projection);
    qel::math::Matrix44 inverse;
    if (!qel::math::InvertMatrix(viewProjection, &inverse)) inverse = viewProjection;
    const qel::math::Matrix44 identity = qel::math::IdentityMatrix();
    const uint32_t viewBit = 1u << (target.viewIndex % 32u);
    ImplGpu::RenderingContextGpu* context = target.context;
    context->SetCullMode(kCullNone);
    uint32_t draws = 0;
    for (uint32_t bucket = 0; bucket < kBucketCount; ++bucket) {
        context->SetBlend(bucket == kBlendedBucket, kBlendSourceAlpha, kBlendInverseSourceAlpha, kDebugPrimitiveRendererBlendAdd);
        context->SetDepthTestEnable(true);
        for (const LineRecord& line : lines_[bucket]) {
            if ((line.viewMask & viewBit) == 0) continue;
            Vector4 start{line.start[0], line.start[1], line.start[2], 1.0f};
            Vector4 end{line.end[0], line.end[1], line.end[2], 1.0f};
            if (line.screenSpace) {
                start = Unproject(inverse, start.x, start.y, kScreenLineDepth);
                end = Unproject(inverse, end.x, end.y, kScreenLineDepth);
            }
            const uint32_t colour = VertexColour(line.colour);
            batch_.push_back(VertexAt(start.x, start.y, start.z, colour));
            batch_.push_back(VertexAt(end.x, end.y, end.z, colour));
        }
        draws += DrawBatch(target, kTopologyLineList, identity, kWhiteColour) ? 1 : 0;
        for (const QuadRecord& quad : quads_[bucket]) {
            if ((quad.viewMask & viewBit) == 0) continue;
            const uint32_t colour = VertexColour(quad.colour);
            // The strip's corners 0, 1, 2, 3 as two triangles.
            for (const uint32_t corner : {0u, 1u, 2u, 2u, 1u, 3u}) {
                batch_.push_back(VertexAt(quad.points[corner][0], quad.points[corner][1], quad.points[corner][2], colour));
            }
        }
        draws += DrawBatch(target, kTopologyTriangleList, identity, kWhiteColour) ? 1 : 0;
    }
    const uint32_t shapeCount = std::min<uint32_t>(GetShapeCount(), static_cast<uint32_t>(shapes_.size()));
    if (target.shapes == nullptr || shapeCount == 0) return draws;
    context->SetBlend(false, kBlendSourceAlpha, kBlendInverseSourceAlpha, kDebugPrimitiveRendererBlendAdd);
    PrimitiveBatch shapes(target.shapes);
    target.shapes->Begin(shapes, context, reinterpret_cast<const float*>(target.view),
                         reinterpret_cast<const float*>(target.projection));
    for (uint32_t i = 0; i < shapeCount; ++i) {
        const ShapeRecord& shape = shapes_[i];
        if ((shape.viewMask & viewBit) == 0) continue;
        PrimitiveConstants constants;
        FillConstants(&constants, shape.transform, *target.view, *target.projection, shape.colour);
        if (!target.programs->Bind(context, PrimitivePrograms::kPlain, constants)) break;
        draws += target.shapes->Draw(shapes, reinterpret_cast<const float*>(&shape.transform), shape.colour, shape.kind)
                     ? 1
                     : 0;
    }
    return draws;
}

uint32_t DebugPrimitiveRenderer::DrawTextureRectangles(const DrawTarget& target) {
    if (target.width == 0 || target.height == 0) return 0;
    const uint32_t viewBit = 1u << (target.viewIndex % 32u);
    const qel::math::Matrix44 identity = qel::math::IdentityMatrix();
    const float toClipX = 2.0f / static_cast<float>(target.width);
    const float toClipY = 2.0f / static_cast<float>(target.height);
    uint32_t draws = 0;
    target.context->SetBlend(false, kBlendSourceAlpha, kBlendInverseSourceAlpha, kDebugPrimitiveRendererBlendAdd);
    for (uint32_t i = 0; i < textureRectangleCount_; ++i) {
        const TextureRectangle& rectangle = textureRectangles_[i];
        if ((rectangle.viewMask & viewBit) == 0) continue;
        const float left = static_cast<float>(rectangle.x0) * toClipX - 1.0f;
        const float right = static_cast<float>(rectangle.x1) * toClipX - 1.0f;
        const float top = 1.0f - static_cast<float>(rectangle.y0) * toClipY;
        const float bottom = 1.0f - static_cast<float>(rectangle.y1) * toClipY;
        for (const auto& [x, y] : {std::pair{left, top}, std::pair{right, top}, std::pair{left, bottom},
                                   std::pair{left, bottom}, std::pair{right, top}, std::pair{right, bottom}}) {
            batch_.push_back(VertexAt(x, y, kBackdropDepth, kWhiteColour));
        }
        draws += DrawBatch(target, kTopologyTriangleList, identity, kWhiteColour) ? 1 : 0;
        const TexturedPrimitiveVertex picture[6] = {
            {{left, top, kPictureDepth}, kWhiteColour, {0.0f, 0.0f}},
            {{right, top, kPictureDepth}, kWhiteColour, {1.0f, 0.0f}},
            {{left, bottom, kPictureDepth}, kWhiteColour, {0.0f, 1.0f}},
            {{left, bottom, kPictureDepth}, kWhiteColour, {0.0f, 1.0f}},
            {{right, top, kPictureDepth}, kWhiteColour, {1.0f, 0.0f}},
            {{right, bottom, kPictureDepth}, kWhiteColour, {1.0f, 1.0f}},
        };
        PrimitiveConstants constants;
        FillConstants(&constants, identity, identity, identity, kWhiteColour);
        constants.switches[0] = rectangle.drawOption;
        if (!target.programs->Bind(target.context, PrimitivePrograms::kTextured, constants)) continue;
        auto* texture = static_cast<IRenderResource*>(const_cast<void*>(rectangle.texture));
        target.context->SetShaderResource(ImplGpu::kStagePixel, 0, texture, true);
        target.context->SetPrimitiveTopology(kTopologyTriangleList);
        draws += target.context->DrawUser(picture, 6, sizeof(TexturedPrimitiveVertex)) ? 1 : 0;
    }
    return draws;
}

uint32_t DebugPrimitiveRenderer::Render(const DrawTarget& target) {
    if (target.context == nullptr || target.programs == nullptr) return 0;
    if (target.width != 0 && target.height != 0) {
        const Viewport viewport(target.width, target.height);
        target.context->SetViewports(&viewport, 1);
    }
    uint32_t draws = 0;
    if (target.view != nullptr && target.projection != nullptr) {
        target.context->SetMarker("Primitive");
        draws += DrawPrimitives(target);
    }
    if (textureRectangleCount_ != 0) {
        target.context->SetMarker("DebugTexture");
        draws += DrawTextureRectangles(target);
    }
    target.context->UnbindAll();
    return draws;
}

}  // namespace rk::vadrel
