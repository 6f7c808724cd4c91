#include "engine/render/vadrel/scene/sc_local_light.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "engine/render/base/parameter_value_set.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/scene_parameter_layout_set.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/engine/render/vadrel/frame/fx_parameter_values.h"

namespace {

using namespace rk::vadrel;

LocalLightRecord LightAt(float x, float y, float z, float rangeSquared, float tag = 0.0f) {
    LocalLightRecord light;
    light.values[0] = tag;
    light.values[4] = x;
    light.values[5] = y;
    light.values[6] = z;
    light.values[7] = rangeSquared;
    return light;
}

// The component is large: each test makes its own on the heap.
std::unique_ptr<SCLocalLight, void (*)(SCLocalLight*)> MakeLights() {
    auto* lights = new SCLocalLight();
    lights->AddRef();
    return {lights, [](SCLocalLight* l) { l->Release(); }};
}

TEST(SCLocalLight, RemovingMovesTheLastRecordIntoTheGapAndItsHandleWithIt) {
    auto lights = MakeLights();
    uint32_t handles[5];
    for (uint32_t i = 0; i < 5; ++i) handles[i] = lights->AddLight(LightAt(0, 0, 0, 1, static_cast<float>(i)), nullptr);
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(handles[i], i);
    EXPECT_EQ(lights->GetNextFreeHint(), 5u);
    lights->RemoveLight(handles[2]);
    EXPECT_EQ(lights->GetCount(), 4u);
    EXPECT_EQ(lights->GetRecord(2).values[0], 4.0f);
    EXPECT_EQ(lights->GetLightIndex(handles[4]), 2u);
    EXPECT_EQ(lights->GetLightIndex(handles[2]), SCLocalLight::kFreeEntry);
    EXPECT_EQ(lights->GetRecord(4).values[0], 0.0f) << "the moved record's old place is cleared";
    EXPECT_EQ(lights->GetNextFreeHint(), 2u);
    // The next light takes the freed handle.
    EXPECT_EQ(lights->AddLight(LightAt(0, 0, 0, 1, 9.0f), nullptr), 2u);
    EXPECT_EQ(lights->GetLightIndex(2), 4u);
}

TEST(SCLocalLight, RemovingTheLastLightLeavesItsBytesBehindTheCount) {
    auto lights = MakeLights();
    (void)lights->AddLight(LightAt(0, 0, 0, 1, 1.0f), nullptr);
    const uint32_t last = lights->AddLight(LightAt(0, 0, 0, 1, 2.0f), nullptr);
    lights->RemoveLight(last);
    EXPECT_EQ(lights->GetCount(), 1u);
    EXPECT_EQ(lights->GetRecord(1).values[0], 2.0f);
}

TEST(SCLocalLight, FreeAndOutOfRangeHandlesAreIgnored) {
    auto lights = MakeLights();
    (void)lights->AddLight(LightAt(0, 0, 0, 1, 1.0f), nullptr);
    for (uint32_t handle : {1u, 999u, 1000u, 0xFFFFFFFFu}) {
        lights->RemoveLight(handle);
        EXPECT_EQ(lights->GetCount(), 1u) << handle;
    }
    lights->RemoveLight(0);
    lights->RemoveLight(0);
    EXPECT_EQ(lights->GetCount(), 0u);
}

TEST(SCLocalLight, FullListRefusesTheNextLightAndStoresNothing) {
    auto lights = MakeLights();
    for (uint32_t i = 0; i < SCLocalLight::kCapacity; ++i) {
        ASSERT_EQ(lights->AddLight(LightAt(0, 0, 0, 1, 1.0f), nullptr), i);
    }
    EXPECT_EQ(lights->AddLight(LightAt(0, 0, 0, 1, 5.0f), "extra"), SCLocalLight::kNoHandle);
    EXPECT_EQ(lights->GetCount(), SCLocalLight::kCapacity);
    EXPECT_EQ(lights->FindLightHandle("extra"), SCLocalLight::kNoHandle);
    // Removing the light of the last handle frees it; the next light takes it again.
    lights->RemoveLight(SCLocalLight::kCapacity - 1);
    EXPECT_EQ(lights->AddLight(LightAt(0, 0, 0, 1, 6.0f), nullptr), SCLocalLight::kCapacity - 1);
    EXPECT_EQ(lights->GetCount(), SCLocalLight::kCapacity);
}

TEST(SCLocalLight, NamedLightsAreFoundAndChangedInPlaceUntilRemoved) {
    auto lights = MakeLights();
    (void)lights->AddLight(LightAt(1, 2, 3, 4), "lamp_a");
    const uint32_t b = lights->AddLight(LightAt(5, 6, 7, 8), "lamp_b");
    EXPECT_EQ(lights->FindLightHandle("lamp_b"), b);
    EXPECT_EQ(lights->FindLightHandle("lamp_c"), SCLocalLight::kNoHandle);
    EXPECT_EQ(lights->FindLightHandle(nullptr), SCLocalLight::kNoHandle);
    EXPECT_EQ(lights->FindLight(nullptr), nullptr);
    LocalLightRecord* record = lights->FindLight("lamp_b");
    ASSERT_NE(record, nullptr);
    record->values[4] = 50.0f;
    EXPECT_EQ(lights->GetRecord(1).values[4], 50.0f);
    // Removing lamp_a moves lamp_b's record; the name still finds it.
    lights->RemoveLight(lights->FindLightHandle("lamp_a"));
    ASSERT_NE(lights->FindLight("lamp_b"), nullptr);
    EXPECT_EQ(lights->FindLight("lamp_b")->values[4], 50.0f);
    EXPECT_EQ(lights->FindLight("lamp_a"), nullptr);
    lights->ClearLights();
    EXPECT_EQ(lights->GetCount(), 0u);
    EXPECT_EQ(lights->FindLight("lamp_b"), nullptr);
    EXPECT_EQ(lights->GetNextFreeHint(), 0u);
    EXPECT_EQ(lights->GetRecord(0).values[4], 0.0f);
}

TEST(SCLocalLight, ThreadsAddingAtOnceNeverShareAnIndexOrHandle) {
    auto lights = MakeLights();
    constexpr uint32_t kThreads = 4;
    constexpr uint32_t kEach = 260;  // more than the list holds
    std::vector<std::vector<uint32_t>> taken(kThreads);
    std::vector<std::thread> threads;
    for (uint32_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (uint32_t i = 0; i < kEach; ++i) {
                const uint32_t handle = lights->AddLight(LightAt(0, 0, 0, 1, static_cast<float>(t + 1)), nullptr);
                if (handle != SCLocalLight::kNoHandle) taken[t].push_back(handle);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::set<uint32_t> handles, indices;
    for (uint32_t t = 0; t < kThreads; ++t) {
        for (uint32_t handle : taken[t]) {
            EXPECT_TRUE(handles.insert(handle).second);
            const uint32_t index = lights->GetLightIndex(handle);
            EXPECT_TRUE(indices.insert(index).second);
            EXPECT_EQ(lights->GetRecord(index).values[0], static_cast<float>(t + 1));
        }
    }
    EXPECT_EQ(handles.size(), SCLocalLight::kCapacity);
    EXPECT_EQ(lights->GetCount(), SCLocalLight::kCapacity);
}

TEST(SCLocalLight, AreaTestReadsTheAreaFields) {
    struct Case {
        float v8, v9, v10, v11, v12, v13;
        bool area;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, false}, {0, -1, 0, 0, 0, 0, true}, {0, 0, 0, 0.5f, 0, 0, true},
        {1, 1, 1, 0, 1, 0, false}, {0, 0, 0, 2, 0, 1, true},   {2, 0, 0, -3, 0, 0, false},
    };
    for (const Case& c : cases) {
        LocalLightRecord light;
        const float fields[6] = {c.v8, c.v9, c.v10, c.v11, c.v12, c.v13};
        std::memcpy(&light.values[8], fields, sizeof(fields));
        EXPECT_EQ(SCLocalLight::IsAreaLight(light), c.area) << c.v8 << c.v9 << c.v10 << c.v11 << c.v12 << c.v13;
    }
}

// A camera at the origin looking down -z with a 90 degree field: at depth 10 the view spans
// x and y from -10 to 10; cell (0, 0) is the top-left one, x -10 to -8.75, y 10 to 7.5.
struct GridCamera {
    float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0};
    float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct LightGrid {
    std::vector<uint16_t> indices = std::vector<uint16_t>(SCLocalLight::kIndexListBytes / 2);
    std::vector<LocalLightCell> cells = std::vector<LocalLightCell>(SCLocalLight::kGridColumns * SCLocalLight::kGridRows);
};

TEST(SCLocalLight, GridListsTheLightsOfEachCellUpToTheCellsLimit) {
    auto lights = MakeLights();
    // 256 lights of range 0 inside the top-left cell, then one in the bottom-right one.
    for (uint32_t i = 0; i < SCLocalLight::kMaxCellLights + 1; ++i) {
        (void)lights->AddLight(LightAt(-9.4f, 8.75f, -10.0f, 0.0f), nullptr);
    }
    (void)lights->AddLight(LightAt(9.4f, -8.75f, -10.0f, 0.0f), nullptr);
    GridCamera camera;
    LightGrid grid;
    lights->BuildLightGrid(camera.projection, camera.view, 1.0f, 100.0f, grid.indices.data(), grid.cells.data());
    const LocalLightCell& topLeft = grid.cells[0];
    EXPECT_EQ(topLeft.first, 0u);
    EXPECT_EQ(topLeft.count, SCLocalLight::kMaxCellLights) << "the 256th light is not listed";
    EXPECT_EQ(grid.indices[254], 254u);
    const LocalLightCell& bottomRight = grid.cells[15 * 8 + 7];
    EXPECT_EQ(bottomRight.count, 1u);
    EXPECT_EQ(bottomRight.first, SCLocalLight::kMaxCellLights);
    EXPECT_EQ(grid.indices[bottomRight.first], 256u);
    uint32_t listed = 0;
    for (const LocalLightCell& cell : grid.cells) listed += cell.count;
    EXPECT_EQ(listed, SCLocalLight::kMaxCellLights + 1) << "range 0 lights enter only their own cells";
}

TEST(SCLocalLight, GridOfARangedLightCoversTheCellsItsSphereTouches) {
    auto lights = MakeLights();
    // Centred on the corner of the four middle cells, radius 1 at depth 10.
    (void)lights->AddLight(LightAt(0.0f, 0.0f, -10.0f, 1.0f), nullptr);
    // Behind the camera: in no cell.
    (void)lights->AddLight(LightAt(0.0f, 0.0f, 10.0f, 1.0f), nullptr);
    GridCamera camera;
    LightGrid grid;
    lights->BuildLightGrid(camera.projection, camera.view, 1.0f, 100.0f, grid.indices.data(), grid.cells.data());
    std::vector<uint32_t> lit;
    for (uint32_t i = 0; i < grid.cells.size(); ++i) {
        if (grid.cells[i].count != 0) lit.push_back(i);
    }
    EXPECT_EQ(lit, (std::vector<uint32_t>{7 * 8 + 3, 7 * 8 + 4, 8 * 8 + 3, 8 * 8 + 4}));
    for (uint32_t cell : lit) EXPECT_EQ(grid.cells[cell].count, 1u);
    // An empty list clears the grid.
    lights->ClearLights();
    lights->BuildLightGrid(camera.projection, camera.view, 1.0f, 100.0f, grid.indices.data(), grid.cells.data());
    for (const LocalLightCell& cell : grid.cells) EXPECT_EQ(cell.count, 0u);
}

class LocalLightHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        native_ = new platform::gpu::RecordingDevice();
        manager_ = new RenderManager();
        ASSERT_TRUE(manager_->InitializeDevice(native_, nullptr));
        ASSERT_TRUE(manager_->CreateRenderBuffers(16, 16, 16, 16));
        lights_ = new SCLocalLight();
        lights_->AddRef();
        hook_ = new LocalLightViewHook(lights_);
        hook_->AddRef();
        set_ = CreateFrameParameterSet();
        ASSERT_NE(set_, nullptr);
        set_->AddRef();
        view_.manager = manager_;
        view_.fx = &fx_;
        view_.scratch = scratch_.get();
        view_.frame.cameraCount = 1;
        GridCamera camera;
        std::memcpy(view_.frame.cameras[0].projection, camera.projection, sizeof(camera.projection));
        std::memcpy(view_.frame.cameras[0].view, camera.view, sizeof(camera.view));
        view_.frame.cameras[0].nearDistance = 1.0f;
        view_.frame.cameras[0].farDistance = 100.0f;
    }
    void TearDown() override {
        set_->Release();
        // The view's pages go back to the renderer's pool, which gives them up here.
        scratch_.reset();
        (void)ScratchPagePool::FreeLargePages(1000);
        (void)ScratchPagePool::FreeSmallPages(1000);
        hook_->Release();
        lights_->Release();
        delete manager_;
        EXPECT_EQ(native_->GetLiveObjectCount(), 0u);
        native_->Release();
    }
    IRenderResource* Buffer(const char* name) {
        ParameterValueSet& set = set_->Set();
        for (uint32_t i = 0; i < set.GetCount(kParameterBufferObject); ++i) {
            if (std::strcmp(set.GetName(kParameterBufferObject, i)->GetText(), name) == 0) return set.GetBufferObject(i);
        }
        return nullptr;
    }
    uint32_t AreaSwitch() {
        ParameterValueSet& set = set_->Set();
        for (uint32_t i = 0; i < set.GetCount(kParameterBool); ++i) {
            if (std::strcmp(set.GetName(kParameterBool, i)->GetText(), "enable_area_light") == 0) return set.GetBool(i);
        }
        return 99;
    }

