// The rendering engine behind the graphics object on the GL device: what its set-up
// builds, custom views and their own renderables, the debug view steps, and the render
// list sources' view filtering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfnd/renderable.h"
#include "engine/render/gfx/engine/engine_components.h"
#include "engine/render/gfx/engine/engine_render_resources.h"
#include "engine/render/gfx/engine/render_texture_provider.h"
#include "engine/render/gfx/engine/renderable_group_source.h"
#include "engine/render/gfx/engine/shader_list_tables.h"
#include "engine/render/gfx/frame/graphics_frame_rules.h"
#include "engine/render/gfx/frame/model_render_flags.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/pipeline/main_pipeline_layout.h"
#include "engine/render/gfx/pipeline/main_rendering_pipeline.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/material_builder.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance.h"
#include "engine/render/vadrel/frame/custom_view_renderer.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/sh_light_field.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_renderable.h"
#include "tests/engine/render/gfx/presented_image.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"

namespace {

using namespace rk;

// Counts its draws and remembers the view index it was drawn for.
class CountingEngineRenderable final : public gfnd::Renderable {
public:
    void Render(int32_t viewIndex, void* drawState) override {
        (void)drawState;
        views.push_back(viewIndex);
    }
    std::vector<int32_t> views;
};

class RenderingEngineTest : public ::testing::Test {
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
        desc.windowWidth = 48;
        desc.windowHeight = 32;
        graphics_->Initialize(desc);
    }
    void TearDown() override {
        WaitForEngineGpuWork();
        graphics_->Shutdown();
        graphics_->Destroy();
        gfnd::GraphicsContext::Destroy();
    }

    // Maps a copy of the presented image, which waits until the device's workers have
    // finished everything drawn so far.
    void WaitForEngineGpuWork() { (void)picture_test::ReadTargetTexels(*engine_, engine_->GetPresentedImage()); }

    test_support::CountingAllocator allocator_{16};
    gfx::Graphics* graphics_ = nullptr;
    gfx::RenderingEngine* engine_ = nullptr;
};

TEST_F(RenderingEngineTest, SetUpBuildsTheMainViewComponentsAndListSources) {
    EXPECT_EQ(engine_->GetDeviceHandle(), gpu_test::SharedGlDevice());
    // Zero render sizes took the output size.
    uint32_t sizes[4] = {};
    graphics_->GetOutputAndRenderSize(&sizes[0], &sizes[1], &sizes[2], &sizes[3]);
    EXPECT_EQ(sizes[0], 48u);
    EXPECT_EQ(sizes[3], 32u);
    EXPECT_EQ(graphics_->GetViewCount(), 1u);
    EXPECT_STREQ(engine_->GetSceneName(), "MainScene");
    ASSERT_NE(engine_->GetMainPipeline(), nullptr);
    EXPECT_EQ(engine_->GetMainPipeline()->GetJobs().size(), gfx::MainPipelineLayout::Jobs().size());
    EXPECT_TRUE(engine_->IsActive());
    for (const uint32_t id : {gfx::IBLComponent::kTypeId, gfx::ScreenShotComponent::kTypeId,
                              gfx::OcclusionCapsuleComponent::kTypeId, gfx::GodRayComponent::kTypeId}) {
        EXPECT_NE(engine_->FindComponent(id), nullptr) << id;
    }
    EXPECT_EQ(engine_->FindComponent(vadrel::ClassNameHash("TerrainComponent")), nullptr);

    // One source per render list, in the main scene's group of the same number.
    vadrel::RenderScene* scene = engine_->GetRenderManager().FindScene(nullptr);
    ASSERT_NE(scene, nullptr);
    auto* renderables = scene->Find<vadrel::SCRenderable>();
    ASSERT_NE(renderables, nullptr);
    for (uint32_t list = 0; list < gfx::EngineRenderResources::kRenderListCount; ++list) {
        gfx::RenderableGroupSource* source = engine_->GetResources()->GetSource(list);
        ASSERT_NE(source, nullptr) << list;
        EXPECT_EQ(source->GetGroup(), gfnd::GraphicsContext::GetInstance()->GetRenderList(list));
        const auto& group = renderables->GetGroup(list);
        EXPECT_NE(std::find(group.begin(), group.end(), source), group.end()) << list;
    }

    // The texture provider has one group of ten categories: the main scene's world pools.
    gfx::RenderTextureProvider* provider = engine_->GetRenderTextureProvider();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetGroupCount(), 1u);
    EXPECT_EQ(provider->GetCategoryCount(0), gfx::RenderTextureProvider::kCategoryCount);
    EXPECT_EQ(provider->GetCategoryCount(1), 0u);
    EXPECT_EQ(provider->GetCategoryCount(-1), 0u);
    EXPECT_NE(provider->GetInstanceList(0, 0), nullptr);
    EXPECT_EQ(provider->GetInstanceList(0, gfx::RenderTextureProvider::kCategoryCount), nullptr);
}

