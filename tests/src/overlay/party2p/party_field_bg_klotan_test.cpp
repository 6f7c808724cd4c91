#include "src/overlay/party2p/party_field_bg_klotan.h"

#include <string>

#include <gtest/gtest.h>

namespace Party::P2P {
namespace {

void ExpectBox(const PartyFrameBox& box, const PartyFrameBox& want, const std::string& what) {
    EXPECT_FLOAT_EQ(box.x1, want.x1) << what;
    EXPECT_FLOAT_EQ(box.y1, want.y1) << what;
    EXPECT_FLOAT_EQ(box.x2, want.x2) << what;
    EXPECT_FLOAT_EQ(box.y2, want.y2) << what;
    EXPECT_FLOAT_EQ(box.u, want.u) << what;
    EXPECT_FLOAT_EQ(box.v, want.v) << what;
    EXPECT_FLOAT_EQ(box.w, want.w) << what;
    EXPECT_FLOAT_EQ(box.h, want.h) << what;
}

// The frame's boxes by slot parity: the even top box reaches ten pixels (and texels) further
// right than the odd one, and the odd slots cut every box from the sheet's right half.
TEST(PartyFrame, BoxesFollowTheSlotsParity) {
    const PartyFrameBoxes even = {{{-158, -51, 396, 157, 0, 0, 554, 208},
                                   {-50, 157, 386, 502, 0, 217, 436, 6},
                                   {-50, 502, 386, 790, 0, 224, 436, 288}}};
    const PartyFrameBoxes odd = {{{-158, -51, 386, 157, 480, 304, 544, 208},
                                  {-50, 157, 386, 502, 588, 1, 436, 6},
                                  {-50, 502, 386, 790, 588, 8, 436, 288}}};
    for (uint8_t slot = 0; slot < 4; ++slot) {
        const PartyFrameBoxes& want = (slot & 1u) != 0 ? odd : even;
        const PartyFrameBoxes boxes = PartyFrame(slot);
        for (size_t i = 0; i < boxes.size(); ++i) {
            ExpectBox(boxes[i], want[i], "slot " + std::to_string(slot) + " box " + std::to_string(i));
        }
    }
}

}  // namespace
}  // namespace Party::P2P
