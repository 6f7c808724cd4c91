// Text quads into a layout batch: where each mode puts the vertices and whose colours they
// carry, the states the simple drawing sets, and the draw listener that sends a text
// layout's draws through it.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/text/glyph_texture_device.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/render/orvanite_shader_set.h"
#include "engine/ui/text/text_quad_drawing.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/ui/render/ui_picture_target.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace rk::ui {
namespace {

constexpr std::array<float, 3> kOrigin = {100.0f, 50.0f, 0.25f};
constexpr uint32_t kOwnColor = 0x11223344u;
constexpr uint32_t kColorA = 0xAABBCCDDu;  // 0xRRGGBBAA
constexpr uint32_t kColorB = 0x01020304u;

// One quad: top-left, top-right, bottom-left, bottom-right, each with its own colour.
std::array<font::TextVertex, 4> OneQuad() {
    return {{{1, 2, kOwnColor, 0, 0}, {9, 2, kOwnColor, 1, 0}, {1, 7, kOwnColor, 0, 1}, {9, 7, kOwnColor, 1, 1}}};
}

TEST(TextQuadDrawingTest, EachModePlacesTheQuadAndPicksItsColours) {
    struct Case {
        TextQuadMode mode;
        float y0;        // the first corner's y
        float z;
        uint32_t color;  // the first vertex colour
        bool swapped;    // second and third corners exchanged
    };
    const Case cases[] = {
        {TextQuadMode::kGlyphs2D, 52.0f, 0.0f, kOwnColor, false},
        {TextQuadMode::kColored2D, 52.0f, 0.0f, 0xDDCCBBAAu, false},
        {TextQuadMode::kColored3D, 48.0f, 0.25f, 0xDDCCBBAAu, false},
        {TextQuadMode::kTexture3D, 48.0f, 0.25f, kOwnColor, true},
        {TextQuadMode::kKeepPrograms, 48.0f, 0.25f, kOwnColor, true},
    };
    const std::array<font::TextVertex, 4> quad = OneQuad();
    for (const Case& c : cases) {
        std::array<OrvaniteVertex, 4> out{};
        EmitTextQuads(c.mode, 4, quad.data(), kOrigin, kColorA, kColorB, out.data());
        const auto mode = static_cast<uint32_t>(c.mode);
        EXPECT_FLOAT_EQ(out[0].x, 101.0f) << mode;
        EXPECT_FLOAT_EQ(out[0].y, c.y0) << mode;
        EXPECT_FLOAT_EQ(out[0].z, c.z) << mode;
        EXPECT_EQ(out[0].color, c.color) << mode;
        EXPECT_EQ(out[0].color2, 0x04030201u) << mode << ": colour B in the layout's byte order";
        // The corner in second place: top-right, or bottom-left where the winding flips.
        EXPECT_FLOAT_EQ(out[1].x, c.swapped ? 101.0f : 109.0f) << mode;
        EXPECT_FLOAT_EQ(out[1].u0, c.swapped ? 0.0f : 1.0f) << mode;
        EXPECT_FLOAT_EQ(out[3].v0, 1.0f) << mode;
    }
    // A vertex count short of a whole quad writes nothing.
    std::array<OrvaniteVertex, 4> untouched{};
    EmitTextQuads(TextQuadMode::kGlyphs2D, 3, quad.data(), kOrigin, kColorA, kColorB, untouched.data());
    EXPECT_FLOAT_EQ(untouched[0].x, 0.0f);
}

class TextQuadBatchTest : public testing::Test {
protected:
    void SetUp() override {
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr) << "no GL device";
        device_->GetImmediateContext(&context_);
        ASSERT_TRUE(shaders_.Create(device_));
        ASSERT_TRUE(target_.Create(device_, kSize, kSize));
        font::GpuGlyphTextureDevice glyphs(device_);
        const std::vector<uint8_t> pixels(kSize * kSize, 0xFF);
        font::GlyphTextureDescription page;
        page.width = kSize;
        page.height = kSize;
        page.pixels = pixels.data();
        page.rowPitch = kSize;
        page_ = glyphs.CreateTexture(page);
        ASSERT_NE(page_, nullptr);
    }