TEST_F(RenderingEngineTest, ARenderableAttachedToACustomViewIsDrawnOnlyThere) {
    vadrel::CustomViewRendererDesc desc;
    desc.width = 16;
    desc.height = 16;
    desc.viewName = "SideView";
    desc.sceneName = "SideScene";
    vadrel::CustomViewRenderer* view = engine_->CreateView(desc);
    ASSERT_NE(view, nullptr);
    CountingEngineRenderable renderable;
    renderable.AddRef();
    ASSERT_TRUE(gfnd::GraphicsContext::GetInstance()->AddRenderable(&renderable));
    engine_->AttachRenderable(nullptr, &renderable);  // ignored
    EXPECT_EQ(renderable.GetGroup(), gfnd::GraphicsContext::GetInstance()->GetRenderList(1));
    engine_->AttachRenderable(view, &renderable);
    ASSERT_NE(renderable.GetGroup(), nullptr);
    EXPECT_NE(renderable.GetGroup(), gfnd::GraphicsContext::GetInstance()->GetRenderList(1));
    auto* own = view->GetScene()->Find<vadrel::SCRenderable>();
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->GetGroup(0).size(), 1u);
    auto* source = dynamic_cast<gfx::RenderableGroupSource*>(own->GetGroup(0).front());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetGroup(), renderable.GetGroup());
    renderable.Detach();
    engine_->DestroyView(desc);
}

TEST_F(RenderingEngineTest, DebugViewStepsStayInsideTheirRange) {
    struct Step {
        int32_t command;
        int32_t expected;
    };
    const Step steps[] = {{3, 0}, {2, 1}, {2, 2}, {7, 2}, {3, 1}, {1, 0}};
    for (const Step& step : steps) EXPECT_EQ(engine_->StepDebugView(step.command), step.expected) << step.command;
    for (int i = 0; i < 40; ++i) engine_->StepDebugView(2);
    EXPECT_EQ(engine_->GetDebugView(), 35);
}

TEST_F(RenderingEngineTest, TheGameStepsPauseBitsStopOrPauseTheRenderersClock) {
    vadrel::RenderManager& manager = engine_->GetRenderManager();
    struct Step {
        uint8_t pauseFlags;
        float elapsed;
        uint32_t pauseWord;
        uint32_t frames;
    };
    // Bits 0 and 1 make the step's delta 0; bit 7 pauses the renderer, whose clock stops.
    const Step steps[] = {{0x00, 0.5f, 0u, 1}, {0x01, 0.5f, 0u, 2}, {0x02, 0.5f, 0u, 3},
                          {0x80, 0.5f, 0xFFFFFFFFu, 3}, {0x00, 1.0f, 0u, 4}};
    for (const Step& step : steps) {
        graphics_->UpdateFrame(0.5f, step.pauseFlags);
        EXPECT_FLOAT_EQ(manager.GetElapsedTime(), step.elapsed) << int{step.pauseFlags};
        EXPECT_EQ(manager.GetPauseFlags(), step.pauseWord) << int{step.pauseFlags};
        EXPECT_EQ(manager.GetFrameCount(), step.frames) << int{step.pauseFlags};
    }
}

