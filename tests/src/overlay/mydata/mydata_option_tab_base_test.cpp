// The options tabs' shared rules on the pad tab (one row of nine layouts) and the keyboard
// tab's grid: how a value steps, how the cursor moves, and the save flow the screen's pop-ups
// run on.
#include "src/overlay/mydata/mydata_option_tab_base.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "src/game/state/save_blocks.h"
#include "src/overlay/mydata/mydata_option_key_config_pc_tab.h"
#include "src/overlay/mydata/mydata_option_key_config_tab.h"
#include "src/overlay/mydata/mydata_option_popup.h"

namespace {

using app::ui::OptionScreenState;
using app::ui::OptionView;
using namespace app::ui::MydataOptionTab;

class SilentView final : public OptionView {
public:
    void SetText(const char*, const char*) override {}
    void SetLiteral(const char* element, std::string_view text) override {
        if (std::string_view(element) == "sysf_key_03") cell3 = text;
    }
    void SetCastVisible(const char*, const char*, bool) override {}
    void SetLayerVisible(const char*, bool) override {}
    void Play(const char*, const char*) override {}
    void Cue(const char*) override { ++cues; }
    std::string cell3;
    int cues = 0;
};

// The main record's writers: one that stores, one whose storage has gone.
int g_tabWrites = 0;
bool TabWriteSucceeds(SaveMainBlock*) {
    ++g_tabWrites;
    return true;
}
bool TabWriteFails(SaveMainBlock*) {
    ++g_tabWrites;
    return false;
}

class PadTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_tabWrites = 0;
        tab_.SetRecordWriter(&TabWriteSucceeds);
        tab_.Enter();
    }
    void EnterList() {
        screen_.tabRow = false;
        tab_.Focus();
    }
    // A press of right (or left) in one frame, released in the next.
    void Tap(bool right) {
        tab_.Update(right, !right);
        tab_.Update(false, false);
    }
    OptionScreenState screen_;
    SilentView view_;
    SaveMainBlock record_{};
    MydataOption_KeyConfigTab tab_{screen_, view_, &record_};
};

TEST_F(PadTabTest, ARowWrapsOnSeparatePressesAndStopsOnAHeldKey) {
    EnterList();
    EXPECT_EQ(tab_.GetRow(0).value, 9) << "a stored layout of 0 opens on the first";
    Tap(false);
    EXPECT_EQ(tab_.GetRow(0).value, 17) << "left from the first wraps to the last";
    Tap(true);
    EXPECT_EQ(tab_.GetRow(0).value, 9);
    // Presses in frame after frame (a key's repeat) stop at the end and do not wrap until
    // every key has been let go.
    for (int frame = 0; frame < 12; ++frame) tab_.Update(true, false);
    EXPECT_EQ(tab_.GetRow(0).value, 17);
    EXPECT_TRUE(screen_.stepLock);
    tab_.Update(false, true);
    EXPECT_EQ(tab_.GetRow(0).value, 17) << "locked: no step either way";
    tab_.Update(true, true);
    tab_.Update(false, false);
    Tap(true);
    EXPECT_EQ(tab_.GetRow(0).value, 9) << "a fresh press wraps again";
    EXPECT_TRUE(screen_.unsavedChanges);
}

TEST_F(PadTabTest, NothingStepsOnTheTabRowOrOnOk) {
    tab_.Update(true, false);
    EXPECT_EQ(tab_.GetRow(0).value, 9);
    EnterList();
    ASSERT_TRUE(tab_.SetCursor(tab_.GetOkItem()));
    Tap(true);
    EXPECT_EQ(tab_.GetRow(0).value, 9);
    EXPECT_FALSE(screen_.unsavedChanges);
}

