#include "engine/render/fx/debug_primitive_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace rk::vadrel {
namespace {

using qel::math::Vector4;
using DebugBucket = DebugPrimitiveRenderer::Bucket;

TEST(DebugPrimitiveRendererTest, LinesSortIntoBucketsByAlpha) {
    DebugPrimitiveRenderer renderer;
    renderer.Initialize(8);
    const Vector4 a{0, 0, 0, 1};
    const Vector4 b{1, 0, 0, 1};
    renderer.AddLine(a, b, 0xFF102030u, 1u);
    renderer.AddLine(a, b, 0x00FFFFFFu, 1u);
    renderer.AddLine(a, b, 0x80FFFFFFu, 0u);
    renderer.AddLine(a, b, 0x01000000u, 2u);
    EXPECT_EQ(renderer.GetLines(DebugPrimitiveRenderer::kOpaqueBucket).size(), 1u);
    EXPECT_EQ(renderer.GetLines(DebugPrimitiveRenderer::kZeroAlphaBucket).size(), 1u);
    EXPECT_EQ(renderer.GetLines(DebugPrimitiveRenderer::kBlendedBucket).size(), 2u);
    EXPECT_EQ(renderer.GetLines(DebugPrimitiveRenderer::kBlendedBucket)[0].viewMask, 0u);

    const Vector4 quad[4] = {a, b, a, b};
    renderer.AddQuad(quad, 0x00000000u, 1u);
    EXPECT_EQ(renderer.GetQuads(DebugPrimitiveRenderer::kZeroAlphaBucket).size(), 1u);
    renderer.Clear();
    for (uint32_t bucket = 0; bucket < DebugPrimitiveRenderer::kBucketCount; ++bucket) {
        EXPECT_TRUE(renderer.GetLines(static_cast<DebugBucket>(bucket)).empty());
        EXPECT_TRUE(renderer.GetQuads(static_cast<DebugBucket>(bucket)).empty());
    }
}

TEST(DebugPrimitiveRendererTest, BoxesAndFrustumsAddTwelveAxisEdges) {
    DebugPrimitiveRenderer renderer;
    renderer.Initialize(0);
    renderer.AddBox(Vector4{-1, -2, -3, 1}, Vector4{1, 2, 3, 1}, 0xFFFFFFFFu, 1u);
    const auto& box = renderer.GetLines(DebugPrimitiveRenderer::kOpaqueBucket);
    ASSERT_EQ(box.size(), 12u);
    int edgesPerAxis[3] = {};
    for (const auto& line : box) {
        int changed = 0;
        for (int axis = 0; axis < 3; ++axis) {
            if (line.start[axis] != line.end[axis]) {
                ++edgesPerAxis[axis];
                ++changed;
            }
        }
        EXPECT_EQ(changed, 1);
    }
    EXPECT_EQ(edgesPerAxis[0], 4);
    EXPECT_EQ(edgesPerAxis[1], 4);
    EXPECT_EQ(edgesPerAxis[2], 4);
    // The first four edges lie in the face at min y.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(box[i].start[1], -2.0f);
        EXPECT_EQ(box[i].end[1], -2.0f);
    }

    renderer.Clear();
    // Scaling clip space by 2 makes the unprojected box half as large.
    const qel::math::Matrix44 viewProjection = qel::math::MakeScaleMatrix(2.0f, 2.0f, 2.0f);
    renderer.AddFrustum(viewProjection, 0xFFFFFFFFu, 1u);
    const auto& frustum = renderer.GetLines(DebugPrimitiveRenderer::kOpaqueBucket);
    ASSERT_EQ(frustum.size(), 12u);
    for (const auto& line : frustum) {
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_FLOAT_EQ(std::fabs(line.start[axis]), 0.5f);
        }
    }
    EXPECT_FLOAT_EQ(frustum[0].start[2], 0.5f);  // near face at clip depth 1
    EXPECT_FLOAT_EQ(frustum[4].start[2], 0.0f);  // far face at clip depth 0
}

