#include "engine/render/gfx/primitive/primitive_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/gfx/primitive/primitive_draw_context.h"

namespace rk::vadrel {
namespace {

TEST(PrimitiveRendererTest, BuildersWithoutOutputOnlyCount) {
    EXPECT_EQ(PrimitiveRenderer::BuildHalfCircle(nullptr, 12), 12u);
    EXPECT_EQ(PrimitiveRenderer::BuildBoxCorners(nullptr), 8u);
    EXPECT_EQ(PrimitiveRenderer::BuildCircle(nullptr, 24), 24u);
    EXPECT_EQ(PrimitiveRenderer::BuildDoubleConeLines(nullptr, 6), 12u);
    EXPECT_EQ(PrimitiveRenderer::BuildBoxTriangles(nullptr), 36u);
}

TEST(PrimitiveRendererTest, ShapeTablePlacesEveryKindWhereDrawsByKindExpectIt) {
    PrimitiveRenderer::ShapeTable table{};
    PrimitiveRenderer::BuildShapeTable(&table);
    struct Case {
        uint32_t firstVertex;
        uint32_t firstIndex;
        uint32_t indexCount;
        uint32_t topology;
    };
    const Case kinds[PrimitiveRenderer::kShapeKindCount] = {
        {0, 0, 4, 1},  {4, 4, 12, 2},  {16, 16, 12, 1}, {28, 28, 25, 2},
        {52, 53, 5, 2}, {56, 58, 24, 1}, {64, 82, 8, 1},  {69, 90, 36, 3},
    };
    for (uint32_t kind = 0; kind < PrimitiveRenderer::kShapeKindCount; ++kind) {
        EXPECT_EQ(table.firstVertex[kind], kinds[kind].firstVertex) << kind;
        EXPECT_EQ(table.firstIndex[kind], kinds[kind].firstIndex) << kind;
        EXPECT_EQ(table.indexCount[kind], kinds[kind].indexCount) << kind;
        EXPECT_EQ(PrimitiveRenderer::ShapeTopology(static_cast<PrimitiveRenderer::ShapeKind>(kind)),
                  kinds[kind].topology)
            << kind;
    }
    EXPECT_EQ(table.firstIndex[7] + table.indexCount[7], PrimitiveRenderer::kIndexCount);
    for (const PrimitiveVertex& vertex : table.vertices) {
        EXPECT_EQ(vertex.colour, PrimitiveRenderer::kWhite);
    }
    // Indices are relative to the kind's first vertex and stay inside the kind.
    const uint32_t vertexCounts[] = {4, 12, 12, 24, 4, 8, 5, 8};
    for (uint32_t kind = 0; kind < PrimitiveRenderer::kShapeKindCount; ++kind) {
        for (uint32_t i = 0; i < table.indexCount[kind]; ++i) {
            EXPECT_LT(table.indices[table.firstIndex[kind] + i], vertexCounts[kind]) << kind;
        }
    }
}

TEST(PrimitiveRendererTest, StripsCloseAndShapesSitWhereTheyShould) {
    PrimitiveRenderer::ShapeTable table{};
    PrimitiveRenderer::BuildShapeTable(&table);
    // The circle and the square repeat their first point.
    EXPECT_EQ(table.indices[28 + 24], 0u);
    EXPECT_EQ(table.indices[53 + 4], 0u);
    // The half circle runs from (1, 0) to (-1, 0) over the top.
    EXPECT_NEAR(table.vertices[4].x, 1.0f, 1e-6f);
    EXPECT_NEAR(table.vertices[15].x, -1.0f, 1e-6f);
    EXPECT_NEAR(table.vertices[15].y, 0.0f, 1e-6f);
    EXPECT_NEAR(table.vertices[9].y, std::sin(5.0f * 3.14159265f / 11.0f), 1e-6f);
    // Each double-cone line passes through the origin.
    for (uint32_t line = 0; line < 6; ++line) {
        const PrimitiveVertex& top = table.vertices[16 + 2 * line];
        const PrimitiveVertex& bottom = table.vertices[17 + 2 * line];
        EXPECT_NEAR(top.x + bottom.x, 0.0f, 1e-6f);
        EXPECT_NEAR(top.z + bottom.z, 0.0f, 1e-6f);
        EXPECT_EQ(top.y, 1.0f);
        EXPECT_EQ(bottom.y, -1.0f);
    }
    EXPECT_EQ(table.vertices[64].z, 2.4494f);
    // Box corners: bottom face first, then the same four at y = 1.
    EXPECT_EQ(table.vertices[56].x, -1.0f);
    EXPECT_EQ(table.vertices[56].y, -1.0f);
    EXPECT_EQ(table.vertices[56].z, 1.0f);
    EXPECT_EQ(table.vertices[62].x, 1.0f);
    EXPECT_EQ(table.vertices[62].y, 1.0f);
    EXPECT_EQ(table.vertices[62].z, -1.0f);
}

}  // namespace
}  // namespace rk::vadrel

