// The trophy tabs: the grid of fourteen, the pictures of unlocked and locked trophies, and the
// info panel's name, date and progress of the trophy under the cursor.
#include "src/overlay/mydata/mydata_seiseki_trophy_tab.h"

#include <gtest/gtest.h>

#include "tests/src/overlay/mydata/records_test_view.h"

namespace app::ui {
namespace {

using records_test::FakeTrophySource;
using records_test::RecordingRecordsView;
using TrophyTab = MydataSeiseki_TrophyTab;

class TrophyTabTest : public ::testing::Test {
protected:
    void EnterItems(TrophyTab& tab) {
        tab.Show();
        screen_.tabRow = false;
        tab.Focus();
    }
    std::string Condition(const char* variable) {
        return view_.variables[std::string("sysf_toro_conditions2:") + variable];
    }
    SeisekiScreenState screen_;
    RecordingRecordsView view_;
    FakeTrophySource source_;
    TrophyTab blob_{screen_, view_, source_, 1};
};

TEST_F(TrophyTabTest, TheGridIsThreeRowsAndUpLeavesAtItsColumn) {
    struct Case {
        int32_t from;
        MydataDirection direction;
        int32_t to;
    };
    const Case cases[] = {{9, MydataDirection::kDown, -1}, {13, MydataDirection::kRight, -1}, {10, MydataDirection::kUp, 5},
                          {4, MydataDirection::kRight, -1}, {5, MydataDirection::kLeft, -1}, {8, MydataDirection::kDown, 13},
                          {4, MydataDirection::kUp, 1031}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.from);
        EXPECT_EQ(blob_.Neighbour(test.from, test.direction), test.to);
    }
    EnterItems(blob_);
    ASSERT_TRUE(blob_.SetCursor(4));
    EXPECT_TRUE(blob_.SetCursor(blob_.Neighbour(4, MydataDirection::kUp)));
    EXPECT_TRUE(screen_.backRequest);
    EXPECT_EQ(screen_.cursor, 4);
}

TEST_F(TrophyTabTest, TrophiesIndexByCategory) {
    EXPECT_EQ(TrophyTab::TrophyIndex(0, 0), 1u);
    EXPECT_EQ(TrophyTab::TrophyIndex(1, 0), 15u);
    EXPECT_EQ(TrophyTab::TrophyIndex(2, 13), 42u);
}

TEST_F(TrophyTabTest, UnlockedTrophiesShowTheirPicture) {
    source_.flags[TrophyTab::TrophyIndex(1, 2)] = 1;
    source_.flags[TrophyTab::TrophyIndex(0, 3)] = 1;
    blob_.Show();
    EXPECT_TRUE(view_.shownCasts.count("trophy_on_gumo_2"));
    EXPECT_FALSE(view_.shownCasts.count("trophy_on_gumo_3")) << "another category's flag";
    source_.flagsReadable = false;
    blob_.RefreshTrophyIcons();
    EXPECT_FALSE(view_.shownCasts.count("trophy_on_gumo_2")) << "flags that cannot be read show every trophy locked";
}

TEST_F(TrophyTabTest, AnUnlockedTrophyShowsTheDateItWasWon) {
    const uint32_t trophy = TrophyTab::TrophyIndex(1, 6);
    source_.flags[trophy] = 1;
    source_.dates[trophy] = {2019, 3, 7, 9, 5};
    EnterItems(blob_);
    ASSERT_TRUE(blob_.SetCursor(6));
    EXPECT_EQ(view_.texts["sysf_toro_conditions2"], "collection_other_text02");
    EXPECT_EQ(Condition("collection_year"), "2019");
    EXPECT_EQ(Condition("collection_month"), "03");
    EXPECT_EQ(Condition("collection_day"), "07");
    EXPECT_EQ(Condition("collection_hour"), "09");
    EXPECT_EQ(Condition("collection_minute"), "05");
    EXPECT_EQ(view_.texts["sysf_trophy_name"], "collection_gumo_text06");
    EXPECT_EQ(view_.texts["sysf_toro_conditions1"], "collection_gumo_help06");
    EXPECT_TRUE(view_.shownCasts.count("info_trophy_icon_on_1"));
    EXPECT_FALSE(view_.shownCasts.count("info_trophy_icon_on_0"));
}

TEST_F(TrophyTabTest, ALockedTrophyShowsItsProgressByKind) {
    struct Case {
        uint32_t kind;
        uint32_t target;
        uint32_t progress;
        const char* key;
        const char* targetVariable;
        const char* shownTarget;
        const char* shownProgress;
    };
    const Case cases[] = {
        {7, 1, 0, "collection_other_text01", nullptr, nullptr, nullptr},
        {7, 10, 15, "collection_other_text07", "collection_win_target", "10", "10"},
        {2, 5, 3, "collection_other_text08", "collection_people_target", "5", "3"},
        {9, 100000, 1234, "collection_other_text05", "collection_delete_target", "100000", "1234"},
        {12, 100, 4, "collection_other_text06", "collection_action_target", "100", "4"},
        {6, 70, 12, "collection_other_text04", "collection_adv_target", "70", "12"},
        {22, 1, 0, "collection_other_text01", nullptr, nullptr, nullptr},
        {16, 1, 0, "collection_other_text01", nullptr, nullptr, nullptr},
    };
    const uint32_t trophy = TrophyTab::TrophyIndex(1, 0);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        source_.kinds[trophy] = test.kind;
        source_.thresholds[trophy] = test.target;
        source_.progress[trophy] = test.progress;
        view_.variables.clear();
        blob_.Show();
        EXPECT_EQ(view_.texts["sysf_toro_conditions2"], test.key);
        if (test.targetVariable == nullptr) {
            EXPECT_TRUE(view_.variables.empty());
            continue;
        }
        EXPECT_EQ(Condition(test.targetVariable), test.shownTarget);
        EXPECT_EQ(view_.variables.size(), 2u);
        std::string progressVariable = test.targetVariable;
        progressVariable.resize(progressVariable.size() - std::string("_target").size());
        EXPECT_EQ(Condition(progressVariable.c_str()), test.shownProgress);
    }
}

TEST_F(TrophyTabTest, TheSubIndexShowsTheCategoryOnTheTabRowAndTheNumberInside) {
    blob_.Show();
    EXPECT_EQ(view_.texts["sysf_panel"], "mydata_seiseki_text02");
    EXPECT_EQ(view_.texts["sysf_trophy_name"], "collection_gumo_text00") << "the tab row shows slot 0";
    screen_.tabRow = false;
    blob_.Focus();
    ASSERT_TRUE(blob_.SetCursor(12));
    EXPECT_EQ(view_.texts["sysf_panel"], "mydata_seiseki_trophy_no");
    EXPECT_EQ(view_.variables["sysf_panel:trophy_NUM"], "13");
    EXPECT_TRUE(view_.shownCasts.count("trophy_cursor_gumo_12"));
}

}  // namespace
}  // namespace app::ui
