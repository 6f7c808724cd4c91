#include "engine/render/resource/occlusion_buffer.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/render/base/scratch_allocator.h"

namespace {

using rk::vadrel::OccluderBatch;
using rk::vadrel::OcclusionBoxTest;
using rk::vadrel::OcclusionBuffer;
using rk::vadrel::OcclusionTriangleBlock;
using rk::vadrel::ScratchAllocator;
namespace vr = rk::vadrel;

constexpr rk::vadrel::Matrix44 kOcclusionTestIdentity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// Vertices are given in pixels with w = 1, so they land on the screen where written.
struct OcclusionScene {
    ScratchAllocator allocator;
    std::unique_ptr<OcclusionBuffer> buffer = std::make_unique<OcclusionBuffer>();
    std::vector<std::array<float, 4>> vertices;
    std::vector<uint16_t> indices;

    OcclusionScene() { buffer->Reset(); }

    void AddTriangle(std::array<float, 4> a, std::array<float, 4> b, std::array<float, 4> c) {
        for (const auto& v : {a, b, c}) {
            indices.push_back(static_cast<uint16_t>(vertices.size()));
            vertices.push_back(v);
        }
    }
    // A quad from (x0, y0) to (x1, y1) at one depth, as two positive triangles.
    void AddRectangle(float x0, float y0, float x1, float y1, float depth) {
        AddTriangle({x0, y0, depth, 1}, {x1, y0, depth, 1}, {x1, y1, depth, 1});
        AddTriangle({x0, y0, depth, 1}, {x1, y1, depth, 1}, {x0, y1, depth, 1});
    }
    bool Submit(uint32_t cullMode = 0, uint32_t segment = 0) {
        OccluderBatch batch(*buffer, allocator, segment);
        const bool stored = batch.AddTriangles(cullMode, reinterpret_cast<const float(*)[4]>(vertices.data()),
                                               static_cast<uint32_t>(vertices.size()), indices.data(),
                                               static_cast<uint32_t>(indices.size()));
        batch.Flush();
        vertices.clear();
        indices.clear();
        return stored;
    }
    bool Rasterize() {
        if (!buffer->AllocateIfUsed(allocator)) return false;
        for (uint32_t tile = 0; tile < vr::kOcclusionTileCount; ++tile) buffer->RasterizeTile(tile);
        return true;
    }
    uint32_t StoredIn(uint32_t tile, uint32_t segment = 0) const {
        uint32_t count = 0;
        for (const OcclusionTriangleBlock* b = buffer->Head(tile, segment); b != nullptr; b = b->previous) count += b->count;
        return count;
    }
    uint32_t StoredTotal() const {
        uint32_t count = 0;
        for (uint32_t tile = 0; tile < vr::kOcclusionTileCount; ++tile) count += StoredIn(tile);
        return count;
    }
};

TEST(OcclusionBuffer, DepthIsStoredByTwoByTwoQuads) {
    EXPECT_EQ(OcclusionBuffer::DepthIndex(0, 0), 0u);
    EXPECT_EQ(OcclusionBuffer::DepthIndex(1, 0), 1u);
    EXPECT_EQ(OcclusionBuffer::DepthIndex(0, 1), 2u);
    EXPECT_EQ(OcclusionBuffer::DepthIndex(1, 1), 3u);
    EXPECT_EQ(OcclusionBuffer::DepthIndex(2, 0), 4u);
    EXPECT_EQ(OcclusionBuffer::DepthIndex(0, 2), 640u);
    EXPECT_EQ(OcclusionBuffer::DepthIndex(319, 191), 320u * 192u - 1u);
}

TEST(OcclusionBuffer, TrianglesAreBinnedIntoTheTilesTheirBoxesTouch) {
    OcclusionScene scene;
    scene.AddTriangle({2, 2, 0.5f, 1}, {30, 2, 0.5f, 1}, {2, 30, 0.5f, 1});  // tile 0 only
    scene.Submit();
    EXPECT_EQ(scene.StoredTotal(), 1u);
    EXPECT_EQ(scene.StoredIn(0), 1u);

    OcclusionScene corner;
    corner.AddTriangle({30, 40, 0.5f, 1}, {50, 40, 0.5f, 1}, {30, 56, 0.5f, 1});  // around (40, 48)
    corner.Submit();
    for (uint32_t tile : {0u, 1u, 8u, 9u}) EXPECT_EQ(corner.StoredIn(tile), 1u) << tile;
    EXPECT_EQ(corner.StoredTotal(), 4u);

    OcclusionScene offScreen;
    offScreen.AddTriangle({-50, 2, 0.5f, 1}, {-10, 2, 0.5f, 1}, {-50, 30, 0.5f, 1});
    offScreen.Submit();
    EXPECT_EQ(offScreen.StoredTotal(), 0u);
    EXPECT_FALSE(offScreen.buffer->AllocateIfUsed(offScreen.allocator));
    EXPECT_FALSE(offScreen.buffer->HasDepth());
}

TEST(OcclusionBuffer, AFullBlockStartsAnotherLinkedBehindIt) {
    OcclusionScene scene;
    for (int i = 0; i < 257; ++i) scene.AddTriangle({2, 2, 0.5f, 1}, {30, 2, 0.5f, 1}, {2, 30, 0.5f, 1});
    scene.Submit();
    const OcclusionTriangleBlock* newest = scene.buffer->Head(0, 0);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->count, 1u);
    ASSERT_NE(newest->previous, nullptr);
    EXPECT_EQ(newest->previous->count, 256u);
    EXPECT_EQ(newest->previous->previous, nullptr);
}

