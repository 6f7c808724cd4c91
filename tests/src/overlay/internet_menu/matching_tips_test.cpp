#include "src/overlay/internet_menu/matching_tips.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "src/system/random.h"

namespace app::ui::matching_tips {
namespace {

// Each tip's key names its speaker and number; the pose is the speaker's, except tip 20, whose
// words are the first speaker's while the fourth one is shown.
TEST(MatchingTips, EachTipHasItsKeyAndSpeakerAndOthersShowNothing) {
    struct Case {
        int32_t tip;
        const char* key;
        int32_t pattern;
    };
    const Case cases[] = {
        {1, "matching_Tips_CHR05_01", 4},  {2, "matching_Tips_CHR16_02", 15}, {3, "matching_Tips_CHR01_03", 0},
        {6, "matching_Tips_CHR09_06", 8},  {12, "matching_Tips_CHR01_12", 0}, {14, "matching_Tips_CHR16_14", 15},
        {20, "matching_Tips_CHR05_20", 8}, {22, "matching_Tips_CHR05_22", 4}, {23, "matching_Tips_CHR01_23", 0},
        {0, "", 4},                        {24, "", 4},                       {-1, "", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        EXPECT_EQ(std::string(TipFor(c.tip).key), c.key);
        EXPECT_EQ(TipFor(c.tip).pattern, c.pattern);
    }
    std::set<std::string> keys;
    for (int32_t tip = kFirstTip; tip < kFirstTip + kTipCount; ++tip) keys.insert(TipFor(tip).key);
    EXPECT_EQ(keys.size(), static_cast<size_t>(kTipCount)) << "every tip its own words";
}

TEST(MatchingTips, TheLeagueRunFollowsTheGameKindThenTheRuleFlagsSet) {
    struct Case {
        const char* what;
        int32_t gameKind;
        std::array<uint8_t, 5> flags;
        uint32_t choice;
        int32_t base;
    };
    const Case cases[] = {
        {"versus only", 0, {1, 0, 0, 0, 0}, 7, 6},
        {"no flag", 0, {0, 0, 0, 0, 0}, 3, 6},
        {"mixed only", 0, {0, 1, 0, 0, 0}, 5, 9},
        {"swap only", 0, {0, 0, 1, 0, 0}, 0, 12},
        {"party only", 0, {0, 0, 0, 1, 0}, 1, 15},
        {"big bang only", 0, {0, 0, 0, 0, 1}, 2, 18},
        {"versus and party, first", 0, {1, 0, 0, 1, 0}, 0, 6},
        {"versus and party, second", 0, {1, 0, 0, 1, 0}, 1, 15},
        {"versus and party, wraps", 0, {1, 0, 0, 1, 0}, 2, 6},
        {"game kind 1", 1, {0, 0, 0, 1, 0}, 1, 6},
        {"game kind 2", 2, {0, 1, 0, 0, 0}, 0, 6},
        {"game kind 3", 3, {0, 1, 0, 0, 0}, 0, 21},
        {"other game kind", 7, {0, 0, 1, 0, 0}, 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LeagueTipBase(c.gameKind, c.flags, c.choice), c.base);
    }
    EXPECT_EQ(LeagueTipBase(0, {}, 0), 6) << "no flags at all";
}

TEST(MatchingTips, TheClubRunFollowsTheRoomsSettingsKind) {
    const std::array<int32_t, 10> kinds{0, 1, 2, 3, 4, 5, 6, 7, 12, -1};
    const std::array<int32_t, 10> bases{6, 9, 12, 15, 18, 21, 21, 6, 6, 6};
    for (size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i]);
        EXPECT_EQ(ClubTipBase(kinds[i]), bases[i]);
    }
}

// The upper bits of the quick generator's next value, modulo 3, pick the tip of the run; over
// many draws every tip of the run comes up and none outside it.
TEST(MatchingTips, TheChoiceInARunTakesTheQuickGeneratorsNextValue) {
    const uint32_t saved = GetGlobalRandomState();
    SetGlobalRandomState(12345);
    uint32_t state = 12345;
    const auto expected = 15 + static_cast<int32_t>(StateQuickRandom(&state, 0) % 3);
    EXPECT_EQ(ChooseInRun(15), expected);
    std::set<int32_t> seen;
    for (int i = 0; i < 60; ++i) seen.insert(ChooseInRun(15));
    EXPECT_EQ(seen, (std::set<int32_t>{15, 16, 17}));
    SetGlobalRandomState(saved);
}

}  // namespace
}  // namespace app::ui::matching_tips
