#include "engine/devtools/debug_draw/debug_mesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/devtools/debug_draw/debug_draw_context.h"
#include "engine/devtools/debug_draw/debug_mesh_group.h"
#include "tests/engine/render/device/recording_device_fixture.h"
#include "tests/support/counting_allocator.h"

namespace {

using qel::math::Matrix44;
using qel::math::Vector4;
using rk::gfx::DebugDrawContext;
using rk::gfx::DebugMesh;

// Remembers the shapes asked for instead of drawing them.
class ShapeRecordingContext final : public DebugDrawContext {
public:
    ShapeRecordingContext() : DebugDrawContext(nullptr) {}
    struct Drawn {
        Matrix44 matrix;
        uint32_t shape;
    };
    void DrawShape(const Matrix44& matrix, uint32_t, uint32_t shape) override { drawn.push_back({matrix, shape}); }
    std::vector<Drawn> drawn;
};

// A quad of two triangles facing up and one facing down.
struct FacingMesh {
    Vector4 points[4] = {{0, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}, {1, 0, 1, 1}};
    int32_t triangles[2][3] = {{0, 1, 2}, {0, 2, 1}};
    [[nodiscard]] rk::dbg::DebugTriangleMesh View() const { return {points, triangles}; }
};

TEST(DebugMesh, TrianglesAreCappedAtWhatSixteenBitIndicesReach) {
    const Vector4 points[3] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}};
    const std::vector<std::array<int32_t, 3>> many(30000, {0, 1, 2});
    test_support::CountingAllocator heap;
    DebugMesh mesh(&heap);
    mesh.BuildTriangles({points, std::span<const int32_t[3]>(reinterpret_cast<const int32_t(*)[3]>(many.data()), many.size())});
    EXPECT_EQ(mesh.GetNormals().size(), 21845u);
    EXPECT_EQ(mesh.GetIndices().size(), 65535u);
    EXPECT_EQ(mesh.GetIndices().back(), 65534u);
    EXPECT_EQ(mesh.GetTopology(), DebugMesh::Topology::kTriangles);
}

TEST(DebugMesh, FacesAreShadedByHowFarTheyFaceUp) {
    test_support::CountingAllocator heap;
    DebugMesh mesh(&heap);
    const FacingMesh quad;
    mesh.BuildTriangles(quad.View());
    ASSERT_EQ(mesh.GetNormals().size(), 2u);
    EXPECT_FLOAT_EQ(mesh.GetNormals()[0].y, 1.0f);
    EXPECT_FLOAT_EQ(mesh.GetNormals()[1].y, -1.0f);
    EXPECT_EQ(mesh.GetVertices()[0].color, 0xFFFFFFFFu);  // white when built
    mesh.SetColor(0x804020FFu);                           // 0xRRGGBBAA
    EXPECT_EQ(mesh.GetVertices()[0].color, 0xFF204080u);   // facing up: the colour, bytes reversed
    EXPECT_EQ(mesh.GetVertices()[3].color, 0xFF000000u);   // facing down: dark, alpha kept
}

TEST(DebugMesh, ADegenerateTriangleTakesTheDefaultNormal) {
    test_support::CountingAllocator heap;
    DebugMesh mesh(&heap);
    const Vector4 points[3] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {2, 2, 2, 1}};
    const int32_t triangles[2][3] = {{0, 1, 2}, {0, 1, 5}};  // the second names no point
    mesh.BuildTriangles({points, triangles});
    ASSERT_EQ(mesh.GetNormals().size(), 1u);
    EXPECT_FALSE(std::isnan(mesh.GetNormals()[0].x));
    EXPECT_FLOAT_EQ(mesh.GetNormals()[0].y, 1.0f);
}

TEST(DebugMesh, WireframesAndLinesIndexTheSourcePoints) {
    test_support::CountingAllocator heap;
    const FacingMesh quad;
    DebugMesh wire(&heap);
    wire.BuildWireframe(quad.View());
    EXPECT_EQ(wire.GetTopology(), DebugMesh::Topology::kLines);
    EXPECT_EQ(wire.GetVertices().size(), 4u);
    EXPECT_EQ(wire.GetIndices(), (std::vector<uint16_t>{0, 1, 1, 2, 2, 0, 0, 2, 2, 1, 1, 0}));
    wire.SetColor(0x11223344u);
    EXPECT_EQ(wire.GetVertices()[2].color, 0x44332211u);

    const int32_t edges[2][2] = {{0, 3}, {3, 9}};
    DebugMesh lines(&heap);
    lines.BuildLines({quad.points, edges});
    EXPECT_EQ(lines.GetIndices(), (std::vector<uint16_t>{0, 3}));
    DebugMesh copy(&heap);
    copy.Copy(lines);
    EXPECT_EQ(copy.GetIndices(), lines.GetIndices());
}

