// The graphics object drawing whole frames on the GL device: a primitive-drawn scene in a
// renderable insertion point of the main pipeline, copied to the presented image, read
// back and compared with a golden image.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfnd/renderable.h"
#include "engine/render/gfx/engine/builtin_shader_library.h"
#include "engine/render/gfx/engine/renderable_group_source.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/pipeline/main_rendering_pipeline.h"
#include "engine/render/gfx/primitive/primitive_draw_context.h"
#include "engine/render/resource/item_pool.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance.h"
#include "engine/render/fx/deferred_render_pipeline.h"
#include "engine/render/fx/shadow_model_render_job.h"
#include "engine/render/gfx/pipeline/engine_deferred_render_job.h"
#include "engine/render/vadrel/frame/default_model_render_job.h"
#include "engine/render/vadrel/frame/shadow_map_render_job.h"
#include "engine/render/resource/primitive_renderer.h"
#include "engine/render/vadrel/frame/post_effect_chain.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/render/gfx/presented_image.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"

namespace {

using namespace rk;

constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 48;
// Colours as 0xAARRGGBB.
constexpr uint32_t kOpaqueRed = 0xFFFF0000u;
constexpr uint32_t kOpaqueGreen = 0xFF00FF00u;
constexpr uint32_t kHalfWhite = 0x80FFFFFFu;

std::string ReadGraphicsShaderFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Draws a red quad over the left half, a green triangle on the right and a half-white
// quad across the middle, in clip space (the cameras are identity).
class SceneRenderable final : public gfnd::Renderable {
public:
    explicit SceneRenderable(const vadrel::PrimitivePrograms* programs) { draw_.Initialize(nullptr, programs); }

    void Render(int32_t viewIndex, void* drawState) override {
        ++drawCount;
        lastView = viewIndex;
        const auto* info = static_cast<const gfx::RenderableDrawInfo*>(drawState);
        draw_.Begin(info->context, info->view, info->projection);
        const qel::math::Matrix44 identity = qel::math::IdentityMatrix();
        const vadrel::PrimitiveVertex left[4] = {
            {{-1.0f, -1.0f, 0.5f}, 0xFFFFFFFFu}, {{0.0f, -1.0f, 0.5f}, 0xFFFFFFFFu},
            {{0.0f, 1.0f, 0.5f}, 0xFFFFFFFFu},   {{-1.0f, 1.0f, 0.5f}, 0xFFFFFFFFu}};
        const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
        drawn += draw_.DrawIndexed(vadrel::kTopologyTriangleList, identity, 6, 4, quad, left, kOpaqueRed) ? 1 : 0;
        const vadrel::PrimitiveVertex triangle[3] = {
            {{0.25f, -0.75f, 0.5f}, 0xFFFFFFFFu}, {{0.75f, -0.75f, 0.5f}, 0xFFFFFFFFu}, {{0.5f, 0.75f, 0.5f}, 0xFFFFFFFFu}};
        drawn += draw_.DrawIndexed(vadrel::kTopologyTriangleList, identity, 0, 3, nullptr, triangle, kOpaqueGreen) ? 1 : 0;
        const vadrel::PrimitiveVertex band[4] = {
            {{-1.0f, -0.25f, 0.5f}, 0xFFFFFFFFu}, {{1.0f, -0.25f, 0.5f}, 0xFFFFFFFFu},
            {{1.0f, 0.25f, 0.5f}, 0xFFFFFFFFu},   {{-1.0f, 0.25f, 0.5f}, 0xFFFFFFFFu}};
        drawn += draw_.DrawIndexed(vadrel::kTopologyTriangleList, identity, 6, 4, quad, band, kHalfWhite) ? 1 : 0;
        draw_.End();
    }

