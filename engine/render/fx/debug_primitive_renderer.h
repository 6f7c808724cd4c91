#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/math/matrix.h"
#include "engine/core/math/quaternion.h"
#include "engine/render/resource/primitive_renderer.h"

namespace rk::vadrel {

class PrimitivePrograms;

// Collects diagnostic lines, quads, outline shapes and texture rectangles from any thread
// during a frame, sorted by how their colour blends, for the view's debug drawing.
class DebugPrimitiveRenderer {
public:
    using Vector4 = qel::math::Vector4;
    using Matrix44 = qel::math::Matrix44;

    static constexpr uint32_t kTextureRectangleCapacity = 64;
    static constexpr uint32_t kUnitCircleShape = 3;
    static constexpr uint32_t kBucketCount = 3;
    // Buckets by colour alpha: opaque, zero (drawn opaque too) and blended.
    enum Bucket : uint32_t { kOpaqueBucket, kZeroAlphaBucket, kBlendedBucket };

    struct LineRecord {
        float start[3];
        float end[3];
        uint32_t colour;  // alpha in the top byte
        uint32_t viewMask;
        bool screenSpace;
    };
    struct QuadRecord {
        float points[4][3];
        uint32_t colour;
        uint32_t viewMask;
    };
    struct ShapeRecord {
        uint32_t kind;
        uint32_t colour;
        Matrix44 transform;
        uint32_t viewMask;
    };
    struct TextureRectangle {
        const void* texture;
        uint32_t x0;
        uint32_t y0;
        uint32_t x1;
        uint32_t y1;
        uint32_t samplerOption;
        uint32_t drawOption;
        uint32_t viewMask;
    };

    // Where and for which view Render draws: the context and its target's size, the
    // primitive programs, the drawer of the built-in shapes (or null), and the view's
    // camera (no camera draws only the texture rectangles).
    struct DrawTarget {
        ImplGpu::RenderingContextGpu* context = nullptr;
        const PrimitivePrograms* programs = nullptr;
        PrimitiveRenderer* shapes = nullptr;
        const Matrix44* view = nullptr;
        const Matrix44* projection = nullptr;
        uint32_t viewIndex = 0;
        uint32_t width = 0;
        uint32_t height = 0;
    };
    // The depth screen-space lines are unprojected at, and the depths of a texture
    // rectangle's backdrop and picture.
    static constexpr float kScreenLineDepth = 0.99f;
    static constexpr float kBackdropDepth = 0.6f;
    static constexpr float kPictureDepth = 0.5f;

    [[nodiscard]] static Bucket BucketOf(uint32_t colour);

    // Makes room for `shapeCapacity` shape records and empties everything.
    void Initialize(uint32_t shapeCapacity);

    void AddLine(const Vector4& start, const Vector4& end, uint32_t colour, uint32_t viewMask);
    void AddQuad(const Vector4 points[4], uint32_t colour, uint32_t viewMask);
    // The 12 edges of the axis-aligned box.
    void AddBox(const Vector4& minCorner, const Vector4& maxCorner, uint32_t colour, uint32_t viewMask);
    // The 12 edges of the volume the view-projection matrix maps to clip space.
    void AddFrustum(const Matrix44& viewProjection, uint32_t colour, uint32_t viewMask);
    // Three unit circles outlining the ellipsoid; claims past the capacity are dropped.
    void AddEllipsoid(const Vector4& position, const Vector4& radii, const qel::math::Quaternion& rotation,
                      uint32_t colour, uint32_t viewMask);
    // False when the frame's 64 rectangles are taken.
    bool AddTextureRectangle(const TextureRectangle& rectangle);
    void Clear();
    // Draws what the view's mask bit selects: lines and quads bucket by bucket (only the
    // blended bucket blends), then the shapes, then the texture rectangles. Returns the
    // draw calls made.
    uint32_t Render(const DrawTarget& target);

    // Readers for the render thread, between frames' additions.
    [[nodiscard]] const std::vector<LineRecord>& GetLines(Bucket bucket) const { return lines_[bucket]; }
    [[nodiscard]] const std::vector<QuadRecord>& GetQuads(Bucket bucket) const { return quads_[bucket]; }
    [[nodiscard]] uint32_t GetShapeCount() const;
    [[nodiscard]] const ShapeRecord& GetShape(uint32_t index) const { return shapes_[index]; }
    [[nodiscard]] uint32_t GetTextureRectangleCount() const { return textureRectangleCount_; }

private:
    uint32_t DrawPrimitives(const DrawTarget& target);
    uint32_t DrawTextureRectangles(const DrawTarget& target);
    bool DrawBatch(const DrawTarget& target, uint32_t topology, const Matrix44& world, uint32_t colour);

    std::mutex lock_;
    // Vertices of one batch, kept between frames so drawing allocates nothing once grown.
    std::vector<PrimitiveVertex> batch_;
    std::array<std::vector<LineRecord>, kBucketCount> lines_;
    std::array<std::vector<QuadRecord>, kBucketCount> quads_;
    std::vector<ShapeRecord> shapes_;
    std::atomic<uint32_t> shapeCount_{0};
    std::array<TextureRectangle, kTextureRectangleCapacity> textureRectangles_{};
    uint32_t textureRectangleCount_ = 0;
};

}  // namespace rk::vadrel