TEST(DebugDrawContext, ShapesTakeTheirScalesAndPlaces) {
    ShapeRecordingContext context;
    context.DrawCapsule(qel::math::IdentityMatrix(), 0.5f, 0.0f, 0xFFFFFFFFu);
    ASSERT_EQ(context.drawn.size(), 2u) << "a capsule of no height is only its caps";
    EXPECT_EQ(context.drawn[0].shape, DebugDrawContext::kShapeHalfCircle);
    EXPECT_FLOAT_EQ(context.drawn[1].matrix(1, 1), -0.5f);  // the lower cap mirrored

    context.drawn.clear();
    context.DrawCapsule(qel::math::IdentityMatrix(), 0.5f, 2.0f, 0xFFFFFFFFu);
    ASSERT_EQ(context.drawn.size(), 3u);
    EXPECT_EQ(context.drawn[0].shape, DebugDrawContext::kShapeCapsuleSides);
    EXPECT_FLOAT_EQ(context.drawn[0].matrix(1, 1), 4.0f);
    EXPECT_FLOAT_EQ(context.drawn[0].matrix(3, 1), -2.0f);
    EXPECT_FLOAT_EQ(context.drawn[1].matrix(3, 1), 2.0f);

    context.drawn.clear();
    context.DrawBoxMinMax({0, 2, 4, 0}, {2, 6, 10, 0}, 0xFFFFFFFFu);
    ASSERT_EQ(context.drawn.size(), 1u);
    EXPECT_EQ(context.drawn[0].shape, DebugDrawContext::kShapeBox);
    EXPECT_FLOAT_EQ(context.drawn[0].matrix(1, 1), 2.0f);
    EXPECT_FLOAT_EQ(context.drawn[0].matrix(3, 2), 7.0f);

    context.drawn.clear();
    context.DrawCapsuleCross(qel::math::IdentityMatrix(), 1.0f, 1.0f, 0xFFFFFFFFu);
    EXPECT_EQ(context.drawn.size(), 6u);
    context.DrawDisc(qel::math::IdentityMatrix(), 3.0f, 0xFFFFFFFFu);
    EXPECT_EQ(context.drawn.back().shape, DebugDrawContext::kShapeCircle);
    EXPECT_FLOAT_EQ(context.drawn.back().matrix(2, 2), 3.0f);
}

TEST(DebugDrawContext, StateFieldsTakeOnlyTheirValues) {
    ShapeRecordingContext context;
    struct Case {
        uint32_t field;
        uint32_t value;
        bool takes;
    };
    const Case cases[] = {{0, 1, true}, {1, 2, false}, {4, 3, true}, {5, 4, false}, {6, 200, true},
                          {6, 300, false}, {7, 0xDEADBEEF, true}, {8, 1, true}, {9, 2, true}, {10, 1, false}};
    for (const Case& c : cases) {
        const rk::gfx::DebugRenderState before = context.GetState(1);
        context.SetState(1, c.field, c.value);
        const rk::gfx::DebugRenderState& after = context.GetState(1);
        const bool changed = std::memcmp(&before, &after, sizeof before) != 0;
        EXPECT_EQ(changed, c.takes) << "field " << c.field << " value " << c.value;
    }
    EXPECT_EQ(context.GetState(1).switches[2], 1);  // field 8 set all three
    EXPECT_EQ(context.GetState(1).modes[0], 2);     // field 9 set all three
    EXPECT_EQ(context.GetState(0).wordValue, 0u);   // the other block untouched
    context.SetState(2, 0, 1);                      // no third block: nothing
}

TEST(DebugDrawContext, ColoursAndTopologiesConvert) {
    EXPECT_EQ(rk::gfx::ToPrimitiveArgb(0x11223344u), 0x44112233u);
    const uint32_t expected[] = {rk::vadrel::kTopologyPointList, rk::vadrel::kTopologyLineList,
                                 rk::vadrel::kTopologyTriangleList, rk::vadrel::kTopologyTriangleStrip,
                                 rk::vadrel::kTopologyLineList};
    for (uint32_t topology = 0; topology < 5; ++topology) {
        EXPECT_EQ(rk::gfx::ToContextTopology(topology), expected[topology]) << topology;
    }
}

class DebugMeshDrawingTest : public device_test::RecordingDeviceFixture {};

TEST_F(DebugMeshDrawingTest, AGroupDrawsEachMeshAndReleasesThem) {
    test_support::CountingAllocator heap;
    rk::vadrel::RefPtr<rk::vadrel::PrimitiveRenderer> renderer(new rk::vadrel::PrimitiveRenderer(device_));
    DebugDrawContext context(renderer.Get());
    context.Attach(context_);
    context.BeginWorld(qel::math::IdentityMatrix(), qel::math::IdentityMatrix());
    rk::dbg::DebugMeshGroup* group = rk::dbg::DebugMeshGroup::Create(&heap);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(group) % 16, 0u);
    EXPECT_TRUE(group->IsShownInView(33));
    group->viewMask = 1u << 3;
    EXPECT_TRUE(group->IsShownInView(35));
    EXPECT_FALSE(group->IsShownInView(2));
    const FacingMesh quad;
    for (int i = 0; i < 2; ++i) {
        auto* mesh = new (&heap) DebugMesh(&heap);
        mesh->AddRef();
        mesh->BuildTriangles(quad.View());
        ASSERT_TRUE(group->AddMesh(mesh));
        mesh->Release();
    }
    auto* empty = new (&heap) DebugMesh(&heap);
    empty->AddRef();
    ASSERT_TRUE(group->AddMesh(empty));
    empty->Release();
    native_->ClearCalls();
    group->Draw(context);
    EXPECT_EQ(native_->CountCalls("DrawIndexed"), 2u);  // the empty mesh draws nothing
    group->Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

}  // namespace
