#include "engine/render/vadrel/frame/render_manager_base.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/resource/primitive_renderer.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/deferred_context_pool.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/renderer_utility.h"
#include "engine/render/resource/frustum.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_renderable.h"
#include "engine/render/vadrel/scene/sh_light_field.h"
#include "platform/gpu/recording/recording_device.h"
#include "tools/shader_chunk/chunk_writer.h"

namespace {

using namespace rk::vadrel;

class Counted final : public IRenderResource {
public:
    void* QueryInterface(uint64_t) override { return nullptr; }
};

TEST(RenderManagerBaseRules, FittedOutputKeepsTheAspectRatio) {
    EXPECT_EQ(FitOutputRect(1280, 1024, 1920, 1080), (FittedRect{285, 0, 1635, 1080}));
    EXPECT_EQ(FitOutputRect(1920, 1080, 1920, 1080), (FittedRect{0, 0, 1920, 1080}));
    // Wider than the back buffer: full width, bars above and below; odd sizes round the
    // right and bottom edges outward.
    EXPECT_EQ(FitOutputRect(1000, 100, 501, 301), (FittedRect{0, 125, 501, 175}));
}

TEST(RenderManagerBaseRules, DitherMatrixIsTheRecursiveOrderedMatrix) {
    uint8_t texels[kDitherSize * kDitherSize];
    BuildDitherTexels(texels);
    const uint8_t firstRow[kDitherSize] = {1, 128, 32, 160, 8, 136, 40, 168, 2, 130, 34, 162, 10, 138, 42, 170};
    for (uint32_t x = 0; x < kDitherSize; ++x) EXPECT_EQ(texels[x], firstRow[x]) << x;
    // Every other value 0 to 255 appears exactly once (0 is stored as 1, so 1 twice).
    std::vector<int> seen(256, 0);
    for (uint8_t t : texels) ++seen[t];
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[1], 2);
    for (int v = 2; v < 256; ++v) EXPECT_EQ(seen[v], 1) << v;
}

class RenderManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        native_ = new platform::gpu::RecordingDevice();
        manager_ = new RenderManager();
        ASSERT_TRUE(manager_->InitializeDevice(native_, nullptr));
    }
    void TearDown() override {
        delete manager_;
        EXPECT_EQ(GetCurrentThreadContext(), nullptr);
        EXPECT_EQ(native_->GetLiveObjectCount(), 0u);
        native_->Release();
    }

    platform::gpu::RecordingDevice* native_ = nullptr;
    RenderManager* manager_ = nullptr;
};

TEST_F(RenderManagerTest, DeviceStartMakesContextsPoolAndBuiltinTextures) {
    EXPECT_EQ(GetCurrentThreadContext(), manager_->GetImmediateContext());
    EXPECT_EQ(manager_->GetRenderingContext(), manager_->GetImmediateContext());
    ASSERT_NE(manager_->GetContextPool(), nullptr);
    EXPECT_EQ(manager_->GetContextPool()->GetEntryCount(), RenderManagerBase::kContextPoolSize);
    for (auto which : {RenderManagerBase::kWhite, RenderManagerBase::kBlack, RenderManagerBase::kDither,
                       RenderManagerBase::kChecker, RenderManagerBase::kBlackCube}) {
        EXPECT_NE(manager_->GetBuiltinTexture(which), nullptr) << which;
    }
    ASSERT_NE(manager_->GetPrimitiveRenderer(), nullptr);
    EXPECT_NE(manager_->GetPrimitiveRenderer()->GetIndexBuffer(), nullptr);
    // Without a window there is no output to render to or present.
    EXPECT_FALSE(manager_->RenderView(nullptr));
    EXPECT_FALSE(manager_->FrameStart());
}

