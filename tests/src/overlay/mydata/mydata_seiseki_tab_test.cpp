// The records tab: how the cursor moves over its eleven panels and what the info panel shows
// of the save data for each.
#include "src/overlay/mydata/mydata_seiseki_tab.h"

#include <gtest/gtest.h>

#include "tests/src/overlay/mydata/records_test_view.h"

namespace app::ui {
namespace {

using records_test::FakeRecordsSource;
using records_test::RecordingRecordsView;
using SeisekiTab = MydataSeiseki_SeisekiTab;

// The endless-record area's blob modes (five entries of 24 bytes each) and four-block records.
constexpr size_t kRecordsBlobEndless = 144;
constexpr size_t kRecordsMarathon = 504;
constexpr size_t kRecordsFortyLines = 544;
constexpr size_t kRecordsUltra = 564;
constexpr uint32_t kRecordsPlayedMark = 0x7FFFFFFF;

class SeisekiTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        tab_.SetDefaultTexts();
        tab_.Show();
        screen_.tabRow = false;
        tab_.Focus();
    }
    const std::string& Info() { return view_.played["info_panel"]; }
    std::string Variable(const char* element, const char* variable) {
        return view_.variables[std::string(element) + ":" + variable];
    }
    std::string Score(const char* element) { return Variable(element, "tokoton_bestscore_NUM"); }
    SeisekiScreenState screen_;
    RecordingRecordsView view_;
    FakeRecordsSource source_;
    SeisekiTab tab_{screen_, view_, source_};
};

TEST_F(SeisekiTabTest, TheCursorFollowsTheLongPanelAndTwoColumns) {
    struct Case {
        int32_t from;
        MydataDirection direction;
        int32_t to;
    };
    const Case cases[] = {
        {0, MydataDirection::kUp, Mydata_TabBase::kLeaveUpward}, {0, MydataDirection::kDown, 1},
        {0, MydataDirection::kLeft, -1},  {1, MydataDirection::kRight, 6}, {6, MydataDirection::kUp, 0},
        {6, MydataDirection::kLeft, 1},   {5, MydataDirection::kDown, -1}, {10, MydataDirection::kLeft, 5},
        {10, MydataDirection::kRight, -1}, {9, MydataDirection::kDown, 10},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.from);
        EXPECT_EQ(tab_.Neighbour(test.from, test.direction), test.to);
    }
    EXPECT_TRUE(tab_.SetCursor(Mydata_TabBase::kLeaveUpward));
    EXPECT_TRUE(screen_.backRequest);
    EXPECT_EQ(screen_.cursor, 0);
}

TEST_F(SeisekiTabTest, RecordsNeverPlayedShowTheUntouchedPanel) {
    for (int32_t panel = 3; panel <= 5; ++panel) {
        ASSERT_TRUE(tab_.SetCursor(panel));
        EXPECT_EQ(Info(), "untouched_play_gumo") << panel;
    }
    for (int32_t panel = 8; panel <= 10; ++panel) {
        ASSERT_TRUE(tab_.SetCursor(panel));
        EXPECT_EQ(Info(), "untouched_play_klot") << panel;
    }
    ASSERT_TRUE(tab_.SetCursor(7));
    EXPECT_EQ(Info(), "club");
}

TEST_F(SeisekiTabTest, TheLevelBarsLightAboveTheirSteps) {
    struct Case {
        uint32_t levelWord;
        int32_t lit;
    };
    for (const Case& test : {Case{0, 0}, Case{2, 0}, Case{3, 1}, Case{37, 9}, Case{38, 10}, Case{63, 10}, Case{64, 0}}) {
        SCOPED_TRACE(test.levelWord);
        source_.Put16(&source_.network[90 + 2], test.levelWord);
        ASSERT_TRUE(tab_.SetCursor(1));
        ASSERT_TRUE(tab_.SetCursor(0));
        EXPECT_EQ(Info(), "league");
        int32_t lit = 0;
        for (int bar = 0; bar < 10; ++bar) lit += view_.shownCasts.count("graph_on_" + std::to_string(bar)) != 0 ? 1 : 0;
        EXPECT_EQ(lit, test.lit);
    }
}

TEST_F(SeisekiTabTest, RatingsAndClubCountsAreCappedByTheirPanel) {
    source_.Put16(&source_.network[90], 12345);
    source_.Put16(&source_.network[90 + 18], 12345);
    source_.network[90 + 6] = 13;
    source_.Put16(&source_.network[162], 7);
    source_.Put16(&source_.network[164], 10000);
    ASSERT_TRUE(tab_.SetCursor(1));
    EXPECT_EQ(Score("sysf_rating_info"), "9999");
    ASSERT_TRUE(tab_.SetCursor(0));
    EXPECT_EQ(Score("sysf_rating_info"), "12345");
    EXPECT_EQ(view_.texts["sysf_league_info"], "league_gold");
    EXPECT_EQ(Variable("sysf_wartime_career_cp", "club_wincount_NUM"), "0007");
    EXPECT_EQ(Variable("sysf_wartime_career_cp", "club_matchcount_NUM"), "9999");
}