    static constexpr uint32_t kSize = 16;
    platform::gpu::Device* device_ = nullptr;
    test::UiHeld<platform::gpu::DeviceContext> context_;
    OrvaniteShaderSet shaders_;
    test::UiPictureTarget target_;
    std::shared_ptr<font::GlyphTexture> page_;
};

TEST_F(TextQuadBatchTest, SimpleDrawingSetsTheModesProgramsAndBlend) {
    OrvaniteRenderer batch(shaders_);
    ASSERT_TRUE(batch.Begin({context_, target_.GetView(), kSize, kSize}));
    const std::array<font::TextVertex, 4> quad = OneQuad();
    DrawTextQuadsSimple(batch, TextQuadMode::kGlyphs2D, 4, quad.data(), page_->view, kOrigin, kColorB);
    EXPECT_EQ(batch.GetBlendMode(), 4u);
    EXPECT_EQ(batch.GetProgramSet(), 0u);
    EXPECT_EQ(batch.GetProgramVariant(), OrvaniteShaderSet::kProgramText);
    DrawTextQuadsSimple(batch, TextQuadMode::kColored3D, 4, quad.data(), page_->view, kOrigin, kColorB);
    EXPECT_EQ(batch.GetBlendMode(), 0u);
    EXPECT_EQ(batch.GetProgramSet(), 1u);
    EXPECT_EQ(batch.GetProgramVariant(), 0u);
    // The mode that keeps the programs leaves them as they are.
    DrawTextQuadsSimple(batch, TextQuadMode::kKeepPrograms, 4, quad.data(), page_->view, kOrigin, kColorB);
    EXPECT_EQ(batch.GetProgramSet(), 1u);
    EXPECT_EQ(batch.GetStats().quads, 3u);
    // Without a texture nothing is drawn.
    DrawTextQuadsSimple(batch, TextQuadMode::kGlyphs2D, 4, quad.data(), nullptr, kOrigin, kColorB);
    EXPECT_EQ(batch.GetStats().quads, 3u);
    batch.End();
}

TEST_F(TextQuadBatchTest, TheListenerDrawsGlyphsSimplyAndOtherDrawsWithThePlainProgram) {
    OrvaniteRenderer batch(shaders_);
    ASSERT_TRUE(batch.Begin({context_, target_.GetView(), kSize, kSize}));
    TextDrawListener listener(batch, kOrigin);
    EXPECT_EQ(listener.GetVertexStride(), 20u);
    const std::array<font::TextVertex, 8> quads = {OneQuad()[0], OneQuad()[1], OneQuad()[2], OneQuad()[3],
                                                   OneQuad()[0], OneQuad()[1], OneQuad()[2], OneQuad()[3]};
    const auto* bytes = reinterpret_cast<const uint8_t*>(quads.data());
    listener.Draw({TextDrawListener::kGlyphDraw, 0, page_.get(), bytes, 8, 20, false, 0, 0});
    EXPECT_EQ(batch.GetBlendMode(), 4u);
    EXPECT_EQ(batch.GetProgramVariant(), OrvaniteShaderSet::kProgramText);
    EXPECT_EQ(batch.GetStats().quads, 2u);
    listener.Draw({0, 0, page_.get(), bytes, 4, 20, false, 0, 0});
    EXPECT_EQ(batch.GetBlendMode(), 0u);
    EXPECT_EQ(batch.GetProgramVariant(), 0u);
    EXPECT_EQ(batch.GetStats().quads, 3u);
    // A draw without a page, or of vertices of another size, is not this listener's.
    listener.Draw({TextDrawListener::kGlyphDraw, 0, nullptr, bytes, 4, 20, false, 0, 0});
    listener.Draw({TextDrawListener::kGlyphDraw, 0, page_.get(), bytes, 4, 36, false, 0, 0});
    EXPECT_EQ(batch.GetStats().quads, 3u);
    batch.End();
}

}  // namespace
}  // namespace rk::ui
