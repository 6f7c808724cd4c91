// The scene values the effects are handed each frame: the light-field probes of each view,
// the reflection probes chosen for the first view's camera, the atmosphere and the wind,
// and the references the record holds on what it names.
#include "engine/render/gfx/effect/effect_frame_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/render/gfnd/render_view_info.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_atmosphere.h"
#include "engine/render/vadrel/scene/sc_ibl.h"
#include "engine/render/vadrel/scene/sc_wind_compute.h"
#include "engine/render/vadrel/scene/sh_light_field.h"

namespace rk::eff {
namespace {

class CountedTexture final : public vadrel::IRenderResource {
public:
    void* QueryInterface(uint64_t) override { return nullptr; }
};

class EffectFrameParametersTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager_.Initialize(nullptr);
        scene_ = manager_.FindScene(nullptr);
        ASSERT_NE(scene_, nullptr);
        texture_.AddRef();
    }
    vadrel::SHLightField& Field() { return scene_->Find<vadrel::SCLightField>()->GetLightField(); }

    // The global probe (holding the texture) and one probe in front of the default camera.
    void AddProbes() {
        vadrel::LightFieldProbeRecord global = vadrel::SHLightField::MakeDefaultRecord();
        global.values[0] = 0x3F800000u;  // 1.0f as the vector's first lane
        global.texture = &texture_;
        texture_.AddRef();
        vadrel::LightFieldProbeRecord ahead = vadrel::SHLightField::MakeDefaultRecord();
        ahead.boxTransform.m[2][3] = -3.0f;
        Field().Candidates() = {global, ahead};
    }
    static gfnd::RenderViewInfo DefaultCamera() {
        gfnd::RenderViewInfo camera;
        camera.SetDefaults();  // at (0, 0, 1.5) looking at the origin
        return camera;
    }

    CountedTexture texture_;
    vadrel::RenderManager manager_;
    vadrel::RenderScene* scene_ = nullptr;
};

TEST_F(EffectFrameParametersTest, EachViewTakesItsLightFieldProbesWithTheirTextures) {
    AddProbes();
    Field().UpdateView(0, DefaultCamera());
    const uint32_t held = texture_.GetRefCount();
    {
        EffectFrameParameters parameters;
        FillEffectSceneParameters(parameters, scene_, &manager_, 1);
        const EffectFrameParameters::LightFieldView& view = parameters.lightField[0];
        EXPECT_EQ(view.textures[0].Get(), &texture_);
        EXPECT_EQ(view.textures[1].Get(), nullptr);
        EXPECT_EQ(view.records[0].vectors[0].x, 1.0f) << "the probe's leading words";
        EXPECT_EQ(view.records[1].vectors[3].w, -3.0f) << "the box transform's third row";
        EXPECT_EQ(view.records[1].vectors[1].x, 1.0f);
        const auto named = static_cast<uint32_t>(
            std::count_if(view.textures.begin(), view.textures.end(), [&](const auto& t) { return t.Get() == &texture_; }));
        EXPECT_EQ(texture_.GetRefCount(), held + named);
        const EffectFrameParameters copy = parameters;
        EXPECT_EQ(texture_.GetRefCount(), held + 2 * named) << "a copy holds its own references";
    }
    EXPECT_EQ(texture_.GetRefCount(), held) << "destroyed records release what they held";
}

// Views the light field has no entries for, and views beyond the count handed over, keep
// what the runtime's record held.
TEST_F(EffectFrameParametersTest, ViewsWithoutLightFieldEntriesKeepTheirBlocks) {
    Field().Resize(0, 1);
    EffectFrameParameters parameters;
    for (EffectFrameParameters::LightFieldView& view : parameters.lightField) {
        view.records[2].vectors[4] = {7.0f, 7.0f, 7.0f, 7.0f};
        view.textures[2].Reset(&texture_);
    }
    FillEffectSceneParameters(parameters, scene_, &manager_, 9);
    EXPECT_EQ(parameters.lightField[0].textures[2].Get(), nullptr) << "the existing entry replaces the block";
    EXPECT_NE(parameters.lightField[0].records[2].vectors[4].x, 7.0f);
    for (uint32_t i = 1; i < EffectFrameParameters::kViewCount; ++i) {
        EXPECT_EQ(parameters.lightField[i].textures[2].Get(), &texture_) << i;
        EXPECT_EQ(parameters.lightField[i].records[2].vectors[4].x, 7.0f) << i;
    }
}

TEST_F(EffectFrameParametersTest, TheWindAndAtmosphereComeFromTheScenesComponents) {
    manager_.UpdateFrame(0.25f, 0, 0);
    manager_.UpdateFrame(0.25f, 0, 0);
    auto* atmosphere = scene_->Find<vadrel::SCAtmosphere>();
    ASSERT_NE(scene_->Find<vadrel::SCWindCompute>()->GetBuffer(), nullptr);
    const uint32_t held = atmosphere->GetRefCount();
    EffectFrameParameters parameters;
    parameters.wind.inverseExtent = {5.0f, 5.0f, 5.0f, 5.0f};
    FillEffectSceneParameters(parameters, scene_, &manager_, 1);
    EXPECT_EQ(parameters.atmosphere.Get(), atmosphere);
    EXPECT_EQ(atmosphere->GetRefCount(), held + 1);
    // The wind's defaults: direction +x with its first value 1, no extent (no reciprocal,
    // not an infinity), and the render manager's times.
    const EffectFrameParameters::Wind& wind = parameters.wind;
    EXPECT_EQ(wind.origin.w, 0.5f) << "elapsed time";
    EXPECT_EQ(wind.inverseExtent.x, 0.0f);
    EXPECT_EQ(wind.inverseExtent.w, 0.25f) << "delta time";
    EXPECT_EQ(wind.direction.x, 1.0f);
    EXPECT_EQ(wind.direction.w, 1.0f);
    EXPECT_EQ(wind.values.z, 1.0f) << "one minus the fifth value";
    EXPECT_EQ(wind.values.w, 1.0f) << "one minus the sixth value";
    EXPECT_EQ(parameters.windTexture.Get(), nullptr);
}