// Each league panel names the rank its rating stands for: the blob league in the blob column,
// the skill league in the four-block one, the mixed and four-block leagues by how far their
// level has come (below a third four-block, below two thirds mixed, else blob).
TEST_F(SeisekiTabTest, EachLeaguePanelNamesTheRankOfItsRating) {
    struct Case {
        int32_t panel;
        int32_t record;
        uint16_t rating;
        uint16_t level;
        const char* rank;
    };
    const Case cases[] = {
        {1, 1, 1780, 0, "rank_Gumo25"},        {1, 1, 150, 40, "rank_Gumo01"},
        {6, 2, 3000, 40, "rank_Klotan50"},     {6, 2, 65535, 0, "rank_Klotan00"},
        {0, 0, 999, 0, "rank_Klotan09"},       {0, 0, 999, 20, "rank_GumoKlotan09"},
        {0, 0, 999, 40, "rank_Gumo09"},        {2, 3, 1000, 13, "rank_Klotan10"},
        {2, 3, 1000, 14, "rank_GumoKlotan10"}, {2, 3, 1049, 63, "rank_Gumo10"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.rank);
        uint8_t* league = &source_.network[90 + 18 * test.record];
        source_.Put16(league, test.rating);
        source_.Put16(league + 2, test.level);
        ASSERT_TRUE(tab_.SetCursor(7));
        ASSERT_TRUE(tab_.SetCursor(test.panel));
        EXPECT_EQ(view_.texts["sysf_rank_info"], test.rank);
    }
}

TEST_F(SeisekiTabTest, TheClubTotalsArePaddedToFourDigits) {
    source_.Put16(&source_.network[178], 42);
    source_.Put16(&source_.network[180], 130);
    tab_.SetDefaultTexts();
    EXPECT_EQ(Variable("sysf_wartime_career_club", "club_wincount_NUM"), "0042");
    EXPECT_EQ(Variable("sysf_wartime_career_club", "club_matchcount_NUM"), "0130");
}

TEST(SeisekiTabTables, LeagueClassesAndBars) {
    EXPECT_STREQ(SeisekiTab::LeagueClassKey(2), "league_bigginer02");
    EXPECT_STREQ(SeisekiTab::LeagueClassKey(9), "league_pro01");
    EXPECT_STREQ(SeisekiTab::LeagueClassKey(15), "league_grand");
    EXPECT_STREQ(SeisekiTab::LeagueClassKey(0), "league_bigginer03");
    EXPECT_STREQ(SeisekiTab::LeagueClassKey(200), "league_bigginer03");
    EXPECT_EQ(SeisekiTab::LitBars(5), 0);
    EXPECT_EQ(SeisekiTab::LitBars(7), 1);
    EXPECT_EQ(SeisekiTab::LitBars(92), 9);
    EXPECT_EQ(SeisekiTab::LitBars(95), 10);
}

// Handicap levels 0, 2 and 4 are shown; a record kept only at level 1 still counts as played.
TEST_F(SeisekiTabTest, AnEndlessRecordOfAHiddenLevelShowsOnlyPlaceholders) {
    source_.Put32(&source_.endless[kRecordsBlobEndless + 24 * 1], 5000);
    ASSERT_TRUE(tab_.SetCursor(3));
    EXPECT_EQ(Info(), "tokoton");
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(view_.hiddenCasts.count("sysf_chara_name_" + std::to_string(slot))) << slot;
        EXPECT_EQ(Score(("sysf_score_info_" + std::to_string(slot)).c_str()), "0");
    }
}