// OK with a change asks for the saving message; its commit writes the record; the first
// restore keeps the list for the "saved" notice, the second leaves it. OK without a change
// only tells so and stays in the list.
TEST_F(PadTabTest, TheSaveFlowWritesOnceAndThenLeavesTheList) {
    EnterList();
    Tap(true);
    ASSERT_TRUE(tab_.SetCursor(tab_.GetOkItem()));
    tab_.OnAction(0);
    EXPECT_EQ(screen_.popupRequest, app::ui::kPopupSaving);
    tab_.SaveCursor();
    EXPECT_TRUE(tab_.CommitValues());
    EXPECT_EQ(g_tabWrites, 1);
    EXPECT_FALSE(screen_.unsavedChanges);
    EXPECT_EQ(tab_.GetRow(0).value, 10);
    tab_.RestoreCursor();
    EXPECT_FALSE(screen_.leaveListRequest);
    tab_.SaveCursor();
    tab_.RestoreCursor();
    EXPECT_TRUE(screen_.leaveListRequest);

    screen_ = OptionScreenState{};
    EnterList();
    ASSERT_TRUE(tab_.SetCursor(tab_.GetOkItem()));
    tab_.OnAction(0);
    EXPECT_EQ(screen_.popupRequest, app::ui::kPopupNothingChanged);
}

// A write that fails is not a save: the flag tells the screen to say so, the change stays
// marked unsaved and the list stays open after the notice; the record keeps the old layout.
TEST_F(PadTabTest, AFailedWriteIsReportedAndKeepsTheListAndItsChange) {
    tab_.SetRecordWriter(&TabWriteFails);
    EnterList();
    Tap(true);
    ASSERT_TRUE(tab_.SetCursor(tab_.GetOkItem()));
    tab_.OnAction(0);
    ASSERT_EQ(screen_.popupRequest, app::ui::kPopupSaving);
    tab_.SaveCursor();
    EXPECT_FALSE(tab_.CommitValues());
    EXPECT_EQ(g_tabWrites, 1);
    EXPECT_TRUE(screen_.saveFailed);
    EXPECT_TRUE(screen_.unsavedChanges);
    EXPECT_EQ(SaveMainBlock{}.options[1], record_.options[1]) << "the record keeps the stored layout";
    tab_.RestoreCursor();
    tab_.SaveCursor();
    tab_.RestoreCursor();
    EXPECT_FALSE(screen_.leaveListRequest) << "the list stays open for another try";
    EXPECT_EQ(tab_.GetRow(0).value, 10) << "the change is still shown";

    tab_.SetRecordWriter(&TabWriteSucceeds);
    EXPECT_TRUE(tab_.CommitValues());
    EXPECT_FALSE(screen_.saveFailed);
    EXPECT_FALSE(screen_.unsavedChanges);
}

TEST_F(PadTabTest, UpFromTheFirstRowAsksFirstWhenSomethingChanged) {
    EnterList();
    Tap(true);
    (void)tab_.SetCursor(tab_.GetItemCount());
    EXPECT_EQ(screen_.popupRequest, app::ui::kPopupDiscard);
    EXPECT_FALSE(screen_.tabRow);

    screen_.popupRequest = OptionScreenState::kNoPopup;
    screen_.unsavedChanges = false;
    (void)tab_.SetCursor(tab_.GetItemCount());
    EXPECT_TRUE(screen_.tabRow);
    EXPECT_EQ(tab_.GetRow(0).value, 9) << "back on the tab row the stored layout shows again";
}

// The keyboard tab's cells: lines of three under the layout row, OK under the third column.
class EmptyKeyStore final : public KeyboardKeyStore {
public:
    uint8_t GetKey(uint32_t set, uint32_t action, uint32_t slot) const override { return keys[set][action][slot]; }
    void AssignCustomKey(uint8_t, uint32_t, uint32_t) override {}
    void ReadRecord(Platform::InputConfig* record) override { record->keySet = 2; }
    bool GetKeyName(uint8_t key, std::string* name) const override {
        if (key != 16) return false;
        *name = "Q";
        return true;
    }
    void ReloadRecord() override {}
    uint8_t keys[3][11][3] = {};
};

