#include "engine/render/resource/primitive_renderer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "tests/engine/render/device/recording_device_fixture.h"

namespace {

using rk::vadrel::PrimitiveBatch;
using rk::vadrel::PrimitiveRenderer;
using rk::vadrel::PrimitiveVertex;

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST(PrimitiveShapes, KindsTileTheBuffersAndStayInsideTheirVertices) {
    PrimitiveVertex vertices[PrimitiveRenderer::kShapeVertexCount];
    uint16_t indices[PrimitiveRenderer::kShapeIndexCount];
    PrimitiveRenderer::BuildShapes(vertices, indices);

    // Vertices per kind, from the shapes themselves.
    const uint32_t vertexCounts[PrimitiveRenderer::kShapeCount] = {4, 12, 12, 24, 4, 8, 5, 8};
    uint32_t nextVertex = 0;
    uint32_t nextIndex = 0;
    for (uint32_t kind = 0; kind < PrimitiveRenderer::kShapeCount; ++kind) {
        const auto& shape = PrimitiveRenderer::GetShape(kind);
        EXPECT_EQ(shape.baseVertex, nextVertex) << kind;
        EXPECT_EQ(shape.firstIndex, nextIndex) << kind;
        for (uint32_t i = 0; i < shape.indexCount; ++i) {
            EXPECT_LT(indices[shape.firstIndex + i], vertexCounts[kind]) << kind;
        }
        nextVertex += vertexCounts[kind];
        nextIndex += shape.indexCount;
    }
    EXPECT_EQ(nextVertex, PrimitiveRenderer::kShapeVertexCount);
    EXPECT_EQ(nextIndex, PrimitiveRenderer::kShapeIndexCount);

    // The circle is closed: 25 indices ending on the first point; every point has radius 1.
    const auto& circle = PrimitiveRenderer::GetShape(3);
    EXPECT_EQ(circle.indexCount, 25u);
    EXPECT_EQ(indices[circle.firstIndex + 24], 0u);
    for (uint32_t i = 0; i < 24; ++i) {
        const PrimitiveVertex& v = vertices[circle.baseVertex + i];
        EXPECT_NEAR(std::hypot(v.position[0], v.position[2]), 1.0f, 1e-6f);
        EXPECT_EQ(v.position[1], 0.0f);
    }
    // The half circle runs from one end of a diameter to the other.
    const PrimitiveVertex& start = vertices[4];
    const PrimitiveVertex& end = vertices[15];
    EXPECT_NEAR(start.position[0] + end.position[0], 0.0f, 1e-6f);
    EXPECT_NEAR(std::abs(start.position[0]), 1.0f, 1e-6f);
    EXPECT_EQ(std::bit_cast<uint32_t>(vertices[64].position[2]), 0x401CC2F8u);
    for (const PrimitiveVertex& v : vertices) EXPECT_EQ(v.color, 0xFFFFFFFFu);
    EXPECT_EQ(PrimitiveRenderer::GetShape(7).topology, rk::vadrel::kTopologyTriangleList);
}

TEST(PrimitiveShapes, StripsCloseAndShapesSitWhereTheyShould) {
    PrimitiveVertex vertices[PrimitiveRenderer::kShapeVertexCount];
    uint16_t indices[PrimitiveRenderer::kShapeIndexCount];
    PrimitiveRenderer::BuildShapes(vertices, indices);
    // The circle and the square repeat their first point.
    EXPECT_EQ(indices[28 + 24], 0u);
    EXPECT_EQ(indices[53 + 4], 0u);
    // The half circle runs from (1, 0) to (-1, 0) over the top.
    EXPECT_NEAR(vertices[4].position[0], 1.0f, 1e-6f);
    EXPECT_NEAR(vertices[15].position[0], -1.0f, 1e-6f);
    EXPECT_NEAR(vertices[15].position[1], 0.0f, 1e-6f);
    EXPECT_NEAR(vertices[9].position[1], std::sin(5.0f * 3.14159265f / 11.0f), 1e-6f);
    // Each double-cone line passes through the origin.
    for (uint32_t line = 0; line < 6; ++line) {
        const PrimitiveVertex& top = vertices[16 + 2 * line];
        const PrimitiveVertex& bottom = vertices[17 + 2 * line];
        EXPECT_NEAR(top.position[0] + bottom.position[0], 0.0f, 1e-6f);
        EXPECT_NEAR(top.position[2] + bottom.position[2], 0.0f, 1e-6f);
        EXPECT_EQ(top.position[1], 1.0f);
        EXPECT_EQ(bottom.position[1], -1.0f);
    }
    EXPECT_EQ(vertices[64].position[2], 2.4494f);
    // Box corners: bottom face first, then the same four at y = 1 (the order within a face
    // is the cube generator's).
    EXPECT_EQ(vertices[56].position[0], -1.0f);
    EXPECT_EQ(vertices[56].position[1], -1.0f);
    EXPECT_EQ(vertices[62].position[0], 1.0f);
    EXPECT_EQ(vertices[62].position[1], 1.0f);
    for (const PrimitiveVertex& vertex : vertices) {
        EXPECT_EQ(vertex.color, PrimitiveRenderer::kWhite);
    }
}

TEST(PrimitiveShapes, ColoursConvertFromArgb) {
    const auto color = rk::vadrel::ToShaderColor(0x80FF4000u);
    EXPECT_FLOAT_EQ(color.rgba[0], 1.0f);
    EXPECT_FLOAT_EQ(color.rgba[1], 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(color.rgba[2], 0.0f);
    EXPECT_FLOAT_EQ(color.rgba[3], 128.0f / 255.0f);
}

class PrimitiveRendererTest : public device_test::RecordingDeviceFixture {};

TEST_F(PrimitiveRendererTest, BuiltInShapesDrawFromResidentBuffers) {
    rk::vadrel::RefPtr<PrimitiveRenderer> renderer(new PrimitiveRenderer(device_));
    ASSERT_NE(renderer->GetVertexBuffer(), nullptr);
    ASSERT_NE(renderer->GetIndexBuffer(), nullptr);
    PrimitiveBatch batch(renderer.Get());
    // Not begun: nothing to draw into.
    EXPECT_FALSE(renderer->Draw(batch, kIdentity, 0xFFFFFFFFu, 0));

    renderer->Begin(batch, context_, kIdentity, kIdentity);
    // The batch starts at colour 0, so even white is set once.
    EXPECT_EQ(batch.GetColorUploads(), 1u);
    native_->ClearCalls();
    EXPECT_TRUE(renderer->Draw(batch, kIdentity, 0xFFFFFFFFu, 5));
    EXPECT_EQ(batch.GetColorUploads(), 1u);
    EXPECT_EQ(native_->CountCalls("DrawIndexed"), 1u);
    EXPECT_TRUE(renderer->Draw(batch, kIdentity, 0xFF00FF00u, 3));
    EXPECT_EQ(batch.GetColorUploads(), 2u);
    EXPECT_FALSE(renderer->Draw(batch, kIdentity, 0xFFFFFFFFu, PrimitiveRenderer::kShapeCount));
    EXPECT_EQ(native_->CountCalls("DrawIndexed"), 2u);
}

TEST_F(PrimitiveRendererTest, CallerVerticesDrawFromMemory) {
    rk::vadrel::RefPtr<PrimitiveRenderer> renderer(new PrimitiveRenderer(device_));
    PrimitiveBatch batch(renderer.Get());
    renderer->Begin(batch, context_, kIdentity, kIdentity);
    const rk::vadrel::TexturedPrimitiveVertex quad[4] = {
        {{0, 0, 0}, 0xFFFFFFFFu, {0, 0}}, {{1, 0, 0}, 0xFFFFFFFFu, {1, 0}},
        {{1, 1, 0}, 0xFFFFFFFFu, {1, 1}}, {{0, 1, 0}, 0xFFFFFFFFu, {0, 1}}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    native_->ClearCalls();
    EXPECT_TRUE(renderer->DrawTexturedVertices(batch, rk::vadrel::kTopologyTriangleList, kIdentity, 4, 6, quad,
                                               indices, 0xFFFFFFFFu, false));
    EXPECT_FALSE(batch.GetTextureAlpha());
    EXPECT_EQ(native_->CountCalls("DrawIndexed"), 1u);
    const PrimitiveVertex line[2] = {{{0, 0, 0}, 0xFFFFFFFFu}, {{1, 1, 0}, 0xFFFFFFFFu}};
    EXPECT_TRUE(renderer->DrawVertices(batch, rk::vadrel::kTopologyLineList, kIdentity, 2, 0, line, nullptr,
                                       0xFFFFFFFFu));
    EXPECT_EQ(native_->CountCalls("Draw"), 1u);
}

}  // namespace