TEST_F(SeisekiTabTest, AnEndlessRecordShowsItsValuesAndTime) {
    struct Case {
        uint32_t frames;
        const char* minutes;
        const char* seconds;
        const char* hundredths;
    };
    for (const Case& test : {Case{356399, "98", "59", "98"}, Case{356400, "99", "59", "99"}, Case{3661, "01", "01", "01"}}) {
        SCOPED_TRACE(test.frames);
        uint8_t* entry = &source_.endless[kRecordsBlobEndless + 24 * 4];
        source_.Put32(entry, 123456789);
        source_.Put32(entry + 4, 120);
        source_.Put32(entry + 8, 321);
        source_.Put32(entry + 12, test.frames);
        entry[16] = 7;
        ASSERT_TRUE(tab_.SetCursor(4));
        ASSERT_TRUE(tab_.SetCursor(3));
        EXPECT_EQ(Score("sysf_score_info_2"), "99999999");
        EXPECT_EQ(Score("sysf_level_info_2"), "99");
        EXPECT_EQ(Score("sysf_third_info_2"), "321");
        EXPECT_EQ(view_.texts["sysf_chara_name_2"], "chara_name_07");
        EXPECT_EQ(Variable("sysf_playtime_info_2", "replay_TIME_m"), test.minutes);
        EXPECT_EQ(Variable("sysf_playtime_info_2", "replay_TIME_s"), test.seconds);
        EXPECT_EQ(Variable("sysf_playtime_info_2", "replay_TIME_ms"), test.hundredths);
        EXPECT_TRUE(view_.hiddenCasts.count("sysf_chara_name_0")) << "level 0 was not played";
    }
}

// Each shown record puts its holder's picture on its icon: the character's portrait, or the
// second look of a character that has one when the record's skin word is set; a character id
// past the list leaves the icon as it was.
TEST_F(SeisekiTabTest, ARecordsIconShowsItsHoldersPicture) {
    constexpr int32_t kSecondLook = 42;
    uint8_t* blob = &source_.endless[kRecordsBlobEndless];
    source_.Put32(blob, 900);
    blob[16] = 25;
    source_.Put16(blob + 18, 1);
    uint8_t* third = blob + 24 * 4;
    source_.Put32(third, 700);
    third[16] = 99;
    uint8_t* ultra = &source_.endless[kRecordsUltra];
    source_.Put32(ultra, 5000);
    ultra[8] = 3;
    source_.Put16(ultra + 10, 1);
    ASSERT_TRUE(tab_.SetCursor(3));
    EXPECT_EQ(view_.patterns["info_tokoton_chara_icon_0"], kSecondLook);
    EXPECT_EQ(view_.patterns.count("info_tokoton_chara_icon_2"), 0u) << "a damaged character id";
    ASSERT_TRUE(tab_.SetCursor(10));
    EXPECT_EQ(view_.patterns["info_ultra_chara_icon"], 3) << "a character without a second look";
}

TEST_F(SeisekiTabTest, FourBlockRecordsCountAsPlayedByScoreOrTheTimeMark) {
    source_.Put32(&source_.endless[kRecordsMarathon + 4], kRecordsPlayedMark);
    ASSERT_TRUE(tab_.SetCursor(8));
    EXPECT_EQ(Info(), "marathon");
    EXPECT_TRUE(view_.shownCasts.count("sysf_marathon_chara_name"));
    EXPECT_TRUE(view_.hiddenCasts.count("sysf_endless_chara_name"));
    // The ultra record has no time: the mark in its lines does not make it played.
    source_.Put32(&source_.endless[kRecordsUltra + 4], kRecordsPlayedMark);
    ASSERT_TRUE(tab_.SetCursor(10));
    EXPECT_EQ(Info(), "untouched_play_klot");
    source_.Put32(&source_.endless[kRecordsUltra], 900);
    ASSERT_TRUE(tab_.SetCursor(9));
    ASSERT_TRUE(tab_.SetCursor(10));
    EXPECT_EQ(Info(), "ultra");
    EXPECT_EQ(Score("sysf_ultra_score_info"), "900");
    source_.Put32(&source_.endless[kRecordsFortyLines], 10);
    source_.Put32(&source_.endless[kRecordsFortyLines + 8], 150);
    ASSERT_TRUE(tab_.SetCursor(9));
    EXPECT_EQ(Info(), "40line");
    EXPECT_EQ(Score("sysf_40line_line_info"), "99");
}

TEST_F(SeisekiTabTest, TheSubIndexShowsTheTabTitleFirstThenThePanels) {
    tab_.Unfocus();
    EXPECT_EQ(view_.texts["sysf_panel"], "mydata_seiseki_text00");
    ASSERT_TRUE(tab_.SetCursor(6));
    EXPECT_EQ(view_.texts["sysf_panel"], "mydata_seiseki_kloleague");
}

TEST_F(SeisekiTabTest, NoSaveDataShowsNothingPlayed) {
    struct EmptySource final : RecordsSource {
        const SaveNetworkBlock* Network() override { return nullptr; }
        const uint8_t* EndlessRecords() override { return nullptr; }
    } empty;
    SeisekiTab tab{screen_, view_, empty};
    tab.SetDefaultTexts();
    tab.Show();
    for (int32_t panel = 0; panel < SeisekiTab::kPanelCount; ++panel) EXPECT_TRUE(tab.SetCursor(panel));
    EXPECT_EQ(Info(), "untouched_play_klot");
}

}  // namespace
}  // namespace app::ui
