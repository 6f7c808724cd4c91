#include "src/overlay/party2p/party_mode_2p.h"

#include <gtest/gtest.h>

namespace Party::P2P {
namespace {

struct SecondsCase {
    int32_t framesLeft;
    uint32_t limit;
    uint32_t shown;
};

TEST(PartyCountdown, ShowsTheSecondsLeftCappedByTheLimitAndByThreeDigits) {
    const SecondsCase cases[] = {
        {0, 3600, 0},    {59, 3600, 1},        {3600, 3600, 60},   {3599, 3600, 60},
        {-5, 3600, 0},   {7200, 10800, 121},   {59940, 60000, 999}, {60000, 60000, 999},
        {90000, 90000, 999},
    };
    for (const SecondsCase& c : cases) {
        EXPECT_EQ(PartyCountdownSeconds(c.framesLeft, c.limit), c.shown) << c.framesLeft << " of " << c.limit;
    }
}

struct DigitsCase {
    uint32_t seconds;
    std::vector<uint32_t> digits;
    float firstX;
};

TEST(PartyCountdown, DigitsStartFurtherLeftTheMoreThereAre) {
    const DigitsCase cases[] = {
        {0, {0}, -48.0f}, {7, {7}, -48.0f}, {10, {1, 0}, -96.0f}, {60, {6, 0}, -96.0f},
        {100, {1, 0, 0}, -144.0f}, {305, {3, 0, 5}, -144.0f}, {999, {9, 9, 9}, -144.0f},
        // A value past three digits never indexes past the sheet's ten digits.
        {1000, {9, 9, 9}, -144.0f}, {12345, {9, 9, 9}, -144.0f},
    };
    for (const DigitsCase& c : cases) {
        const TimerDigitRow row = PlacePartyTimerDigits(c.seconds);
        ASSERT_EQ(row.count, c.digits.size()) << c.seconds;
        for (uint32_t i = 0; i < row.count; ++i) {
            EXPECT_EQ(row.digits[i].digit, c.digits[i]) << c.seconds;
            EXPECT_LT(row.digits[i].digit, 10u);
            EXPECT_FLOAT_EQ(row.digits[i].x, c.firstX + 95.0f * static_cast<float>(i)) << c.seconds;
        }
    }
}

TEST(PartyCountdown, DigitRectanglesFollowTwoRowsOfFive) {
    const std::array<float, 4> zero{4.0f, 4.0f, 92.0f, 132.0f};
    const std::array<float, 4> eight{304.0f, 144.0f, 92.0f, 132.0f};
    EXPECT_EQ(PartyTimerDigitRect(0), zero);
    EXPECT_EQ(PartyTimerDigitRect(8), eight);
}

}  // namespace
}  // namespace Party::P2P