TEST(KeyboardTabTest, TheCursorWalksTheGridAndRefusesOkForAnIncompleteLayout) {
    OptionScreenState screen;
    SilentView view;
    EmptyKeyStore store;
    MydataOption_KeyConfigPcTab tab(screen, view, store);
    tab.Enter();
    struct Move {
        int32_t from;
        NavDirection direction;
        int32_t to;
    };
    const Move moves[] = {
        {0, NavDirection::kUp, 35},   {0, NavDirection::kDown, 1},    {1, NavDirection::kUp, 0},
        {1, NavDirection::kLeft, -1}, {2, NavDirection::kRight, 3},   {3, NavDirection::kRight, -1},
        {3, NavDirection::kDown, 6},  {33, NavDirection::kDown, 34},  {31, NavDirection::kDown, 34},
        {34, NavDirection::kUp, 31},  {34, NavDirection::kDown, -1},
    };
    for (const Move& move : moves) {
        EXPECT_EQ(tab.Neighbour(move.from, move.direction, false), move.to) << "from " << move.from;
    }
    EXPECT_EQ(tab.Neighbour(0, NavDirection::kUp, true), -1) << "a held key does not leave the list";

    screen.tabRow = false;
    tab.Focus();
    EXPECT_FALSE(tab.SetCursor(tab.GetOkItem())) << "a layout without keys cannot be saved";
    EXPECT_EQ(screen.cursor, 0);
    EXPECT_EQ(tab.CellText(0), "-");
    EXPECT_EQ(tab.CellText(203), "\u2190");
    EXPECT_EQ(tab.CellText(16), "Q");
}

// The pop-up's casts as it last set them.
class CastView final : public OptionView {
public:
    void SetText(const char*, const char*) override {}
    void SetLiteral(const char*, std::string_view) override {}
    void SetCastVisible(const char*, const char* cast, bool visible) override { shown[cast] = visible; }
    void SetLayerVisible(const char*, bool) override {}
    void Play(const char*, const char*) override {}
    void Cue(const char*) override {}
    std::map<std::string, bool> shown;
};

// A button's words show and hide with it: the saving message has no buttons, the discard
// question No and Yes, the saved notice OK alone.
TEST(OptionPopupTest, EachKindShowsOnlyItsButtonsWithTheirWords) {
    struct Case {
        int32_t kind;
        bool no;
        bool yes;
        bool ok;
    };
    constexpr Case kCases[] = {{app::ui::kPopupSaving, false, false, false},
                               {app::ui::kPopupDiscard, true, true, false},
                               {app::ui::kPopupSaved, false, false, true},
                               {app::ui::kPopupSaveFailed, false, false, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind);
        CastView view;
        app::ui::MydataOption_Popup popup(view);
        popup.Enter(c.kind);
        EXPECT_EQ(view.shown["button_no"], c.no);
        EXPECT_EQ(view.shown["sysf_button_no"], c.no);
        EXPECT_EQ(view.shown["button_yes"], c.yes);
        EXPECT_EQ(view.shown["sysf_button_yes"], c.yes);
        EXPECT_EQ(view.shown["button_ok"], c.ok);
        EXPECT_EQ(view.shown["sysf_button_ok"], c.ok);
    }
}

// The bars' levels across the layout: nothing left of the bar's start, the top level at and
// past its end, the nearest level between.
TEST(OptionSliderTest, APointerPositionSnapsToTheNearestLevel) {
    constexpr float kLeft = MydataOption_TabBase::kSliderLeft;
    constexpr float kRight = MydataOption_TabBase::kSliderRight;
    constexpr float kStep = (kRight - kLeft) / MydataOption_TabBase::kSliderSteps;
    struct Case {
        float x;
        int32_t level;
    };
    const Case kCases[] = {{0.0f, 0},
                           {kLeft, 0},
                           {kLeft + 0.4f * kStep, 0},
                           {kLeft + 0.6f * kStep, 1},
                           {kLeft + 4.0f * kStep, 4},
                           {kRight, 9},
                           {1.0f, 9}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(MydataOption_TabBase::SliderLevel(c.x), c.level);
    }
}

