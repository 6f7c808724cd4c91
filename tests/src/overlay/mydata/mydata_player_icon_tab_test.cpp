// The profile tabs' shared rules on the icon tab: how a row's value steps (wrap, clamp, values
// passed over), what the rows keep and write, and the save flow the screen's pop-ups run on.
#include "src/overlay/mydata/mydata_player_icon_tab.h"

#include <gtest/gtest.h>

#include "tests/src/overlay/mydata/profile_test_store.h"

namespace app::ui::MydataPlayerTab {
namespace {

using profile_test::FakeProfileStore;
using profile_test::RecordingView;

// The icon bytes of the record: picture 75, background 76, frame 77.
constexpr size_t kPicture = 3;
constexpr size_t kBackground = 4;
constexpr size_t kFrame = 5;
constexpr int32_t kPictureRow = MydataPlayer_IconTab::kPictureRow;

class IconTabTest : public ::testing::Test {
protected:
    void SetUp() override { tab_.Enter(); }
    void EnterRows() {
        screen_.tabRow = false;
        tab_.Focus();
    }
    // A press in one frame, let go in the next.
    void Tap(bool right) {
        tab_.Update(right, !right);
        tab_.Update(false, false);
    }
    void MarkBought(int32_t picture) {
        const int32_t bit = picture - 96;
        store_.main.unlockFlags[8 + (bit / 32) * 4 + (bit % 32) / 8] |= static_cast<uint8_t>(1u << (bit % 8));
    }
    ProfileScreenState screen_;
    RecordingView view_;
    FakeProfileStore store_;
    MydataPlayer_IconTab tab_{screen_, view_, store_};
};

TEST_F(IconTabTest, AFreshPressWrapsAndAHeldOneStopsAtTheEnd) {
    EnterRows();
    Tap(false);
    EXPECT_EQ(tab_.GetRow(0).value, 29) << "left from the first frame wraps to the last";
    Tap(true);
    EXPECT_EQ(tab_.GetRow(0).value, 0);
    Tap(false);
    // A key held frame after frame stops at the first frame and sets the clamp...
    for (int frame = 0; frame < 40; ++frame) tab_.Update(false, true);
    EXPECT_EQ(tab_.GetRow(0).value, 0);
    EXPECT_TRUE(screen_.clamp);
    // ...and right while it holds changes nothing until every key was let go.
    tab_.Update(true, false);
    EXPECT_EQ(tab_.GetRow(0).value, 0);
    tab_.Update(false, false);
    EXPECT_FALSE(screen_.clamp);
    Tap(true);
    EXPECT_EQ(tab_.GetRow(0).value, 1);
}

TEST_F(IconTabTest, LeftAndRightTogetherChangeNothing) {
    EnterRows();
    tab_.Update(true, true);
    EXPECT_EQ(tab_.GetRow(0).value, 0);
    EXPECT_FALSE(screen_.changed);
}

TEST_F(IconTabTest, RowsDoNotStepOnTheTabRowOrOnOk) {
    Tap(true);
    EXPECT_EQ(tab_.GetRow(0).value, 0) << "the cursor is on the tab row";
    EnterRows();
    ASSERT_TRUE(tab_.SetCursor(tab_.GetOkItem()));
    Tap(true);
    for (int32_t row = 0; row < tab_.GetRowCount(); ++row) EXPECT_EQ(tab_.GetRow(row).value, 0);
    EXPECT_FALSE(screen_.changed);
}

TEST_F(IconTabTest, PicturesThatMayNotBeChosenArePassedOver) {
    struct Case {
        const char* what;
        int32_t from;
        bool right;
        std::set<uint32_t> unlocks;
        std::vector<int32_t> bought;
        int32_t expected;
    };
    const Case cases[] = {
        {"75 to 77 locked", 74, true, {}, {}, 78},
        {"75 to 77 locked, going down", 78, false, {}, {}, 74},
        {"75 and 76 open with bit 45", 74, true, {45}, {}, 75},
        {"77 opens with bit 46 alone", 74, true, {46}, {}, 77},
        {"no shop picture bought", 95, true, {}, {}, 166},
        {"the second shop picture bought", 95, true, {}, {97}, 97},
        {"a bought picture in the third word", 166, false, {}, {165}, 165},
        {"the bought pictures going down", 166, false, {}, {100, 130}, 130},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        store_.main = {};
        store_.unlocked = test.unlocks;
        for (const int32_t picture : test.bought) MarkBought(picture);
        store_.main.options[kPicture] = static_cast<uint8_t>(test.from);
        tab_.Unfocus();
        EnterRows();
        ASSERT_TRUE(tab_.SetCursor(MydataPlayer_IconTab::kPictureRow));
        Tap(test.right);
        EXPECT_EQ(tab_.GetRow(MydataPlayer_IconTab::kPictureRow).value, test.expected);
    }
}

TEST_F(IconTabTest, ValuesComeFromTheRecordAndOkWritesThem) {
    store_.main.options[kFrame] = 4;
    store_.main.options[kPicture] = 200;
    store_.main.options[kBackground] = 29;
    tab_.Enter();
    EXPECT_EQ(tab_.GetRow(0).value, 4);
    EXPECT_EQ(tab_.GetRow(1).value, 200);
    EXPECT_EQ(tab_.GetRow(2).value, 29);
    EXPECT_EQ(view_.texts["sysf_value_Icon_1"], "playericon_200");
    EnterRows();
    ASSERT_TRUE(tab_.SetCursor(2));
    Tap(true);
    EXPECT_EQ(tab_.GetRow(2).value, 0);
    EXPECT_EQ(view_.texts["sysf_value_Icon_2"], "playerbackground_00");
    EXPECT_TRUE(screen_.changed);
    ASSERT_TRUE(tab_.SetCursor(tab_.GetOkItem()));
    tab_.OnAction(0);
    EXPECT_EQ(screen_.pendingPopup, kProfileSaving);
    EXPECT_TRUE(tab_.CommitValues());
    EXPECT_EQ(store_.main.options[kBackground], 0);
    EXPECT_EQ(store_.main.options[kFrame], 4);
    EXPECT_EQ(store_.mainWrites, 1);
    EXPECT_FALSE(screen_.changed);
}

TEST_F(IconTabTest, OkWithoutChangesSavesNothing) {
    EnterRows();
    ASSERT_TRUE(tab_.SetCursor(tab_.GetOkItem()));
    tab_.OnAction(0);
    EXPECT_EQ(screen_.pendingPopup, kProfileNothingChanged);
    EXPECT_EQ(store_.mainWrites, 0);
}

TEST_F(IconTabTest, SteppingBackToTheSameValueStillCountsAsAChange) {
    EnterRows();
    Tap(true);
    Tap(false);
    EXPECT_EQ(tab_.GetRow(0).value, 0);
    ASSERT_TRUE(tab_.SetCursor(tab_.GetOkItem()));
    tab_.OnAction(0);
    EXPECT_EQ(screen_.pendingPopup, kProfileSaving);
}

TEST_F(IconTabTest, AWriteThatFailsKeepsTheRecordAndTheChanges) {
    store_.main.options[kFrame] = 7;
    tab_.Enter();
    EnterRows();
    Tap(true);
    store_.writesSucceed = false;
    EXPECT_FALSE(tab_.CommitValues());
    EXPECT_EQ(store_.main.options[kFrame], 7) << "the record stays as the file has it";
    EXPECT_TRUE(screen_.changed);
    EXPECT_TRUE(screen_.saveFailed);
    EXPECT_EQ(tab_.GetRow(0).value, 8) << "the choice is still shown, to be saved again";
}

TEST_F(IconTabTest, LeavingTheRowsDropsWhatWasNotSaved) {
    store_.main.options[kPicture] = 10;
    tab_.Enter();
    EnterRows();
    ASSERT_TRUE(tab_.SetCursor(1));
    Tap(true);
    EXPECT_EQ(tab_.GetRow(1).value, 11);
    screen_.tabRow = true;
    tab_.Unfocus();
    EXPECT_EQ(tab_.GetRow(1).value, 10);
    EXPECT_FALSE(screen_.changed);
}

TEST_F(IconTabTest, UpOutOfTheFirstRowAsksFirstWhenSomethingChanged) {
    EnterRows();
    EXPECT_EQ(tab_.Neighbour(0, false, false), tab_.GetPointerItemCount());
    EXPECT_EQ(tab_.Neighbour(0, false, true), -1) << "a held key's repeat stays in the rows";
    EXPECT_EQ(tab_.Neighbour(tab_.GetOkItem(), true, false), -1);
    Tap(true);
    EXPECT_TRUE(tab_.SetCursor(tab_.GetPointerItemCount()));
    EXPECT_EQ(screen_.pendingPopup, kProfileDiscard);
    EXPECT_FALSE(screen_.tabRow);
    screen_.pendingPopup = ProfileScreenState::kNoPopup;
    screen_.changed = false;
    EXPECT_TRUE(tab_.SetCursor(tab_.GetPointerItemCount()));
    EXPECT_TRUE(screen_.tabRow) << "without changes the cursor goes back to the tab row";
}

// After a save the first restore follows the saving message and keeps the rows; the second
// follows the "saved" notice and sends the cursor to the tab row.
TEST_F(IconTabTest, ASaveReturnsToTheTabRowAfterItsNotice) {
    EnterRows();
    ASSERT_TRUE(tab_.SetCursor(1));
    Tap(true);
    tab_.SaveCursor();
    ASSERT_TRUE(tab_.CommitValues());
    tab_.RestoreCursor();
    EXPECT_EQ(screen_.cursor, 1);
    EXPECT_FALSE(screen_.tabRowRequest);
    tab_.SaveCursor();
    tab_.RestoreCursor();
    EXPECT_TRUE(screen_.tabRowRequest);
}

TEST_F(IconTabTest, AResetWritesTheFirstIcon) {
    store_.main.options[kFrame] = 3;
    store_.main.options[kPicture] = 9;
    store_.main.options[kBackground] = 12;
    tab_.Enter();
    EnterRows();
    tab_.OnAction(2);
    EXPECT_EQ(store_.main.options[kFrame], 0);
    EXPECT_EQ(store_.main.options[kPicture], 0);
    EXPECT_EQ(store_.main.options[kBackground], 0);
    EXPECT_EQ(screen_.pendingPopup, kProfileSaving);
}

TEST_F(IconTabTest, ABytePastItsRangeShowsTheFirstPart) {
    store_.main.options[kFrame] = 200;
    store_.main.options[kPicture] = 255;
    tab_.Enter();
    EXPECT_EQ(tab_.GetRow(0).value, 0);
    EXPECT_EQ(tab_.GetRow(1).value, 0);
    EXPECT_EQ(view_.texts["sysf_value_Icon_0"], "playerframe_00");
}

TEST_F(IconTabTest, TheHelpFollowsTheCursor) {
    EXPECT_EQ(view_.texts["sysf_window"], "mydata_player_help00");
    EnterRows();
    EXPECT_EQ(view_.texts["sysf_window"], "mydata_myicon_help00");
    ASSERT_TRUE(tab_.SetCursor(2));
    EXPECT_EQ(view_.texts["sysf_window"], "mydata_myicon_help02");
    EXPECT_TRUE(view_.shownCasts.count("cursor_Icon_2"));
    EXPECT_TRUE(view_.shownCasts.count("arrow_left_Icon_2"));
    ASSERT_TRUE(tab_.SetCursor(tab_.GetOkItem()));
    EXPECT_EQ(view_.texts["sysf_window"], "mydata_save_help00");
    EXPECT_FALSE(view_.shownCasts.count("cursor_Icon_2"));
}


// The preview's pictures are numbered from 1: value 0 of a row shows picture 001, the last
// picture value 225 shows 226.
TEST(IconTabPreview, PicturesAreNumberedFromOne) {
    struct Case {
        int32_t row;
        int32_t value;
        const char* texture;
        const char* placeholder;
    };
    const Case cases[] = {
        {0, 0, "playericon_frame_001", "uiMIRVEK_dummy_playericon_frame01"},
        {0, 29, "playericon_frame_030", "uiMIRVEK_dummy_playericon_frame01"},
        {1, 0, "playericon_chara_001", "uiMIRVEK_dummy_playericon_chara01"},
        {1, 225, "playericon_chara_226", "uiMIRVEK_dummy_playericon_chara01"},
        {2, 29, "playericon_bg_030", "uiMIRVEK_dummy_playericon_bg01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MydataPlayer_IconTab::PreviewTextureName(c.row, c.value), c.texture) << c.row << " " << c.value;
        EXPECT_EQ(MydataPlayer_IconTab::PreviewPlaceholderName(c.row), c.placeholder) << c.row;
    }
}

// The icon is previewed from the record's parts as the tab opens and follows each step; a
// picture missing from the game keeps the one shown before while the name moves on. Leaving
// the tab hides the preview.
TEST_F(IconTabTest, ThePreviewShowsTheChosenParts) {
    store_.main.options[kFrame] = 4;
    store_.main.options[kPicture] = 9;
    store_.main.options[kBackground] = 2;
    tab_.Enter();
    EXPECT_TRUE(view_.shownLayers.count("playericon_thumbnail"));
    EXPECT_EQ(view_.textures["uiMIRVEK_dummy_playericon_frame01"], "playericon_frame_005");
    EXPECT_EQ(view_.textures["uiMIRVEK_dummy_playericon_chara01"], "playericon_chara_010");
    EXPECT_EQ(view_.textures["uiMIRVEK_dummy_playericon_bg01"], "playericon_bg_003");
    EnterRows();
    ASSERT_TRUE(tab_.SetCursor(kPictureRow));
    Tap(true);
    EXPECT_EQ(view_.textures["uiMIRVEK_dummy_playericon_chara01"], "playericon_chara_011");
    view_.missingTextures.insert("playericon_chara_012");
    Tap(true);
    EXPECT_EQ(view_.texts["sysf_value_Icon_1"], "playericon_011");
    EXPECT_EQ(view_.textures["uiMIRVEK_dummy_playericon_chara01"], "playericon_chara_011");
    tab_.Leave();
    EXPECT_FALSE(view_.shownLayers.count("playericon_thumbnail"));
}

}  // namespace
}  // namespace app::ui::MydataPlayerTab