TEST_F(RenderManagerTest, ScenesAreFoundByNameAndMainSceneStandsForNone) {
    ASSERT_TRUE(manager_->CreateRenderBuffers(64, 64, 32, 32));
    RenderScene* main = manager_->FindScene(nullptr);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(manager_->FindScene("MainScene"), main);
    // A scene without a name clashes with "MainScene"; a second initialisation adds nothing.
    RefPtr<DefaultRenderScene> unnamed(new DefaultRenderScene(nullptr, manager_));
    EXPECT_FALSE(manager_->AddScene(unnamed.Get()));
    EXPECT_EQ(unnamed->GetRefCount(), 1u);
    manager_->Initialize(manager_->GetRenderBuffers());
    EXPECT_EQ(manager_->GetSceneCount(), 1u);

    RefPtr<DefaultRenderScene> other(new DefaultRenderScene("Other", manager_));
    ASSERT_TRUE(manager_->AddScene(other.Get()));
    EXPECT_TRUE(other->IsInitialized());
    EXPECT_EQ(manager_->FindScene("Other"), other.Get());
    EXPECT_EQ(manager_->FindScene("Missing"), nullptr);

    RefPtr<Counted> renderable(new Counted());
    EXPECT_TRUE(manager_->AddRenderable(renderable.Get(), 0, "Other"));
    EXPECT_FALSE(manager_->AddRenderable(renderable.Get(), 0, "Missing"));
    EXPECT_EQ(other->Find<SCRenderable>()->GetGroup(0).size(), 1u);

    RefPtr<Counted> lut(new Counted());
    EXPECT_FALSE(manager_->SetColorGradingTexture(lut.Get(), 8, nullptr));
    EXPECT_TRUE(manager_->SetColorGradingTexture(lut.Get(), 0, nullptr));
    EXPECT_EQ(main->Find<SCColorGradingLUT>()->GetLUT(0), lut.Get());

    manager_->RemoveScene("Other");
    EXPECT_EQ(manager_->FindScene("Other"), nullptr);
    EXPECT_EQ(manager_->FindScene(nullptr), main);
}

TEST_F(RenderManagerTest, SharedRecordsHoldWhatTheyAreGiven) {
    EXPECT_EQ(manager_->GetSharedPostEffectResources(), nullptr);
    EXPECT_EQ(manager_->GetSharedPostEffectResourceCount(), 0u);
    RefPtr<Counted> shared(new Counted());
    manager_->SetSharedPostEffectResources(shared.Get(), 3);
    EXPECT_EQ(shared->GetRefCount(), 2u);
    RefCountObject* taken = manager_->GetSharedPostEffectResources();
    EXPECT_EQ(taken, shared.Get());
    EXPECT_EQ(shared->GetRefCount(), 3u);  // the caller's own reference
    taken->Release();
    EXPECT_EQ(manager_->GetSharedPostEffectResourceCount(), 3u);
    manager_->SetSharedPostEffectResources(nullptr, 3);
    EXPECT_EQ(manager_->GetSharedPostEffectResourceCount(), 0u);
    EXPECT_EQ(shared->GetRefCount(), 1u);

    // Textures and tables the engine's package binds are held until replaced or the end.
    RefPtr<Counted> mip(new Counted());
    manager_->SetMipColorTexture(mip.Get());
    manager_->SetShaderListTables(mip.Get());
    EXPECT_EQ(mip->GetRefCount(), 3u);
    manager_->SetMipColorTexture(nullptr);
    EXPECT_EQ(manager_->GetShaderListTables(), mip.Get());
    EXPECT_EQ(mip->GetRefCount(), 2u);
    manager_->SetSharedPostEffectResources(shared.Get(), 1);  // released with the manager
}

