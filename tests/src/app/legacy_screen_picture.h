#pragma once
// The renderer, the legacy 2D layer on it and the game image's resident packs, as the program
// starts them, for picture tests of screens the legacy layer draws: a frame is drawn through
// the main pipeline and read back at 640 x 360.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/resource/file/file_system.h"
#include "engine/resource/file/win32_file_access.h"
#include "src/app/game_image.h"
#include "src/app/legacy_render_bridge.h"
#include "src/graphic/draw_list.h"
#include "src/graphic/graphic.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/render/gfx/presented_image.h"
#include "tests/engine/resource/pack_test_support.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"

namespace app_picture {

inline constexpr uint32_t kWidth = 640;
inline constexpr uint32_t kHeight = 360;

inline std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class LegacyScreenPicture : public test::ResourceSystemTest {
protected:
    void SetUp() override {
        ResourceSystemTest::SetUp();
        manager_->CreateTables();
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        // A test before this one may have left another GL context current (a program run in
        // the process); taking the device's immediate context makes its own current again.
        platform::gpu::DeviceContext* immediate = nullptr;
        native->GetImmediateContext(&immediate);
        if (immediate != nullptr) immediate->Release();
        ASSERT_NE(rk::gfnd::GraphicsContext::Create(&allocator_), nullptr);
        graphics_ = rk::gfx::Graphics::Create(&allocator_);
        ASSERT_NE(graphics_, nullptr);
        engine_ = new (&allocator_) rk::gfx::RenderingEngine(&allocator_);
        ASSERT_NE(engine_, nullptr);
        graphics_->SetRenderingEngine(engine_);
        engine_->SetNativeDevice(native);
        for (const char* name : {"simple_vs", "copy_rect"}) {
            containers_.push_back(ReadFile(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader"));
            ASSERT_FALSE(containers_.back().empty()) << name;
            engine_->GetRenderManager().RegisterBuiltinContainer(name, containers_.back().data(),
                                                                 containers_.back().size());
        }
        rk::gfx::GraphicsSetupDesc desc;
        desc.windowWidth = width_;
        desc.windowHeight = height_;
        graphics_->Initialize(desc);
        const float background[4] = {0.106f, 0.141f, 0.251f, 1.0f};  // #1B2440
        graphics_->ExchangeScreenColor(background, nullptr);
        bridge_ = std::make_unique<app::LegacyRenderBridge>(graphics_, &allocator_);
        Tarvenol::SetRenderBridge(bridge_.get());
        Graphic::Create(width_, height_);
        DrawList::Clear();
        ScreenFade::SetBrightness(0, 0.0f);

        fileSystem_ = new (&heap_) rk::fnd::FileSystem(&heap_);
        ASSERT_NE(fileSystem_, nullptr);
        ASSERT_TRUE(fileSystem_->GetFileAccess()->AddRoot(APP_IMAGE_DIR, 0));
        rk::fnd::FileSystem::GetSingletonNode().instance = fileSystem_;
        image_.Load(&heap_, APP_IMAGE_DIR);
        ASSERT_GT(image_.GetLoadedCount(), 0u) << "the game image is built into " << APP_IMAGE_DIR;
    }

    void TearDown() override {
        Graphic::Destroy();
        Tarvenol::SetRenderBridge(nullptr);
        bridge_.reset();
        if (engine_ != nullptr) picture_test::ReadPresentedImage(*engine_, width_, height_);
        image_.Unload();
        rk::fnd::FileSystem::GetSingletonNode().instance = nullptr;
        delete fileSystem_;
        if (graphics_ != nullptr) {
            graphics_->Shutdown();
            graphics_->Destroy();
        }
        rk::gfnd::GraphicsContext::Destroy();
        ResourceSystemTest::TearDown();
    }

    // The number of draws the frame took.
    uint64_t DrawFrame() {
        const uint64_t before = bridge_->GetDrawCount();
        graphics_->Draw();
        return bridge_->GetDrawCount() - before;
    }

    // The screen shows colour only; the alpha the 2D blend leaves in the image is dropped, so
    // that the golden pictures look as the screen does.
    std::string Match(const char* name) {
        picture_test::Image image = picture_test::ReadPresentedImage(*engine_, width_, height_);
        for (size_t i = 3; i < image.texels.size(); i += 4) image.texels[i] = 255;
        return picture_test::MatchGolden(std::string(APP_GOLDEN_DIR) + "/" + name + ".png", name, image);
    }

    // The picture's size; a fixture may set it before SetUp.
    uint32_t width_ = kWidth;
    uint32_t height_ = kHeight;
    test_support::CountingAllocator allocator_{16};
    std::vector<std::string> containers_;
    rk::gfx::Graphics* graphics_ = nullptr;
    rk::gfx::RenderingEngine* engine_ = nullptr;
    std::unique_ptr<app::LegacyRenderBridge> bridge_;
    rk::fnd::FileSystem* fileSystem_ = nullptr;
    app::GameImage image_;
};

}  // namespace app_picture
