#include "engine/render/vadrel/scene/render_scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"
#include "engine/render/vadrel/scene/debug_primitive_drawer.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/density_renderer.h"
#include "engine/render/vadrel/scene/post_effect_binder.h"
#include "engine/render/vadrel/scene/sc_atmosphere.h"
#include "engine/render/vadrel/scene/sc_occlusion_capsule.h"
#include "engine/render/vadrel/scene/sc_post_effect_resource.h"
#include "engine/render/vadrel/scene/sc_renderable.h"
#include "engine/render/vadrel/scene/sc_wind_compute.h"
#include "engine/render/vadrel/scene/sc_world.h"
#include "engine/render/vadrel/scene/scene_parameter_layout_set.h"
#include "engine/render/vadrel/scene/sh_light_field.h"
#include "tests/engine/render/device/recording_device_fixture.h"
#include "tests/engine/render/vadrel/frame/fx_parameter_values.h"

namespace {

using namespace rk::vadrel;

// A reference-counted stand-in for a renderable or a texture.
class Counted final : public IRenderResource {
public:
    void* QueryInterface(uint64_t) override { return nullptr; }
};

RefPtr<DefaultRenderScene> MakeScene(const SceneComponentContext& context = {}) {
    RefPtr<DefaultRenderScene> scene(new DefaultRenderScene("TestScene", nullptr));
    scene->Initialize(context);
    return scene;
}

TEST(RenderScene, DefaultSetComesInOrderAndIsFoundByNameHash) {
    const std::vector<std::string> expected = {
        "SCRenderable", "SCDebugPrimitive", "SCWorld", "SCGlobalLight", "SCLocalLight", "SCLightField",
        "SCIBL", "SCOcclusionCapsule", "SCPostEffectVolume", "SCDecal", "SCColorGradingLUT",
        "SCPostEffectResource", "SCAtmosphere", "SCDensity", "SCAtmosphericFog", "SCEnvironment", "SCTerrain",
        "SCWindCompute", "SCInteractionCompute"};
    auto scene = MakeScene();
    ASSERT_EQ(scene->GetComponents().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SceneComponent* component = scene->GetComponents()[i];
        EXPECT_EQ(component->GetTypeName(), expected[i]);
        EXPECT_EQ(component->GetTypeId(), RendererTypeId(expected[i].c_str()));
        EXPECT_EQ(scene->FindSceneComponent(component->GetTypeId()), component);
        EXPECT_EQ(component->GetScene(), scene.Get());
    }
    // The hash written out for one name, so the rule itself is checked.
    uint32_t h = 0;
    for (char c : std::string("SCRenderable")) h = h * 31u + static_cast<uint32_t>(static_cast<signed char>(c));
    EXPECT_EQ(SCRenderable::TypeId(), h & 0x7FFFFFFFu);
    EXPECT_EQ(RendererTypeId(""), 0u);
    EXPECT_EQ(scene->FindSceneComponent(12345), nullptr);
    // Global light, local light, light field, image-based lighting, atmosphere and wind
    // register their per-view hooks.
    EXPECT_EQ(scene->GetHooks().size(), 6u);
}

TEST(RenderScene, UpdatesReachOnlyComponentsThatAskAndOnlyOnceInitialised) {
    RefPtr<DefaultRenderScene> scene(new DefaultRenderScene(nullptr, nullptr));
    EXPECT_EQ(scene->GetName(), MainSceneName());
    scene->UpdateScene({});
    EXPECT_TRUE(scene->GetComponents().empty());
    scene->Initialize({});
    scene->UpdateScene({0.5f, 0, nullptr});
    scene->UpdateScene({0.5f, 0, nullptr});
    EXPECT_EQ(scene->Find<SCLightField>()->GetUpdateCount(), 2u);
    for (SceneComponent* component : scene->GetComponents()) {
        if (component->GetTypeId() != SCLightField::TypeId()) {
            EXPECT_EQ(component->GetFlags(), 0u);
        }
    }
}

TEST(RenderScene, RenderableGroupsHoldAndReleaseEveryEntry) {
    auto scene = MakeScene();
    auto* renderables = scene->Find<SCRenderable>();
    RefPtr<Counted> a(new Counted());
    RefPtr<Counted> b(new Counted());
    EXPECT_TRUE(renderables->AddRenderable(a.Get(), 3));
    EXPECT_TRUE(renderables->AddRenderable(b.Get(), 3));
    EXPECT_TRUE(renderables->AddRenderable(a.Get(), 3));
    EXPECT_FALSE(renderables->AddRenderable(a.Get(), SCRenderable::kGroupCount));
    EXPECT_EQ(a->GetRefCount(), 3u);
    renderables->RemoveRenderable(a.Get(), 3);
    ASSERT_EQ(renderables->GetGroup(3).size(), 1u);
    EXPECT_EQ(renderables->GetGroup(3)[0], b.Get());
    EXPECT_EQ(a->GetRefCount(), 1u);
    EXPECT_TRUE(renderables->GetGroup(42).empty());
}

TEST(SceneComponents, AtmosphereCapsulesAndGradingKeepTheirRules) {
    auto scene = MakeScene();
    auto* atmosphere = scene->Find<SCAtmosphere>();
    RefPtr<Counted> storm(new Counted());
    RefPtr<Counted> weather(new Counted());
    atmosphere->SetTexture(SCAtmosphere::kDefaultWeather, storm.Get());
    EXPECT_EQ(atmosphere->GetWeatherTexture(0), storm.Get());
    atmosphere->SetTexture(SCAtmosphere::kWeather1, weather.Get());
    EXPECT_EQ(atmosphere->GetWeatherTexture(1), weather.Get());
    EXPECT_EQ(atmosphere->GetWeatherTexture(7), storm.Get());

    int listeners[3];
    for (int& l : listeners) atmosphere->AddListener(&l);
    atmosphere->RemoveListener(&listeners[0]);
    ASSERT_EQ(atmosphere->GetListeners().size(), 2u);
    EXPECT_EQ(atmosphere->GetListeners()[0], &listeners[2]);
    Float4 direction;
    atmosphere->SetDirectionA({0.1f, 0.2f, 0.3f, 0.4f});
    atmosphere->GetDirectionA(&direction);
    EXPECT_EQ(direction, (Float4{0.1f, 0.2f, 0.3f, 0.0f}));
    atmosphere->GetDirectionB(&direction);
    EXPECT_EQ(direction, (Float4{0.0f, -1.0f, 0.0f, 0.0f}));

    auto* capsules = scene->Find<SCOcclusionCapsule>();
    EXPECT_EQ(capsules->GetCapsule(SCOcclusionCapsule::kCapsuleCount), nullptr);
    ASSERT_NE(capsules->GetCapsule(511), nullptr);
    EXPECT_EQ(capsules->GetCapsule(0)->viewMask, 0u);
    EXPECT_EQ(capsules->GetCapsule(0)->kind, 3u);

    auto* grading = scene->Find<SCColorGradingLUT>();
    grading->SetLUT(storm.Get(), 8);
    EXPECT_EQ(storm->GetRefCount(), 2u);  // the test's and the atmosphere's
    grading->SetLUT(storm.Get(), 1);
    EXPECT_EQ(grading->GetLUT(1), storm.Get());
}

// Answers a fixed colour-grading selection and nothing else.
class GradingSelectionReader final : public FxParameterReader {
public:
    explicit GradingSelectionReader(const FxColorGradingSelection& selection) : selection_(selection) {}
    FxTargetSizeParameters GetTargetSizes() const override { return {}; }
    FxFrameSwitches GetSwitches() const override { return {}; }
    FxColorFilterParameters GetColorFilter() const override { return {}; }
    const float* GetLodLayerRanges() const override { return nullptr; }
    bool GetLightFieldColors(FxLightFieldColors*) const override { return false; }
    FxColorGradingSelection GetColorGrading() const override { return selection_; }

private:
    FxColorGradingSelection selection_;
};

TEST(SceneComponents, DensityRendererIsMadeOnSetUpAndReplacedOnTheNext) {
    auto scene = MakeScene();
    auto* density = scene->Find<SCDensity>();
    ASSERT_NE(density, nullptr);
    RefPtr<DensityRenderer> first(density->GetRenderer());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetBatchCount(), SCDensity::kBatchCount);
    EXPECT_EQ(first->GetRefCount(), 2u);
    density->Initialize({});
    EXPECT_NE(density->GetRenderer(), first.Get());
    EXPECT_EQ(first->GetRefCount(), 1u) << "the old renderer is let go";

