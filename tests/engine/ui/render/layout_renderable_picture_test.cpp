// A layout drawn in the main pipeline's insertion point for 2D overlays: the graphics
// object draws a frame, the layout renderable draws its project on the pass's context, and
// the presented image is read back and compared with a golden image.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/pipeline/main_rendering_pipeline.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/layout_renderable.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/render/gfx/presented_image.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

constexpr uint32_t kFrameWidth = 160;
constexpr uint32_t kFrameHeight = 90;
constexpr uint8_t kOverlayList = 7;
constexpr uint32_t kAccentBytes = 0xFF27B6FFu;  // R, G, B, A bytes
constexpr uint32_t kRedBytes = 0xFF3C45E8u;

std::string ReadShaderFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

layout_writer::LayoutModel OverlayModel() {
    layout_writer::CastModel bar = Orvanite::test::ImageCast("bar", 1, 120, 20, 0);
    bar.transform2D.x = 20;
    bar.transform2D.y = 10;
    for (uint32_t& c : bar.image->vertexColors) c = kAccentBytes;
    bar.nextSibling = 1;
    layout_writer::CastModel block = Orvanite::test::ImageCast("block", 2, 30, 30, 0);
    block.transform2D.x = 60;
    block.transform2D.y = 45;
    for (uint32_t& c : block.image->vertexColors) c = kRedBytes;
    layout_writer::LayoutModel model = Orvanite::test::OneLayer({bar, block});
    model.scenes[0].width = kFrameWidth;
    model.scenes[0].height = kFrameHeight;
    return model;
}

class LayoutRenderablePicture : public testing::Test {
protected:
    void SetUp() override {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_NE(gfnd::GraphicsContext::Create(&allocator_), nullptr);
        graphics_ = gfx::Graphics::Create(&allocator_);
        ASSERT_NE(graphics_, nullptr);
        engine_ = new (&allocator_) gfx::RenderingEngine(&allocator_);
        ASSERT_NE(engine_, nullptr);
        graphics_->SetRenderingEngine(engine_);
        engine_->SetNativeDevice(native);
        for (const char* name : {"simple_vs", "copy_rect"}) {
            containers_.push_back(ReadShaderFile(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader"));
            ASSERT_FALSE(containers_.back().empty()) << name;
            engine_->GetRenderManager().RegisterBuiltinContainer(name, containers_.back().data(),
                                                                 containers_.back().size());
        }
        gfx::GraphicsSetupDesc desc;
        desc.windowWidth = kFrameWidth;
        desc.windowHeight = kFrameHeight;
        graphics_->Initialize(desc);
        ASSERT_NE(engine_->GetMainPipeline(), nullptr);
        ASSERT_TRUE(shaders_.Create(native));
        file_ = layout_writer::WriteLayout(OverlayModel());
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
    }

    void TearDown() override {
        if (graphics_ != nullptr) {
            (void)ReadPresented();  // lets the device's workers finish
            graphics_->Shutdown();
            graphics_->Destroy();
        }
        gfnd::GraphicsContext::Destroy();
    }

    picture_test::Image ReadPresented() {
        return picture_test::ReadPresentedImage(*engine_, kFrameWidth, kFrameHeight);
    }

    test_support::CountingAllocator allocator_{16};
    std::vector<std::string> containers_;
    gfx::Graphics* graphics_ = nullptr;
    gfx::RenderingEngine* engine_ = nullptr;
    OrvaniteShaderSet shaders_;
    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
};

TEST_F(LayoutRenderablePicture, AnOverlayLayoutIsPresentedWithTheFrame) {
    project_->Update(0.0f);
    auto* overlay = new (&allocator_) LayoutRenderable(shaders_, *project_);
    ASSERT_NE(overlay, nullptr);
    overlay->AddRef();
    overlay->SetListIndex(kOverlayList);
    ASSERT_TRUE(gfnd::GraphicsContext::GetInstance()->AddRenderable(overlay));
    const float darkBlue[4] = {0x1B / 255.0f, 0x24 / 255.0f, 0x40 / 255.0f, 1.0f};
    graphics_->ExchangeScreenColor(darkBlue, nullptr);
    graphics_->Draw();

    EXPECT_EQ(overlay->GetLastStats().quads, 2u);
    EXPECT_EQ(overlay->GetLastStats().drawCalls, 1u);
    const picture_test::Image image = ReadPresented();
    ASSERT_EQ(image.texels.size(), size_t{kFrameWidth} * kFrameHeight * 4);
    EXPECT_EQ(picture_test::MatchGolden(std::string(UI_GOLDEN_DIR) + "/layout_overlay_frame.png",
                                        "layout_overlay_frame", image),
              "");
    overlay->Detach();
    overlay->Release();
}

}  // namespace
}  // namespace rk::ui
