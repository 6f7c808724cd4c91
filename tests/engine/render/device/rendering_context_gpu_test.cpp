#include "engine/render/device/rendering_context_gpu.h"

#include <gtest/gtest.h>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/surface_format_table.h"
#include "tests/engine/render/device/recording_device_fixture.h"

namespace {

using namespace rk::vadrel;
using namespace rk::vadrel::ImplGpu;

class RenderingContextTest : public device_test::RecordingDeviceFixture {
protected:
    uint32_t StateCalls() {
        return native_->CountCalls("SetRasterizerState") + native_->CountCalls("SetDepthStencilState") +
               native_->CountCalls("SetBlendState");
    }
    DeviceObjectGpu& Device() { return *device_->GetDeviceObject(); }
    void SweepFrames(uint32_t frames) {
        for (uint32_t i = 0; i < frames; ++i) Device().SweepStateCaches();
    }
};

TEST_F(RenderingContextTest, FirstCommitIssuesEveryGroupAndTheNextNone) {
    context_->Draw(3, 0);
    EXPECT_EQ(native_->CountCalls("SetRasterizerState"), 1u);
    EXPECT_EQ(native_->CountCalls("SetDepthStencilState"), 1u);
    EXPECT_EQ(native_->CountCalls("SetBlendState"), 1u);
    native_->ClearCalls();
    context_->Draw(3, 0);
    context_->Commit();
    EXPECT_EQ(StateCalls(), 0u);
}

TEST_F(RenderingContextTest, SettingTheSameStateTwiceReachesTheDeviceOnce) {
    context_->Draw(3, 0);
    native_->ClearCalls();
    context_->SetDepthFunction(6);
    context_->Draw(3, 0);
    context_->SetDepthFunction(6);
    context_->Draw(3, 0);
    EXPECT_EQ(native_->CountCalls("SetDepthStencilState"), 1u);
    EXPECT_EQ(StateCalls(), 1u);
}

TEST_F(RenderingContextTest, RepeatedSetterLeavesTheDirtyWordAlone) {
    context_->Draw(3, 0);
    context_->SetDepthFunction(3);  // the default's comparison
    EXPECT_EQ(context_->States()->dirty, 0u);
    context_->SetDepthFunction(5);
    EXPECT_EQ(context_->States()->dirty, kDirtyRasterBlend);
}

TEST_F(RenderingContextTest, PredefinedStatesFollowTheKeyFields) {
    context_->SetDepthTestEnable(true);
    context_->SetDepthWriteEnable(true);
    context_->SetDepthFunction(3);
    context_->SetCullMode(1);
    context_->SetBlend(true, 2, 4, 0);
    context_->Draw(3, 0);
    const auto& bound = native_->GetBindings();
    EXPECT_EQ(bound.depthStencil, Device().GetDepthState(3 + 8));
    EXPECT_EQ(bound.rasterizer, Device().GetRasterizerState(8 * 1 + 4 * 1 + 2 * 1));
    EXPECT_EQ(bound.blend, Device().GetBlendState(2 * 401 + 0 + 4 * (4 + 10 * 2)));
    context_->SetColorWriteMask(false, false);
    context_->Draw(3, 0);
    EXPECT_EQ(native_->GetBindings().blend, Device().GetBlendState(1203));
    context_->SetDepthTestEnable(false);
    context_->Draw(3, 0);
    EXPECT_EQ(native_->GetBindings().depthStencil, Device().GetDepthState(16));
}

TEST_F(RenderingContextTest, SeparateAlphaBlendingIsMadeOnceAndFoundAfterwards) {
    context_->Draw(3, 0);
    native_->ClearCalls();
    context_->SetBlendSeparate(true, 2, 4, 0, 1, 1, 0);
    context_->Draw(3, 0);
    platform::gpu::BlendState* first = native_->GetBindings().blend;
    context_->SetBlend(false, 1, 0, 0);
    context_->Draw(3, 0);
    context_->SetBlendSeparate(true, 2, 4, 0, 1, 1, 0);
    context_->Draw(3, 0);
    EXPECT_EQ(native_->CountCalls("CreateBlendState"), 1u);
    EXPECT_EQ(native_->GetBindings().blend, first);
    EXPECT_EQ(first->GetDesc().renderTarget[0].srcBlendAlpha, platform::gpu::Blend::kOne);
}

TEST_F(RenderingContextTest, StencilOffWithNewStencilWordsIssuesNoDepthCall) {
    context_->Draw(3, 0);
    native_->ClearCalls();
    context_->SetStencil(false, 7, 1, 0xFF, 0, 0, 2, 0xFF);
    context_->Draw(3, 0);
    EXPECT_EQ(native_->CountCalls("SetDepthStencilState"), 0u);
}

TEST_F(RenderingContextTest, StencilStatesComeFromTheCacheUntilItsPoolRunsOut) {
    for (uint32_t reference = 0; reference < 17; ++reference) {
        context_->SetStencil(true, 7, 1, static_cast<uint8_t>(reference), 0, 0, 2, 0xFF);
        context_->Draw(3, 0);
    }
    EXPECT_EQ(native_->CountCalls("CreateDepthStencilState"), 16u);
    EXPECT_EQ(native_->CountCalls("SetDepthStencilState"), 16u);  // the 17th found no node
    SweepFrames(DeviceObjectGpu::kIdleFramesBeforeRelease);  // the frame that used them, then idle ones
    EXPECT_EQ(Device().DepthCache().GetLiveCount(), 16u);
    SweepFrames(1);
    EXPECT_EQ(Device().DepthCache().GetLiveCount(), 0u);
    context_->SetStencil(true, 7, 1, 200, 0, 0, 2, 0xFF);
    context_->Draw(3, 0);
    EXPECT_EQ(native_->CountCalls("SetDepthStencilState"), 17u);
}

// A state that returns after frames without it is the one made before, unless
// kIdleFramesBeforeRelease frames passed; one looked up every frame never goes.
TEST_F(RenderingContextTest, AStencilStateUnusedForAWhileIsFoundAgainAndOneUnusedForLongIsMadeAgain) {
    const auto drawWithMask = [this](uint8_t readMask) {
        context_->SetStencil(true, 7, 1, readMask, 0, 0, 2, 0xFF);
        context_->Draw(3, 0);
        context_->SetStencil(false, 7, 1, 0xFF, 0, 0, 2, 0xFF);  // the next draw binds it again
        context_->Draw(3, 0);
    };
    constexpr uint8_t kEveryFrame = 1;
    constexpr uint8_t kNowAndThen = 2;
    const struct {
        uint32_t framesAway;
        uint32_t creations;
    } cases[] = {
        {1, 2},
        {DeviceObjectGpu::kIdleFramesBeforeRelease - 1, 2},
        {DeviceObjectGpu::kIdleFramesBeforeRelease, 3},
    };
    for (const auto& c : cases) {
        native_->ClearCalls();
        Device().PurgeStateCaches();
        drawWithMask(kEveryFrame);
        drawWithMask(kNowAndThen);
        SweepFrames(1);
        for (uint32_t frame = 0; frame < c.framesAway; ++frame) {
            drawWithMask(kEveryFrame);
            SweepFrames(1);
        }
        drawWithMask(kNowAndThen);
        EXPECT_EQ(native_->CountCalls("CreateDepthStencilState"), c.creations) << c.framesAway << " frames away";
    }
}
TEST_F(RenderingContextTest, BlendDescSettingsBlendTargetsIndependently) {
    BlendDescSetting settings[2];
    settings[0] = {15, 1, 2, 4, 0, 1, 0, 0};
    settings[1] = {7, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(context_->SetBlendDescSetting(settings, 2));
    context_->Draw(3, 0);
    const platform::gpu::BlendDesc& desc = native_->GetBindings().blend->GetDesc();
    EXPECT_TRUE(desc.independentBlendEnable);
    EXPECT_TRUE(desc.renderTarget[0].blendEnable);
    EXPECT_EQ(desc.renderTarget[1].writeMask, 7);
    EXPECT_EQ(desc.renderTarget[2].writeMask, 0);
    BlendDescSetting many[9] = {};
    EXPECT_FALSE(context_->SetBlendDescSetting(many, 9));
}

// New per-target settings reach the device at the next draw even when nothing else about
// blending changes, and dropping them brings the single blend state back.
TEST_F(RenderingContextTest, ChangedBlendDescSettingsReachTheNextDraw) {
    BlendDescSetting settings[2];
    settings[0] = {7, 0, 0, 0, 0, 0, 0, 0};
    settings[1] = {3, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(context_->SetBlendDescSetting(settings, 2));
    context_->Draw(3, 0);
    settings[0].writeMask = 8;
    settings[1].writeMask = 0;
    ASSERT_TRUE(context_->SetBlendDescSetting(settings, 2));
    context_->Draw(3, 0);
    const platform::gpu::BlendDesc& changed = native_->GetBindings().blend->GetDesc();
    EXPECT_EQ(changed.renderTarget[0].writeMask, 8);
    EXPECT_EQ(changed.renderTarget[1].writeMask, 0);
    ASSERT_TRUE(context_->SetBlendDescSetting(nullptr, 0));
    context_->Draw(3, 0);
    const platform::gpu::BlendState* single = native_->GetBindings().blend;
    ASSERT_NE(single, nullptr);
    EXPECT_FALSE(single->GetDesc().independentBlendEnable);
}

TEST_F(RenderingContextTest, RenderTargetCountDecidesHowNullSlotsBind) {
    RenderTargetGpu* a = MakeTarget();
    RenderTargetGpu* b = MakeTarget();
    RenderTargetSetDesc set;
    set.colorTargets[0] = a;
    set.colorTargets[2] = b;
    context_->SetRenderTargets(set);
    EXPECT_EQ(native_->GetBindings().renderTargetCount, 1u);
    set.colorTargetCount = 3;
    context_->SetRenderTargets(set);
    EXPECT_EQ(native_->GetBindings().renderTargetCount, 3u);
    EXPECT_EQ(native_->GetBindings().renderTargets[1], nullptr);
    EXPECT_EQ(native_->GetBindings().renderTargets[2], b->GetTargetView());
    a->Release();
    b->Release();
}

TEST_F(RenderingContextTest, ViewportsAreKeptAndWidenedToOneTexel) {
    Viewport viewports[3] = {Viewport(0, 8), Viewport(4, 4), Viewport(2, 2)};
    context_->SetViewports(viewports, 3);
    EXPECT_EQ(native_->GetBindings().viewports[0].width, 1.0f);
    Viewport out[8];
    EXPECT_EQ(context_->GetViewports(out, 2), 2u);
    EXPECT_EQ(out[1].width, 4u);
    EXPECT_EQ(context_->GetViewports(out, 8), 3u);
    Viewport tooMany[9];
    context_->SetViewports(tooMany, 9);
    EXPECT_EQ(context_->GetViewports(out, 8), 3u);
    const ScissorRect rects[9] = {};
    context_->SetScissorRects(rects, 9);
    EXPECT_EQ(context_->GetScissorRects(nullptr, 0), 0u);
    EXPECT_EQ(native_->CountCalls("SetScissorRects"), 0u);
}

TEST_F(RenderingContextTest, UnmarkedConstantBufferBindsWithoutEnteringTheCache) {
    BufferDesc desc;
    desc.size = 16;
    desc.bindFlags = kEngineBindConstantBuffer;
    BufferObjectGpu* buffer = device_->CreateConstantBuffer(desc);
    ASSERT_NE(buffer, nullptr);
    buffer->AddRef();
    EXPECT_TRUE(context_->SetConstantBuffer(kStagePixel, 3, buffer, false));
    EXPECT_EQ(native_->CountCalls("SetConstantBuffers"), 1u);
    EXPECT_EQ(context_->States()->stages[kStagePixel].constantBuffers[3], nullptr);
    EXPECT_EQ(context_->States()->stages[kStagePixel].constantBufferMarks, 0u);
    EXPECT_TRUE(context_->SetConstantBuffer(kStagePixel, 3, buffer, true));
    EXPECT_EQ(context_->States()->stages[kStagePixel].constantBuffers[3], buffer->GetBuffer());
    EXPECT_EQ(context_->States()->stages[kStagePixel].constantBufferMarks, 1u << 3);
    EXPECT_FALSE(context_->SetConstantBuffer(kStagePixel, 14, buffer, true));
    buffer->Release();
}

TEST_F(RenderingContextTest, NullIndexBufferBindsSixteenBitIndices) {
    context_->SetIndexBuffer(nullptr, 0);
    EXPECT_EQ(native_->GetBindings().indexBuffer, nullptr);
    EXPECT_EQ(native_->GetBindings().indexFormat, platform::gpu::kFormatR16Uint);
}

TEST_F(RenderingContextTest, ExecutingAListMakesTheNextCommitIssueEveryGroup) {
    RenderingContextGpu* recorder = device_->CreateRenderingContext(0);
    ASSERT_NE(recorder, nullptr);
    recorder->AddRef();
    ASSERT_TRUE(recorder->Begin());
    recorder->Draw(3, 0);
    CommandListGpu* list = recorder->FinishCommandList();
    ASSERT_NE(list, nullptr);
    context_->Draw(3, 0);
    native_->ClearCalls();
    EXPECT_FALSE(context_->ExecuteCommandList(nullptr));
    EXPECT_TRUE(context_->ExecuteCommandList(list));
    EXPECT_EQ(native_->CountCalls("Draw"), 1u);  // the recorded draw
    context_->Draw(3, 0);
    EXPECT_EQ(StateCalls(), 3u + 3u);  // the recording's own commit, then the context's
    list->Release();
    recorder->Release();
}

struct IntervalCase {
    uint32_t refresh;
    uint32_t interval;
};
class PresentIntervalTest : public ::testing::TestWithParam<IntervalCase> {};
TEST_P(PresentIntervalTest, MapsRefreshRates) {
    EXPECT_EQ(PresentIntervalForRefreshRate(GetParam().refresh), GetParam().interval);
}
INSTANTIATE_TEST_SUITE_P(Table, PresentIntervalTest,
                         ::testing::Values(IntervalCase{0, 0}, IntervalCase{15, 4}, IntervalCase{30, 2},
                                           IntervalCase{60, 1}, IntervalCase{120, 0}, IntervalCase{1, 4}));

}  // namespace

namespace {

using namespace rk::vadrel;
using namespace rk::vadrel::ImplGpu;

class ContextCopyTest : public device_test::RecordingDeviceFixture {
protected:
    RenderTargetGpu* Target(int32_t multisampleLevel) {
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = desc.height = 4;
        desc.bindFlags = kEngineBindRenderTarget;
        desc.multisampleLevel = multisampleLevel;
        RenderTargetGpu* target = device_->CreateRenderTarget(desc);
        if (target != nullptr) target->AddRef();
        return target;
    }
};

TEST_F(ContextCopyTest, TargetsCopyAtEqualSamplesAndResolveDownOnly) {
    RenderTargetGpu* single = Target(0);
    RenderTargetGpu* other = Target(0);
    RenderTargetGpu* multi = Target(2);  // 4 samples on the recording device
    ASSERT_NE(multi, nullptr);
    EXPECT_TRUE(context_->CopyTargetTop(single, other));
    EXPECT_EQ(native_->CountCalls("CopySubresourceRegion"), 1u);
    EXPECT_TRUE(context_->CopyTargetTop(multi, single));
    EXPECT_EQ(native_->CountCalls("ResolveSubresource"), 1u);
    EXPECT_FALSE(context_->CopyTargetTop(single, multi));
    EXPECT_FALSE(context_->CopySubresourceRegion(multi, 0, nullptr, multi, 0, nullptr));
    EXPECT_FALSE(context_->CopyTargetTop(nullptr, single));
    single->Release();
    other->Release();
    multi->Release();
}

TEST_F(ContextCopyTest, ProgramKeyFieldsWinUnlessOverridden) {
    RenderStateKey program;
    program.Set(RenderStateKey::kDepthFunc, 6);
    program.Set(RenderStateKey::kCull, 2);
    const uint64_t protectCull[2] = {1ull << 43, 0};  // the cull field's marker
    context_->SetCullMode(1);
    context_->SetStateOverride(true, protectCull);
    context_->MergeProgramKey(program);
    uint64_t key[2];
    context_->GetStateKey(key);
    RenderStateKey merged;
    merged.word[0] = key[0];
    EXPECT_EQ(merged.Get(RenderStateKey::kDepthFunc), 6u);
    EXPECT_EQ(merged.Get(RenderStateKey::kCull), 1u);
    EXPECT_EQ(merged.Get(RenderStateKey::kFill), 1u);  // the default's fields stay
}

}  // namespace

namespace {

// Unordered-access views reach the compute stage's slots and are let go by a full unbind.
class ContextUnorderedAccessTest : public device_test::RecordingDeviceFixture {
protected:
    static constexpr uint32_t kBufferBytes = 64;

    // A raw buffer usable for unordered access and a view of all of it (references held).
    void MakeBufferView(IRenderResource** buffer, IRenderResource** view) {
        TextureDesc desc;
        desc.dimension = kDimensionBuffer;
        desc.width = 4;
        desc.arraySize = kBufferBytes;
        desc.bindFlags = kEngineBindShaderResource | kEngineBindUnorderedAccess;
        desc.miscFlags = kEngineMiscRawViews;
        *buffer = device_->CreateTexture(desc);
        ASSERT_NE(*buffer, nullptr);
        (*buffer)->AddRef();
        ViewDesc access;
        access.surfaceFormat = kSurfaceFormatRawBuffer;
        access.kind = kDimensionBuffer;
        access.sliceCount = kBufferBytes;
        *view = device_->CreateUnorderedAccessView(access, *buffer);
        ASSERT_NE(*view, nullptr);
        (*view)->AddRef();
    }
    const platform::gpu::RecordedBindings& Bound() const { return native_->GetBindings(); }
};

TEST_F(ContextUnorderedAccessTest, ViewsBindToTheirSlotsAndAFullUnbindClearsThem) {
    IRenderResource* buffer = nullptr;
    IRenderResource* view = nullptr;
    MakeBufferView(&buffer, &view);
    auto* native = static_cast<UnorderedAccessGpu*>(view)->GetAccessView();
    ASSERT_NE(native, nullptr);

    EXPECT_TRUE(context_->SetUnorderedAccessView(0, view));
    EXPECT_TRUE(context_->SetUnorderedAccessView(3, view));
    EXPECT_EQ(Bound().unorderedAccessViews[0], native);
    EXPECT_EQ(Bound().unorderedAccessViews[1], nullptr);
    EXPECT_EQ(Bound().unorderedAccessViews[3], native);
    EXPECT_EQ(context_->States()->accessViews[3], native);

    context_->Dispatch(5, 2, 1);
    ASSERT_EQ(Bound().dispatches.size(), 1u);
    EXPECT_EQ(Bound().dispatches[0].x, 5u);
    EXPECT_EQ(Bound().dispatches[0].y, 2u);
    EXPECT_EQ(Bound().dispatches[0].z, 1u);
    // A dispatch leaves the views bound: the next one reads what this one wrote.
    EXPECT_EQ(Bound().unorderedAccessViews[0], native);

    EXPECT_TRUE(context_->SetUnorderedAccessView(0, nullptr));
    EXPECT_EQ(Bound().unorderedAccessViews[0], nullptr);
    context_->UnbindAll();
    for (auto* slot : Bound().unorderedAccessViews) EXPECT_EQ(slot, nullptr);
    for (auto* slot : context_->States()->accessViews) EXPECT_EQ(slot, nullptr);
    view->Release();
    buffer->Release();
}

TEST_F(ContextUnorderedAccessTest, WrongObjectsAndSlotsAreRefusedAndChangeNothing) {
    IRenderResource* buffer = nullptr;
    IRenderResource* view = nullptr;
    MakeBufferView(&buffer, &view);
    auto* native = static_cast<UnorderedAccessGpu*>(view)->GetAccessView();
    ASSERT_TRUE(context_->SetUnorderedAccessView(1, view));
    native_->ClearCalls();

    RenderTargetGpu* target = MakeTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(context_->SetUnorderedAccessView(1, target));  // a colour target is no such view
    EXPECT_FALSE(context_->SetUnorderedAccessView(1, buffer));  // nor is the buffer itself
    EXPECT_FALSE(context_->SetUnorderedAccessView(platform::gpu::kUnorderedAccessSlots, view));
    EXPECT_EQ(native_->CountCalls("SetComputeUnorderedAccessViews"), 0u);
    EXPECT_EQ(Bound().unorderedAccessViews[1], native);

    context_->ClearUnorderedAccessViews();
    EXPECT_EQ(Bound().unorderedAccessViews[1], nullptr);
    target->Release();
    view->Release();
    buffer->Release();
}

}  // namespace