TEST(RenderableGroupSourceTest, ViewMasksChooseWhatIsCollectedAndDrawn) {
    test_support::CountingAllocator allocator;
    gfnd::RenderableGroup* group = gfnd::RenderableGroup::Create(&allocator);
    ASSERT_NE(group, nullptr);
    group->AddRef();
    CountingEngineRenderable first;
    CountingEngineRenderable second;
    CountingEngineRenderable unbound;
    first.SetName("first");
    second.SetName("second");
    second.SetViewMask(0x2);
    unbound.SetName("unbound");
    unbound.SetViewMask(gfnd::Renderable::kNoViewMaskBit);
    for (CountingEngineRenderable* r : {&first, &second, &unbound}) {
        r->AddRef();
        group->Insert(r);
    }
    {
        gfx::RenderableGroupSource source(group);
        struct Case {
            int32_t view;
            uint32_t count;
        };
        for (const Case c : {Case{0, 1}, Case{1, 1}, Case{gfnd::kNoView, 1}, Case{2, 0}}) {
            gfx::RenderableDrawDesc desc;
            desc.viewIndex = c.view;
            EXPECT_EQ(source.CollectNames(desc, nullptr), c.count) << c.view;
            source.Render(desc);
        }
        const char* names[2] = {};
        gfx::RenderableDrawDesc view0;
        ASSERT_EQ(source.CollectNames(view0, names), 1u);
        EXPECT_STREQ(names[0], "first");
    }
    EXPECT_EQ(first.views, std::vector<int32_t>{0});
    EXPECT_EQ(second.views, std::vector<int32_t>{1});
    EXPECT_EQ(unbound.views, std::vector<int32_t>{gfnd::kNoView});
    for (CountingEngineRenderable* r : {&first, &second, &unbound}) r->Detach();
    group->Release();
}

TEST(RenderableGroupSourceTest, ReversedDepthRebuildsTheProjectionsDepthTerms) {
    // A row-vector perspective projection with near 1 and far 101.
    vadrel::FrameCamera camera;
    const float nearZ = 1.0f;
    const float farZ = 101.0f;
    camera.projection[0] = 1.0f;
    camera.projection[5] = 1.0f;
    camera.projection[10] = farZ / (nearZ - farZ);
    camera.projection[11] = -1.0f;
    camera.projection[14] = nearZ * farZ / (nearZ - farZ);
    gfx::RenderableDrawDesc desc;
    desc.camera = &camera;
    desc.viewIndex = 2;
    const gfx::RenderableDrawInfo info = gfx::RenderableGroupSource::MakeDrawInfo(desc);
    EXPECT_EQ(info.viewIndex, 2);
    const auto* terms = reinterpret_cast<const float*>(&info.projection);
    ASSERT_TRUE(vadrel::IsReverseDepth());
    float n = 0.0f;
    float f = 0.0f;
    gfx::GraphicsFrameRules::NearFarFromProjection(*reinterpret_cast<const qel::math::Matrix44*>(camera.projection),
                                                   &n, &f);
    EXPECT_FLOAT_EQ(terms[10], -(n / (n - f)));
    EXPECT_FLOAT_EQ(terms[14], -(n * f / (n - f)));
    EXPECT_TRUE(std::isfinite(terms[10]));
    // Without a camera the matrices stay empty.
    desc.camera = nullptr;
    const gfx::RenderableDrawInfo bare = gfx::RenderableGroupSource::MakeDrawInfo(desc);
    EXPECT_EQ(reinterpret_cast<const float*>(&bare.projection)[10], 0.0f);
}

// A record with every exchanged member moved off its default, and the two members the
// exchange leaves alone marked.
vadrel::VadrelFxParameter ChangedFxRecord() {
    vadrel::VadrelFxParameter fx;
    fx.renderOption.clearRenderTarget = true;
    fx.cameraControl.manualExposure.exposureValue = 0.0f;
    fx.bloom.bloomScale = 3.0f;
    fx.bloom.renderTargetSize = vadrel::FxBloomParameter::RTSIZE_ONE_FOURTH;
    fx.shadowmap.width = 4096;
    fx.shadowmap.enable = false;
    fx.lightscattering.enable = false;
    fx.lod.layerRange[5] = 9.0f;
    fx.colorAccessibility.enable = true;
    return fx;
}