TEST(OcclusionBuffer, NearPlaneClippingAndCullModes) {
    // Inside the near plane means z < w.
    struct Case {
        const char* name;
        std::array<float, 4> a, b, c;
        uint32_t cullMode;
        uint32_t stored;
    };
    const std::array<float, 4> in0{10, 10, 0.5f, 1}, in1{30, 10, 0.5f, 1}, in2{10, 30, 0.5f, 1};
    const std::array<float, 4> behind{10, 30, 2.0f, 1};
    const Case cases[] = {
        {"all inside", in0, in1, in2, 0, 1},
        {"two inside make a quad", in0, in1, behind, 0, 2},
        {"one inside", in0, {30, 10, 2.0f, 1}, behind, 0, 1},
        {"none inside", {10, 10, 2, 1}, {30, 10, 2, 1}, behind, 0, 0},
        {"positive, mode 1", in0, in1, in2, 1, 0},
        {"negative, mode 1", in0, in2, in1, 1, 1},
        {"positive, mode 2", in0, in1, in2, 2, 1},
        {"negative, mode 2", in0, in2, in1, 2, 0},
        {"negative, mode 0", in0, in2, in1, 0, 1},
    };
    for (const Case& c : cases) {
        OcclusionScene scene;
        scene.AddTriangle(c.a, c.b, c.c);
        scene.Submit(c.cullMode);
        EXPECT_EQ(scene.StoredTotal(), c.stored) << c.name;
        for (const OcclusionTriangleBlock* b = scene.buffer->Head(0, 0); b != nullptr; b = b->previous) {
            for (uint32_t i = 0; i < b->count; ++i) {
                const auto& v = b->triangles[i].vertices;
                const float area = (v[1][0] - v[0][0]) * (v[2][1] - v[0][1]) - (v[2][0] - v[0][0]) * (v[1][1] - v[0][1]);
                EXPECT_GE(area, 0.0f) << c.name;
                for (const auto& vertex : v) EXPECT_LE(vertex[2], 1.0f + 1e-6f) << c.name;
            }
        }
    }
}

TEST(OcclusionBuffer, IndicesPastTheVertexCountAreSkipped) {
    OcclusionScene scene;
    scene.AddTriangle({2, 2, 0.5f, 1}, {30, 2, 0.5f, 1}, {2, 30, 0.5f, 1});
    scene.indices[2] = 7;
    scene.Submit();
    EXPECT_EQ(scene.StoredTotal(), 0u);
}

