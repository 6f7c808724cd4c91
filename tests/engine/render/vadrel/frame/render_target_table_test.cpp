#include "engine/render/vadrel/frame/render_target_table.h"

#include <gtest/gtest.h>

#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "tests/engine/render/device/recording_device_fixture.h"
#include "tests/engine/render/vadrel/frame/fx_parameter_values.h"

namespace {

using rk::vadrel::frame_test::FxParameterValues;
using rk::vadrel::FxParameterStack;
using rk::vadrel::RenderTargetHandle;
using rk::vadrel::RenderTargetTable;
using rk::vadrel::TargetSize;
using rk::vadrel::TargetSizeRule;

TEST(RenderTargetTableRules, SizeRulesFollowRenderSizeAndTopFxSet) {
    FxParameterStack stack;
    RenderTargetTable table(1920, 1080, 1920, 1080, &stack);
    EXPECT_EQ(table.EvaluateRule(TargetSizeRule::kTileGrid), (TargetSize{96, 54}));
    EXPECT_EQ(table.EvaluateRule(TargetSizeRule::kColumnTiles), (TargetSize{96, 1080}));
    EXPECT_EQ(table.EvaluateRule(TargetSizeRule::kPair), (TargetSize{2, 1}));
    // Without an FX set the FX rules give nothing.
    EXPECT_EQ(table.EvaluateRule(TargetSizeRule::kBloom), (TargetSize{0, 0}));

    struct Case {
        int32_t setting;
        TargetSize bloom;
        TargetSize halved;
    };
    const Case cases[] = {
        {-1, {480, 270}, {1920, 1080}},
        {0, {480, 270}, {1920, 1080}},
        {1, {240, 135}, {960, 540}},
        {2, {120, 67}, {480, 270}},
        {5, {120, 67}, {480, 270}},
    };
    for (const Case& c : cases) {
        FxParameterValues set;
        set.targetSizes.bloomRenderTargetSize = c.setting;
        set.targetSizes.dofRtScale = c.setting;
        set.targetSizes.ssaoRenderTargetSize = c.setting;
        stack.Push(&set);
        EXPECT_EQ(table.EvaluateRule(TargetSizeRule::kBloom), c.bloom) << c.setting;
        EXPECT_EQ(table.EvaluateRule(TargetSizeRule::kDepthOfField), c.halved) << c.setting;
        EXPECT_EQ(table.EvaluateRule(TargetSizeRule::kAmbientOcclusion), c.halved) << c.setting;
        stack.Pop();
    }

    // The bottom entry sizes targets while nothing is pushed, and a pushed set covers it.
    FxParameterValues bottom;
    bottom.targetSizes.shadowMapWidth = 512;
    bottom.targetSizes.shadowMapHeight = 256;
    stack.SetBottom(&bottom);
    EXPECT_EQ(table.EvaluateRule(TargetSizeRule::kShadowMap), (TargetSize{512, 256}));
    FxParameterValues pushed;
    stack.Push(&pushed);
    EXPECT_EQ(table.EvaluateRule(TargetSizeRule::kShadowMap), (TargetSize{0, 0}));
    stack.Pop();
    stack.Pop();  // never pops the bottom entry
    EXPECT_EQ(stack.GetDepth(), 0u);
    EXPECT_EQ(table.EvaluateRule(TargetSizeRule::kShadowMap), (TargetSize{512, 256}));
}

TEST(RenderTargetTableRules, DescriptionsKeepTableMipsAndFloatOverride) {
    // The record's six mips are cut to the four an 8 x 8 chain has; a large target keeps six.
    RenderTargetTable small(8, 8, 8, 8, nullptr);
    EXPECT_EQ(small.DescribeColorTarget(47).mipLevels, 4u);
    EXPECT_EQ(small.DescribeColorTarget(47).miscFlags & rk::vadrel::kEngineMiscGenerateMips, 1u);
    RenderTargetTable large(1280, 720, 1280, 720, nullptr);
    EXPECT_EQ(large.DescribeColorTarget(47).mipLevels, 6u);
    // No target of a small output asks for more levels than its size has.
    RenderTargetTable tiny(48, 32, 48, 32, nullptr);
    for (uint32_t slot = 0; slot < RenderTargetTable::kColorTargetCount; ++slot) {
        const auto desc = tiny.DescribeColorTarget(slot);
        EXPECT_LE(desc.mipLevels, rk::vadrel::FullMipCount(std::max(desc.width, desc.height))) << slot;
    }
    EXPECT_EQ(rk::vadrel::FullMipCount(1000), 10u);
    EXPECT_EQ(rk::vadrel::FullMipCount(1), 1u);

    RenderTargetTable table(1280, 720, 1280, 720, nullptr);
    EXPECT_EQ(table.DescribeColorTarget(0).bindFlags, 131u);
    EXPECT_EQ(table.DescribeColorTarget(1).bindFlags, 3u);
    EXPECT_EQ(table.DescribeColorTarget(9).width, 64u);
    EXPECT_EQ(table.DescribeColorTarget(13).width, 2u);
    EXPECT_EQ(table.DescribeColorTarget(68).width, 64u);
    EXPECT_EQ(table.DescribeColorTarget(68).height, 36u);
    EXPECT_EQ(table.DescribeColorTarget(RenderTargetTable::kColorTargetCount).width, 0u);
    EXPECT_FALSE(RenderTargetTable::GetColorRecord(RenderTargetTable::kColorTargetCount).created);
    // An FX rule with no set is made at 1 x 1, not 0.
    EXPECT_EQ(table.DescribeColorTarget(39).width, 1u);

    struct Case {
        uint32_t suspendMode;
        uint8_t rgba16;  // slot 0 (16-bit float)
        uint8_t packed;  // slot 14 (11-11-10 float)
        uint8_t unorm;   // slot 1
    };
    const Case cases[] = {{0, 15, 16, 1}, {5, 15, 15, 1}, {1, 13, 13, 1}};
    for (const Case& c : cases) {
        table.SetFloatFormatOverride(rk::vadrel::FloatFormatForSuspendMode(c.suspendMode));
        EXPECT_EQ(table.DescribeColorTarget(0).surfaceFormat, c.rgba16) << c.suspendMode;
        EXPECT_EQ(table.DescribeColorTarget(14).surfaceFormat, c.packed) << c.suspendMode;
        EXPECT_EQ(table.DescribeColorTarget(1).surfaceFormat, c.unorm) << c.suspendMode;
    }
}

class RenderTargetTableDevice : public device_test::RecordingDeviceFixture {};

TEST_F(RenderTargetTableDevice, SetupMakesEveryListedTargetAtItsSize) {
    rk::vadrel::RenderBufferSet buffers(960, 540, 640, 360);
    FxParameterValues fx;
    fx.targetSizes.shadowMapWidth = 256;
    fx.targetSizes.shadowMapHeight = 128;
    buffers.GetFxStack().Push(&fx);
    buffers.SetContext(context_);
    ASSERT_TRUE(buffers.Setup(device_, 960, 540, 640, 360));
    const RenderTargetTable& table = buffers.GetTable();

    for (uint32_t slot = 0; slot < RenderTargetTable::kColorTargetCount; ++slot) {
        const bool created = RenderTargetTable::GetColorRecord(slot).created;
        EXPECT_EQ(table.Get(RenderTargetHandle(slot)) != nullptr, created) << slot;
        EXPECT_EQ(table.GetView(RenderTargetHandle(slot)) != nullptr, created) << slot;
    }
    for (uint32_t slot = 0; slot < RenderTargetTable::kDepthTargetCount; ++slot) {
        EXPECT_NE(table.GetDepthStencil(RenderTargetHandle(slot)), nullptr) << slot;
        EXPECT_NE(table.GetDepthStencilView(RenderTargetHandle(slot)), nullptr) << slot;
    }
    EXPECT_EQ(table.GetSize(RenderTargetHandle(0)), (TargetSize{640, 360}));
    EXPECT_EQ(table.GetSize(RenderTargetHandle(2)), (TargetSize{160, 90}));
    EXPECT_EQ(table.GetSize(RenderTargetHandle(55)), (TargetSize{960, 540}));
    EXPECT_EQ(table.GetSize(RenderTargetHandle(67)), (TargetSize{32, 18}));
    EXPECT_EQ(table.GetFormat(RenderTargetHandle(14)), 16u);
    EXPECT_EQ(table.GetDepthStencilSize(RenderTargetHandle(2)), (TargetSize{320, 180}));
    EXPECT_EQ(table.GetDepthStencilSize(RenderTargetHandle(7)), (TargetSize{256, 128}));
    EXPECT_EQ(table.GetDepthStencilSize(RenderTargetHandle(12)), (TargetSize{768, 384}));
    EXPECT_NEAR(table.GetRenderScaleX(), 0.6667f, 1e-4f);
    EXPECT_NEAR(table.GetRenderScaleY(), 0.6667f, 1e-4f);

    // Handles that name nothing resolve to nothing; a direct handle has no view.
    EXPECT_EQ(table.Get(RenderTargetHandle(RenderTargetHandle::kNoIndex)), nullptr);
    EXPECT_EQ(table.Get(RenderTargetHandle()), nullptr);
    auto* direct = MakeTarget();
    const RenderTargetHandle handle = RenderTargetHandle::FromObject(direct);
    EXPECT_EQ(table.Get(handle), direct);
    EXPECT_EQ(table.GetView(handle), nullptr);
    EXPECT_EQ(table.GetSize(handle), (TargetSize{4, 4}));
    direct->Release();
}

TEST_F(RenderTargetTableDevice, CreateAllReportsATargetTheDeviceRefused) {
    rk::vadrel::RenderBufferSet buffers(64, 64, 64, 64);
    buffers.SetContext(context_);
    ASSERT_TRUE(buffers.Setup(device_, 64, 64, 64, 64));
    native_->FailCall(1);
    EXPECT_FALSE(buffers.GetTable().CreateAll());
    EXPECT_EQ(buffers.GetTable().Get(RenderTargetHandle(0)), nullptr);
    EXPECT_NE(buffers.GetTable().Get(RenderTargetHandle(1)), nullptr);
    // A second set-up with a willing device makes everything again.
    EXPECT_TRUE(buffers.Setup(device_, 64, 64, 64, 64));
    EXPECT_TRUE(buffers.GetTable().CreateAll());
    EXPECT_NE(buffers.GetTable().Get(RenderTargetHandle(0)), nullptr);
}

// Set-up makes nothing: a target is made at its first use, at the set-up's sizes, and a
// new set-up drops what was made for the old sizes.
TEST_F(RenderTargetTableDevice, TargetsAreMadeAtFirstUseAtTheLastSetupsSizes) {
    rk::vadrel::RenderBufferSet buffers(64, 64, 64, 64);
    buffers.SetContext(context_);
    native_->ClearCalls();
    ASSERT_TRUE(buffers.Setup(device_, 64, 64, 64, 64));
    ASSERT_TRUE(buffers.Setup(device_, 128, 64, 96, 48));
    EXPECT_EQ(native_->CountCalls("CreateTexture"), 0u);
    const RenderTargetTable& table = buffers.GetTable();
    EXPECT_EQ(table.GetSize(RenderTargetHandle(2)), (TargetSize{24, 12}));
    EXPECT_EQ(native_->CountCalls("CreateTexture"), 1u);
    EXPECT_EQ(table.GetSize(RenderTargetHandle(2)), (TargetSize{24, 12}));
    EXPECT_EQ(native_->CountCalls("CreateTexture"), 1u);  // kept, not made again
    EXPECT_EQ(table.GetSize(RenderTargetHandle(55)), (TargetSize{128, 64}));
    ASSERT_TRUE(buffers.Setup(device_, 32, 32, 32, 32));
    EXPECT_EQ(table.GetSize(RenderTargetHandle(2)), (TargetSize{8, 8}));
}

TEST_F(RenderTargetTableDevice, KeyedTargetsFollowTheirSourceSize) {
    rk::vadrel::RenderBufferSet buffers(32, 32, 32, 32);
    buffers.SetContext(context_);
    ASSERT_TRUE(buffers.Setup(device_, 32, 32, 32, 32));
    RenderTargetTable& table = buffers.GetTable();

    ASSERT_TRUE(table.EnsureKeyedTarget(device_, 7, RenderTargetHandle(2)));
    const auto* first = table.FindKeyedTarget(7);
    ASSERT_NE(first, nullptr);
    rk::vadrel::IRenderResource* texture = first->texture;
    ASSERT_TRUE(table.EnsureKeyedTarget(device_, 7, RenderTargetHandle(2)));
    EXPECT_EQ(table.FindKeyedTarget(7)->texture, texture);  // same size: kept

    ASSERT_TRUE(table.EnsureKeyedTarget(device_, 7, RenderTargetHandle(0)));
    EXPECT_EQ(table.GetSize(RenderTargetHandle::FromObject(table.FindKeyedTarget(7)->texture)),
              (TargetSize{32, 32}));

    // Nothing to copy, or a texture the device refuses: reported, nothing kept.
    EXPECT_FALSE(table.EnsureKeyedTarget(device_, 8, RenderTargetHandle(6)));
    native_->FailCall(1);
    EXPECT_FALSE(table.EnsureKeyedTarget(device_, 9, RenderTargetHandle(0)));
    EXPECT_EQ(table.FindKeyedTarget(8), nullptr);
    EXPECT_EQ(table.FindKeyedTarget(9), nullptr);
}

TEST_F(RenderTargetTableDevice, ClearsAndBindsGoThroughTheContext) {
    rk::vadrel::RenderBufferSet buffers(16, 16, 16, 16);
    buffers.SetContext(context_);
    ASSERT_TRUE(buffers.Setup(device_, 16, 16, 16, 16));
    RenderTargetTable& table = buffers.GetTable();
    ASSERT_TRUE(table.CreateAll());  // a target's first use would clear it once more
    native_->ClearCalls();
    table.ClearGeometryTargets(true);
    EXPECT_EQ(native_->CountCalls("ClearRenderTargetView"), 4u);
    native_->ClearCalls();
    table.ClearGeometryTargets(false);
    EXPECT_EQ(native_->CountCalls("ClearRenderTargetView"), 2u);

    table.BindWithDepth(RenderTargetHandle(1), RenderTargetHandle(2), true);
    rk::vadrel::Viewport viewport;
    ASSERT_EQ(context_->GetViewports(&viewport, 1), 1u);
    EXPECT_EQ(viewport.width, 8u);  // the depth target's size
    table.Bind(RenderTargetHandle(2), true);
    ASSERT_EQ(context_->GetViewports(&viewport, 1), 1u);
    EXPECT_EQ(viewport.width, 4u);
    EXPECT_TRUE(buffers.CopyTarget(2, 1, 4, 4));
}

TEST(ReverseDepth, OpaquePassesTestGreaterOrEqual) {
    EXPECT_TRUE(rk::vadrel::IsReverseDepth());
    EXPECT_EQ(rk::vadrel::GetDepthTestFunction(), 6u);
    EXPECT_EQ(rk::vadrel::GetDepthTestFunctionForward(), 6u);
}

}  // namespace
