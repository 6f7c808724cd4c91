// The frame's rectangle copies on the GL device: the output colour target fitted into a
// back buffer of another shape, and the inset copy of a texture into part of a target,
// both checked texel by texel after reading the target back.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/vadrel/frame/blit_helper.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace {

using namespace rk::vadrel;

constexpr uint32_t kRed = 0xFF0000FFu;  // bytes R, G, B, A in memory order
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGrey = 0xFF404040u;

std::string ReadShaderText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class OutputCopyPicture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_TRUE(manager_.InitializeDevice(native, nullptr));
        for (const char* name : {"simple_vs", "copy_rect"}) {
            containers_.push_back(ReadShaderText(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader"));
            ASSERT_FALSE(containers_.back().empty()) << name;
            manager_.RegisterBuiltinContainer(name, containers_.back().data(), containers_.back().size());
        }
        ASSERT_TRUE(manager_.CreateRenderBuffers(64, 64, 64, 64));
        ASSERT_NE(manager_.GetRectCopy(), nullptr);
        context_ = manager_.GetImmediateContext();
    }

    RefPtr<IRenderResource> MakeTarget(uint32_t width, uint32_t height, uint32_t fill) {
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = width;
        desc.height = height;
        desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
        RefPtr<IRenderResource> target(manager_.GetRenderingDevice()->CreateRenderTarget(desc));
        const std::vector<uint32_t> texels(width * height, fill);
        const platform::gpu::Box box{0, 0, 0, width, height, 1};
        if (target) context_->UpdateSubresource(target.Get(), 0, &box, texels.data(), width * 4, width * height * 4);
        return target;
    }

    RefPtr<IRenderResource> ViewOf(IRenderResource* target) {
        ViewDesc view;
        view.surfaceFormat = 1;
        view.kind = kDimensionTexture2D;
        return RefPtr<IRenderResource>(manager_.GetRenderingDevice()->CreateTextureView(view, target));
    }

    std::vector<uint32_t> ReadBack(IRenderResource* target, uint32_t width, uint32_t height) {
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = width;
        desc.height = height;
        desc.usage = kEngineUsageStaging;
        RefPtr<IRenderResource> staging(manager_.GetRenderingDevice()->CreateTexture(desc));
        std::vector<uint32_t> texels(width * height);
        platform::gpu::MappedSubresource mapped;
        if (!staging || !context_->CopyResource(staging.Get(), 0, target, 0) ||
            !context_->Map(staging.Get(), 0, 0, &mapped, true)) {
            return {};
        }
        for (uint32_t y = 0; y < height; ++y) {
            std::memcpy(&texels[y * width], static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch, width * 4);
        }
        context_->Unmap(staging.Get(), 0);
        return texels;
    }

    RenderManager manager_;
    std::vector<std::string> containers_;
    ImplGpu::RenderingContextGpu* context_ = nullptr;
};

TEST_F(OutputCopyPicture, OutputIsFittedIntoAWiderBackBuffer) {
    // An 8 x 8 output of four coloured quarters into a 16 x 8 back buffer: drawn into the
    // middle 8 columns, the grey bars on both sides stay.
    ASSERT_TRUE(manager_.CreateOutputColorTarget(8, 8));
    std::vector<uint32_t> quarters(64);
    for (uint32_t y = 0; y < 8; ++y) {
        for (uint32_t x = 0; x < 8; ++x) quarters[y * 8 + x] = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
    }
    const platform::gpu::Box whole{0, 0, 0, 8, 8, 1};
    context_->UpdateSubresource(manager_.GetOutputColorTarget(), 0, &whole, quarters.data(), 32, 256);
    RefPtr<IRenderResource> back = MakeTarget(16, 8, kGrey);
    ASSERT_TRUE(back);
    ASSERT_TRUE(manager_.CopyOutputToBackBuffer(back.Get()));
    const std::vector<uint32_t> texels = ReadBack(back.Get(), 16, 8);
    ASSERT_EQ(texels.size(), 128u);
    auto at = [&](uint32_t x, uint32_t y) { return texels[y * 16 + x]; };
    EXPECT_EQ(at(3, 2), kGrey);
    EXPECT_EQ(at(4, 0), kRed);
    EXPECT_EQ(at(11, 0), kGreen);
    EXPECT_EQ(at(4, 7), kBlue);
    EXPECT_EQ(at(11, 7), kWhite);
    EXPECT_EQ(at(12, 5), kGrey);

    // Equal sizes take the plain copy.
    RefPtr<IRenderResource> same = MakeTarget(8, 8, kGrey);
    ASSERT_TRUE(manager_.CopyOutputToBackBuffer(same.Get()));
    EXPECT_EQ(ReadBack(same.Get(), 8, 8), quarters);
}

TEST_F(OutputCopyPicture, InsetCopyLandsInTheDestinationRectangle) {
    RefPtr<IRenderResource> source = MakeTarget(4, 4, kGreen);
    RefPtr<IRenderResource> view = ViewOf(source.Get());
    RefPtr<IRenderResource> target = MakeTarget(16, 8, kGrey);
    ASSERT_TRUE(manager_.GetRectCopy()->BlitInset(context_, view.Get(), target.Get(), {0, 0, 4, 4}, {12, 4, 16, 8}));
    Viewport viewport;
    ASSERT_EQ(context_->GetViewports(&viewport, 1), 1u);
    EXPECT_EQ(viewport.x, 12u);
    EXPECT_EQ(viewport.width, 4u);
    const std::vector<uint32_t> texels = ReadBack(target.Get(), 16, 8);
    ASSERT_EQ(texels.size(), 128u);
    EXPECT_EQ(texels[4 * 16 + 12], kGreen);
    EXPECT_EQ(texels[7 * 16 + 15], kGreen);
    EXPECT_EQ(texels[3 * 16 + 12], kGrey);
    EXPECT_EQ(texels[4 * 16 + 11], kGrey);

    // The colour copy fills the top-left corner of the given size.
    ASSERT_TRUE(manager_.GetRectCopy()->CopyColor(context_, view.Get(), target.Get(), 2, 2));
    const std::vector<uint32_t> copied = ReadBack(target.Get(), 16, 8);
    ASSERT_EQ(copied.size(), 128u);
    EXPECT_EQ(copied[0], kGreen);
    EXPECT_EQ(copied[1 * 16 + 1], kGreen);
    EXPECT_EQ(copied[2 * 16 + 2], kGrey);
}

TEST(BlitInsetRect, SourceShrinksByHalfATexel) {
    float rect[4];
    BlitHelper::InsetSourceRect({0, 0, 256, 256}, 256, 256, rect);
    EXPECT_FLOAT_EQ(rect[0], 0.0f);
    EXPECT_FLOAT_EQ(rect[2], 255.5f / 256.0f);
    EXPECT_FLOAT_EQ(rect[3], 255.5f / 256.0f);
    BlitHelper::InsetSourceRect({64, 32, 128, 96}, 256, 128, rect);
    EXPECT_FLOAT_EQ(rect[0], 0.25f);
    EXPECT_FLOAT_EQ(rect[1], 0.25f);
    EXPECT_FLOAT_EQ(rect[2], 63.5f / 256.0f);
}

}  // namespace