TEST(OcclusionBuffer, RasterisationKeepsTheNearestDepthAndFillsCoarseCells) {
    OcclusionScene scene;
    scene.AddRectangle(-1, -1, 321, 193, 0.25f);
    scene.AddRectangle(-1, -1, 100, 193, 0.5f);
    scene.AddRectangle(200, 100, 321, 193, 0.125f);  // farther: hidden behind 0.25
    scene.Submit(0, 5);
    ASSERT_TRUE(scene.Rasterize());
    EXPECT_FLOAT_EQ(scene.buffer->GetDepth(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(scene.buffer->GetDepth(99, 191), 0.5f);
    EXPECT_FLOAT_EQ(scene.buffer->GetDepth(150, 7), 0.25f);
    EXPECT_FLOAT_EQ(scene.buffer->GetDepth(319, 191), 0.25f);
    EXPECT_FLOAT_EQ(scene.buffer->GetCoarse(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(scene.buffer->GetCoarse(39, 23), 0.25f);
    // Cell 12 spans x 96..103: its smallest depth is the far half.
    EXPECT_FLOAT_EQ(scene.buffer->GetCoarse(12, 0), 0.25f);
}

TEST(OcclusionBuffer, EmptyTilesReadTheMostNegativeFloatAndCellsNeverExceedOne) {
    OcclusionScene scene;
    scene.AddRectangle(-1, -1, 40, 48, 0.75f);
    for (auto& v : scene.vertices) {
        for (float& lane : v) lane *= 4.0f;  // the same points with w = 4
    }
    scene.Submit();
    ASSERT_TRUE(scene.Rasterize());
    EXPECT_FLOAT_EQ(scene.buffer->GetDepth(10, 10), 0.75f);
    EXPECT_FLOAT_EQ(scene.buffer->GetDepth(200, 100), vr::kOcclusionEmptyDepth);
    EXPECT_FLOAT_EQ(scene.buffer->GetCoarse(30, 20), vr::kOcclusionEmptyDepth);

    // Negative w with z below it projects to a depth above one.
    OcclusionScene beyond;
    beyond.AddRectangle(-1, -1, 321, 193, 0.5f);
    for (auto& v : beyond.vertices) v = {-v[0], -v[1], -2.0f, -1.0f};
    beyond.AddTriangle({300, 180, 0.5f, 1}, {310, 180, 0.5f, 1}, {300, 190, 0.5f, 1});
    beyond.Submit();
    ASSERT_TRUE(beyond.Rasterize());
    EXPECT_FLOAT_EQ(beyond.buffer->GetDepth(10, 10), 2.0f);
    EXPECT_FLOAT_EQ(beyond.buffer->GetCoarse(3, 3), 1.0f);
}

TEST(OcclusionBuffer, BoxTestsAgainstAFullScreenOccluder) {
    OcclusionScene scene;
    scene.AddRectangle(-1, -1, 321, 193, 0.5f);
    scene.Submit();
    ASSERT_TRUE(scene.Rasterize());
    struct Case {
        const char* name;
        std::array<float, 4> low, high;
        uint32_t coarse;
    };
    const Case cases[] = {
        {"behind the occluder", {50, 50, 0.1f, 0}, {80, 80, 0.3f, 0}, vr::kOcclusionHidden},
        {"in front of it", {50, 50, 0.65f, 0}, {80, 80, 0.7f, 0}, vr::kOcclusionNeedsFineTest},
        {"across the near plane", {50, 50, 0.6f, 0}, {80, 80, 0.95f, 0}, vr::kOcclusionVisible},
        {"left of the screen", {-90, 50, 0.6f, 0}, {-40, 80, 0.7f, 0}, vr::kOcclusionHidden},
    };
    for (const Case& c : cases) {
        OcclusionBoxTest test{};
        EXPECT_EQ(scene.buffer->TestBoxCoarse(test, c.low.data(), c.high.data(), kOcclusionTestIdentity), c.coarse)
            << c.name;
        if (c.coarse == vr::kOcclusionNeedsFineTest) {
            EXPECT_TRUE(scene.buffer->TestBoxFine(test.corners)) << c.name;
        }
    }
}

TEST(OcclusionBuffer, FineTestLooksThroughHolesTheCoarseCellsHide) {
    OcclusionScene scene;
    // Covers everything but one pixel column pair at x 100..101, which the coarse cells see
    // only as their smallest depth.
    scene.AddRectangle(-1, -1, 99.5f, 193, 0.5f);
    scene.AddRectangle(101.5f, -1, 321, 193, 0.5f);
    scene.Submit();
    ASSERT_TRUE(scene.Rasterize());
    EXPECT_FLOAT_EQ(scene.buffer->GetDepth(100, 50), vr::kOcclusionEmptyDepth);

    OcclusionBoxTest overHole{};
    const float low[4] = {97, 40, 0.1f, 0};
    const float high[4] = {104, 60, 0.2f, 0};
    ASSERT_EQ(scene.buffer->TestBoxCoarse(overHole, low, high, kOcclusionTestIdentity), vr::kOcclusionNeedsFineTest);
    EXPECT_TRUE(scene.buffer->TestBoxFine(overHole.corners));

    OcclusionBoxTest besideHole{};
    const float lowBeside[4] = {20, 40, 0.1f, 0};
    const float highBeside[4] = {60, 60, 0.2f, 0};
    EXPECT_EQ(scene.buffer->TestBoxCoarse(besideHole, lowBeside, highBeside, kOcclusionTestIdentity),
              vr::kOcclusionHidden);
    EXPECT_FALSE(scene.buffer->TestBoxFine(besideHole.corners));
}

TEST(OcclusionBuffer, ABoxBehindTheFarPlaneIsTestedJustAboveZero) {
    OcclusionScene scene;
    scene.AddRectangle(-1, -1, 321, 193, 0.0f);
    scene.Submit();
    ASSERT_TRUE(scene.Rasterize());
    OcclusionBoxTest test{};
    const float low[4] = {50, 50, -0.9f, 0};
    const float high[4] = {80, 80, -0.5f, 0};
    EXPECT_EQ(scene.buffer->TestBoxCoarse(test, low, high, kOcclusionTestIdentity), vr::kOcclusionNeedsFineTest);
}

TEST(OcclusionBuffer, DebugImageColoursAndRefusals) {
    OcclusionScene scene;
    scene.AddRectangle(-1, -1, 32, 193, 0.005f);
    scene.AddRectangle(64, -1, 96, 193, 0.5f);
    scene.Submit();
    ASSERT_TRUE(scene.Rasterize());
    constexpr uint32_t kEmpty = 0x11223344u;
    std::vector<uint32_t> image(96 * 192, 0xdeadbeefu);
    const uint32_t pitch = 96 * sizeof(uint32_t);
    EXPECT_FALSE(scene.buffer->DrawDebugImage(image.data(), pitch, 16, 0, 32, 32, kEmpty));
    EXPECT_FALSE(scene.buffer->DrawDebugImage(image.data(), pitch, 0, 0, 352, 32, kEmpty));
    EXPECT_EQ(image[0], 0xdeadbeefu);
    ASSERT_TRUE(scene.buffer->DrawDebugImage(image.data(), pitch, 0, 32, 96, 32, kEmpty));
    EXPECT_EQ(image[0], 0xdeadbeefu);  // rows above the rectangle stay untouched
    EXPECT_EQ(image[32 * 96 + 0], 0x7f7f7f7fu);
    EXPECT_EQ(image[32 * 96 + 40], kEmpty);
    EXPECT_EQ(image[32 * 96 + 70], 0xffffffffu);

    OcclusionBuffer unused{};
    unused.Reset();
    EXPECT_FALSE(unused.DrawDebugImage(image.data(), pitch, 0, 0, 32, 32, kEmpty));
}

TEST(OcclusionBuffer, ScreenMatrixMapsClipSpaceToPixels) {
    vr::Matrix44 screen;
    vr::BuildOcclusionScreenMatrix(kOcclusionTestIdentity, kOcclusionTestIdentity, screen);
    const float positions[2][3] = {{1, 1, 0.5f}, {-1, -1, 0}};
    float out[2][4];
    vr::TransformOccluderVertices(screen, positions, sizeof(positions[0]), 2, out);
    EXPECT_FLOAT_EQ(out[0][0], 320.0f);
    EXPECT_FLOAT_EQ(out[0][1], 0.0f);
    EXPECT_FLOAT_EQ(out[0][2], 0.5f);
    EXPECT_FLOAT_EQ(out[0][3], 1.0f);
    EXPECT_FLOAT_EQ(out[1][0], 0.0f);
    EXPECT_FLOAT_EQ(out[1][1], 192.0f);
}

}  // namespace