    platform::gpu::RecordingDevice* native_ = nullptr;
    RenderManager* manager_ = nullptr;
    SCLocalLight* lights_ = nullptr;
    LocalLightViewHook* hook_ = nullptr;
    ParameterValueSetObject* set_ = nullptr;
    frame_test::FxParameterValues fx_;
    std::unique_ptr<ScratchAllocator> scratch_ = std::make_unique<ScratchAllocator>();
    RenderView view_;
};

TEST_F(LocalLightHookTest, SwitchedOffLightsUseTheFallbackButTheAreaSwitchFollowsTheStoredLights) {
    LocalLightRecord area = LightAt(0, 0, -10, 1);
    area.values[8] = 1.0f;
    (void)lights_->AddLight(area, nullptr);
    fx_.renderOption.enablePointLight = false;
    hook_->ApplyToView(&set_->Set(), &view_);
    ASSERT_NE(hook_->GetFallbackBuffer(), nullptr);
    EXPECT_EQ(Buffer("cb_local_light_context_data"), hook_->GetFallbackBuffer());
    EXPECT_EQ(AreaSwitch(), 1u);
    // Switched on, the lights get a buffer of their own; without area lights the switch goes.
    fx_.renderOption.enablePointLight = true;
    lights_->ClearLights();
    (void)lights_->AddLight(LightAt(0, 0, -10, 1), nullptr);
    hook_->ApplyToView(&set_->Set(), &view_);
    IRenderResource* context = Buffer("cb_local_light_context_data");
    ASSERT_NE(context, nullptr);
    EXPECT_NE(context, hook_->GetFallbackBuffer());
    EXPECT_EQ(AreaSwitch(), 0u);
}