    int drawCount = 0;
    int drawn = 0;
    int32_t lastView = 99;

private:
    gfx::PrimitiveDrawContext draw_;
};

// Draws nothing; counts its calls.
class EmptyRenderable final : public gfnd::Renderable {
public:
    void Render(int32_t /*viewIndex*/, void* /*drawState*/) override { ++drawCount; }
    int drawCount = 0;
};

// A post-effect layer of one counting job per place, to see which frames run the 3D stages.
class CountingStage final : public vadrel::RenderJobBase {
public:
    void ExecuteImpl(vadrel::RenderView& view) override {
        (void)view;
        ++executions;
    }
    int executions = 0;
};

class CountingPostEffects final : public vadrel::PostEffectChainBuilder {
public:
    void AppendPostEffects(vadrel::PostEffectPipeline& pipeline, const vadrel::PipelineSetupDesc& desc) override {
        (void)desc;
        chain = new CountingStage();
        pipeline.AddJob(chain);
    }
    vadrel::RenderJobBase* MakeUpscalerCopy() override {
        copy = new CountingStage();
        return copy;
    }
    CountingStage* chain = nullptr;
    CountingStage* copy = nullptr;
};

class GraphicsPicture : public ::testing::Test {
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
        if (countStages_) engine_->GetRenderManager().SetPostEffectChainBuilder(&stages_);
        if (allShaders_) {
            ASSERT_GT(library_.LoadDirectory(ENGINE_SHADER_DIR), 0u);
            library_.RegisterWith(engine_->GetRenderManager());
        }
        for (const char* name : {"simple_vs", "copy_rect", "color_accessibility_filter"}) {
            if (allShaders_) break;
            containers_.push_back(ReadGraphicsShaderFile(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader"));
            ASSERT_FALSE(containers_.back().empty()) << name;
            engine_->GetRenderManager().RegisterBuiltinContainer(name, containers_.back().data(),
                                                                 containers_.back().size());
        }
        gfx::GraphicsSetupDesc desc;
        desc.windowWidth = kWidth;
        desc.windowHeight = kHeight;
        graphics_->Initialize(desc);
        ASSERT_NE(engine_->GetMainPipeline(), nullptr);
        ASSERT_NE(engine_->GetPresentedImage(), nullptr);
    }

    void TearDown() override {
        // Waiting for a read-back lets the device's workers finish before the process goes.
        if (engine_ != nullptr) WaitForPresentedImage();
        if (graphics_ != nullptr) {
            graphics_->Shutdown();
            graphics_->Destroy();
        }
        gfnd::GraphicsContext::Destroy();
    }

    picture_test::Image ReadPresented() { return picture_test::ReadPresentedImage(*engine_, kWidth, kHeight); }

    void WaitForPresentedImage() { (void)picture_test::ReadTargetTexels(*engine_, engine_->GetPresentedImage()); }

    std::vector<uint8_t> ReadTarget(vadrel::IRenderResource* target) {
        return picture_test::ReadTargetTexels(*engine_, target);
    }

    static uint32_t TexelAt(const picture_test::Image& image, uint32_t x, uint32_t y) {
        uint32_t texel = 0;
        std::memcpy(&texel, &image.texels[(y * image.width + x) * 4], 4);
        return texel;
    }

    // A mask texture of one row of 8-bit RGBA texels.
    vadrel::RefPtr<vadrel::IRenderResource> MakeMask(const std::vector<uint32_t>& texels) {
        const vadrel::SubresourceEntry initial{reinterpret_cast<uint64_t>(texels.data()),
                                               static_cast<uint32_t>(texels.size() * 4), 0};
        vadrel::TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = static_cast<uint32_t>(texels.size());
        desc.height = 1;
        desc.bindFlags = vadrel::kEngineBindShaderResource;
        desc.initialData = &initial;
        return vadrel::RefPtr<vadrel::IRenderResource>(engine_->GetRenderingDevice()->CreateTexture(desc));
    }

    SceneRenderable* AddScene(uint32_t group) {
        auto* scene = new (&allocator_) SceneRenderable(engine_->GetMainPipeline()->GetPrimitivePrograms());
        if (scene == nullptr) return nullptr;
        scene->AddRef();
        scene->SetListIndex(group);
        if (!gfnd::GraphicsContext::GetInstance()->AddRenderable(scene)) {
            scene->Release();
            return nullptr;
        }
        return scene;
    }

    bool countStages_ = false;
    bool allShaders_ = false;
    gfx::BuiltinShaderLibrary library_;
    CountingPostEffects stages_;
    test_support::CountingAllocator allocator_{16};
    std::vector<std::string> containers_;
    gfx::Graphics* graphics_ = nullptr;
    gfx::RenderingEngine* engine_ = nullptr;
};

TEST_F(GraphicsPicture, APrimitiveSceneInTheHudGroupIsPresented) {
    auto* scene = new (&allocator_) SceneRenderable(engine_->GetMainPipeline()->GetPrimitivePrograms());
    ASSERT_NE(scene, nullptr);
    scene->AddRef();
    scene->SetListIndex(7);
    ASSERT_TRUE(gfnd::GraphicsContext::GetInstance()->AddRenderable(scene));
    const float darkBlue[4] = {0.0f, 0.0f, 0.25f, 1.0f};
    graphics_->ExchangeScreenColor(darkBlue, nullptr);
    graphics_->Draw();

    // Drawn once, bound to view 0 (the unbound pass draws only renderables of mask bit 4).
    EXPECT_EQ(scene->drawCount, 1);
    EXPECT_EQ(scene->drawn, 3);
    EXPECT_EQ(scene->lastView, 0);
    const picture_test::Image image = ReadPresented();
    ASSERT_EQ(image.texels.size(), size_t{kWidth} * kHeight * 4);
    EXPECT_EQ(picture_test::MatchGolden(std::string(GFX_GOLDEN_DIR) + "/primitive_scene.png", "primitive_scene", image),
              "");
    // Bytes R, G, B, A in memory order: the screen colour clears, red on the left.
    EXPECT_EQ(TexelAt(image, kWidth - 2, 1), 0xFF400000u);
    EXPECT_EQ(TexelAt(image, 4, 2), 0xFF0000FFu);

    // A renderable bound to no view is left to the unbound pass.
    scene->SetViewMask(gfnd::Renderable::kNoViewMaskBit);
    graphics_->Draw();
    EXPECT_EQ(scene->drawCount, 2);
    EXPECT_EQ(scene->lastView, gfnd::kNoView);

    scene->Detach();
    scene->Release();
}

// Only a renderable group that draws before the overlay targets are bound draws into the
// scene's own targets, so a frame without one (a 2D frame) leaves them uncleared, and the
// picture it presents is the same.
TEST_F(GraphicsPicture, TheSceneTargetsAreClearedOnlyForAFrameThatDrawsIntoThem) {
    constexpr uint32_t kAfterWorldOpaqueGroup = 3;
    constexpr uint32_t kHudGroup = 7;
    vadrel::RenderTargetTable& table = engine_->GetRenderManager().GetRenderBuffers()->GetTable();
    // The first geometry target: cleared whenever the scene's targets are.
    vadrel::IRenderResource* geometry = table.Get(vadrel::RenderTargetHandle(vadrel::RenderTargetTable::kGeometryTargetFirst));
    ASSERT_NE(geometry, nullptr);
    auto* hud = new (&allocator_) SceneRenderable(engine_->GetMainPipeline()->GetPrimitivePrograms());
    auto* world = new (&allocator_) EmptyRenderable();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(world, nullptr);
    hud->AddRef();
    world->AddRef();
    hud->SetListIndex(kHudGroup);
    world->SetListIndex(kAfterWorldOpaqueGroup);
    ASSERT_TRUE(gfnd::GraphicsContext::GetInstance()->AddRenderable(hud));
    const float darkBlue[4] = {0.0f, 0.0f, 0.25f, 1.0f};
    graphics_->ExchangeScreenColor(darkBlue, nullptr);
    const float marker[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    engine_->GetRenderingContext()->ClearRenderTarget(geometry, marker);
    const std::vector<uint8_t> marked = ReadTarget(geometry);
    ASSERT_FALSE(marked.empty());

    graphics_->Draw();
    EXPECT_EQ(ReadTarget(geometry), marked) << "a 2D frame";
    const picture_test::Image flat = ReadPresented();

    ASSERT_TRUE(gfnd::GraphicsContext::GetInstance()->AddRenderable(world));
    graphics_->Draw();
    EXPECT_EQ(world->drawCount, 1);
    EXPECT_NE(ReadTarget(geometry), marked) << "a frame with a world group";
    EXPECT_EQ(ReadPresented().texels, flat.texels);

    for (gfnd::Renderable* renderable : {static_cast<gfnd::Renderable*>(hud), static_cast<gfnd::Renderable*>(world)}) {
        renderable->Detach();
        renderable->Release();
    }
}

TEST_F(GraphicsPicture, ANewRenderSizeScalesTheViewAndTellsTheListeners) {
    struct Listener final : gfx::ResizeListener {
        void OnResize(uint32_t ow, uint32_t oh, uint32_t rw, uint32_t rh) override {
            ++calls;
            sizes[0] = ow;
            sizes[1] = oh;
            sizes[2] = rw;
            sizes[3] = rh;
        }
        int calls = 0;
        uint32_t sizes[4] = {};
    } listener;
    graphics_->AddResizeListener(&listener);
    graphics_->SetRenderSize(32, 24);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.sizes[0], 32u);
    EXPECT_EQ(listener.sizes[3], 24u);
    const gfnd::RenderViewInfo::Viewport view = graphics_->GetViewRect(0);
    EXPECT_EQ(view.width, 32.0f);
    EXPECT_EQ(view.renderHeight, 24.0f);
    uint32_t width = 0;
    uint32_t height = 0;
    graphics_->GetMainViewSize(&width, &height);
    EXPECT_EQ(width, 32u);
    EXPECT_EQ(height, 24u);
    graphics_->Draw();
    EXPECT_EQ(graphics_->GetFrameDesc().views[0].renderWidth, 32u);
    graphics_->RemoveResizeListener(&listener);
}

// The options' colour setting reaches the final picture through the filter at the end of the
// main pipeline: for a viewer without red, red is pushed towards blue and green stays; a mask
// region whose intensity is 0 is left as drawn.
TEST_F(GraphicsPicture, TheColourFilterRedrawsTheFinalPictureWhereTheMaskLetsIt) {
    constexpr uint32_t kHudGroup = 7;
    constexpr uint32_t kUnfilteredRed = 0xFF0000FFu;  // bytes R, G, B, A
    SceneRenderable* scene = AddScene(kHudGroup);
    ASSERT_NE(scene, nullptr);
    const float darkBlue[4] = {0.0f, 0.0f, 0.25f, 1.0f};
    graphics_->ExchangeScreenColor(darkBlue, nullptr);
    graphics_->Draw();
    const picture_test::Image plain = ReadPresented();
    ASSERT_EQ(TexelAt(plain, 4, 2), kUnfilteredRed);

    vadrel::VadrelFxParameter fx = engine_->GetFxParameter();
    fx.colorAccessibility.enable = true;
    fx.colorAccessibility.protanopiaFactor = 1.0f;
    fx.colorAccessibility.daltonizeFactor = 1.0f;
    engine_->SetFxParameter(fx, 0);
    graphics_->Draw();
    const picture_test::Image filtered = ReadPresented();
    ASSERT_EQ(filtered.texels.size(), size_t{kWidth} * kHeight * 4);
    EXPECT_EQ(picture_test::MatchGolden(std::string(GFX_GOLDEN_DIR) + "/color_filter_scene.png", "color_filter_scene",
                                        filtered),
              "");
    const uint32_t red = TexelAt(filtered, 4, 2);
    EXPECT_EQ(red & 0xFFu, 0xFFu) << std::hex << red;
    EXPECT_GT((red >> 16) & 0xFFu, 0x40u) << "blue added to the red";
    // Inside the green triangle, below the band.
    const uint32_t greenX = kWidth * 3 / 4;
    const uint32_t greenY = kHeight * 4 / 5;
    ASSERT_EQ(TexelAt(plain, greenX, greenY), 0xFF00FF00u);
    EXPECT_EQ(TexelAt(filtered, greenX, greenY), TexelAt(plain, greenX, greenY));

    // The mask's first region (its red channel) covers the left half and gets intensity 0.
    vadrel::RefPtr<vadrel::IRenderResource> mask = MakeMask({0x000000FFu, 0u});
    ASSERT_TRUE(mask);
    fx.colorAccessibility.maskIntensity[1] = 0.0f;
    engine_->SetFxParameter(fx, 0);
    engine_->SetColorAccessibilityMask(mask.Get());
    graphics_->Draw();
    const picture_test::Image masked = ReadPresented();
    EXPECT_EQ(TexelAt(masked, 4, 2), kUnfilteredRed);
    EXPECT_EQ(TexelAt(masked, kWidth - 2, 1), TexelAt(filtered, kWidth - 2, 1));

    // Switched off, the picture is the plain one again.
    fx.colorAccessibility.enable = false;
    engine_->SetFxParameter(fx, 0);
    graphics_->Draw();
    EXPECT_EQ(ReadPresented().texels, plain.texels);
    scene->Detach();
    scene->Release();
}

class GraphicsStages : public GraphicsPicture {
protected:
    void SetUp() override {
        countStages_ = true;
        GraphicsPicture::SetUp();
    }
};

// The sky, the post effects and the upscaler work on the world: a frame of renderable groups
// alone (2D, or effects before the overlay) leaves them out, a frame with the atmosphere on
// runs them once.
TEST_F(GraphicsStages, OnlyAFrameThatDrawsTheWorldRunsThePostEffects) {
    constexpr uint32_t kHudGroup = 7;
    constexpr uint32_t kAfterWorldTransGroup = 4;
    SceneRenderable* hud = AddScene(kHudGroup);
    ASSERT_NE(hud, nullptr);
    auto* world = new (&allocator_) EmptyRenderable();
    ASSERT_NE(world, nullptr);
    world->AddRef();
    world->SetListIndex(kAfterWorldTransGroup);
    ASSERT_TRUE(gfnd::GraphicsContext::GetInstance()->AddRenderable(world));
    graphics_->Draw();
    EXPECT_EQ(world->drawCount, 1);
    ASSERT_NE(stages_.chain, nullptr);
    ASSERT_NE(stages_.copy, nullptr);
    EXPECT_EQ(stages_.chain->executions, 0);
    EXPECT_EQ(stages_.copy->executions, 0);

    vadrel::VadrelFxParameter fx = engine_->GetFxParameter();
    fx.atmosphere.enable = true;
    engine_->SetFxParameter(fx, 0);
    graphics_->Draw();
    EXPECT_EQ(stages_.chain->executions, 1);
    EXPECT_EQ(stages_.copy->executions, 1);
    for (gfnd::Renderable* renderable : {static_cast<gfnd::Renderable*>(hud), static_cast<gfnd::Renderable*>(world)}) {
        renderable->Detach();
        renderable->Release();
    }
}

class GraphicsWorld : public GraphicsPicture {
protected:
    void SetUp() override {
        allShaders_ = true;
        GraphicsPicture::SetUp();
    }
};

// A frame of the world through the whole main pipeline with every built-in program: the
// shadow maps, the deferred stage (G-buffer, depth resolve, the effects before the lighting,
// the lighting), the model places, the clouds, the sky, the post effects and the upscaler,
// then the HUD group on top. With no models in the world the lighting leaves the sky to the
// sky's pass, and the HUD draws over the world as over a 2D frame. The sky is in physical
// units (luminance scaled by the sky's illuminance scale), far above what a fixed exposure
// near 1 shows; the frame measures its luminance and exposes automatically, as a world
// scene's settings do.
TEST_F(GraphicsWorld, AFrameOfTheWorldShowsTheSkyUnderTheHud) {
    constexpr uint32_t kHudGroup = 7;
    SceneRenderable* hud = AddScene(kHudGroup);
    ASSERT_NE(hud, nullptr);
    vadrel::VadrelFxParameter fx = engine_->GetFxParameter();
    fx.atmosphere.enable = true;
    fx.cameraControl.exposureType = vadrel::FxCameraControlParameter::EXPOSURE_AUTO;
    engine_->SetFxParameter(fx, 0);
    for (int frame = 0; frame < 3; ++frame) graphics_->Draw();
    const picture_test::Image image = ReadPresented();
    ASSERT_EQ(image.texels.size(), size_t{kWidth} * kHeight * 4);
    EXPECT_EQ(picture_test::MatchGolden(std::string(GFX_GOLDEN_DIR) + "/world_sky_scene.png", "world_sky_scene", image),
              "");
    // The HUD's red band and green triangle are drawn over the world, not culled away by the
    // state the world's model passes leave.
    EXPECT_EQ(TexelAt(image, 12, 2), 0xFF0000FFu);
    EXPECT_EQ(TexelAt(image, kWidth * 3 / 4, kHeight * 4 / 5) & 0x00FFFFFFu, 0x0000FF00u);
    // The sky beside the HUD is a sky: not burnt out to white, bluer than it is red.
    const uint32_t sky = TexelAt(image, kWidth - 3, 2);
    const uint32_t red = sky & 0xFFu;
    const uint32_t blue = (sky >> 16) & 0xFFu;
    EXPECT_LT(red, 230u) << std::hex << sky;
    EXPECT_GT(blue, red) << std::hex << sky;
    hud->Detach();
    hud->Release();
}

// Counts, per model job, the gathered entries of the cells it is asked to draw.
class CountingCellDrawer final : public vadrel::ModelCellDrawer {
public:
    void DrawShare(vadrel::RenderView& view, const vadrel::RenderingPassGatherer& gatherer, uint32_t drawList,
                   uint32_t sortList, const vadrel::ModelDrawShare& share) override {
        (void)view;
        ++calls;
        cellEntries.push_back(gatherer.GetSortedEntryCount(drawList, sortList));
        const auto* name = reinterpret_cast<const vadrel::NameSymbolEntry*>(share.passName);
        passNames.emplace_back(name != nullptr ? name->GetText() : "");
    }
    int calls = 0;
    std::vector<uint32_t> cellEntries;
    std::vector<std::string> passNames;
};

// One model of one draw item; its instance is what the world's item pool holds.
struct WorldModel {
    WorldModel() {
        model = vadrel::ModelData::Create(1, 1, 1, 1, 0);
        model->AddRef();
        model->Groups()[0] = {0, 1, 1, 0};
        model->Meshes()[0] = {{0, 0, 0, 0}, 1, 0};
        model->DrawItems()[0] = {nullptr, vadrel::ModelDrawItemRecord::kNoBinding, {0, 1u << 28}};
        instance.modelData = model;
    }
    ~WorldModel() {
        vadrel::ItemPool::DetachObject(&instance);
        model->Release();
    }
    vadrel::ModelData* model = nullptr;
    vadrel::ModelInstance instance;
};

// A model instance added to the world is gathered by the main pipeline: the frame draws the
// world though the atmosphere is off, and the model jobs of the world's sort list are handed
// cells that hold its draw. Once it leaves the world the frame is 2D again.
TEST_F(GraphicsWorld, AModelInstanceInTheWorldIsGatheredForTheModelJobs) {
    vadrel::RefCountObject* const* pools = engine_->GetWorldItemPools();
    ASSERT_NE(pools, nullptr);
    auto* pool = dynamic_cast<vadrel::ItemPool*>(pools[0]);
    ASSERT_NE(pool, nullptr);
    const std::vector<const char*> worldListJobs = {"Transparent", "Force Transparent"};
    std::vector<CountingCellDrawer> drawers(worldListJobs.size());
    for (vadrel::RenderJobBase* job : engine_->GetMainPipeline()->GetJobs()) {
        auto* model = dynamic_cast<vadrel::DefaultModelRenderJob*>(job);
        for (size_t i = 0; model != nullptr && i < worldListJobs.size(); ++i) {
            if (std::strcmp(model->GetMarker(), worldListJobs[i]) == 0) model->SetDrawer(&drawers[i]);
        }
    }
    WorldModel world;
    ASSERT_NE(vadrel::ItemPool::Attach(pool, &world.instance, nullptr, 0, 0xFFFFFFFFu, vadrel::ModelInstance::kTag),
              nullptr);
    graphics_->Draw();
    for (size_t i = 0; i < worldListJobs.size(); ++i) {
        SCOPED_TRACE(worldListJobs[i]);
        EXPECT_GT(drawers[i].calls, 0);
        // Each share the job draws is of the one cell that holds the instance's draw.
        EXPECT_EQ(drawers[i].cellEntries, std::vector<uint32_t>(drawers[i].calls, 1u));
    }

    vadrel::ItemPool::DetachObject(&world.instance);
    for (CountingCellDrawer& drawer : drawers) drawer = CountingCellDrawer();
    graphics_->Draw();
    for (const CountingCellDrawer& drawer : drawers) EXPECT_EQ(drawer.calls, 0) << "a 2D frame ran the model jobs";
}

// The G-buffer fill and the shadow cascades draw the world's gathered instances: the fill
// its opaque list's cell with the opaque meshes, each cascade its own list's cell with the
// shadow pass's meshes.
TEST_F(GraphicsWorld, TheGBufferFillAndTheShadowCascadesDrawTheGatheredInstances) {
    auto* pool = dynamic_cast<vadrel::ItemPool*>(engine_->GetWorldItemPools()[0]);
    ASSERT_NE(pool, nullptr);
    WorldModel world;
    ASSERT_NE(vadrel::ItemPool::Attach(pool, &world.instance, nullptr, 0, 0xFFFFFFFFu, vadrel::ModelInstance::kTag),
              nullptr);
    graphics_->Draw();  // the jobs are set up by the first frame
    gfx::EngineDeferredRenderJob* deferred = nullptr;
    vadrel::ShadowMapRenderJob* shadow = nullptr;
    for (vadrel::RenderJobBase* job : engine_->GetMainPipeline()->GetJobs()) {
        if (auto* found = dynamic_cast<gfx::EngineDeferredRenderJob*>(job)) deferred = found;
        if (auto* found = dynamic_cast<vadrel::ShadowMapRenderJob*>(job)) shadow = found;
    }
    ASSERT_NE(deferred, nullptr);
    ASSERT_NE(deferred->GetPipeline(), nullptr);
    ASSERT_NE(shadow, nullptr);
    auto* fill = dynamic_cast<vadrel::ModelRenderOpPtJob*>(deferred->GetPipeline()->GetJobs().front());
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(fill->GetEntryDrawer(), nullptr) << "the G-buffer fill draws nothing";
    CountingCellDrawer fillDrawer;
    fill->SetEntryDrawer(fill->GetEntryDrawer(), &fillDrawer);
    CountingCellDrawer castDrawer;
    uint32_t cascades = 0;
    for (vadrel::RenderJobBase* job : shadow->GetCascadePipeline()->GetJobs()) {
        auto* cascade = dynamic_cast<vadrel::ShadowModelRenderJob*>(job);
        ASSERT_NE(cascade, nullptr);
        ASSERT_NE(cascade->GetEntryDrawer(), nullptr) << "a cascade draws no casters";
        cascade->SetEntryDrawer(cascade->GetEntryDrawer(), &castDrawer);
        ++cascades;
    }
    ASSERT_GT(cascades, 0u);
    graphics_->Draw();
    ASSERT_GT(fillDrawer.calls, 0);
    EXPECT_EQ(fillDrawer.cellEntries.front(), 1u);
    EXPECT_EQ(fillDrawer.passNames.front(), "opaque");
    ASSERT_GT(castDrawer.calls, 0) << "no cascade drew this frame";
    for (size_t i = 0; i < castDrawer.passNames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(castDrawer.cellEntries[i], 1u);
        EXPECT_TRUE(castDrawer.passNames[i] == "shadowpass" || castDrawer.passNames[i] == "shadowpass_punchthrough")
            << castDrawer.passNames[i];
    }
    // The drawers go with this test: the jobs draw through the manager again.
    fill->SetEntryDrawer(fill->GetEntryDrawer(), nullptr);
    for (vadrel::RenderJobBase* job : shadow->GetCascadePipeline()->GetJobs()) {
        auto* cascade = static_cast<vadrel::ShadowModelRenderJob*>(job);
        cascade->SetEntryDrawer(cascade->GetEntryDrawer(), nullptr);
    }
}

// The gather culls each list with its pass's frustum: an instance before the camera is in the
// fill's cell and the cascades', one far off to the side is in none of them.
TEST_F(GraphicsWorld, EachListIsCulledWithItsPasssFrustum) {
    auto* pool = dynamic_cast<vadrel::ItemPool*>(engine_->GetWorldItemPools()[0]);
    ASSERT_NE(pool, nullptr);
    struct Case {
        const char* name;
        float bounds[6];
        uint32_t entries;
    };
    const Case cases[] = {
        {"before the camera", {-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f}, 1},
        {"far to the side", {5000.0f, -0.5f, -0.5f, 5001.0f, 0.5f, 0.5f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorldModel world;
        world.instance.bounds = c.bounds;
        ASSERT_NE(vadrel::ItemPool::Attach(pool, &world.instance, nullptr, 0, 0xFFFFFFFFu, vadrel::ModelInstance::kTag),
                  nullptr);
        graphics_->Draw();  // the jobs are set up by the first frame
        gfx::EngineDeferredRenderJob* deferred = nullptr;
        vadrel::ShadowMapRenderJob* shadow = nullptr;
        for (vadrel::RenderJobBase* job : engine_->GetMainPipeline()->GetJobs()) {
            if (auto* found = dynamic_cast<gfx::EngineDeferredRenderJob*>(job)) deferred = found;
            if (auto* found = dynamic_cast<vadrel::ShadowMapRenderJob*>(job)) shadow = found;
        }
        ASSERT_NE(deferred, nullptr);
        ASSERT_NE(shadow, nullptr);
        auto* fill = dynamic_cast<vadrel::ModelRenderOpPtJob*>(deferred->GetPipeline()->GetJobs().front());
        ASSERT_NE(fill, nullptr);
        CountingCellDrawer fillDrawer;
        CountingCellDrawer castDrawer;
        fill->SetEntryDrawer(fill->GetEntryDrawer(), &fillDrawer);
        for (vadrel::RenderJobBase* job : shadow->GetCascadePipeline()->GetJobs()) {
            auto* cascade = static_cast<vadrel::ShadowModelRenderJob*>(job);
            cascade->SetEntryDrawer(cascade->GetEntryDrawer(), &castDrawer);
        }
        graphics_->Draw();
        fill->SetEntryDrawer(fill->GetEntryDrawer(), nullptr);
        for (vadrel::RenderJobBase* job : shadow->GetCascadePipeline()->GetJobs()) {
            auto* cascade = static_cast<vadrel::ShadowModelRenderJob*>(job);
            cascade->SetEntryDrawer(cascade->GetEntryDrawer(), nullptr);
        }
        ASSERT_GT(fillDrawer.calls, 0);
        EXPECT_EQ(fillDrawer.cellEntries.front(), c.entries);
        ASSERT_GT(castDrawer.calls, 0);
        for (uint32_t entries : castDrawer.cellEntries) EXPECT_EQ(entries, c.entries);
        vadrel::ItemPool::DetachObject(&world.instance);
    }
}

}  // namespace