TEST_F(RenderingEngineTest, FxExchangeKeepsRenderQualityAndUntouchedMembers) {
    ASSERT_NE(engine_->GetFxParameterSet(), nullptr);
    ASSERT_NE(engine_->GetShaderListTables(), nullptr);  // made empty by the set-up
    EXPECT_EQ(engine_->GetShaderListTables()->GetCount(), 0u);
    engine_->SetFxParameter(ChangedFxRecord(), 0);
    vadrel::VadrelFxParameter snapshot;
    snapshot.effect.invTonemapCoefficient = 123.0f;
    snapshot.density.enable = true;
    engine_->GetFxParameterSnapshot(&snapshot);
    EXPECT_TRUE(snapshot.renderOption.clearRenderTarget);
    EXPECT_EQ(snapshot.cameraControl.manualExposure.exposureValue, 0.0f);
    EXPECT_EQ(snapshot.bloom.bloomScale, 3.0f);
    EXPECT_EQ(snapshot.lod.layerRange[5], 9.0f);
    EXPECT_TRUE(snapshot.colorAccessibility.enable);
    EXPECT_FALSE(snapshot.shadowmap.enable);  // from the block's enabled flag
    EXPECT_FALSE(snapshot.lightscattering.enable);
    // Sizes only SetRenderQuality changes.
    EXPECT_EQ(snapshot.bloom.renderTargetSize, vadrel::FxBloomParameter::RTSIZE_ONE_SIXTEENTH);
    EXPECT_EQ(snapshot.shadowmap.width, 512);
    // Members outside the exchange keep the caller's values.
    EXPECT_EQ(snapshot.effect.invTonemapCoefficient, 123.0f);
    EXPECT_TRUE(snapshot.density.enable);
    // The live set is what the frame reads.
    EXPECT_TRUE(engine_->GetFxParameterSet()->GetColorFilter().enable);
    EXPECT_FALSE(engine_->GetRenderManager().GetRenderBuffers()->GetFxStack().IsRebuildRaised());
}

TEST_F(RenderingEngineTest, SceneDebugPrimitivesAreEmptiedOnceAFrameIsDrawn) {
    vadrel::RenderScene* scene = engine_->GetRenderManager().FindScene(nullptr);
    auto* debug = scene->Find<vadrel::SCDebugPrimitive>();
    auto* drawer = dynamic_cast<vadrel::SceneDebugPrimitiveDrawer*>(debug->GetDrawer());
    ASSERT_NE(drawer, nullptr);
    const auto& group = scene->Find<vadrel::SCRenderable>()->GetGroup(vadrel::SCDebugPrimitive::kRenderableGroup);
    EXPECT_NE(std::find(group.begin(), group.end(), drawer), group.end());
    drawer->GetRenderer().AddLine({0, 0, 0, 1}, {1, 1, 0, 1}, 0xFF00FF00u, 1);
    EXPECT_EQ(drawer->GetRenderer().GetLines(vadrel::DebugPrimitiveRenderer::kOpaqueBucket).size(), 1u);
    graphics_->Draw();
    EXPECT_TRUE(drawer->GetRenderer().GetLines(vadrel::DebugPrimitiveRenderer::kOpaqueBucket).empty());
}

// Remembers the planar-reflection switch of every frame.
class RecordingReflectionReceiver final : public gfx::PlanarReflectionReceiver {
public:
    void SetReflectionEnabled(bool enabled) override { seen.push_back(enabled); }
    std::vector<bool> seen;
};

TEST_F(RenderingEngineTest, EachFrameTellsTheReflectionReceiversWhetherPlanarReflectionsAreOn) {
    vadrel::RefPtr<RecordingReflectionReceiver> receiver(new RecordingReflectionReceiver());
    engine_->GetMainPipeline()->AddReflectionReceiver(receiver.Get());
    EXPECT_EQ(receiver->GetRefCount(), 2u);
    // The renderer's frame update after each game step begins the views' frames.
    graphics_->UpdateFrame(0.5f, 0);
    vadrel::VadrelFxParameter fx = engine_->GetFxParameter();
    fx.planarReflection.enable = true;
    engine_->SetFxParameter(fx, 0);
    graphics_->UpdateFrame(0.5f, 0);
    EXPECT_EQ(receiver->seen, (std::vector<bool>{false, true}));
}