    // Set down, the renderer keeps only what the next frame makes again.
    density->AllocateFrameData();
    ASSERT_TRUE(density->GetRenderer()->HasFrameData());
    density->Shutdown();
    EXPECT_FALSE(density->GetRenderer()->HasFrameData());
    density->AllocateFrameData();
    EXPECT_EQ(density->GetRenderer()->GetBatchCounts().size(), SCDensity::kBatchCount);
    EXPECT_EQ(density->GetRenderer()->GetBatchOffsets().size(), SCDensity::kBatchCount + 1);
}

TEST(SceneComponents, InteractionComputeKeepsItsDeviceAndClearsItsState) {
    RefPtr<SCInteractionCompute> compute(new SCInteractionCompute());
    auto* device = reinterpret_cast<rk::vadrel::ImplGpu::RenderingDeviceGpu*>(uintptr_t{0x40});
    compute->SetState(9);
    SceneComponentContext context;
    context.device = device;
    compute->Initialize(context);
    EXPECT_EQ(compute->GetDevice(), device);
    EXPECT_EQ(compute->GetState(), 0u);
    compute->SetState(5);
    compute->Shutdown();
    EXPECT_EQ(compute->GetState(), 0u);
    EXPECT_EQ(compute->GetDevice(), device);
}

TEST(SceneComponents, ColorGradingBinderBindsTheSelectedTables) {
    auto scene = MakeScene();
    auto* grading = scene->Find<SCColorGradingLUT>();
    // The grading binder comes first; the density and environment stages mark theirs after.
    ASSERT_EQ(scene->GetPostEffectBinders().size(), 3u);
    PostEffectParameterBinder* binder = scene->GetPostEffectBinders()[0];
    RefPtr<Counted> luts[4] = {RefPtr<Counted>(new Counted()), RefPtr<Counted>(new Counted()),
                               RefPtr<Counted>(new Counted()), RefPtr<Counted>(new Counted())};
    for (uint32_t i = 0; i < 4; ++i) grading->SetLUT(luts[i].Get(), i);
    RefPtr<Counted> marker(new Counted());

    // A pass with sixteen texture parameters, the first two LUT ones holding a marker.
    uint32_t counts[kParameterKindCount] = {0, 0, 0, 16, 0, 0, 0};
    ParameterValueSetObject* pass = ParameterValueSet::Create({nullptr, nullptr, counts}, 0);
    ASSERT_NE(pass, nullptr);
    pass->AddRef();
    struct Case {
        FxColorGradingSelection selection;
        IRenderResource* first;
        IRenderResource* second;
    };
    const Case cases[] = {
        {{false, 0.5f, 1, 2}, marker.Get(), marker.Get()},  // tables off: nothing touched
        {{true, 0.5f, 2, 3}, luts[2].Get(), luts[3].Get()},
        {{true, 1.0f, 0, 1}, luts[1].Get(), marker.Get()},  // blended all the way: the second alone
        {{true, 1.0f, 0, 9}, nullptr, marker.Get()},        // past the last slot
        {{true, 0.0f, 8, -1}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        pass->Set().SetTexture(SCColorGradingLUT::kFirstLutParameter, marker.Get());
        pass->Set().SetTexture(SCColorGradingLUT::kSecondLutParameter, marker.Get());
        binder->Bind(pass->Set(), GradingSelectionReader(c.selection));
        EXPECT_EQ(pass->Set().GetTexture(SCColorGradingLUT::kFirstLutParameter), c.first) << c.selection.lutIndex1;
        EXPECT_EQ(pass->Set().GetTexture(SCColorGradingLUT::kSecondLutParameter), c.second) << c.selection.lutIndex1;
    }
    pass->Release();
}

// Counts how often the frame emptied it.
class CountingDebugDrawer final : public DebugPrimitiveDrawer {
public:
    void Render(const RenderableDrawContext&) override {}
    void Clear() override { ++clears; }
    int clears = 0;
};

class CountingDrawerFactory final : public DebugPrimitiveDrawerFactory {
public:
    DebugPrimitiveDrawer* CreateDrawer(rk::vadrel::ImplGpu::RenderingDeviceGpu*) override {
        made = new CountingDebugDrawer();
        return made;
    }
    CountingDebugDrawer* made = nullptr;
};

TEST(SceneComponents, DebugPrimitivesJoinTheDebugGroupWhileAttached) {
    // Without a factory the scene has no drawer.
    auto bare = MakeScene();
    EXPECT_EQ(bare->Find<SCDebugPrimitive>()->GetDrawer(), nullptr);
    EXPECT_TRUE(bare->Find<SCRenderable>()->GetGroup(SCDebugPrimitive::kRenderableGroup).empty());
    bare->Find<SCDebugPrimitive>()->Reset();  // nothing to empty

    RenderManager manager;
    CountingDrawerFactory factory;
    manager.SetDebugPrimitiveDrawerFactory(&factory);
    SceneComponentContext context;
    context.manager = &manager;
    auto scene = MakeScene(context);
    auto* debug = scene->Find<SCDebugPrimitive>();
    ASSERT_NE(factory.made, nullptr);
    EXPECT_EQ(debug->GetDrawer(), factory.made);
    const auto& group = scene->Find<SCRenderable>()->GetGroup(SCDebugPrimitive::kRenderableGroup);
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group[0], factory.made);
    EXPECT_EQ(factory.made->GetRefCount(), 2u);  // the component's and the group's
    debug->Reset();
    EXPECT_EQ(factory.made->clears, 1);
    debug->Shutdown();
    EXPECT_TRUE(group.empty());
    EXPECT_EQ(factory.made->GetRefCount(), 1u);
}