TEST(DebugPrimitiveRendererTest, EllipsoidCirclesLieOnTheEllipsoidAndExcessIsDropped) {
    DebugPrimitiveRenderer renderer;
    renderer.Initialize(7);
    const Vector4 centre{10.0f, 1.0f, -2.0f, 1.0f};
    const Vector4 radii{2.0f, 3.0f, 4.0f, 0.0f};
    renderer.AddEllipsoid(centre, radii, qel::math::kIdentityQuaternion, 0xFF00FF00u, 1u);
    ASSERT_EQ(renderer.GetShapeCount(), 3u);
    for (uint32_t shape = 0; shape < 3; ++shape) {
        const auto& record = renderer.GetShape(shape);
        EXPECT_EQ(record.kind, DebugPrimitiveRenderer::kUnitCircleShape);
        for (int step = 0; step < 8; ++step) {
            const float angle = static_cast<float>(step) * 0.785398f;
            const Vector4 onCircle{std::cos(angle), 0.0f, std::sin(angle), 1.0f};
            const Vector4 p = qel::math::TransformPoint(record.transform, onCircle);
            const float dx = (p.x - centre.x) / radii.x;
            const float dy = (p.y - centre.y) / radii.y;
            const float dz = (p.z - centre.z) / radii.z;
            EXPECT_NEAR(dx * dx + dy * dy + dz * dz, 1.0f, 1e-4f) << shape << " " << step;
        }
    }
    renderer.AddEllipsoid(centre, radii, qel::math::kIdentityQuaternion, 0xFF00FF00u, 1u);
    renderer.AddEllipsoid(centre, radii, qel::math::kIdentityQuaternion, 0xFF00FF00u, 1u);
    EXPECT_EQ(renderer.GetShapeCount(), 7u);
    renderer.Clear();
    EXPECT_EQ(renderer.GetShapeCount(), 0u);
}

TEST(DebugPrimitiveRendererTest, TextureRectanglesStopAtTheFrameCapacity) {
    DebugPrimitiveRenderer renderer;
    renderer.Initialize(0);
    const DebugPrimitiveRenderer::TextureRectangle rectangle{nullptr, 0, 0, 16, 16, 0, 0, 1u};
    for (uint32_t i = 0; i < DebugPrimitiveRenderer::kTextureRectangleCapacity; ++i) {
        EXPECT_TRUE(renderer.AddTextureRectangle(rectangle));
    }
    EXPECT_FALSE(renderer.AddTextureRectangle(rectangle));
    EXPECT_EQ(renderer.GetTextureRectangleCount(), DebugPrimitiveRenderer::kTextureRectangleCapacity);
    renderer.Clear();
    EXPECT_TRUE(renderer.AddTextureRectangle(rectangle));
}

TEST(DebugPrimitiveRendererTest, ThreadsAddWithoutLosingRecords) {
    DebugPrimitiveRenderer renderer;
    constexpr uint32_t kDebugThreads = 4;
    constexpr uint32_t kDebugPerThread = 200;
    renderer.Initialize(kDebugThreads * kDebugPerThread * 3);
    std::vector<std::thread> threads;
    for (uint32_t t = 0; t < kDebugThreads; ++t) {
        threads.emplace_back([&renderer] {
            for (uint32_t i = 0; i < kDebugPerThread; ++i) {
                renderer.AddLine(Vector4{0, 0, 0, 1}, Vector4{1, 1, 1, 1}, 0x80000000u, 1u);
                renderer.AddEllipsoid(Vector4{0, 0, 0, 1}, Vector4{1, 1, 1, 0}, qel::math::kIdentityQuaternion,
                                      0xFFFFFFFFu, 1u);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(renderer.GetLines(DebugPrimitiveRenderer::kBlendedBucket).size(), kDebugThreads * kDebugPerThread);
    EXPECT_EQ(renderer.GetShapeCount(), kDebugThreads * kDebugPerThread * 3);
}

}  // namespace
}  // namespace rk::vadrel
