#include "src/overlay/party8p/party_mode_8p.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/party8p/party_field_8p.h"

namespace Party::P8P {
namespace {

struct DigitsCase8P {
    uint32_t seconds;
    std::vector<uint32_t> digits;
    float firstX;
};

// The four-field countdown's row starts further left the more digits it has and steps by 60.
TEST(PartyCountdown8P, DigitsStartFurtherLeftTheMoreThereAre) {
    const DigitsCase8P cases[] = {
        {0, {0}, -125.0f},         {9, {9}, -125.0f},          {10, {1, 0}, -170.0f}, {99, {9, 9}, -170.0f},
        {100, {1, 0, 0}, -200.0f}, {305, {3, 0, 5}, -200.0f},
        // Past three digits the row holds at 999 and never indexes past the sheet.
        {4321, {9, 9, 9}, -200.0f},
    };
    for (const DigitsCase8P& c : cases) {
        const P2P::TimerDigitRow row = PlacePartyTimerDigits8P(c.seconds);
        ASSERT_EQ(row.count, c.digits.size()) << c.seconds;
        for (uint32_t i = 0; i < row.count; ++i) {
            EXPECT_EQ(row.digits[i].digit, c.digits[i]) << c.seconds;
            EXPECT_FLOAT_EQ(row.digits[i].x, c.firstX + 60.0f * static_cast<float>(i)) << c.seconds;
        }
    }
}

// The smaller digits stand in their own two rows of five under the larger ones.
TEST(PartyCountdown8P, DigitRectanglesFollowTheSmallerRows) {
    struct RectCase {
        uint32_t digit;
        std::array<float, 4> rect;
    };
    const RectCase cases[] = {
        {0, {4.0f, 284.0f, 64.0f, 84.0f}},
        {4, {292.0f, 284.0f, 64.0f, 84.0f}},
        {5, {4.0f, 376.0f, 64.0f, 84.0f}},
        {9, {292.0f, 376.0f, 64.0f, 84.0f}},
        // A digit past nine wraps rather than reading off the sheet.
        {13, {220.0f, 284.0f, 64.0f, 84.0f}},
    };
    for (const RectCase& c : cases) EXPECT_EQ(PartyTimerDigitRect8P(c.digit), c.rect) << c.digit;
}

// The registration keeps the two-field party's blob displays and chooses the mode by players.
TEST(PartyDisplays8P, RegistrationKeepsTheBlobDisplaysAndChoosesTheMode) {
    Gumo::P2P::MatchPartMakers twoField;
    P2P::AddPartyDisplays(twoField);
    Gumo::P2P::MatchPartMakers makers;
    AddPartyDisplays(makers);
    EXPECT_EQ(makers.partyBlobField, twoField.partyBlobField);
    EXPECT_EQ(twoField.partyBlobField8P, nullptr);
    EXPECT_EQ(makers.partyBlobField8P, &MakePartyBlobField8P);
    ASSERT_NE(makers.partyMode, nullptr);
    EXPECT_NE(makers.partyMode, twoField.partyMode);
}

}  // namespace
}  // namespace Party::P8P