TEST(SceneComponents, GlobalLightKeepsItsFourValues) {
    auto scene = MakeScene();
    auto* light = scene->Find<SCGlobalLight>();
    const Float4 set[4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    light->SetLightParameters(set);
    light->SetDirectionAndColor({0.0f, -1.0f, 0.0f, 9.0f}, {0.5f, 0.25f, 1.0f, 9.0f});
    Float4 out[4];
    light->GetLightParameters(out);
    EXPECT_EQ(out[0], (Float4{0.5f, 0.25f, 1.0f, 0.0f}));
    EXPECT_EQ(out[1], Float4{});
    EXPECT_EQ(out[2], (Float4{0.0f, -1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(out[3], Float4{});
}

TEST(SceneComponents, WindBufferIsFreshAfterShutdownAndInitialise) {
    auto scene = MakeScene();
    auto* wind = scene->Find<SCWindCompute>();
    ASSERT_NE(wind->GetBuffer(), nullptr);
    EXPECT_EQ(wind->GetCapacity(), 1024u);
    EXPECT_EQ(wind->GetDirection(), (Float4{1.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(wind->GetValue(0), 1.0f);
    wind->Shutdown();
    EXPECT_EQ(wind->GetBuffer(), nullptr);
    wind->Initialize({});
    EXPECT_NE(wind->GetBuffer(), nullptr);
}

class PostEffectResourceTest : public device_test::RecordingDeviceFixture {};

TEST_F(PostEffectResourceTest, DetachingOneViewKeepsTheOthersTextures) {
    SceneComponentContext context;
    context.device = device_;
    auto scene = MakeScene(context);
    scene->NotifyViewAttached("ViewA");
    scene->NotifyViewAttached("ViewB");
    auto* resource = scene->Find<SCPostEffectResource>();
    IRenderResource* second = resource->GetViewTexture("ViewB");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(resource->GetViewTextureView("ViewB"), nullptr);
    scene->NotifyViewDetached("ViewA");
    EXPECT_EQ(resource->GetViewTexture("ViewA"), nullptr);
    EXPECT_EQ(resource->GetViewTexture("ViewB"), second);

    // A device that refuses leaves the view without textures, reachable as null.
    native_->FailCall(1);
    scene->NotifyViewAttached("ViewC");
    EXPECT_EQ(resource->GetViewTexture("ViewC"), nullptr);
    EXPECT_EQ(resource->GetViewTextureView("ViewC"), nullptr);
}

// A camera at (0, 0, 10) looking down -z, 1 to 100 units deep.
rk::gfnd::RenderViewInfo LightFieldCameraAt10() {
    rk::gfnd::RenderViewInfo camera{};
    camera.view = qel::math::IdentityMatrix();
    camera.view.m[3][2] = -10.0f;
    camera.projection = {};
    camera.projection.m[0][0] = 1.0f;
    camera.projection.m[1][1] = 1.0f;
    camera.projection.m[2][2] = 100.0f / (1.0f - 100.0f);
    camera.projection.m[2][3] = -1.0f;
    camera.projection.m[3][2] = 100.0f / (1.0f - 100.0f);
    return camera;
}

LightFieldProbeRecord LightFieldProbeAt(float z, IRenderResource* texture) {
    LightFieldProbeRecord probe = SHLightField::MakeDefaultRecord();
    probe.boxTransform.m[2][3] = z;
    if (texture != nullptr) texture->AddRef();
    probe.texture = texture;
    return probe;
}

TEST(SceneComponents, LightFieldPicksProbesFromTheEnginesCamerasAndFillsEachCopy) {
    Counted global;
    Counted nearer;
    Counted farther;
    for (Counted* texture : {&global, &nearer, &farther}) texture->AddRef();
    {
        auto scene = MakeScene();
        auto* component = scene->Find<SCLightField>();
        ASSERT_NE(component, nullptr);
        SHLightField& field = component->GetLightField();
        EXPECT_EQ(field.GetViewCount(), SCLightField::kViewCount);
        field.Candidates().push_back(LightFieldProbeAt(0.0f, &global));
        field.Candidates().push_back(LightFieldProbeAt(-40.0f, &farther));
        field.Candidates().push_back(LightFieldProbeAt(-20.0f, &nearer));
        // The frame update's items are the engine's cameras; a view without one keeps its slots.
        const rk::gfnd::RenderViewInfo camera = LightFieldCameraAt10();
        void* cameras[2] = {const_cast<rk::gfnd::RenderViewInfo*>(&camera), nullptr};
        scene->UpdateScene({0.016f, 2, cameras});
        EXPECT_EQ(field.GetViewProbeTexture(0, 1), &nearer);
        EXPECT_FLOAT_EQ(field.GetViewProbeRecord(0, 1)->sortKey, 900.0f) << "measured from the camera's position";
        EXPECT_EQ(field.GetViewProbeTexture(0, 2), &farther);
        EXPECT_EQ(field.GetViewProbeTexture(1, 1), nullptr);

        LightFieldViewHook* hook = nullptr;
        for (SceneViewHook* h : scene->GetHooks()) {
            if (auto* found = dynamic_cast<LightFieldViewHook*>(h)) hook = found;
        }
        ASSERT_NE(hook, nullptr);
        ParameterValueSetObject* set = CreateFrameParameterSet();
        ASSERT_NE(set, nullptr);
        set->AddRef();
        ScratchAllocator scratch;
        TransientParameterValueSet copy;
        ASSERT_TRUE(ParameterValueSet::MakeTransientCopy(&copy, set->Set(), scratch));
        frame_test::FxParameterValues fx;
        fx.hasLightField = true;
        fx.lightField.up[1] = 0.75f;
        RenderView view;
        view.fx = &fx;
        hook->FillViewData(&copy, &view, 0);
        const NameSymbol blockName(SCLightField::kConstantName);
        const uint32_t index = copy.set->FindIndex(blockName.GetEntry());
        ASSERT_EQ(copy.set->GetFloat4ArrayCount(index), 30u);
        float expected[120];
        ASSERT_EQ(field.BuildShaderConstants(expected, 0, &fx), 480u);
        EXPECT_EQ(std::memcmp(copy.set->GetFloat4ArrayData(index), expected, sizeof(expected)), 0);
        EXPECT_EQ(copy.set->GetFloat4ArrayData(index)[5], 0.75f);
        const auto texture = [&](const char* name) -> IRenderResource* {
            const NameSymbol symbol(name);
            for (uint32_t i = 0; i < copy.set->GetCount(kParameterTexture); ++i) {
                if (copy.set->GetName(kParameterTexture, i) == symbol.GetEntry()) return copy.set->GetTexture(i);
            }
            return nullptr;
        };
        EXPECT_EQ(texture("s_SHLightField0"), &global);
        EXPECT_EQ(texture("s_SHLightField1"), &nearer);
        EXPECT_EQ(texture("s_SHLightField2"), &farther);
        // Switched off, the view's copy binds no probe textures.
        fx.lightField.enable = false;
        hook->FillViewData(&copy, &view, 0);
        EXPECT_EQ(texture("s_SHLightField0"), nullptr);
        EXPECT_EQ(texture("s_SHLightField1"), nullptr);
        set->Release();
    }
    for (Counted* texture : {&global, &nearer, &farther}) EXPECT_EQ(texture->GetRefCount(), 1u);
}

}  // namespace
