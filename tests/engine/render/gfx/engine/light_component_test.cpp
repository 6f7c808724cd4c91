#include "engine/render/gfx/engine/light_component.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/support/counting_allocator.h"

namespace {

using namespace rk;
using gfx::LightRecord;
using L = gfx::LocalLightLayout;

class NotedReceiver final : public gfx::LightReceiver {
public:
    void OnLightChanged(const LightRecord& light, uint32_t index, const char*) override {
        events.push_back("light " + std::to_string(index) + " " + std::to_string(light.kind));
    }
    void OnLocalLightsChanged(const char*) override { events.push_back("local"); }
    std::vector<std::string> events;
};

TEST(LightComponentConversion, SpotAndPointLightsBecomeLocalLightEntries) {
    struct Case {
        const char* what;
        LightRecord light;
        float coneStart, coneScale, radius, trailing;
    };
    LightRecord spot;
    spot.kind = LightRecord::kSpot;
    spot.color[0] = 1.0f;
    spot.a = 0.5f;  // inner
    spot.b = 0.5f;  // outer: no span, clamped to 0.01
    spot.c = 3.0f;
    LightRecord wide = spot;
    wide.a = 0.0f;
    wide.b = 1.5f;  // cos 1.5 = 0.0707
    LightRecord point;
    point.kind = LightRecord::kPoint;
    point.color[0] = 2.0f;
    point.color[1] = 1.0f;
    point.color[2] = 1.0f;
    point.a = 7.0f;
    point.b = 0.0f;  // no range: the brightest channel decides
    LightRecord ranged = point;
    ranged.b = 4.0f;
    const Case cases[] = {
        {"equal angles", spot, std::cos(0.5f), 100.0f, 9.0f, 0.0f},
        {"wide spot", wide, std::cos(1.5f), 1.0f / (1.0f - std::cos(1.5f)), 9.0f, 0.0f},
        {"point without range", point, 0.0f, 0.0f, 1591.5494f, 7.0f},
        {"point with range", ranged, 0.0f, 0.0f, 16.0f, 7.0f},
    };
    for (const Case& c : cases) {
        vadrel::LocalLightRecord entry;
        entry.values[L::kLastWord] = 5.0f;
        gfx::ConvertLocalLight(c.light, entry);
        EXPECT_NEAR(entry.values[L::kConeStart], c.coneStart, 1e-4f) << c.what;
        EXPECT_NEAR(entry.values[L::kConeScale], c.coneScale, 1e-2f) << c.what;
        EXPECT_NEAR(entry.values[L::kRadius], c.radius, 1e-2f) << c.what;
        EXPECT_EQ(entry.values[L::kTrailing], c.trailing) << c.what;
        EXPECT_EQ(entry.values[L::kLastWord], 0.0f) << c.what;
        EXPECT_EQ(entry.values[L::kColor], c.light.color[0]) << c.what;
    }
}

class LightComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        native_ = new platform::gpu::RecordingDevice();
        manager_ = new vadrel::RenderManager();
        ASSERT_TRUE(manager_->InitializeDevice(native_, nullptr));
        ASSERT_TRUE(manager_->CreateRenderBuffers(16, 16, 16, 16));
        manager_->Initialize(manager_->GetRenderBuffers());
        component_ = new (&heap_) gfx::LightComponent(&heap_, manager_);
        component_->AddRef();
        component_->AddReceiver(&receiver_);
    }
    void TearDown() override {
        component_->Release();
        delete manager_;
        native_->Release();
        EXPECT_EQ(heap_.LiveBlocks(), 0u);
    }
    test_support::CountingAllocator heap_;
    platform::gpu::RecordingDevice* native_ = nullptr;
    vadrel::RenderManager* manager_ = nullptr;
    gfx::LightComponent* component_ = nullptr;
    NotedReceiver receiver_;
};

TEST_F(LightComponentTest, DirectionalLightGoesToTheGlobalLightAndBack) {
    LightRecord sun;
    sun.color[0] = 0.5f;
    sun.position[1] = -1.0f;
    ASSERT_TRUE(component_->ApplyDirectionalLight(sun, nullptr));
    LightRecord back;
    ASSERT_TRUE(component_->GetDirectionalLight(&back, nullptr));
    EXPECT_EQ(back.kind, LightRecord::kDirectional);
    EXPECT_EQ(back.color[0], 0.5f);
    EXPECT_EQ(back.position[1], -1.0f);
    EXPECT_EQ(receiver_.events, (std::vector<std::string>{"light 4294967295 0"}));
    // Another kind, or a scene that is not there, changes nothing.
    LightRecord point;
    point.kind = LightRecord::kPoint;
    EXPECT_FALSE(component_->ApplyDirectionalLight(point, nullptr));
    EXPECT_FALSE(component_->ApplyDirectionalLight(sun, "NoSuchScene"));
    EXPECT_EQ(receiver_.events.size(), 1u);
}

TEST_F(LightComponentTest, NamedLocalLightsAreConvertedInPlace) {
    vadrel::RenderScene* scene = manager_->FindScene(nullptr);
    ASSERT_NE(scene, nullptr);
    auto* lights = scene->Find<vadrel::SCLocalLight>();
    ASSERT_NE(lights, nullptr);
    (void)lights->AddLight(vadrel::LocalLightRecord{}, "lamp");
    LightRecord point;
    point.kind = LightRecord::kPoint;
    point.position[0] = 3.0f;
    point.b = 2.0f;
    EXPECT_TRUE(component_->ApplyLocalLight("lamp", point, nullptr));
    EXPECT_EQ(lights->FindLight("lamp")->values[L::kPosition], 3.0f);
    EXPECT_EQ(lights->FindLight("lamp")->values[L::kRadius], 4.0f);
    EXPECT_FALSE(component_->ApplyLocalLight("other", point, nullptr));
    EXPECT_FALSE(component_->ApplyLocalLight("lamp", point, "NoSuchScene"));
    component_->NotifyLocalLightsChanged(nullptr);
    EXPECT_EQ(receiver_.events, (std::vector<std::string>{"local"}));
    EXPECT_EQ(std::string(component_->GetName()), "LightComponent");
    EXPECT_EQ(component_->GetTypeId(), vadrel::ClassNameHash("LightComponent"));
}

}  // namespace