// A pointer on a button of a pop-up that shows it moves the cursor there once; buttons the
// kind does not show, and the messages without buttons, take nothing.
TEST(OptionPopupTest, ThePointerMovesTheCursorOnlyToShownButtons) {
    CastView view;
    app::ui::MydataOption_Popup popup(view);
    popup.Enter(app::ui::kPopupReset);
    EXPECT_FALSE(popup.SetCursor(app::ui::MydataOption_Popup::kButtonOk));
    EXPECT_FALSE(popup.SetCursor(app::ui::MydataOption_Popup::kButtonNo)) << "already there";
    EXPECT_TRUE(popup.SetCursor(app::ui::MydataOption_Popup::kButtonYes));
    EXPECT_EQ(popup.GetAnswer(), app::ui::MydataOption_Popup::kButtonYes);
    popup.Enter(app::ui::kPopupSaved);
    EXPECT_FALSE(popup.SetCursor(app::ui::MydataOption_Popup::kButtonYes));
    EXPECT_EQ(app::ui::MydataOption_Popup::GetPointerItemCount(app::ui::kPopupDiscard), 4);
    EXPECT_EQ(app::ui::MydataOption_Popup::GetPointerItemCount(app::ui::kPopupSaved), 3);
    EXPECT_EQ(app::ui::MydataOption_Popup::GetPointerItemCount(app::ui::kPopupSaving), 0);
    EXPECT_EQ(app::ui::MydataOption_Popup::GetPointerItemCount(app::ui::kPopupKeyCapture), 0);
}

// What a tab shows: the casts it shows or hides and every animation it plays, by layer.
class ShownView final : public OptionView {
public:
    void SetText(const char*, const char*) override {}
    void SetLiteral(const char*, std::string_view) override {}
    void SetCastVisible(const char*, const char* cast, bool visible) override { shown[cast] = visible; }
    void SetLayerVisible(const char*, bool) override {}
    void Play(const char* layer, const char* animation) override { played[layer].emplace_back(animation); }
    void Cue(const char*) override {}
    std::map<std::string, bool> shown;
    std::map<std::string, std::vector<std::string>> played;
};

// The tab plate plays the tab's own animations: in, then on the tab row, then in the list.
// In the list the cursor row's label lights (the keyboard tab's: the layout row's, then one
// per line of three cells); on OK and on the tab row none does.
TEST(OptionLabelTest, TheCursorRowsLabelLightsAndThePlatePlaysTheTabsOwnLooks) {
    OptionScreenState screen;
    ShownView view;
    EmptyKeyStore store;
    MydataOption_KeyConfigPcTab tab(screen, view, store);
    tab.Enter();
    const std::vector<std::string> entered = {"next_on4", "on4"};
    EXPECT_EQ(view.played["setteing_panel"], entered);
    EXPECT_EQ(tab.GetLabelCount(), 12);
    EXPECT_EQ(tab.GetHighlightedLabel(), -1) << "on the tab row";
    screen.tabRow = false;
    tab.Focus();
    EXPECT_EQ(view.played["setteing_panel"].back(), "off4");
    struct Case {
        int32_t cursor;
        int32_t label;
    };
    constexpr Case kCases[] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {33, 11}, {34, -1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cursor);
        screen.cursor = c.cursor;
        tab.Update(false, false);
        EXPECT_EQ(tab.GetHighlightedLabel(), c.label);
        for (int32_t label = 0; label < tab.GetLabelCount(); ++label) {
            EXPECT_EQ(view.shown["label_on_ControllerPc_" + std::to_string(label)], label == c.label) << label;
        }
    }
    screen.tabRow = true;
    tab.Unfocus();
    EXPECT_EQ(view.played["setteing_panel"].back(), "on4");
    EXPECT_FALSE(view.shown["label_on_ControllerPc_0"]);
}

}  // namespace
