#include "src/overlay/internet_menu/online_text_keys.h"

#include <gtest/gtest.h>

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