// The shared-object table holds each entry until it is replaced or the manager ends;
// places past the table take nothing and answer null.
TEST(RenderManagerSharedObjects, EntriesAreHeldUntilReplacedOrTheManagerEnds) {
    RefPtr<Counted> first(new Counted());
    RefPtr<Counted> second(new Counted());
    {
        RenderManager manager;
        for (uint32_t i = 0; i < RenderManagerBase::kSharedObjectCount; ++i) EXPECT_EQ(manager.GetSharedObject(i), nullptr) << i;
        manager.SetSharedObject(5, first.Get());
        manager.SetSharedObject(7, first.Get());
        EXPECT_EQ(first->GetRefCount(), 3u);
        manager.SetSharedObject(5, second.Get());
        EXPECT_EQ(manager.GetSharedObject(5), second.Get());
        EXPECT_EQ(manager.GetSharedObject(7), first.Get());
        EXPECT_EQ(manager.GetSharedObject(6), nullptr);
        EXPECT_EQ(first->GetRefCount(), 2u) << "the replaced entry let its object go";
        manager.SetSharedObject(RenderManagerBase::kSharedObjectCount, first.Get());
        EXPECT_EQ(manager.GetSharedObject(RenderManagerBase::kSharedObjectCount), nullptr);
        EXPECT_EQ(first->GetRefCount(), 2u) << "past the table nothing is held";
        manager.SetSharedObject(7, nullptr);
        EXPECT_EQ(first->GetRefCount(), 1u);
    }
    EXPECT_EQ(second->GetRefCount(), 1u) << "the manager's end releases the table";
}

TEST_F(RenderManagerTest, PausedClockStandsStillWhileScenesStillUpdate) {
    ASSERT_TRUE(manager_->CreateRenderBuffers(16, 16, 16, 16));
    auto* field = manager_->FindScene(nullptr)->Find<SCLightField>();
    manager_->UpdateFrame(0.25f, 1, 0);
    EXPECT_EQ(manager_->GetFrameCount(), 1u);
    EXPECT_FLOAT_EQ(manager_->GetDeltaTime(), 0.25f);
    manager_->SetPauseFlags(RenderManagerBase::kPauseClock);
    manager_->UpdateFrame(0.5f, 1, 0);
    EXPECT_EQ(manager_->GetFrameCount(), 1u);
    EXPECT_FLOAT_EQ(manager_->GetDeltaTime(), 0.25f);
    for (int32_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(manager_->GetTimeCounter(i), 0.25f);
    EXPECT_EQ(field->GetUpdateCount(), 2u);
}

// The light field settings are the named scene's light field's own block, zeroed, and none
// for a scene that does not exist.
TEST_F(RenderManagerTest, LightFieldSettingsAreThoseOfTheNamedScenesLightField) {
    ASSERT_TRUE(manager_->CreateRenderBuffers(16, 16, 16, 16));
    auto* field = manager_->FindScene(nullptr)->Find<SCLightField>();
    ASSERT_NE(field, nullptr);
    LightFieldSettings* settings = manager_->GetLightFieldSettings(nullptr);
    EXPECT_EQ(settings, &field->GetLightField().GetSettings());
    ASSERT_NE(settings, nullptr);
    for (uint8_t byte : settings->bytes) EXPECT_EQ(byte, 0u);
    EXPECT_EQ(field->GetLightField().GetViewCount(), SCLightField::kViewCount);
    EXPECT_EQ(manager_->GetLightFieldSettings("NoSuchScene"), nullptr);
}

TEST_F(RenderManagerTest, BuffersResizeKeepingTheSizesNotGiven) {
    ASSERT_TRUE(manager_->CreateRenderBuffers(64, 48, 32, 24));
    uint32_t w = 0;
    uint32_t h = 0;
    manager_->GetRenderTargetSize(2, &w, &h);
    EXPECT_EQ(w, 8u);
    EXPECT_EQ(h, 6u);
    EXPECT_NE(manager_->GetBuiltinTexture(RenderManagerBase::kCachedView13), nullptr);
    EXPECT_EQ(manager_->GetRenderTarget(RenderManagerBase::kNoTarget), nullptr);
    EXPECT_EQ(manager_->GetRenderTargetView(RenderManagerBase::kNoTarget), nullptr);
    EXPECT_EQ(manager_->GetRenderTargetFormat(14), 16u);

    ASSERT_TRUE(manager_->ResizeRenderBuffers(-1, -1, 16, 12));
    uint32_t ow = 0;
    uint32_t oh = 0;
    uint32_t rw = 0;
    uint32_t rh = 0;
    manager_->GetOutputAndRenderSize(&ow, &oh, &rw, &rh);
    EXPECT_EQ((std::vector<uint32_t>{ow, oh, rw, rh}), (std::vector<uint32_t>{64, 48, 16, 12}));
    manager_->GetRenderTargetSize(0, &w, &h);
    EXPECT_EQ(w, 16u);
    ASSERT_TRUE(manager_->ResizeRenderBuffers(-1, -1, -1, -1));
    manager_->GetRenderTargetSize(0, &w, &h);
    EXPECT_EQ(h, 12u);

    // Copy targets follow their source.
    ASSERT_TRUE(manager_->UpdateTargetCopy(3, manager_->GetRenderTarget(0), false, false));
    EXPECT_NE(manager_->GetTargetCopy(3), nullptr);
    EXPECT_EQ(manager_->GetTargetCopy(4), nullptr);
    EXPECT_FALSE(manager_->UpdateTargetCopy(4, nullptr, false, false));
}

TEST_F(RenderManagerTest, ShaderCacheMakesEachContainerOnceUntilFull) {
    const std::vector<uint8_t> container = tools::chunk::WriteShaderContainer("copy_rect.hlsl", {}, {"block"});
    ASSERT_FALSE(container.empty());
    ShaderCache& cache = manager_->GetShaderCache();
    // 130 containers with the same bytes at distinct addresses.
    std::vector<std::vector<uint8_t>> copies(ShaderCache::kCapacity + 2, container);
    auto* first = cache.GetPixelShader(copies[0].data(), copies[0].size());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.GetPixelShader(copies[0].data(), copies[0].size()), first);
    for (uint32_t i = 1; i < ShaderCache::kCapacity; ++i) {
        ASSERT_NE(cache.GetPixelShader(copies[i].data(), copies[i].size()), nullptr);
    }
    EXPECT_EQ(cache.GetCount(ShaderCache::kPixel), ShaderCache::kCapacity);
    auto* surplus = cache.GetPixelShader(copies[128].data(), copies[128].size());
    auto* again = cache.GetPixelShader(copies[128].data(), copies[128].size());
    ASSERT_NE(surplus, nullptr);
    EXPECT_NE(surplus, again);
    EXPECT_EQ(cache.GetCount(ShaderCache::kPixel), ShaderCache::kCapacity);
}

}  // namespace

