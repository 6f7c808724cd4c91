#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/math/matrix.h"
#include "engine/core/math/quaternion.h"

namespace rk::vadrel {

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

    // Readers for the render thread, between frames' additions.
    [[nodiscard]] const std::vector<LineRecord>& GetLines(Bucket bucket) const { return lines_[bucket]; }
    [[nodiscard]] const std::vector<QuadRecord>& GetQuads(Bucket bucket) const { return quads_[bucket]; }
    [[nodiscard]] uint32_t GetShapeCount() const;
    [[nodiscard]] const ShapeRecord& GetShape(uint32_t index) const { return shapes_[index]; }
    [[nodiscard]] uint32_t GetTextureRectangleCount() const { return textureRectangleCount_; }

private:
    std::mutex lock_;
    std::array<std::vector<LineRecord>, kBucketCount> lines_;
    std::array<std::vector<QuadRecord>, kBucketCount> quads_;
    std::vector<ShapeRecord> shapes_;
    std::atomic<uint32_t> shapeCount_{0};
    std::array<TextureRectangle, kTextureRectangleCapacity> textureRectangles_{};
    uint32_t textureRectangleCount_ = 0;
};

}  // namespace rk::vadrel
