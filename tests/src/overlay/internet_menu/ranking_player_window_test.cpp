#include "src/overlay/internet_menu/ranking_player_window.h"

#include <gtest/gtest.h>

#include "src/overlay/internet_menu/rate_list_data.h"

namespace app::ui {
namespace {

TEST(RankingPlayerWindowTest, NumbersAreClampedAndAnUnrankedPlayerShowsADash) {
    struct Case {
        uint32_t value;
        std::string rate;
        std::string rank;
        std::string popularity;
    };
    const Case cases[] = {
        {0, "0", "-", "0"},
        {12000, "9999", "12000", "12000"},
        {1234567, "9999", "999999", "1234567"},
        // The rate is a 16-bit value first: 65536 + 5 shows 5.
        {65541, "5", "65541", "65541"},
        {12345678, "9999", "999999", "9999999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ranking_numbers::RateText(c.value), c.rate) << c.value;
        EXPECT_EQ(ranking_numbers::WorldRankText(c.value), c.rank) << c.value;
        EXPECT_EQ(ranking_numbers::PopularityText(c.value), c.popularity) << c.value;
    }
    const std::pair<uint32_t, uint8_t> levels[] = {{0, 0}, {119, 0}, {120, 1}, {319, 1}, {320, 2}, {499, 2}, {500, 3}};
    for (const auto& [spectators, level] : levels) EXPECT_EQ(ranking_numbers::GetThresholdLevel(spectators), level);
}

TEST(RankingPlayerWindowTest, TheMeterCountsOnlyThresholdsStrictlyBelowThePercent) {
    RateUserData user;
    const std::pair<uint8_t, uint8_t> steps[] = {{5, 0}, {6, 1}, {15, 1}, {16, 2}, {94, 9}, {95, 10}, {100, 10}};
    for (const auto& [percent, step] : steps) {
        user.levelPercent = percent;
        const PlayerWindowView view = MakeRatePlayerWindow(&user, 1);
        EXPECT_EQ(view.meterStep, step) << int{percent};
        for (uint32_t i = 0; i < PlayerWindowView::kMeterCasts; ++i) EXPECT_EQ(view.MeterPattern(i), i < step ? 0 : 1);
    }
}

TEST(RankingPlayerWindowTest, TheRateFormShowsAnEntryWithTheShownLeaguesGradeColumn) {
    RateUserData user;
    user.SetName(u"Ada", RateUserData::kNameLength);
    user.SetCharacter(12);
    user.SetRate(12000);
    user.SetWorldRank(1234567);
    user.SetRegion(3);
    user.levelPercent = 70;
    user.gradeCode = 11;
    user.leagueClass = 13;
    user.titleCode = 4;
    user.popularity = 400;
    user.SetLeagueComplete(true);
    user.leagueCompleteKind = 2;
    user.iconBytes = {1, 2, 3};
    const PlayerWindowView view = MakeRatePlayerWindow(&user, 2);
    EXPECT_EQ(view.name, "Ada");
    EXPECT_EQ(view.rate, "9999");
    EXPECT_EQ(view.worldRank, "999999");
    EXPECT_EQ(view.nationalRank, "-");
    EXPECT_EQ(view.tier, 2);
    EXPECT_EQ(view.gradeKey, "rank_Klotan10") << "the four-block league's column";
    EXPECT_EQ(view.regionKey, "region_name02");
    EXPECT_EQ(view.leagueKey, "league_gold");
    EXPECT_EQ(view.degreeKey, "degree_03");
    EXPECT_EQ(view.popularity, "400");
    EXPECT_EQ(view.popularityPattern, 2);
    EXPECT_EQ(view.characterNameKey, "chara_name_12");
    EXPECT_TRUE(view.leagueComplete);
    EXPECT_EQ(view.leagueCompleteKind, 2u);

    // An entry without the flag closes the badge the previous one left open.
    user.SetLeagueComplete(false);
    EXPECT_FALSE(MakeRatePlayerWindow(&user, 2).leagueComplete);
    EXPECT_FALSE(MakeRatePlayerWindow(nullptr, 2).leagueComplete);
    EXPECT_EQ(MakeRatePlayerWindow(nullptr, 2).name, "");
}

TEST(RankingPlayerWindowTest, TheLocalPlayerUsesItsOverseasRegionAndItsOwnDegree) {
    RankingLocalPlayer local;
    local.name = {u'M', u'e'};
    local.leagueByte = 20;  // level 20 of 40: half way
    local.region = 0;
    local.overseasRegion = 60;
    local.rating = 1500;
    local.worldRank = 0;
    local.spectators = 10;
    const PlayerWindowView view = MakeRatePlayerWindow(local, 1, 7);
    EXPECT_EQ(view.name, "Me");
    EXPECT_EQ(view.tier, 1);
    EXPECT_EQ(view.meterStep, 5) << "5, 15, 25, 35 and 45 lie below 50";
    EXPECT_EQ(view.regionKey, "region_name59");
    EXPECT_EQ(view.worldRank, "-");
    EXPECT_EQ(view.degreeKey, "degree_06");
    EXPECT_EQ(view.rate, "1500");
}

TEST(RankingPlayerWindowTest, TheScoreFormIsDashesWithoutAnEntryAndShowsTheRatingNotTheScore) {
    const PlayerWindowView empty = MakeScorePlayerWindow(nullptr);
    for (const std::string* line : {&empty.name, &empty.gradeKey, &empty.rate, &empty.regionKey, &empty.leagueKey,
                                    &empty.degreeKey, &empty.popularity}) {
        EXPECT_EQ(*line, "-");
    }
    EXPECT_EQ(empty.meterStep, 0);
    EXPECT_FALSE(empty.hasSource);

    RateUserData user;
    user.SetRate(987654);  // the score
    user.rateCopy = 1720;
    user.leagueTierBits = 1;
    user.levelPercent = 10;
    user.gradeCode = 20;
    const PlayerWindowView view = MakeScorePlayerWindow(&user);
    EXPECT_EQ(view.rate, "1720");
    EXPECT_EQ(view.gradeKey, "rank_Gumo19") << "the blob league stored with the entry";
}

TEST(RateListDataTest, RecordsKeepTheirRulesAndRefuseKindsAndIndicesOutOfRange) {
    RateUserData user;
    EXPECT_EQ(user.GetCharacter(), RateUserData::kNoCharacter);
    const std::pair<int8_t, uint8_t> characters[] = {{42, 0}, {43, 5}, {39, 39}, {40, 6}, {-3, 253}, {0, 0}};
    for (const auto& [code, character] : characters) {
        user.SetCharacter(code);
        EXPECT_EQ(user.GetCharacter(), character) << int{code};
    }
    const char16_t longName[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    user.SetName(longName, 40);
    EXPECT_EQ(std::u16string(user.GetName()), u"ABCDEFGHIJKLMNOPQ") << "17 units and the end";
    user.SetName(longName, 3);
    EXPECT_EQ(std::u16string(user.GetName()), u"ABC");

    RateListData data;
    EXPECT_EQ(data.GetCount(0), 20);
    EXPECT_EQ(data.GetCount(1), 21);
    data.SetCount(0, 50);
    EXPECT_EQ(data.GetCount(0), 20);
    EXPECT_EQ(data.GetUser(0, 20), nullptr);
    EXPECT_NE(data.GetUser(1, 20), nullptr);
    EXPECT_EQ(data.GetUser(4, 0), nullptr);
    EXPECT_EQ(data.GetCount(-1), 0);
    EXPECT_EQ(data.IsShown(2, 3), 1);
    data.SetHighlighted(1, 20, 1);
    data.SetHighlighted(0, 20, 1);
    EXPECT_EQ(data.IsHighlighted(1, 20), 1);
    EXPECT_EQ(data.IsHighlighted(0, 20), 0);
    data.SetTotal(1, 77);
    data.SetTotal(3, 5);
    EXPECT_EQ(data.GetTotal(0), 77u);
    EXPECT_EQ(data.GetTotal(2), 5u);
    EXPECT_EQ(data.GetTotal(9), 0u);
}

}  // namespace
}  // namespace app::ui
