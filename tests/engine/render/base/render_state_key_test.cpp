#include "engine/render/base/render_state_key.h"

#include <gtest/gtest.h>

namespace {

using rk::vadrel::RenderStateKey;
using rk::vadrel::RenderTargetSetDesc;
using Key = RenderStateKey;

struct FieldCase {
    const char* name;
    Key::Field field;
    bool specified;
    uint32_t value;
};

class DefaultKeyTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(DefaultKeyTest, HoldsTheDocumentedFields) {
    const FieldCase& c = GetParam();
    Key key;
    key.SetDefault();
    EXPECT_EQ(key.IsSpecified(c.field), c.specified) << c.name;
    EXPECT_EQ(key.Get(c.field), c.value) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Fields, DefaultKeyTest, ::testing::Values(
    FieldCase{"blend enable", Key::kBlendEnable, true, 0},
    FieldCase{"colour source", Key::kColorSource, true, 2},
    FieldCase{"colour dest", Key::kColorDest, true, 4},
    FieldCase{"colour op", Key::kColorOp, true, 0},
    FieldCase{"alpha source", Key::kAlphaSource, true, 2},
    FieldCase{"alpha dest", Key::kAlphaDest, true, 4},
    FieldCase{"separate alpha", Key::kSeparateAlpha, true, 0},
    FieldCase{"depth func", Key::kDepthFunc, true, 3},
    FieldCase{"cull", Key::kCull, true, 0},
    FieldCase{"fill", Key::kFill, true, 1},
    FieldCase{"colour write", Key::kColorWrite, true, 1},
    FieldCase{"alpha write", Key::kAlphaWrite, true, 1},
    FieldCase{"stencil", Key::kStencilEnable, true, 0},
    FieldCase{"two-sided", Key::kTwoSidedStencil, true, 0},
    FieldCase{"multisample", Key::kMultisample, true, 1},
    FieldCase{"depth test", Key::kDepthTest, false, 0},
    FieldCase{"depth write", Key::kDepthWrite, false, 0},
    FieldCase{"scissor", Key::kScissor, false, 0}));

TEST(RenderStateKeyTest, SetBlendKeepsBlendingOffAndEveryOtherField) {
    Key key;
    key.SetDefault();
    const uint64_t before = key.word[0];
    key.SetBlend(1, 0, 0);
    EXPECT_EQ(key.Get(Key::kColorSource), 1u);
    EXPECT_EQ(key.Get(Key::kColorDest), 0u);
    EXPECT_EQ(key.Get(Key::kAlphaSource), 1u);
    EXPECT_EQ(key.Get(Key::kAlphaDest), 0u);
    EXPECT_EQ(key.Get(Key::kBlendEnable), 0u);
    constexpr uint64_t kBlendFields = ((1ull << 35) - (1ull << 9)) | (3ull << 39);
    EXPECT_EQ(key.word[0] & ~kBlendFields, before & ~kBlendFields);
}

TEST(RenderStateKeyTest, SetBlendSeparateMarksAlphaAsItsOwn) {
    Key key;
    key.SetBlendSeparate(true, 2, 4, 0, 1, 1, 3);
    EXPECT_EQ(key.Get(Key::kSeparateAlpha), 1u);
    EXPECT_EQ(key.Get(Key::kAlphaOp), 3u);
    EXPECT_EQ(key.Get(Key::kBlendEnable), 1u);
    EXPECT_TRUE(key.IsSpecified(Key::kAlphaSource));
}

TEST(RenderStateKeyTest, OverlayTakesOnlyTheSpecifiedFields) {
    Key base;
    base.SetDefault();
    Key over;
    over.Set(Key::kDepthFunc, 6);
    const Key result = Key::Overlay(base, over);
    constexpr uint64_t kDepthFunc = 0xFull << 35;
    EXPECT_EQ(result.word[0] & ~kDepthFunc, base.word[0] & ~kDepthFunc);
    EXPECT_EQ(result.Get(Key::kDepthFunc), 6u);
}

TEST(RenderStateKeyTest, OverlayTakesStencilWordFromOverWhenBaseNeverUsedIt) {
    Key base;
    base.SetDefault();
    base.word[1] = 0x12345;
    Key over;
    over.word[1] = 0xABCD0000;
    EXPECT_EQ(Key::Overlay(base, over).word[1], 0xABCD0000u);
}

TEST(RenderStateKeyTest, FieldMaskCoversTheValueBitsOfSpecifiedFields) {
    Key key;
    key.Set(Key::kColorDest, 0);
    EXPECT_EQ(Key::FieldMask0(key.word[0]), 0x1Full << 25);
    key = Key{};
    key.Set(Key::kStencilRef, 0xFF, 1);
    EXPECT_EQ(Key::FieldMask1(key.word[1]), 0x1FFull << 5);
}

TEST(RenderTargetSetDescTest, SetPutsOneTargetInSlotZero) {
    RenderTargetSetDesc set;
    auto* target = reinterpret_cast<rk::vadrel::IRenderResource*>(0x1000);
    set.Set(target, nullptr);
    EXPECT_EQ(set.colorTargets[0], target);
    EXPECT_EQ(set.colorTargets[1], nullptr);
    EXPECT_EQ(set.colorTargetCount, RenderTargetSetDesc::kTargetsUpToNull);
}

}  // namespace
