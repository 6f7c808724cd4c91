// Glyph pages uploaded as textures of the GL device: the texture holds the page's coverage.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/text/glyph_texture_device.h"
#include "platform/gpu/gpu_device.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace rk::font {
namespace {

namespace gpu = platform::gpu;

TEST(GpuGlyphTextureDevice, APageBecomesASingleChannelTextureWithAView) {
    gpu::Device* device = gpu_test::SharedGlDevice();
    ASSERT_NE(device, nullptr) << "no GL device";
    GpuGlyphTextureDevice glyphs(device);
    // A page of 8 x 4 with a row pitch of 12: the padding is not part of the texture.
    std::vector<uint8_t> page(12 * 4, 0xEE);
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 8; ++x) page[y * 12 + x] = static_cast<uint8_t>(y * 8 + x);
    }
    GlyphTextureDescription description;
    description.width = 8;
    description.height = 4;
    description.pixels = page.data();
    description.rowPitch = 12;
    const std::shared_ptr<GlyphTexture> texture = glyphs.CreateTexture(description);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->view, nullptr);
    EXPECT_TRUE(texture->pixels.empty());
    EXPECT_EQ(glyphs.GetCreatedCount(), 1u);

    gpu::TextureDesc stagingDesc;
    stagingDesc.width = 8;
    stagingDesc.height = 4;
    stagingDesc.format = gpu::kFormatR8Unorm;
    stagingDesc.usage = gpu::Usage::kStaging;
    stagingDesc.cpuAccessFlags = gpu::kCpuAccessRead;
    gpu::Texture* staging = nullptr;
    ASSERT_TRUE(gpu::IsOk(device->CreateTexture(stagingDesc, nullptr, &staging)));
    gpu::DeviceContext* context = nullptr;
    device->GetImmediateContext(&context);
    context->CopyResource(staging, texture->texture);
    gpu::MappedSubresource mapped;
    ASSERT_TRUE(gpu::IsOk(context->Map(staging, 0, gpu::MapMode::kRead, 0, &mapped)));
    const auto* texels = static_cast<const uint8_t*>(mapped.data);
    EXPECT_EQ(texels[0], 0);
    EXPECT_EQ(texels[3 * mapped.rowPitch + 7], 31);
    context->Unmap(staging, 0);
    staging->Release();
    context->Release();

    description.rowPitch = 4;  // shorter than a row: refused
    EXPECT_EQ(glyphs.CreateTexture(description), nullptr);
    EXPECT_EQ(GpuGlyphTextureDevice(nullptr).CreateTexture(description), nullptr);
}

}  // namespace
}  // namespace rk::font
