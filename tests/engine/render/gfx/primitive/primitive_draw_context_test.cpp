#include "engine/render/gfx/primitive/primitive_draw_context.h"

#include <gtest/gtest.h>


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
