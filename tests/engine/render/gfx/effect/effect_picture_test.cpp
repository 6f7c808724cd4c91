// A particle effect drawn by the graphics object on the GL device at three moments of its
// life: the runtime's draw pass in its render list, read back from the presented image and
// compared with golden images.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/effect/effect_image.h"
#include "engine/render/gfx/effect/effect_runtime.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/pipeline/main_rendering_pipeline.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/render/gfx/presented_image.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"
#include "tools/effect_image_writer/effect_image_writer.h"

namespace rk::eff {
namespace {

constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 48;
constexpr uint32_t kTransparentPass = 2;
constexpr uint32_t kHudList = 7;
constexpr float kPictureStep = 1.0f / 60.0f;

std::string ReadEffectShaderFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A fountain in clip space (the cameras are identity): a burst and a stream thrown upwards,
// pulled down, fading from yellow to red.
std::vector<uint8_t> FountainImage() {
    effimagewriter::EmitterDesc emitter;
    emitter.hasMotion = true;
    effimagewriter::ParticleMotionDesc& m = emitter.motion;
    m.burst = 24;
    m.rate = 40.0f;
    m.duration = 0.5f;
    m.life = 0.9f;
    m.speed = 1.3f;
    m.speedSpread = 0.3f;
    m.coneAngle = 0.5f;
    m.startSize = 0.06f;
    m.endSize = 0.03f;
    m.spawnRadius = 0.05f;
    m.maxParticles = 200;
    m.seed = 7;
    m.pull = {0.0f, -2.4f, 0.0f};
    m.birthColor = {1.0f, 0.9f, 0.2f, 1.0f};
    m.deathColor = {0.9f, 0.1f, 0.0f, 0.2f};
    emitter.drawMode = 1;
    std::vector<uint8_t> image = effimagewriter::WriteEffectImage({.emitters = {emitter}});
    EXPECT_NE(RelocateEffectImage(image.data(), image.size()), nullptr);
    return image;
}

class EffectPicture : public ::testing::Test {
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
            containers_.push_back(ReadEffectShaderFile(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader"));
            ASSERT_FALSE(containers_.back().empty()) << name;
            engine_->GetRenderManager().RegisterBuiltinContainer(name, containers_.back().data(), containers_.back().size());
        }
        gfx::GraphicsSetupDesc desc;
        desc.windowWidth = kWidth;
        desc.windowHeight = kHeight;
        graphics_->Initialize(desc);
        ASSERT_NE(engine_->GetMainPipeline(), nullptr);
        runtime_ = std::make_unique<EffectRuntime>();
        runtime_->SetPrimitivePrograms(engine_->GetMainPipeline()->GetPrimitivePrograms());
    }

    void TearDown() override {
        runtime_.reset();
        if (engine_ != nullptr) (void)picture_test::ReadTargetTexels(*engine_, engine_->GetPresentedImage());
        if (graphics_ != nullptr) {
            graphics_->Shutdown();
            graphics_->Destroy();
        }
        gfnd::GraphicsContext::Destroy();
    }

    // The effect system's work of one frame, every job's share on this thread.
    void Step() {
        EffectRuntime& r = *runtime_;
        r.BeginProcess(kPictureStep, 0, 1);
        while (EffectWorkItem* item = r.GetProcessQueue()->Pop()) item->Process(kPictureStep);
        r.AfterProcess();
        r.CommitFrameParameters();
        r.BeginUpdate();
        while (EffectWorkItem* item = r.GetProcessQueue()->Pop()) item->Update(kPictureStep);
        r.UpdateStageA();
        r.UpdateStageB(1);
        EffectRenderContext context;
        context.device = engine_->GetRenderingDevice();
        context.context = engine_->GetRenderingContext();
        r.PrepareRender(context);
        while (EffectWorkItem* item = r.GetPrepareQueue()->Pop()) item->PrepareRender(context);
        r.FinishFrame();
        r.Render(context);
    }

    test_support::CountingAllocator allocator_{16};
    std::vector<std::string> containers_;
    gfx::Graphics* graphics_ = nullptr;
    gfx::RenderingEngine* engine_ = nullptr;
    std::unique_ptr<EffectRuntime> runtime_;
};

TEST_F(EffectPicture, AFountainRisesFallsAndFades) {
    const std::vector<uint8_t> image = FountainImage();
    EffectHandle handle;
    runtime_->CreateInstance(&handle, image.data(), EffectCreateInfo{}, 0, kTransparentPass, 0);
    ASSERT_TRUE(handle.IsValid());
    handle.SetTransform(qel::math::MakeTranslationMatrix(0.0f, -0.7f, 0.5f));
    // Drawn with the HUD: the world's lists need the world pipeline's programs.
    handle.SetDrawGroup(kHudList);
    handle.Start();
    const float darkBlue[4] = {0.0f, 0.0f, 0.2f, 1.0f};
    graphics_->ExchangeScreenColor(darkBlue, nullptr);
    runtime_->Render(EffectRenderContext{});
    EXPECT_FALSE(runtime_->IsListShown(kHudList)) << "nothing to draw yet: the list is left alone";
    struct Moment {
        int frame;
        const char* golden;
    };
    const Moment moments[] = {{6, "effect_fountain_early"}, {24, "effect_fountain_high"}, {48, "effect_fountain_late"}};
    int frame = 0;
    for (const Moment& moment : moments) {
        for (; frame < moment.frame; ++frame) Step();
        graphics_->Draw();
        EXPECT_GT(runtime_->GetDrawnSpriteCount(kHudList), 0u) << moment.golden;
        EXPECT_EQ(runtime_->GetDrawnSpriteCount(kHudList), runtime_->GetPublishedSpriteCount(kHudList));
        const picture_test::Image picture = picture_test::ReadPresentedImage(*engine_, kWidth, kHeight);
        ASSERT_EQ(picture.texels.size(), size_t{kWidth} * kHeight * 4);
        EXPECT_EQ(picture_test::MatchGolden(std::string(GFX_GOLDEN_DIR) + "/" + moment.golden + ".png", moment.golden, picture), "");
    }
    EXPECT_TRUE(runtime_->IsListShown(kHudList));
    for (uint32_t list = 1; list < EffectRuntime::kRenderListCount; ++list) {
        if (list != kHudList) {
            EXPECT_FALSE(runtime_->IsListShown(list)) << list;
        }
    }
    handle.Stop(EffectInstance::kStopNow);
    Step();
    EXPECT_FALSE(runtime_->IsListShown(kHudList)) << "the last effect is gone";
}

// The mean column of the lit texels (those brighter than the dark blue backdrop), -1 when none.
double LitColumn(const picture_test::Image& picture) {
    double sum = 0.0;
    uint32_t count = 0;
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const uint8_t* texel = &picture.texels[(size_t{y} * kWidth + x) * 4];
            if (texel[0] > 64) {
                sum += x;
                ++count;
            }
        }
    }
    return count != 0 ? sum / count : -1.0;
}

