#include "engine/render/vadrel/frame/render_state_key_merge.h"

#include <gtest/gtest.h>

namespace {

using rk::vadrel::RenderStateKey;

// The field masks of the spread match the field table: every field from its lowest value
// bit to its marker, and no bit outside a field.
TEST(RenderStateKeyMerge, SpreadCoversExactlyTheSpecifiedFields) {
    struct Field {
        int low;
        int marker;
    };
    const Field word0[] = {{4, 8},   {9, 11},  {12, 16}, {17, 21}, {22, 24}, {25, 29}, {30, 34},
                           {35, 38}, {39, 40}, {41, 43}, {44, 45}, {46, 47}, {48, 49}, {50, 51},
                           {52, 53}, {54, 55}, {56, 57}, {58, 59}, {60, 61}, {62, 63}};
    for (const Field& f : word0) {
        const uint64_t marker = uint64_t{1} << f.marker;
        uint64_t field = 0;
        for (int b = f.low; b <= f.marker; ++b) field |= uint64_t{1} << b;
        EXPECT_EQ(rk::vadrel::SpreadFieldMarkers0(marker), field) << f.low;
    }
    EXPECT_EQ(rk::vadrel::SpreadFieldMarkers0(0xFull), 0u);
    const Field word1[] = {{5, 13}, {14, 22}, {23, 31}, {32, 35}, {36, 39}, {40, 43},
                           {44, 47}, {48, 51}, {52, 55}, {56, 59}, {60, 63}};
    for (const Field& f : word1) {
        uint64_t field = 0;
        for (int b = f.low; b <= f.marker; ++b) field |= uint64_t{1} << b;
        EXPECT_EQ(rk::vadrel::SpreadFieldMarkers1(uint64_t{1} << f.marker), field) << f.low;
    }
}

TEST(RenderStateKeyMerge, OverrideFieldsWinAndTheGateDecidesWordOne) {
    RenderStateKey base;
    base.word[0] = (uint64_t{0x3} << 9) | (uint64_t{1} << 11) | 0x7;  // alpha op 3, specified; stray low bits
    base.word[1] = (uint64_t{0x5} << 32) | (uint64_t{1} << 35);
    RenderStateKey empty;
    RenderStateKey out;
    rk::vadrel::MergeRenderStateKeys(out, base, empty);
    EXPECT_EQ(out.word[0], (uint64_t{0x3} << 9) | (uint64_t{1} << 11));
    EXPECT_EQ(out.word[1], 0u);  // no gate in the base: the override's word 1, whole

    RenderStateKey gated = base;
    gated.word[0] |= uint64_t{1} << 8;
    rk::vadrel::MergeRenderStateKeys(out, gated, empty);
    EXPECT_EQ(out.word[1], base.word[1]);

    RenderStateKey override;
    override.word[0] = (uint64_t{0x1} << 9) | (uint64_t{1} << 11) | (uint64_t{0xFF} << 48);
    rk::vadrel::MergeRenderStateKeys(out, base, override);
    EXPECT_EQ((out.word[0] >> 9) & 0x3, 0x1u);
    EXPECT_EQ(out.word[0] >> 48 & 0xFF, 0xFFu);
    // Merging in place.
    RenderStateKey inPlace = base;
    rk::vadrel::MergeRenderStateKeys(inPlace, inPlace, override);
    EXPECT_EQ(inPlace.word[0], out.word[0]);
}

}  // namespace
