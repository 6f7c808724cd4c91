// Text quads published by the main thread while the render pass draws: the pass draws only
// whole published texts, never one being recorded.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/text/glyph_texture_device.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/render/text_glyph_snapshot.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/engine/ui/render/ui_picture_target.h"

namespace rk::ui {
namespace {

namespace gpu = platform::gpu;

// Records a text of `quads` quads on one page as the writer's draw call would hand it over.
void RecordText(TextGlyphSnapshot& snapshot, const font::GlyphTexture& page, uint32_t quads) {
    std::vector<font::TextVertex> vertices(quads * 4, font::TextVertex{0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f});
    font::TextVertexSink::DrawCall call{};
    call.texture = &page;
    call.vertices = reinterpret_cast<const uint8_t*>(vertices.data());
    call.vertexCount = quads * 4;
    call.stride = sizeof(font::TextVertex);
    snapshot.BeginRecording();
    snapshot.Draw(call);
    snapshot.Publish();
}

TEST(TextGlyphSnapshot, TheRenderPassDrawsOnlyWholePublishedTexts) {
    gpu::RecordingDevice device;
    device.SetLogging(false);
    OrvaniteShaderSet shaders;
    ASSERT_TRUE(shaders.Create(&device));
    font::GpuGlyphTextureDevice glyphs(&device);
    const uint8_t texels[16] = {};
    font::GlyphTextureDescription description;
    description.width = 4;
    description.height = 4;
    description.pixels = texels;
    description.rowPitch = 4;
    const std::shared_ptr<font::GlyphTexture> page = glyphs.CreateTexture(description);
    ASSERT_NE(page, nullptr);

    TextGlyphSnapshot snapshot;
    RecordText(snapshot, *page, 3);
    std::atomic<bool> done{false};
    std::thread main([&] {
        for (uint32_t i = 0; i < 200; ++i) RecordText(snapshot, *page, i % 2 == 0 ? 5 : 3);
        done = true;
    });
    test::UiHeld<gpu::DeviceContext> context;
    device.GetImmediateContext(&context);
    uint32_t draws = 0;
    while (!done || draws == 0) {
        OrvaniteRenderer renderer(shaders);
        ASSERT_TRUE(renderer.Begin({context, nullptr, 64, 64}));
        const uint32_t quads = snapshot.DrawPublished(renderer, 0.0f, 0.0f);
        EXPECT_TRUE(quads == 3 || quads == 5) << quads;
        renderer.End();
        ++draws;
    }
    main.join();
    EXPECT_EQ(snapshot.GetPublishCount(), 201u);

    // A draw call without a device page is not recorded.
    font::GlyphTexture memoryPage;
    RecordText(snapshot, memoryPage, 2);
    OrvaniteRenderer renderer(shaders);
    ASSERT_TRUE(renderer.Begin({context, nullptr, 64, 64}));
    EXPECT_EQ(snapshot.DrawPublished(renderer, 0.0f, 0.0f), 0u);
    renderer.End();
}

}  // namespace
}  // namespace rk::ui