// A list with a camera of its own draws its particles through it, whatever the view's camera
// is: a camera that shows twice the width, starting at the same left edge, puts the fountain
// standing in the middle of the view in the left half; cleared, it is back in the middle.
TEST_F(EffectPicture, AListsOwnCameraPlacesItsParticles) {
    const std::vector<uint8_t> image = FountainImage();
    EffectHandle handle;
    runtime_->CreateInstance(&handle, image.data(), EffectCreateInfo{}, 0, kTransparentPass, 0);
    ASSERT_TRUE(handle.IsValid());
    handle.SetTransform(qel::math::MakeTranslationMatrix(0.0f, -0.7f, 0.5f));
    handle.SetDrawGroup(kHudList);
    handle.Start();
    const float darkBlue[4] = {0.0f, 0.0f, 0.2f, 1.0f};
    graphics_->ExchangeScreenColor(darkBlue, nullptr);
    for (int frame = 0; frame < 24; ++frame) Step();
    graphics_->Draw();
    const double middle = LitColumn(picture_test::ReadPresentedImage(*engine_, kWidth, kHeight));
    ASSERT_GE(middle, 0.0) << "the fountain is drawn";
    EXPECT_NEAR(middle, kWidth / 2.0, kWidth / 8.0);

    const qel::math::Matrix44 wide = qel::math::MakeOrthographicMatrix(1.0f, -1.0f, -1.0f, 3.0f, -1.0f, 1.0f);
    runtime_->SetListCamera(kHudList, qel::math::IdentityMatrix(), wide);
    Step();
    graphics_->Draw();
    const double left = LitColumn(picture_test::ReadPresentedImage(*engine_, kWidth, kHeight));
    ASSERT_GE(left, 0.0);
    EXPECT_NEAR(left, kWidth / 4.0, kWidth / 8.0);

    runtime_->ClearListCamera(kHudList);
    Step();
    graphics_->Draw();
    EXPECT_NEAR(LitColumn(picture_test::ReadPresentedImage(*engine_, kWidth, kHeight)), kWidth / 2.0, kWidth / 8.0);
    handle.Stop(EffectInstance::kStopNow);
    Step();
}

// Stands for what a layout draws in the list: it draws nothing.
class Backdrop final : public gfnd::Renderable {
public:
    Backdrop(uint8_t list, uint8_t key) {
        SetListIndex(list);
        SetSortKey(key);
    }
    void Render(int32_t /*viewIndex*/, void* /*drawState*/) override {}
};

// Particles given a sort key run after the renderables of smaller keys and first among those
// of their own key, even ones put in the list after them (a pop-up over a layout).
TEST_F(EffectPicture, AListsParticlesRunFirstAmongTheRenderablesOfTheirKey) {
    constexpr uint8_t kLayoutKey = 105;
    constexpr uint8_t kParticleKey = 106;
    Backdrop layout(kHudList, kLayoutKey);
    ASSERT_TRUE(gfnd::GraphicsContext::GetInstance()->AddRenderable(&layout));
    const std::vector<uint8_t> image = FountainImage();
    EffectHandle handle;
    runtime_->CreateInstance(&handle, image.data(), EffectCreateInfo{}, 0, kTransparentPass, 0);
    handle.SetDrawGroup(kHudList);
    handle.Start();
    runtime_->SetListSortKey(kHudList, kParticleKey);
    EXPECT_EQ(runtime_->GetListSortKey(kHudList), kParticleKey);
    Step();
    Backdrop popUp(kHudList, kParticleKey);
    ASSERT_TRUE(gfnd::GraphicsContext::GetInstance()->AddRenderable(&popUp));
    Step();
    std::vector<const gfnd::Renderable*> order;
    gfnd::GraphicsContext::GetInstance()->GetRenderList(kHudList)->ForEach([&order](gfnd::Renderable* r) { order.push_back(r); });
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], &layout);
    EXPECT_NE(order[1], &popUp) << "the particles run before the later renderable of their key";
    EXPECT_EQ(order[2], &popUp);
    handle.Stop(EffectInstance::kStopNow);
    Step();
}

}  // namespace
}  // namespace rk::eff