namespace {

TEST(RendererUtility, TransformOfNothingIsTheIdentityAndPartsCompose) {
    rk::vadrel::Matrix44 m{};
    const float zero[3] = {0, 0, 0};
    const float one[3] = {1, 1, 1};
    rk::vadrel::BuildTransformMatrix(m, zero, zero, one);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(m.m[r][c], r == c ? 1.0f : 0.0f);
    }
    // A quarter turn about z, doubled, moved by (5, 6, 7): the point (1, 0, 0) lands on
    // (0, 2, 0) + (5, 6, 7) for a counter-clockwise turn with row vectors.
    const float t[3] = {5, 6, 7};
    const float r[3] = {0, 0, 1.57079633f};
    const float s[3] = {2, 2, 2};
    rk::vadrel::BuildTransformMatrix(m, t, r, s);
    const float p[4] = {1, 0, 0, 1};
    float out[3];
    for (int c = 0; c < 3; ++c) out[c] = p[0] * m.m[0][c] + p[1] * m.m[1][c] + p[2] * m.m[2][c] + p[3] * m.m[3][c];
    EXPECT_NEAR(out[0], 5.0f, 1e-5f);
    EXPECT_NEAR(out[1], 8.0f, 1e-5f);
    EXPECT_NEAR(out[2], 7.0f, 1e-5f);
}

TEST_F(RenderManagerTest, TextureWithViewComesInPairs) {
    rk::vadrel::IRenderResource* view = nullptr;
    rk::vadrel::IRenderResource* texture = nullptr;
    rk::vadrel::CreateTexture2DWithView(manager_->GetRenderingDevice(), 1, 8, 8, &view, &texture);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(view, nullptr);
    view->Release();
    texture->Release();
    auto* untouched = reinterpret_cast<rk::vadrel::IRenderResource*>(uintptr_t{0x10});
    view = untouched;
    native_->FailCall(1);
    rk::vadrel::CreateTexture2DWithView(manager_->GetRenderingDevice(), 1, 8, 8, &view, &texture);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(view, untouched);
}

}  // namespace