// The renderer's frame update hands the engine's view cameras to the scenes: the light
// field picks, for view 0, the probe in front of the view's camera after the global one.
TEST_F(RenderingEngineTest, FrameUpdateLetsTheLightFieldPickProbesForTheViewsCamera) {
    gfnd::GraphicsContext* context = gfnd::GraphicsContext::GetInstance();
    ASSERT_NE(context, nullptr);
    gfnd::RenderViewInfo* camera = context->GetView(0);
    camera->SetDefaults();  // at (0, 0, 1.5) looking at the origin
    vadrel::RenderScene* scene = engine_->GetRenderManager().FindScene(nullptr);
    ASSERT_NE(scene, nullptr);
    vadrel::SHLightField& field = scene->Find<vadrel::SCLightField>()->GetLightField();
    vadrel::LightFieldProbeRecord global = vadrel::SHLightField::MakeDefaultRecord();
    global.values[0] = 1;
    vadrel::LightFieldProbeRecord behind = vadrel::SHLightField::MakeDefaultRecord();
    behind.boxTransform.m[2][3] = 20.0f;
    behind.values[0] = 2;
    vadrel::LightFieldProbeRecord ahead = vadrel::SHLightField::MakeDefaultRecord();
    ahead.boxTransform.m[2][3] = -3.0f;
    ahead.values[0] = 3;
    field.Candidates() = {global, behind, ahead};
    graphics_->UpdateFrame(0.5f, 0);
    ASSERT_NE(field.GetViewProbeRecord(0, 1), nullptr);
    EXPECT_EQ(field.GetViewProbeRecord(0, 0)->values[0], 1u);
    EXPECT_EQ(field.GetViewProbeRecord(0, 1)->values[0], 3u);
    EXPECT_FLOAT_EQ(field.GetViewProbeRecord(0, 1)->sortKey, 4.5f * 4.5f);
    EXPECT_EQ(field.GetViewProbeRecord(0, 2)->values[0], 2u) << "the unseen probe fills the last slot";
}

TEST_F(RenderingEngineTest, ColorAccessibilityMaskIsHeldByTheFilterJob) {
    vadrel::TextureDesc desc;
    desc.surfaceFormat = 1;
    desc.width = 2;
    desc.height = 2;
    vadrel::RefPtr<vadrel::IRenderResource> mask(engine_->GetRenderingDevice()->CreateTexture(desc));
    ASSERT_TRUE(mask);
    engine_->SetColorAccessibilityMask(mask.Get());
    EXPECT_EQ(mask->GetRefCount(), 2u);
    engine_->SetColorAccessibilityMask(nullptr);
    EXPECT_EQ(mask->GetRefCount(), 1u);
}

TEST_F(RenderingEngineTest, TargetsSizedFromFxValuesGetTheMainViewSizes) {
    // The buffers are made before the main view; its set then sizes them all the same.
    vadrel::RenderBufferSet* buffers = engine_->GetRenderManager().GetRenderBuffers();
    ASSERT_NE(buffers, nullptr);
    EXPECT_EQ(buffers->GetFxStack().GetBottom(), engine_->GetMainViewRenderer()->GetFxParameters());
    const vadrel::RenderTargetTable& table = buffers->GetTable();
    EXPECT_EQ(table.EvaluateRule(vadrel::TargetSizeRule::kShadowMap), (vadrel::TargetSize{512, 512}));
    EXPECT_EQ(table.EvaluateRule(vadrel::TargetSizeRule::kBloom), (vadrel::TargetSize{3, 2}));
}

TEST_F(RenderingEngineTest, RenderQualityChangesRebuildTheBuffersAtOutputSize) {
    (void)engine_->ResizeBuffers(48, 32, 24, 16);  // some of the smallest targets come out empty here
    const vadrel::RenderTargetTable& table = engine_->GetRenderManager().GetRenderBuffers()->GetTable();
    EXPECT_EQ(table.GetRenderSize().width, 24u);
    gfx::RenderQuality quality;
    engine_->GetRenderQuality(&quality);
    EXPECT_EQ(quality.shadowMapWidth, 512u);
    EXPECT_EQ(quality.bloomRenderTargetSize, 2u);
    quality.shadowMapWidth = 256;
    quality.antiAliasingType = 1;
    engine_->SetRenderQuality(quality);
    EXPECT_EQ(table.GetRenderSize().width, 48u);
    EXPECT_EQ(table.GetRenderSize().height, 32u);
    EXPECT_FALSE(engine_->GetRenderManager().GetRenderBuffers()->GetFxStack().IsRebuildRaised());
    gfx::RenderQuality read;
    engine_->GetRenderQuality(&read);
    EXPECT_EQ(read.shadowMapWidth, 256u);
    EXPECT_EQ(read.antiAliasingType, 1u);
    EXPECT_EQ(engine_->GetFxParameterSet()->GetSwitches().antiAliasingType, 1u);
}