TEST_F(LocalLightHookTest, GridBuffersAreMadeOnlyWithTiledCulling) {
    (void)lights_->AddLight(LightAt(0, 0, -10, 1), nullptr);
    fx_.renderOption.localLightCullingType = 0;
    hook_->ApplyToView(&set_->Set(), &view_);
    EXPECT_EQ(Buffer("cb_local_light_index_data"), nullptr);
    EXPECT_EQ(Buffer("cb_local_light_tile_data"), nullptr);
    fx_.renderOption.localLightCullingType = 1;
    hook_->ApplyToView(&set_->Set(), &view_);
    EXPECT_NE(Buffer("cb_local_light_index_data"), nullptr);
    EXPECT_NE(Buffer("cb_local_light_tile_data"), nullptr);
    // Back to no culling: the slots keep the last frame's buffers.
    IRenderResource* index = Buffer("cb_local_light_index_data");
    fx_.renderOption.localLightCullingType = 0;
    hook_->ApplyToView(&set_->Set(), &view_);
    EXPECT_EQ(Buffer("cb_local_light_index_data"), index);
}

TEST(SCLocalLightScene, InitialisedComponentRegistersItsHook) {
    RefPtr<DefaultRenderScene> scene(new DefaultRenderScene("LightScene", nullptr));
    scene->Initialize({});
    bool found = false;
    for (SceneViewHook* hook : scene->GetHooks()) found = found || dynamic_cast<LocalLightViewHook*>(hook) != nullptr;
    EXPECT_TRUE(found);
}

}  // namespace
