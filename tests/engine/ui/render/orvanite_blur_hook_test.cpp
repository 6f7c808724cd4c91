// A cast with a blur window shows the blurred copy of the screen where it lies, at full
// alpha; without a copy, or with the blur off, it is not drawn at all.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/orvanite_blur_hook.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/engine/ui/render/ui_picture_target.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

namespace gpu = platform::gpu;

constexpr uint32_t kBlurWidth = 64;
constexpr uint32_t kBlurHeight = 36;

// The "blurred copy": each texel's red is its x, green its y, alpha half.
uint32_t CopyTexel(uint32_t x, uint32_t y) { return x * 4 | (y * 4) << 8 | 0x80u << 24; }

class FixedBlur final : public OrvaniteBlurSource {
public:
    [[nodiscard]] gpu::ShaderResourceView* GetBlurTexture() const override { return texture; }
    [[nodiscard]] bool IsBlurEnabled() const override { return enabled; }
    gpu::ShaderResourceView* texture = nullptr;
    bool enabled = true;
};

class BlurHookTest : public testing::Test {
protected:
    void SetUp() override {
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr) << "no GL device";
        device_->GetImmediateContext(&context_);
        ASSERT_TRUE(shaders_.Create(device_));
        ASSERT_TRUE(target_.Create(device_, kBlurWidth, kBlurHeight));
        std::vector<uint32_t> texels(kBlurWidth * kBlurHeight);
        for (uint32_t y = 0; y < kBlurHeight; ++y) {
            for (uint32_t x = 0; x < kBlurWidth; ++x) texels[y * kBlurWidth + x] = CopyTexel(x, y);
        }
        gpu::TextureDesc desc;
        desc.width = kBlurWidth;
        desc.height = kBlurHeight;
        desc.format = gpu::kFormatR8G8B8A8Unorm;
        desc.bindFlags = gpu::kBindShaderResource;
        const gpu::SubresourceData data{texels.data(), kBlurWidth * 4, kBlurWidth * kBlurHeight * 4};
        ASSERT_TRUE(gpu::IsOk(device_->CreateTexture(desc, &data, &texture_)));
        ASSERT_TRUE(gpu::IsOk(device_->CreateShaderResourceView(texture_, nullptr, &view_)));
        layout_writer::CastModel window = Orvanite::test::ImageCast("frosted", 1, 24, 12, 0);
        window.transform2D.x = 20;
        window.transform2D.y = 10;
        layout_writer::LayoutModel model = Orvanite::test::OneLayer({window});
        model.scenes[0].width = kBlurWidth;
        model.scenes[0].height = kBlurHeight;
        file_ = layout_writer::WriteLayout(model);
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
        project_->SetDisplay(std::make_shared<Orvanite::DisplaySettings>(Orvanite::DisplaySettings{{kBlurWidth, kBlurHeight}}));
        project_->Update(0.0f);
    }

    picture_test::Image Draw(OrvaniteDrawStats* stats) {
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        context_.object->ClearRenderTargetView(target_.GetView(), black);
        OrvaniteRenderer renderer(shaders_);
        renderer.SetScreenSize({kBlurWidth, kBlurHeight});
        EXPECT_TRUE(renderer.Begin({context_, target_.GetView(), kBlurWidth, kBlurHeight}));
        project_->Draw(renderer, nullptr);
        renderer.End();
        *stats = renderer.GetStats();
        return target_.ReadBack(context_);
    }

    static uint32_t Pixel(const picture_test::Image& image, uint32_t x, uint32_t y) {
        uint32_t texel = 0;
        std::memcpy(&texel, &image.texels[(size_t{y} * image.width + x) * 4], 4);
        return texel;
    }

    gpu::Device* device_ = nullptr;
    test::UiHeld<gpu::DeviceContext> context_;
    OrvaniteShaderSet shaders_;
    test::UiPictureTarget target_;
    test::UiHeld<gpu::Texture> texture_;
    test::UiHeld<gpu::ShaderResourceView> view_;
    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
};

TEST_F(BlurHookTest, TheWindowShowsTheCopyWhereItLies) {
    FixedBlur blur;
    blur.texture = view_;
    OrvaniteBlurHook hook(&blur);
    project_->GetScenes()[0]->GetLayers()[0]->FindCast("frosted")->SetExtension(&hook);
    OrvaniteDrawStats stats{};
    const picture_test::Image image = Draw(&stats);
    EXPECT_EQ(stats.quads, 1u);
    // Inside the window the copy's own colour at full alpha; outside the cleared black.
    for (const auto& [x, y] : {std::pair{24u, 12u}, std::pair{40u, 20u}}) {
        const uint32_t want = CopyTexel(x, y) | 0xFF000000u;
        const uint32_t got = Pixel(image, x, y);
        for (uint32_t shift : {0u, 8u}) {
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), 2)
                << x << "," << y;
        }
    }
    EXPECT_EQ(Pixel(image, 2, 2) & 0xFFFFFFu, 0u);
}

TEST_F(BlurHookTest, WithoutACopyOrWithTheBlurOffTheCastIsNotDrawn) {
    FixedBlur blur;
    OrvaniteBlurHook hook(&blur);
    project_->GetScenes()[0]->GetLayers()[0]->FindCast("frosted")->SetExtension(&hook);
    OrvaniteDrawStats stats{};
    (void)Draw(&stats);
    EXPECT_EQ(stats.quads, 0u);
    blur.texture = view_;
    blur.enabled = false;
    (void)Draw(&stats);
    EXPECT_EQ(stats.quads, 0u);
}

}  // namespace
}  // namespace rk::ui
