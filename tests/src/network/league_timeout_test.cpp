#include "src/network/league_timeout.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace app::net {
namespace {

class RecordingLeagueLink final : public LeagueTimeoutLink {
public:
    [[nodiscard]] bool IsInRatedLeagueMatch() const override { return rated; }
    [[nodiscard]] LeagueRecord* GetSavedLeagueRecord() override { return hasRecord ? &record : nullptr; }
    void FinishMatch(uint8_t first, uint8_t second, uint8_t third) override {
        ++finishes;
        finishedWith = {first, second, third};
    }

    bool rated = true;
    bool hasRecord = true;
    LeagueRecord record{};
    uint32_t finishes = 0;
    std::array<uint8_t, 3> finishedWith{};
};

struct TimeoutCase {
    const char* name;
    bool rated;
    bool hasRecord;
    uint8_t inMatch;
    bool afterLongFrame;
    uint16_t ratingBefore;
    uint16_t setupBefore;
    bool applied;
    uint16_t ratingAfter;
    uint16_t setupAfter;
};

class LeagueTimeoutTest : public ::testing::TestWithParam<TimeoutCase> {};

TEST_P(LeagueTimeoutTest, ARatedMatchCutByATimeoutIsSettledByWhoseFaultItWas) {
    const TimeoutCase& c = GetParam();
    RecordingLeagueLink link;
    link.rated = c.rated;
    link.hasRecord = c.hasRecord;
    link.record.SetRating(c.ratingBefore);
    link.record.bytes[league::kInMatch] = c.inMatch;
    uint16_t setup = c.setupBefore;
    EXPECT_EQ(SettleLeagueTimeout(&link, &setup, c.afterLongFrame), c.applied);
    EXPECT_EQ(link.record.Rating(), c.ratingAfter);
    EXPECT_EQ(setup, c.setupAfter);
    EXPECT_EQ(link.finishes, c.applied ? 1u : 0u);
    if (c.applied) {
        EXPECT_EQ(link.finishedWith, (std::array<uint8_t, 3>{0, 0, 1}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LeagueTimeoutTest,
    ::testing::Values(
        // The other machine went silent: this player keeps the win and the rating rises.
        TimeoutCase{"PeerWentSilent", true, true, 1, false, 1500, 0x0401, true, 1532, 0x4401},
        TimeoutCase{"RatingStopsAt9999", true, true, 1, false, 9967, 0, true, 9999, 0x4000},
        TimeoutCase{"RatingAboveTheCeilingComesDown", true, true, 1, false, 9990, 0, true, 9999, 0x4000},
        // This machine hitched: no win and no rating, but the match still ends.
        TimeoutCase{"ThisMachineHitched", true, true, 1, true, 1500, 0x4401, true, 1500, 0x0401},
        TimeoutCase{"NotRated", false, true, 1, false, 1500, 0, false, 1500, 0},
        TimeoutCase{"RecordNotInAMatch", true, true, 0, false, 1500, 0, false, 1500, 0},
        TimeoutCase{"NoRecord", true, false, 1, false, 0, 0, false, 0, 0}),
    [](const ::testing::TestParamInfo<TimeoutCase>& info) { return std::string(info.param.name); });

TEST(LeagueTimeoutWithoutLinkTest, NothingHappensWithoutALeagueLink) {
    uint16_t setup = 0x0001;
    EXPECT_FALSE(SettleLeagueTimeout(nullptr, &setup, false));
    EXPECT_EQ(setup, 0x0001);
}

}  // namespace
}  // namespace app::net
