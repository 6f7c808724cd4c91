#include "src/overlay/swap2p/swap_field_parts.h"

#include <gtest/gtest.h>

namespace Swap::P2P {
namespace {

void ExpectBox(const SwapTexBox& box, const SwapTexBox& want, const char* what) {
    EXPECT_FLOAT_EQ(box.x1, want.x1) << what;
    EXPECT_FLOAT_EQ(box.y1, want.y1) << what;
    EXPECT_FLOAT_EQ(box.x2, want.x2) << what;
    EXPECT_FLOAT_EQ(box.y2, want.y2) << what;
    EXPECT_FLOAT_EQ(box.u, want.u) << what;
    EXPECT_FLOAT_EQ(box.v, want.v) << what;
    EXPECT_FLOAT_EQ(box.w, want.w) << what;
    EXPECT_FLOAT_EQ(box.h, want.h) << what;
}

// The border's pieces: top and bottom keep their texel size, the middle stretches down the
// field's sides; the sheet's halves are chosen by the slot's parity.
TEST(SwapCoverBorder, PiecesHugTheSmallFieldOfEachSide) {
    struct Case {
        uint32_t side;
        uint8_t slot;
        SwapBoxes want;
    } cases[] = {
        {0, 0, {{{-10, -22, 238, 10, 4, 208, 248, 32}, {-10, 10, 238, 290, 4, 240, 248, 4}, {-10, 290, 238, 442, 4, 244, 248, 152}}}},
        {1, 0, {{{-10, -22, 238, 10, 4, 4, 248, 32}, {-10, 10, 238, 322, 4, 36, 248, 4}, {-10, 322, 238, 482, 4, 40, 248, 160}}}},
        {0, 1, {{{-10, -22, 238, 10, 260, 208, 248, 32}, {-10, 10, 238, 290, 260, 240, 248, 4}, {-10, 290, 238, 442, 260, 244, 248, 152}}}},
        {1, 3, {{{-10, -22, 238, 10, 260, 4, 248, 32}, {-10, 10, 238, 322, 260, 36, 248, 4}, {-10, 322, 238, 482, 260, 40, 248, 160}}}},
    };
    for (const Case& c : cases) {
        const SwapBoxes boxes = CoverBorder(c.side, c.slot);
        for (size_t i = 0; i < boxes.size(); ++i) {
            const std::string what = "side " + std::to_string(c.side) + " slot " + std::to_string(c.slot) + " piece " +
                                     std::to_string(i);
            ExpectBox(boxes[i], c.want[i], what.c_str());
        }
    }
}

// The odd slots' frame starts a pixel further right than the even slots' and comes from the
// sheet's other half.
TEST(SwapKlotanFrame, OddSlotsTakeTheMirroredHalfOfTheSheet) {
    const SwapBoxes even = KlotanSwapFrame(0);
    const SwapBoxes odd = KlotanSwapFrame(1);
    ExpectBox(even[0], {-158, -51, 386, 157, 0, 0, 544, 208}, "even top");
    ExpectBox(even[2], {-50, 502, 386, 790, 0, 224, 436, 288}, "even bottom");
    ExpectBox(odd[0], {-157, -51, 386, 157, 480, 304, 544, 208}, "odd top");
    ExpectBox(odd[1], {-49, 157, 386, 502, 588, 1, 436, 6}, "odd middle");
    ExpectBox(KlotanSwapFrame(2)[1], even[1], "slot 2 as slot 0");
}

}  // namespace
}  // namespace Swap::P2P