// Every image-based-lighting block the record has is filled with the probes the first
// view's camera is given, whatever the runtime's record held.
TEST_F(EffectFrameParametersTest, EveryLightingBlockTakesTheProbesOfTheFirstViewsCamera) {
    vadrel::ProbeTree* tree = scene_->Find<vadrel::SCIBL>()->GetProbeTree();
    ASSERT_NE(tree, nullptr);
    vadrel::ProbeTreeNode root;
    root.probe = 0;
    for (int axis = 0; axis < 3; ++axis) {
        root.minimum[axis] = -100.0f;
        root.maximum[axis] = 100.0f;
    }
    tree->AddNode(root);
    vadrel::IBLProbe probe;
    const float box[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::memcpy(probe.box, box, sizeof(box));
    probe.priority = 2.0f;
    tree->AddProbe(probe);
    const gfnd::RenderViewInfo camera = DefaultCamera();
    EffectFrameParameters parameters;
    parameters.views[0] = {camera.view, camera.projection, 0.1f, 100.0f};
    parameters.ibl[3].probeCount = 7;  // last frame's choice is not kept
    FillEffectSceneParameters(parameters, scene_, &manager_, 5);
    for (uint32_t i = 0; i < EffectFrameParameters::kViewCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(parameters.ibl[i].probeCount, 1u);
        EXPECT_EQ(parameters.ibl[i].probes[0], 0u);
        EXPECT_EQ(parameters.ibl[i].priorities[0], 2.0f);
        EXPECT_EQ(parameters.ibl[i].priorities[1], 0.0f) << "the slots past the choice are empty";
    }
}

// The renderer's shared objects 5, 6 and 7 replace the record's three (an empty entry
// too); the runtime's settings and vectors go through as they were.
TEST_F(EffectFrameParametersTest, TheRenderersSharedObjectsReplaceTheRecordsAndTheRestGoesThrough) {
    CountedTexture five, seven, stale;
    for (CountedTexture* own : {&five, &seven, &stale}) own->AddRef();  // the test's, never the last
    manager_.SetSharedObject(4, &stale);
    manager_.SetSharedObject(5, &five);
    manager_.SetSharedObject(7, &seven);
    EffectFrameParameters parameters;
    for (auto& held : parameters.sharedObjects) held.Reset(&stale);
    parameters.settings[3] = 0xA5A5A5A5u;
    parameters.leadingVectors[1] = {1.0f, 2.0f, 3.0f, 4.0f};
    parameters.sceneVector = {5.0f, 6.0f, 7.0f, 8.0f};
    parameters.sceneValue = 0x123456789ABCDEF0ull;
    parameters.trailingVectors[0] = {9.0f, 10.0f, 11.0f, 12.0f};
    const uint32_t staleHeld = stale.GetRefCount();
    FillEffectSceneParameters(parameters, scene_, &manager_, 1);
    EXPECT_EQ(parameters.sharedObjects[0].Get(), &five);
    EXPECT_EQ(parameters.sharedObjects[1].Get(), nullptr) << "entry 6 is empty";
    EXPECT_EQ(parameters.sharedObjects[2].Get(), &seven);
    EXPECT_EQ(stale.GetRefCount(), staleHeld - 3) << "the record let the old three go";
    EXPECT_EQ(five.GetRefCount(), 3u) << "the test's, the table's and the record's";
    EXPECT_EQ(parameters.settings[3], 0xA5A5A5A5u);
    EXPECT_EQ(parameters.leadingVectors[1].w, 4.0f);
    EXPECT_EQ(parameters.sceneVector.x, 5.0f);
    EXPECT_EQ(parameters.sceneValue, 0x123456789ABCDEF0ull);
    EXPECT_EQ(parameters.trailingVectors[0].z, 11.0f);
    {
        const EffectFrameParameters copy = parameters;
        EXPECT_EQ(five.GetRefCount(), 4u) << "a copy holds its own references";
    }
    parameters = {};
    EXPECT_EQ(five.GetRefCount(), 2u);
    for (uint32_t i = 0; i < vadrel::RenderManagerBase::kSharedObjectCount; ++i) manager_.SetSharedObject(i, nullptr);
}

TEST_F(EffectFrameParametersTest, WithoutASceneOnlyTheLightingChoiceIsCleared) {
    EffectFrameParameters parameters;
    parameters.ibl[0].probeCount = 3;
    parameters.lightField[0].textures[0].Reset(&texture_);
    parameters.wind.direction = {0.0f, 0.0f, 2.0f, 0.0f};
    FillEffectSceneParameters(parameters, nullptr, &manager_, 5);
    EXPECT_EQ(parameters.ibl[0].probeCount, 0u);
    EXPECT_EQ(parameters.lightField[0].textures[0].Get(), &texture_);
    EXPECT_EQ(parameters.wind.direction.z, 2.0f);
    EXPECT_EQ(parameters.atmosphere.Get(), nullptr);
}

}  // namespace
}  // namespace rk::eff