namespace rk::gfx {
namespace {

void ExpectDrawColour(const PrimitiveDrawContext& context, float r, float g, float b, float a) {
    const float* colour = context.GetDrawValues().colour;
    EXPECT_FLOAT_EQ(colour[0], r);
    EXPECT_FLOAT_EQ(colour[1], g);
    EXPECT_FLOAT_EQ(colour[2], b);
    EXPECT_FLOAT_EQ(colour[3], a);
}

TEST(PrimitiveDrawContextTest, PackedColoursBecomeUnitChannelsWrittenOnlyOnChange) {
    PrimitiveDrawContext context;
    int drawTarget = 0;
    qel::math::Matrix44 view{};
    view(3, 0) = 5.0f;
    context.Begin(&drawTarget, view, qel::math::Matrix44{});
    EXPECT_TRUE(context.IsDrawing());
    ExpectDrawColour(context, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(context.GetViewValues().view(3, 0), 5.0f);
    EXPECT_EQ(context.GetDrawValues().sampler.minFilter, 1u);

    const uint32_t writes = context.GetColourWrites();
    context.SetColor(0x80FF0000u);
    context.SetColor(0x80FF0000u);
    EXPECT_EQ(context.GetColourWrites(), writes + 1);
    ExpectDrawColour(context, 1.0f, 0.0f, 0.0f, 128.0f / 255.0f);
    context.SetColor(0x4000FF20u);
    ExpectDrawColour(context, 0.0f, 1.0f, 32.0f / 255.0f, 64.0f / 255.0f);
    context.SetColor(0u);
    ExpectDrawColour(context, 0.0f, 0.0f, 0.0f, 0.0f);

    // A new Begin writes white again even when white was the last colour.
    context.SetColor(0xFFFFFFFFu);
    context.End();
    EXPECT_FALSE(context.IsDrawing());
    const uint32_t beforeBegin = context.GetColourWrites();
    context.Begin(&drawTarget, view, view);
    EXPECT_EQ(context.GetColourWrites(), beforeBegin + 1);
}

TEST(PrimitiveDrawContextTest, SettersPersistAcrossBeginExceptTheSampler) {
    PrimitiveDrawContext context;
    const float add[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float threshold[4] = {0.0f, 0.0f, 0.0f, 0.5f};
    context.SetAddColor(add);
    context.SetAlphaThreshold(true, threshold);
    vadrel::SamplerDescription point{};
    point.addressU = 2;
    context.SetSamplerState(point);
    context.Begin(&context, qel::math::Matrix44{}, qel::math::Matrix44{});
    EXPECT_EQ(context.GetViewValues().addColour[2], 0.3f);
    EXPECT_EQ(context.GetViewValues().alphaThreshold[3], 0.5f);
    EXPECT_TRUE(context.GetDrawValues().alphaThreshold);
    EXPECT_EQ(context.GetDrawValues().sampler.addressU, 0u);
    EXPECT_EQ(context.GetDrawValues().sampler.magFilter, 1u);
}

}  // namespace
}  // namespace rk::gfx
