#include "engine/render/device/merge_render_state_words.h"

#include <gtest/gtest.h>

#include "engine/render/base/render_state_key.h"

namespace {

using rk::vadrel::MergeRenderStateWords;
using Key = rk::vadrel::RenderStateKey;

constexpr uint64_t kAll = ~0ull;

Key With(Key::Field field, uint32_t value, Key key = {}) {
    (void)key.Set(field, value);
    return key;
}

TEST(MergeRenderStateWordsTest, PassFieldsWinUnlessTheDrawTurnsCullingOff) {
    const Key draw = With(Key::kDepthFunc, 3, With(Key::kCull, 1));
    const Key pass = With(Key::kCull, 2, With(Key::kBlendEnable, 1));
    const Key merged{{MergeRenderStateWords(draw.word[0], 0, kAll, pass.word[0], 0).word0, 0}};
    EXPECT_EQ(merged.Get(Key::kCull), 2u);
    EXPECT_TRUE(merged.IsSpecified(Key::kBlendEnable));
    EXPECT_EQ(merged.Get(Key::kDepthFunc), 3u);  // only the draw flags it
    EXPECT_TRUE(merged.IsSpecified(Key::kDepthFunc));

    const Key cullOff = With(Key::kCull, 0);
    const Key kept{{MergeRenderStateWords(cullOff.word[0], 0, kAll, pass.word[0], 0).word0, 0}};
    EXPECT_EQ(kept.Get(Key::kCull), 0u);
    EXPECT_TRUE(kept.IsSpecified(Key::kCull));
}

TEST(MergeRenderStateWordsTest, TheForceMaskSelectsThePassFields) {
    const Key draw = With(Key::kDepthFunc, 3);
    const Key pass = With(Key::kDepthFunc, 5, With(Key::kScissor, 1));
    const Key merged{{MergeRenderStateWords(draw.word[0], 0, 0, pass.word[0], 0).word0, 0}};
    EXPECT_EQ(merged.Get(Key::kDepthFunc), 3u);
    EXPECT_FALSE(merged.IsSpecified(Key::kScissor));
    // A pass that turns culling off does so even outside the mask.
    const Key cullOff = With(Key::kCull, 0);
    const Key forced{{MergeRenderStateWords(With(Key::kCull, 2).word[0], 0, 0, cullOff.word[0], 0).word0, 0}};
    EXPECT_EQ(forced.Get(Key::kCull), 0u);
    // Bits that no field covers come out clear.
    EXPECT_EQ(MergeRenderStateWords(kAll, 0, kAll, kAll, 0).word0 & 0xF, 0u);
}

TEST(MergeRenderStateWordsTest, StencilWordsMergeOnlyWhenTheDrawHasThem) {
    Key drawWithStencil;
    drawWithStencil.word[0] = 1ull << Key::kStencilWordsMarker;
    (void)drawWithStencil.Set(Key::kFrontFunc, 4, 1);
    (void)drawWithStencil.Set(Key::kStencilRef, 9, 1);
    Key passWords;
    (void)passWords.Set(Key::kStencilRef, 7, 1);
    const auto merged = MergeRenderStateWords(drawWithStencil.word[0], drawWithStencil.word[1], kAll, 0,
                                              passWords.word[1]);
    const Key result{{0, merged.word1}};
    EXPECT_EQ(result.Get(Key::kStencilRef, 1), 7u);
    EXPECT_EQ(result.Get(Key::kFrontFunc, 1), 4u);
    EXPECT_EQ(MergeRenderStateWords(0, drawWithStencil.word[1], kAll, 0, passWords.word[1]).word1,
              passWords.word[1]);
}

}  // namespace
