// The render texture component on the GL device: the view it makes on attach (its
// targets, camera and light), its camera hand-over, redraw requests and the view's end on
// detach.
#include "engine/render/gfx/goc_render_texture.h"

#include <gtest/gtest.h>

#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "tests/engine/render/gfx/presented_image.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"

namespace {

using namespace rk;
using gfx::GOCRenderTexture;

class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_NE(gfnd::GraphicsContext::Create(&allocator_), nullptr);
        graphics_ = gfx::Graphics::Create(&allocator_);
        engine_ = new (&allocator_) gfx::RenderingEngine(&allocator_);
        graphics_->SetRenderingEngine(engine_);
        engine_->SetNativeDevice(native);
        gfx::GraphicsSetupDesc desc;
        desc.windowWidth = 32;
        desc.windowHeight = 32;
        graphics_->Initialize(desc);
    }
    void TearDown() override {
        (void)picture_test::ReadTargetTexels(*engine_, engine_->GetPresentedImage());
        graphics_->Shutdown();
        graphics_->Destroy();
        gfnd::GraphicsContext::Destroy();
    }

    GOCRenderTexture* MakeComponent(uint32_t flags) {
        auto* component = static_cast<GOCRenderTexture*>(GOCRenderTexture::Create(&allocator_));
        component->AddRef();
        component->SetSize(16.0f, 8.0f);
        component->SetViewFlags(flags);
        component->SetName("PreviewView");
        return component;
    }

    test_support::CountingAllocator allocator_{16};
    gfx::Graphics* graphics_ = nullptr;
    gfx::RenderingEngine* engine_ = nullptr;
};

TEST_F(RenderTextureTest, TheViewGetsOneColourTargetOrTheGeometryBufferLayout) {
    struct Case {
        uint32_t flags;
        uint32_t targets;
    };
    for (const Case& c : {Case{0u, 1u}, Case{GOCRenderTexture::kGeometryBufferLayout, 4u}}) {
        SCOPED_TRACE(c.flags);
        GOCRenderTexture* component = MakeComponent(c.flags);
        vadrel::ColorTargetFormat formats[GOCRenderTexture::kGeometryTargetCount];
        ASSERT_EQ(component->GetTargetFormats(formats), c.targets);
        for (uint32_t i = 0; i < c.targets; ++i) {
            const uint8_t expected =
                c.targets == 1 ? GOCRenderTexture::kPlainColorFormat
                               : vadrel::RenderTargetTable::GetColorRecord(vadrel::RenderTargetTable::kGeometryTargetFirst + i)
                                     .format;
            EXPECT_EQ(formats[i].surfaceFormat, expected) << i;
            EXPECT_EQ(formats[i].mipLevels, 1u) << i;
        }
        if (c.targets == 4) {
            EXPECT_NE(formats[0].surfaceFormat, formats[1].surfaceFormat) << "geometry targets differ in format";
        }

        component->OnGOCEvent(game::GOComponent::kEventAttached, nullptr, nullptr);
        vadrel::CustomViewRenderer* view = component->GetView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(engine_->GetRenderManager().FindViewRenderer("PreviewView"), view);
        for (uint32_t i = 0; i < c.targets; ++i) EXPECT_NE(view->GetColorTarget(i), nullptr) << i;
        EXPECT_EQ(view->GetColorTarget(c.targets), nullptr);
        EXPECT_EQ(view->GetViewSize().width, 16u);
        EXPECT_EQ(view->GetViewSize().height, 8u);

        component->OnGOCEvent(game::GOComponent::kEventDetached, nullptr, nullptr);
        EXPECT_EQ(component->GetView(), nullptr);
        EXPECT_EQ(engine_->GetRenderManager().FindViewRenderer("PreviewView"), nullptr);
        EXPECT_EQ(engine_->GetRenderManager().FindScene("PreviewView"), nullptr);
        component->Release();
    }
}

TEST_F(RenderTextureTest, AttachLightsTheViewSceneAndTheCameraFollowsTheViewParameters) {
    GOCRenderTexture* component = MakeComponent(0);
    const float direction[4] = {0.0f, 0.0f, -1.0f, 0.0f};
    const float color[4] = {0.5f, 0.25f, 2.0f, 0.0f};
    component->SetLight(direction, color);

    gfnd::RenderViewInfo info;
    info.SetDefaults();
    info.viewport[2] = 24.0f;
    info.viewport[3] = 12.0f;
    info.view.m[3][0] = 5.0f;  // camera moved along x
    // Before attach there is no view to hand anything to.
    EXPECT_FALSE(component->SetViewParameters(info));
    component->RequestRedraw();
    EXPECT_NE(component->GetViewInfo().viewport[2], 24.0f);

    component->OnGOCEvent(game::GOComponent::kEventAttached, nullptr, nullptr);
    vadrel::CustomViewRenderer* view = component->GetView();
    ASSERT_NE(view, nullptr);
    auto* light = view->GetScene()->Find<vadrel::SCGlobalLight>();
    ASSERT_NE(light, nullptr);
    vadrel::Float4 parameters[vadrel::SCGlobalLight::kParameterCount];
    light->GetLightParameters(parameters);
    EXPECT_EQ(parameters[vadrel::SCGlobalLight::kColor], (vadrel::Float4{0.5f, 0.25f, 2.0f, 0.0f}));
    EXPECT_EQ(parameters[vadrel::SCGlobalLight::kDirection], (vadrel::Float4{0.0f, 0.0f, -1.0f, 0.0f}));

    ASSERT_TRUE(component->SetViewParameters(info));
    EXPECT_EQ(component->GetViewInfo().viewport[2], 24.0f);
    EXPECT_EQ(view->GetViewSize().width, 24u);
    EXPECT_EQ(view->GetViewSize().height, 12u);
    EXPECT_FLOAT_EQ(view->GetCamera()->viewMatrix[12], 5.0f);
    // The camera sits where the inverse of the view matrix takes the origin.
    EXPECT_FLOAT_EQ(view->GetCamera()->position[0], -5.0f);

    // A view that used up its draws is let draw once more; one still drawing is left alone.
    view->SetRenderLimit(0);
    ASSERT_FALSE(view->IsActive());
    component->RequestRedraw();
    EXPECT_TRUE(view->IsActive());
    view->SetRenderLimit(vadrel::CustomViewRenderer::kNoLimit);
    component->RequestRedraw();
    EXPECT_TRUE(view->IsActive());

    // A second component of the same name gets no view, so ending it cannot end the first's.
    GOCRenderTexture* twin = MakeComponent(0);
    twin->OnGOCEvent(game::GOComponent::kEventAttached, nullptr, nullptr);
    EXPECT_EQ(twin->GetView(), nullptr);
    twin->OnGOCEvent(game::GOComponent::kEventDetached, nullptr, nullptr);
    EXPECT_EQ(engine_->GetRenderManager().FindViewRenderer("PreviewView"), view);
    twin->Release();

    component->Release();  // destruction detaches
    EXPECT_EQ(engine_->GetRenderManager().FindViewRenderer("PreviewView"), nullptr);
}

}  // namespace