TEST_F(RenderingEngineTest, OnlyEnabledUserParametersReachTheRenderManager) {
    const float before[4] = {7.0f, 7.0f, 7.0f, 7.0f};
    engine_->GetRenderManager().SetUserParameter(0, before);
    engine_->GetRenderManager().SetUserParameter(2, before);
    vadrel::VadrelFxParameter fx;
    fx.renderOption.globalUserParam[0].value = {1.0f, 2.0f, 3.0f, 4.0f};
    fx.renderOption.globalUserParam[2] = {true, {5.0f, 6.0f, 7.0f, 8.0f}};
    engine_->SetFxParameter(fx, 0);
    float out[4];
    engine_->GetRenderManager().GetUserParameter(0, out);
    EXPECT_EQ(out[0], 7.0f);
    engine_->GetRenderManager().GetUserParameter(2, out);
    EXPECT_EQ(out[3], 8.0f);
}

}  // namespace

namespace {

// Answers one material for every name.
class EngineModelResolver final : public vadrel::IObjectResolver {
public:
    vadrel::IRenderResource* Resolve(uint64_t tag, const vadrel::NameSymbolEntry*) override {
        return tag == vadrel::kTagMaterial ? material : nullptr;
    }
    vadrel::IRenderResource* material = nullptr;
};

TEST_F(RenderingEngineTest, ModelObjectsDrawTheirBoundMaterialsAndCarryTheMaterialMap) {
    vadrel::ScratchAllocator scratch;
    vadrel::MaterialBuilder builder(&scratch);
    ASSERT_TRUE(builder.EndMeasure(nullptr));
    vadrel::RefPtr<vadrel::Material> material(builder.Finish(false));
    material->Release();
    vadrel::NameSymbol name("re_material");
    vadrel::GeometryDrawItem geometry{};
    auto makeModel = [&](bool bound) {
        vadrel::RefPtr<vadrel::MeshResource> model(vadrel::MeshResource::Create(1, 1, 1, 1, 0, nullptr));
        *model->GetMeshGroup(0) = {0, 1, 1, 0};
        model->GetMesh(0)->drawItemCount = 1;
        model->SetMaterialName(0, name.GetEntry());
        model->SetDrawItem(0, &geometry, 0);
        EngineModelResolver resolver;
        resolver.material = bound ? material.Get() : nullptr;
        (void)model->BindMaterials(resolver, 0);
        return model;
    };
    struct Case {
        bool bound;
        const char* property;  // null: none
        uint32_t drawItems;
        bool shared;
    };
    const Case cases[] = {
        {true, nullptr, 1, true},
        {true, "NoMaterialOptimize", 1, false},
        {false, nullptr, 0, true},
    };
    for (const Case& c : cases) {
        vadrel::RefPtr<vadrel::MeshResource> model = makeModel(c.bound);
        gfx::ModelDescription description;
        description.model = model.Get();
        if (c.property != nullptr) description.properties[c.property] = 1;
        vadrel::ModelData* first = engine_->CreateModelInstance(description);
        vadrel::ModelData* second = engine_->CreateModelInstance(description);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->GetDrawItemCount(), c.drawItems);
        EXPECT_EQ(first == second, c.shared) << (c.property != nullptr ? c.property : "no property");
        auto* binding = dynamic_cast<vadrel::IRenderResource*>(first->GetBindingObject());
        ASSERT_NE(binding, nullptr) << "the instance's material slots come from the map";
        auto* map = static_cast<vadrel::MaterialMap*>(binding->QueryInterface(vadrel::MaterialMap::kTag));
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->materialOfEntry, (std::vector<uint16_t>{0}));
        EXPECT_EQ(first->GetSourceModel(0), model.Get());
        first->Release();
        second->Release();
    }
    gfx::ModelDescription empty;
    EXPECT_EQ(engine_->CreateModelInstance(empty), nullptr);
}

}  // namespace
