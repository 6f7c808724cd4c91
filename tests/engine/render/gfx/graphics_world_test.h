#pragma once
// A game world with the visual manager and the graphics object on the shared GL device with the
// engine's programs, and one model resource, for the picture tests that draw whole frames of
// objects carrying visual models. Each test brings its own model, size and scene.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "engine/framework/game/game_service_class.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/engine/builtin_shader_library.h"
#include "engine/render/gfx/goc_visual_model.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/render/gfx/resource/res_model.h"
#include "engine/render/gfx/visual/visual_manager.h"
#include "tests/engine/framework/game/game_test_support.h"
#include "tests/engine/render/gfx/presented_image.h"
#include "tests/engine/render/gfx/written_model.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"

namespace picture_test {

class GraphicsWorldTest : public rk::game::test::GameWorldTest {
protected:
    // The world and the graphics object drawing a window of `width` by `height`, with the
    // engine's programs unless `withPrograms` is false (for the tests that draw nothing they
    // look at); a failure stops the caller's set-up through HasFatalFailure().
    void SetUpGraphicsWorld(uint32_t width, uint32_t height, bool withPrograms = true) {
        GameWorldTest::SetUp();
        if (HasFatalFailure()) return;
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_NE(rk::gfnd::GraphicsContext::Create(&allocator_), nullptr);
        graphics_ = rk::gfx::Graphics::Create(&allocator_);
        ASSERT_NE(graphics_, nullptr);
        engine_ = new (&allocator_) rk::gfx::RenderingEngine(&allocator_);
        graphics_->SetRenderingEngine(engine_);
        engine_->SetNativeDevice(native);
        if (withPrograms) {
            ASSERT_GT(library_.LoadDirectory(ENGINE_SHADER_DIR), 0u);
            library_.RegisterWith(engine_->GetRenderManager());
        }
        rk::gfx::GraphicsSetupDesc desc;
        desc.windowWidth = width;
        desc.windowHeight = height;
        graphics_->Initialize(desc);
        ASSERT_NE(engine_->GetMainPipeline(), nullptr);
        visuals_ = static_cast<rk::gfx::VisualManager*>(
            rk::game::GameServiceClass::Instantiate(rk::gfx::VisualManager::GetStaticClass(), &heap));
        visuals_->AddRef();
    }

    // The model resource over `bytes`, which it keeps; a `name` is the resource's own, given
    // before the load so that the model's data carries it too.
    void LoadModel(std::vector<uint8_t> bytes, const char* name = nullptr) {
        model_ = new (&allocator_) rk::gfnd::ResModel(&allocator_);
        model_->AddRef();
        if (name != nullptr) {
            model_->SetTypeInfo(rk::gfnd::ResModel::GetTypeInfo());
            model_->SetName(name);
        }
        bytes_ = std::move(bytes);
        const char* reason = nullptr;
        ASSERT_TRUE(model_->LoadModel(bytes_.data(), bytes_.size(), &reason)) << (reason != nullptr ? reason : "");
    }

    // The one `material` bound to every material the model names.
    void BindOneMaterial(rk::vadrel::IRenderResource* material) {
        OneMaterialResolver resolver(material);
        ASSERT_EQ(model_->GetModelData()->BindMaterials(resolver, 0), 0u);
    }

    // The visual model component of `description` added to `object`, with its instance.
    static void AddVisualModel(rk::game::GameObject& object, const rk::gfx::VisualModelDescription& description,
                               rk::gfx::GOCVisualModel** visual) {
        *visual = static_cast<rk::gfx::GOCVisualModel*>(
            object.CreateComponent(rk::gfx::GOCVisualModel::GetStaticClass()));
        ASSERT_NE(*visual, nullptr);
        (*visual)->Setup(&description);
        ASSERT_TRUE(object.AddComponent(*visual));
        ASSERT_NE((*visual)->GetModelInstance(), nullptr);
    }

    // After the test's own objects are gone: the model, the visual manager, and the graphics
    // object once the device has finished its last frame.
    void TearDown() override {
        if (model_ != nullptr) model_->Release();
        if (visuals_ != nullptr) visuals_->Release();
        if (engine_ != nullptr) (void)ReadTargetTexels(*engine_, engine_->GetPresentedImage());
        if (graphics_ != nullptr) {
            graphics_->Shutdown();
            graphics_->Destroy();
        }
        rk::gfnd::GraphicsContext::Destroy();
        GameWorldTest::TearDown();
    }

    rk::gfx::BuiltinShaderLibrary library_;
    test_support::CountingAllocator allocator_{16};
    rk::gfx::Graphics* graphics_ = nullptr;
    rk::gfx::RenderingEngine* engine_ = nullptr;
    rk::gfx::VisualManager* visuals_ = nullptr;
    rk::gfnd::ResModel* model_ = nullptr;
    std::vector<uint8_t> bytes_;
};

}  // namespace picture_test
