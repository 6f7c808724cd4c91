#include "src/overlay/internet_menu/room_making_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "src/overlay/main_menu/online_menu_state.h"
#include "src/ui/outgame_context.h"

namespace {

using app::ui::RoomMakingEditor;
using Moved = RoomMakingEditor::Moved;
using Decided = RoomMakingEditor::Decided;

class RoomMakingEditorTest : public ::testing::Test {
protected:
    // The editor of a room of `kind` (room rule kind + 1).
    void StartKind(int32_t kind) { editor_.Start(app::ui::SettingsKindToRoomRule(kind), u"Host"); }

    // Puts the cursor of the current tab on `row`, coming down from the header.
    void CursorTo(int32_t row) {
        editor_.PointAt(row);
        ASSERT_EQ(editor_.GetCursor(), row);
    }

    int32_t ValueOf(int32_t itemId) const { return editor_.GetRules().GetRuleValueById(editor_.GetSettings().slots, itemId); }

    app::ui::OutgameContext context_;
    app::ui::OutgameContextScope scope_{&context_};
    RoomMakingEditor editor_;
};

TEST_F(RoomMakingEditorTest, ANewRoomStartsFromTheRuleItemsReferenceValues) {
    editor_.Start(1, u"A host name longer than sixteen");
    EXPECT_EQ(editor_.GetKind(), 0);
    EXPECT_EQ(std::u16string(editor_.GetSettings().name), u"A host name long") << "16 units at most";
    EXPECT_EQ(editor_.GetSettings().people, 2);
    EXPECT_EQ(editor_.GetChosenRow(RoomMakingEditor::kTabPeople), 2);
    EXPECT_EQ(editor_.GetSettings().style, 3);
    EXPECT_EQ(ValueOf(2), 1);
    EXPECT_EQ(ValueOf(0), 2);
    EXPECT_EQ(ValueOf(1), 96);
    EXPECT_EQ(ValueOf(11), 70);
    for (int32_t tab = 0; tab < RoomMakingEditor::kTabCount; ++tab) EXPECT_EQ(editor_.GetCursor(tab), -1);
}

TEST_F(RoomMakingEditorTest, TheCursorRunsFromTheHeaderThroughTheRowsToTheOkPanelAndAround) {
    StartKind(1);  // three match-rule rows
    EXPECT_EQ(editor_.MoveCursor(RoomMakingEditor::kDirUp, true), Moved::kCursor);
    EXPECT_TRUE(editor_.IsOnOkPanel()) << "up from the header";
    EXPECT_EQ(editor_.MoveCursor(RoomMakingEditor::kDirLeft, true), Moved::kNothing);
    EXPECT_EQ(editor_.MoveCursor(RoomMakingEditor::kDirRight, true), Moved::kNothing);
    EXPECT_EQ(editor_.MoveCursor(RoomMakingEditor::kDirDown, true), Moved::kCursor);
    EXPECT_EQ(editor_.GetCursor(), RoomMakingEditor::kHeader) << "down from the OK panel";
    EXPECT_EQ(editor_.MoveCursor(RoomMakingEditor::kDirDown, true), Moved::kCursor);
    EXPECT_EQ(editor_.GetCursor(), 0);
}

TEST_F(RoomMakingEditorTest, TabsWrapBothWays) {
    StartKind(2);
    EXPECT_EQ(editor_.MoveCursor(RoomMakingEditor::kDirLeft, true), Moved::kTabSwitched);
    EXPECT_EQ(editor_.GetTab(), RoomMakingEditor::kTabRoomTag);
    EXPECT_EQ(editor_.MoveCursor(RoomMakingEditor::kDirRight, true), Moved::kTabSwitched);
    EXPECT_EQ(editor_.GetTab(), RoomMakingEditor::kTabMatchRules);
}

TEST_F(RoomMakingEditorTest, ATabWithoutRowsAlternatesBetweenHeaderAndOkPanel) {
    StartKind(2);
    editor_.SwitchTab(true);
    editor_.SwitchTab(true);
    ASSERT_EQ(editor_.GetTab(), RoomMakingEditor::kTabGameRules);
    ASSERT_EQ(editor_.GetRowCount(), 0);
    (void)editor_.MoveCursor(RoomMakingEditor::kDirDown, true);
    EXPECT_TRUE(editor_.IsOnOkPanel());
    (void)editor_.MoveCursor(RoomMakingEditor::kDirDown, true);
    EXPECT_EQ(editor_.GetCursor(), RoomMakingEditor::kHeader);
}

TEST_F(RoomMakingEditorTest, RuleValuesWrapAtTheirBoundsOnlyWhenAllowed) {
    struct Case {
        int32_t row;       // kind 0's match-rule rows: 2, 0, 4, 8, 1, ...
        int32_t itemId;
        int32_t start;
        bool up;
        bool wrap;
        int32_t after;
        bool changed;
    };
    const Case cases[] = {
        {1, 0, 99, true, true, 100, true},    // within the bounds
        {1, 0, 100, true, true, 1, true},     // past the upper bound: the lower
        {1, 0, 1, false, true, 100, true},    // past the lower bound: the upper
        {1, 0, 100, true, false, 100, false}, // a held pointer stops at the bound
        {4, 1, 256, true, true, -32, true},   // steps of 32 from -32
        {4, 1, 96, false, true, 64, true},
    };
    for (const Case& c : cases) {
        StartKind(0);
        CursorTo(c.row);
        const int32_t index = editor_.RuleItemIndex(RoomMakingEditor::kTabMatchRules, c.row);
        ASSERT_EQ(editor_.RuleItemId(RoomMakingEditor::kTabMatchRules, c.row), c.itemId);
        editor_.GetSettings().slots[static_cast<size_t>(index)].value = c.start;
        const Moved moved = editor_.MoveCursor(c.up ? RoomMakingEditor::kDirRight : RoomMakingEditor::kDirLeft, c.wrap);
        EXPECT_EQ(moved == Moved::kValueStepped, c.changed) << c.itemId << " from " << c.start;
        EXPECT_EQ(ValueOf(c.itemId), c.after) << c.itemId << " from " << c.start;
    }
}

TEST_F(RoomMakingEditorTest, PlayersAndTagsFollowTheKind) {
    struct Case {
        int32_t kind;
        int32_t peopleRows;
        int32_t tagRows;
        int32_t startPeople;
        int32_t decidedPeople;  // people after deciding row 0
    };
    for (const Case c : {Case{0, 3, 5, 2, 0}, Case{5, 1, 5, 0, 0}, Case{6, 1, 3, 2, 2}}) {
        StartKind(c.kind);
        EXPECT_EQ(editor_.RowCount(RoomMakingEditor::kTabPeople), c.peopleRows) << c.kind;
        EXPECT_EQ(editor_.RowCount(RoomMakingEditor::kTabRoomTag), c.tagRows) << c.kind;
        EXPECT_EQ(editor_.GetSettings().people, c.startPeople) << c.kind;
        editor_.SwitchTab(true);
        CursorTo(0);
        EXPECT_EQ(editor_.Decide(), Decided::kPeople);
        EXPECT_EQ(editor_.GetSettings().people, c.decidedPeople) << c.kind;
    }
    StartKind(0);
    editor_.SwitchTab(false);
    CursorTo(4);
    EXPECT_EQ(editor_.Decide(), Decided::kRoomTag);
    EXPECT_EQ(editor_.GetSettings().roomTag, 4);
}

TEST_F(RoomMakingEditorTest, CancelOnARowGoesToTheHeaderAndOnTheHeaderOrOkAsksToLeave) {
    StartKind(1);
    CursorTo(1);
    EXPECT_EQ(editor_.Cancel(), RoomMakingEditor::Cancelled::kToHeader);
    EXPECT_EQ(editor_.GetCursor(), RoomMakingEditor::kHeader);
    EXPECT_EQ(editor_.Cancel(), RoomMakingEditor::Cancelled::kAskToLeave);
    CursorTo(editor_.GetRowCount());
    EXPECT_EQ(editor_.Cancel(), RoomMakingEditor::Cancelled::kAskToLeave);
    EXPECT_EQ(editor_.Decide(), Decided::kOkPanel);
    CursorTo(RoomMakingEditor::kHeader);
    EXPECT_EQ(editor_.Decide(), Decided::kHeaderEntered);
    EXPECT_EQ(editor_.GetCursor(), 0);
}

TEST_F(RoomMakingEditorTest, EditsComeBackOnTheNextVisitUntilTheReturnFlagIsCleared) {
    StartKind(2);
    CursorTo(1);
    (void)editor_.MoveCursor(RoomMakingEditor::kDirRight, true);  // item 0: 2 -> 3
    editor_.SwitchTab(true);
    CursorTo(1);
    (void)editor_.Decide();
    editor_.SwitchTab(true);
    editor_.SwitchTab(true);
    CursorTo(3);
    (void)editor_.Decide();
    editor_.GetSettings().keyFlag = 1;
    editor_.SaveEdits();

    RoomMakingEditor again;
    again.Start(app::ui::SettingsKindToRoomRule(2), u"Host");
    EXPECT_EQ(again.GetRules().GetRuleValueById(again.GetSettings().slots, 0), 3);
    EXPECT_EQ(again.GetSettings().people, 1);
    EXPECT_EQ(again.GetChosenRow(RoomMakingEditor::kTabPeople), 1);
    EXPECT_EQ(again.GetSettings().roomTag, 3);
    EXPECT_EQ(again.GetTab(), RoomMakingEditor::kTabMatchRules);
    for (int32_t tab = 0; tab < RoomMakingEditor::kTabCount; ++tab) EXPECT_EQ(again.GetCursor(tab), -1);
    EXPECT_EQ(again.GetSettings().keyFlag, 0) << "the room options start from their defaults";

    OnlineMenuState::SetRoomMakingReturn(0);
    RoomMakingEditor fresh;
    fresh.Start(app::ui::SettingsKindToRoomRule(2), u"Host");
    EXPECT_EQ(fresh.GetRules().GetRuleValueById(fresh.GetSettings().slots, 0), 2);
    EXPECT_EQ(fresh.GetSettings().people, 2);
}

TEST_F(RoomMakingEditorTest, ABossRoomComesBackAsFourPlayers) {
    StartKind(6);
    editor_.SaveEdits();
    RoomMakingEditor again;
    again.Start(app::ui::SettingsKindToRoomRule(6), u"Host");
    EXPECT_EQ(again.GetSettings().people, 2);
    EXPECT_EQ(again.GetChosenRow(RoomMakingEditor::kTabPeople), 0);
}

TEST_F(RoomMakingEditorTest, ANewRoomRecordCarriesTheSettings) {
    struct Case {
        int32_t people;
        bool spectate;
        int32_t connection;
        uint8_t playerLimit;
        uint8_t spectatorLimit;
        uint8_t flags;
    };
    const Case cases[] = {
        {1, true, 0, 3, 5, 0x00},
        {1, false, 2, 3, 0, 0x10},
        {0, true, 3, 2, 6, 0x20},
        {2, false, 4, 4, 0, 0x30},
        {2, true, 5, 4, 4, 0x00},
    };
    for (const Case& c : cases) {
        StartKind(9);
        app::ui::RoomMakingSettings& settings = editor_.GetSettings();
        settings.people = c.people;
        settings.spectateFlag = c.spectate ? 1 : 0;
        settings.connection = c.connection;
        settings.roomTag = 4;
        settings.style = 2;
        settings.keyFlag = 1;
        OnlineRoomSettings room{};
        std::memset(&room, 0xAB, sizeof room);
        app::ui::FillNewRoomSettings(settings, editor_.GetRules(), {7, 8, 9, 113, 1700000000}, &room);
        EXPECT_EQ(room.playerLimit, c.playerLimit);
        EXPECT_EQ(room.spectatorLimit, c.spectatorLimit);
        EXPECT_EQ(room.flags, c.flags) << c.connection;
        EXPECT_EQ(room.players, 1);
        EXPECT_EQ(room.roomTag, 5) << "the tag index plus one";
        EXPECT_EQ(room.style, 2);
        EXPECT_EQ(room.passwordFlag, 1);
        EXPECT_EQ(room.password[0], 0) << "no password is entered here";
        EXPECT_EQ(room.hostIconCharacter, 7);
        EXPECT_EQ(room.hostIconFrame, 8);
        EXPECT_EQ(room.hostIconBackground, 9);
        EXPECT_EQ(room.hostCountry, 113);
        EXPECT_EQ(room.creationTime, 1700000000u);
        EXPECT_EQ(room.settingsKind, 9);
        EXPECT_EQ(room.ruleValues[0], 2) << "item 23 at its reference value";
        EXPECT_EQ(room.winningStreak, 0u) << "the rest is zero";
        EXPECT_EQ(std::u16string(room.hostName), u"Host");
    }
}

TEST_F(RoomMakingEditorTest, AKindPastTheLastIsStoredAsTheFirst) {
    app::ui::RoomMakingSettings settings;
    settings.settingsKind = 13;
    app::ui::RoomRuleItems rules;
    rules.InitRuleItems(13, true);
    OnlineRoomSettings room{};
    app::ui::FillNewRoomSettings(settings, rules, {}, &room);
    EXPECT_EQ(room.settingsKind, 0);
}

}  // namespace
