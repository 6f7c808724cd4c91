#include "src/overlay/internet_menu/online_text_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace app::ui {
namespace {

TEST(OnlineTextKeysTest, DegreeAndLeagueClassKeysFallBackOutsideTheirTables) {
    EXPECT_EQ(GetDegreeKey(1), "degree_00");
    EXPECT_EQ(GetDegreeKey(30), "degree_29");
    EXPECT_EQ(GetDegreeKey(0), "degree_01");
    EXPECT_EQ(GetDegreeKey(31), "degree_01");
    EXPECT_EQ(GetLeagueClassKey(2), "league_bigginer02");
    EXPECT_EQ(GetLeagueClassKey(15), "league_grand");
    EXPECT_EQ(GetLeagueClassKey(1), "league_bigginer03");
    EXPECT_EQ(GetLeagueClassKey(16), "league_bigginer03");
}

TEST(OnlineTextKeysTest, RankKeysPickTheColumnByGameAndSubKind) {
    struct Case {
        int32_t gameKind;
        int32_t subKind;
        uint32_t row;
        const char* key;
    };
    const Case cases[] = {
        {1, 0, 0, "rank_Gumo00"},       {1, 2, 1, "rank_Gumo00"},     {1, 0, 2, "rank_Gumo01"},
        {2, 0, 11, "rank_Klotan10"},    {0, 0, 51, "rank_Klotan50"},  {0, 1, 30, "rank_GumoKlotan29"},
        {3, 2, 10, "rank_Gumo09"},      {3, 3, 10, "rank_GumoKlotan00"}, {4, 0, 5, "rank_GumoKlotan00"},
        {1, 0, 52, "rank_GumoKlotan00"}, {-1, 0, 5, "rank_GumoKlotan00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetRankKey(c.gameKind, c.subKind, c.row), c.key) << c.gameKind << "/" << c.subKind << "/" << c.row;
    }
}

}  // namespace
}  // namespace app::ui

namespace app::ui {
namespace {

TEST(OnlineTextKeysTest, RatingsFindTheirRankRowFirstMatchFirst) {
    struct Case {
        uint16_t rating;
        const char* blob;
        const char* fourBlock;
    };
    const Case cases[] = {
        {65535, "rank_Gumo00", "rank_Klotan00"}, {0, "rank_Gumo00", "rank_Klotan00"},
        {99, "rank_Gumo00", "rank_Klotan00"},    {100, "rank_Gumo01", "rank_Klotan01"},
        {999, "rank_Gumo09", "rank_Klotan09"},   {1000, "rank_Gumo10", "rank_Klotan10"},
        {1049, "rank_Gumo10", "rank_Klotan10"},  {1050, "rank_Gumo11", "rank_Klotan11"},
        {2999, "rank_Gumo49", "rank_Klotan49"},  {3000, "rank_Gumo50", "rank_Klotan50"},
        {65534, "rank_Gumo50", "rank_Klotan50"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetRankIconKey(1, 0, c.rating), c.blob) << c.rating;
        EXPECT_EQ(GetRankKeyByRating(2, c.rating), c.blob) << c.rating;
        EXPECT_EQ(GetRankKeyByRating(0, c.rating), c.fourBlock) << c.rating;
    }
    EXPECT_EQ(GetRankKeyByRating(1, 1500), "rank_GumoKlotan20");
    EXPECT_EQ(GetRankIconKey(7, 0, 1500), "rank_GumoKlotan00") << "another game kind: the fallback";
}

bool HoldsPlainAndPlatformKeys(std::string_view key) {
    return key == "platform_error" || key == "network_error_key" || key == "save_fail";
}

TEST(OnlineTextKeysTest, MessageKeysFallBackToThePlatformVariantAndThenToNothing) {
    struct Case {
        int32_t id;
        bool found;
        const char* key;
    };
    const Case cases[] = {
        {20, true, "platform_error"},  {2, true, "network_error_key"}, {1, true, "save_fail"},
        {33, false, ""},          {15, false, ""},                  {35, false, ""},
        {-1, false, ""},
    };
    for (const Case& c : cases) {
        std::string out = "stale";
        EXPECT_EQ(GetPopupMessageKey(c.id, &out, &HoldsPlainAndPlatformKeys), c.found) << c.id;
        EXPECT_EQ(out, c.key) << c.id;
    }
    std::string out = "stale";
    EXPECT_FALSE(ResolvePlatformTextKey(nullptr, &out, &HoldsPlainAndPlatformKeys));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(ResolvePlatformTextKey("platform_error", &out, nullptr)) << "no tables hold any key";
}

TEST(OnlineTextKeysTest, ARecordIsConvertedFromBigEndianOnlyOnce) {
    uint8_t record[16] = {0x00, 0x00, 0x00, 0x05, 0x12, 0x34, 0x56, 0x78, 9, 9, 9, 9, 0, 0, 0, 0};
    ByteSwapRecordOnce(record);
    uint32_t words[2];
    std::memcpy(words, record, sizeof words);
    EXPECT_EQ(words[0], 5u);
    EXPECT_EQ(words[1], 0x12345678u);
    EXPECT_EQ(record[12], 1);
    EXPECT_EQ(record[8], 9) << "bytes past the two words stay";
    ByteSwapRecordOnce(record);
    std::memcpy(words, record, sizeof words);
    EXPECT_EQ(words[0], 5u) << "a converted record is left alone";
}

}  // namespace
}  // namespace app::ui
