// The profile screen driven by its keys: the tab row, the rows, and the save flow through the
// pop-ups, with writes that succeed, take their time or fail.
#include "src/overlay/mydata/mydata_player.h"

#include <gtest/gtest.h>

#include "engine/ui/collision/ui_pointer_message.h"

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/mydata/mydata_player_icon_tab.h"
#include "src/system/task_manager.h"
#include "src/ui/menu_selection_state.h"
#include "tests/src/overlay/main_menu/menu_sequence_world.h"
#include "tests/src/overlay/mydata/profile_test_store.h"

namespace app::ui {
namespace {

namespace action = menu_action;
using MydataPlayerTab::kTabChara;
using MydataPlayerTab::kTabIcon;
using profile_test::FakeProfileStore;
constexpr uint32_t ProfileSlot(uint32_t slot) { return 1u << slot; }
// The icon's frame, record byte 77.
constexpr size_t kProfileFrameByte = 5;
// Record byte 74: bit 1 marks the decorations put to their defaults once.
constexpr size_t kProfileDecoratedMark = 2;

class MydataPlayerTest : public test::MenuSequenceWorld {
protected:
    void SetUp() override {
        MenuSequenceWorld::SetUp();
        // The decorations were put to their defaults on an earlier visit.
        store_.main.options[kProfileDecoratedMark] |= 0x02;
        screen_ = static_cast<MydataPlayerObject*>(MydataPlayerObject::Create(&heap_));
        screen_->SetStore(&store_);
        game_->AddGameObject(screen_);
    }
    // A press in one frame, nothing in the next.
    void Press(uint32_t slot) {
        screen_->Step(ProfileSlot(slot));
        screen_->Step(0);
    }
    // Into the icon tab's rows, the frame stepped right, then onto OK and decided.
    void ChangeTheFrameAndDecideOk() {
        Press(action::kAdvance);
        Press(action::kRight);
        for (int i = 0; i < 3; ++i) Press(action::kDown);
        ASSERT_EQ(screen_->GetState().cursor, screen_->GetCurrentTab().GetOkItem());
        Press(action::kAdvance);
    }
    // Frames until the open pop-up has closed; the frames it took.
    int FramesUntilThePopupCloses(int limit = 200) {
        int frames = 0;
        while (screen_->GetPopup().IsOpen() && frames < limit) {
            screen_->Step(0);
            ++frames;
        }
        return frames;
    }

    FakeProfileStore store_;
    MydataPlayerObject* screen_ = nullptr;
};

TEST_F(MydataPlayerTest, OpensOnTheIconTabAndTheTabsWrapRound) {
    EXPECT_EQ(screen_->GetCurrentTab().GetIndex(), kTabIcon);
    EXPECT_TRUE(screen_->GetState().tabRow);
    Press(action::kRight);
    EXPECT_EQ(screen_->GetCurrentTab().GetIndex(), kTabChara);
    Press(action::kRight);
    EXPECT_EQ(screen_->GetCurrentTab().GetIndex(), MydataPlayerTab::kTabDecorate);
    Press(action::kRight);
    EXPECT_EQ(screen_->GetCurrentTab().GetIndex(), kTabIcon);
    Press(action::kLeft);
    EXPECT_EQ(screen_->GetCurrentTab().GetIndex(), MydataPlayerTab::kTabDecorate);
}

TEST_F(MydataPlayerTest, TabsDoNotSwitchWhileAPopupIsOpen) {
    Press(action::kAdvance);
    Press(action::kRight);
    Press(action::kBack);
    ASSERT_TRUE(screen_->GetPopup().IsOpen());
    Press(action::kRight);
    EXPECT_EQ(screen_->GetCurrentTab().GetIndex(), kTabIcon);
}

TEST_F(MydataPlayerTest, ASaveShowsItsMessageThenSaysItSaved) {
    ChangeTheFrameAndDecideOk();
    ASSERT_TRUE(screen_->GetPopup().IsOpen());
    EXPECT_EQ(screen_->GetPopup().GetKind(), kProfileSaving);
    EXPECT_EQ(store_.main.options[kProfileFrameByte], 1) << "the saving message is where the tab writes";
    // Decide and back do not end the message.
    Press(action::kAdvance);
    Press(action::kBack);
    EXPECT_GE(FramesUntilThePopupCloses(), 26) << "the message stays at least half a second";
    screen_->Step(0);
    ASSERT_TRUE(screen_->GetPopup().IsOpen());
    EXPECT_EQ(screen_->GetPopup().GetKind(), kProfileSaved);
    Press(action::kAdvance);
    FramesUntilThePopupCloses();
    screen_->Step(0);
    EXPECT_TRUE(screen_->GetState().tabRow) << "after the notice the cursor goes back to the tab row";
    EXPECT_FALSE(screen_->GetState().changed);
}

TEST_F(MydataPlayerTest, TheSavingMessageWaitsForWritesUnderWay) {
    store_.busyPolls = 120;
    ChangeTheFrameAndDecideOk();
    EXPECT_GE(FramesUntilThePopupCloses(), 110);
    screen_->Step(0);
    EXPECT_EQ(screen_->GetPopup().GetKind(), kProfileSaved);
}

// A write that fails is never reported as saved: the notice says so, the record keeps what
// the file holds, and the rows stay open with the change still to save.
TEST_F(MydataPlayerTest, AFailedSaveIsReportedAsFailed) {
    struct Case {
        const char* what;
        bool writesSucceed;
        uint32_t pollResult;
    };
    for (const Case& test : {Case{"the write is refused", false, SaveData::kOk},
                             Case{"the write fails under way", true, SaveData::kNotReady}}) {
        SCOPED_TRACE(test.what);
        TearDown();
        store_ = {};
        store_.writesSucceed = test.writesSucceed;
        store_.pollResult = test.pollResult;
        SetUp();
        ChangeTheFrameAndDecideOk();
        FramesUntilThePopupCloses();
        screen_->Step(0);
        ASSERT_TRUE(screen_->GetPopup().IsOpen());
        EXPECT_EQ(screen_->GetPopup().GetKind(), kProfileSaveFailed);
        Press(action::kAdvance);
        FramesUntilThePopupCloses();
        screen_->Step(0);
        EXPECT_FALSE(screen_->GetState().tabRow) << "the rows stay open";
        EXPECT_TRUE(screen_->GetState().changed) << "the change is still to be saved";
        EXPECT_EQ(screen_->GetCurrentTab().GetRow(0).value, 1);
        if (!test.writesSucceed) {
            EXPECT_EQ(store_.main.options[kProfileFrameByte], 0);
        }
    }
}

TEST_F(MydataPlayerTest, OkWithoutChangesSaysNothingChanged) {
    Press(action::kAdvance);
    for (int i = 0; i < 3; ++i) Press(action::kDown);
    Press(action::kAdvance);
    ASSERT_TRUE(screen_->GetPopup().IsOpen());
    EXPECT_EQ(screen_->GetPopup().GetKind(), kProfileNothingChanged);
    Press(action::kAdvance);
    FramesUntilThePopupCloses();
    EXPECT_EQ(store_.mainWrites, 0);
    EXPECT_FALSE(screen_->GetState().tabRow) << "back in the rows";
}

TEST_F(MydataPlayerTest, BackWithChangesAsksBeforeDroppingThem) {
    store_.main.options[kProfileFrameByte] = 6;
    TearDown();
    SetUp();
    Press(action::kAdvance);
    Press(action::kRight);
    ASSERT_EQ(screen_->GetCurrentTab().GetRow(0).value, 7);
    Press(action::kBack);
    ASSERT_TRUE(screen_->GetPopup().IsOpen());
    EXPECT_EQ(screen_->GetPopup().GetKind(), kProfileDiscard);
    // No (the default) keeps the rows and the change.
    Press(action::kAdvance);
    FramesUntilThePopupCloses();
    screen_->Step(0);
    EXPECT_FALSE(screen_->GetState().tabRow);
    EXPECT_EQ(screen_->GetCurrentTab().GetRow(0).value, 7);
    // Yes drops it and goes back to the tab row.
    Press(action::kBack);
    Press(action::kRight);
    Press(action::kAdvance);
    FramesUntilThePopupCloses();
    screen_->Step(0);
    EXPECT_TRUE(screen_->GetState().tabRow);
    EXPECT_EQ(screen_->GetCurrentTab().GetRow(0).value, 6);
    EXPECT_EQ(store_.mainWrites, 0);
}

TEST_F(MydataPlayerTest, BackWithoutChangesReturnsToTheTabRowThenLeaves) {
    Press(action::kAdvance);
    ASSERT_FALSE(screen_->GetState().tabRow);
    Press(action::kBack);
    EXPECT_TRUE(screen_->GetState().tabRow);
    EXPECT_FALSE(screen_->GetPopup().IsOpen());
    EXPECT_FALSE(screen_->IsLeaving());
    Press(action::kBack);
    EXPECT_TRUE(screen_->IsLeaving());
}

// The reset key in the rows asks first: no (the default) keeps the record and the rows, yes
// puts the tab's first values back and saves them with the saving message and its notice. On
// the tab row the key does nothing.
TEST_F(MydataPlayerTest, TheResetKeyAsksThenSavesTheFirstValues) {
    store_.main.options[kProfileFrameByte] = 6;
    TearDown();
    SetUp();
    Press(MydataPlayerObject::kSlotReset);
    EXPECT_FALSE(screen_->GetPopup().IsOpen()) << "not on the tab row";
    Press(action::kAdvance);
    Press(action::kDown);
    Press(MydataPlayerObject::kSlotReset);
    ASSERT_TRUE(screen_->GetPopup().IsOpen());
    EXPECT_EQ(screen_->GetPopup().GetKind(), kProfileReset);
    Press(action::kAdvance);
    FramesUntilThePopupCloses();
    screen_->Step(0);
    EXPECT_FALSE(screen_->GetPopup().IsOpen());
    EXPECT_EQ(store_.main.options[kProfileFrameByte], 6);
    EXPECT_EQ(store_.mainWrites, 0);
    EXPECT_EQ(screen_->GetState().cursor, 1) << "the cursor stays on its row";

    Press(MydataPlayerObject::kSlotReset);
    Press(action::kRight);
    Press(action::kAdvance);
    for (int frame = 0; frame < 10 && screen_->GetPopup().GetKind() == kProfileReset; ++frame) screen_->Step(0);
    ASSERT_TRUE(screen_->GetPopup().IsOpen());
    EXPECT_EQ(screen_->GetPopup().GetKind(), kProfileSaving);
    EXPECT_EQ(store_.main.options[kProfileFrameByte], 0);
    EXPECT_GT(store_.mainWrites, 0);
    FramesUntilThePopupCloses();
    screen_->Step(0);
    EXPECT_EQ(screen_->GetPopup().GetKind(), kProfileSaved);
}

TEST_F(MydataPlayerTest, UpFromTheFirstRowLeavesTheRowsOrAsks) {
    Press(action::kAdvance);
    Press(action::kUp);
    EXPECT_TRUE(screen_->GetState().tabRow);
    Press(action::kAdvance);
    Press(action::kRight);
    Press(action::kUp);
    EXPECT_TRUE(screen_->GetPopup().IsOpen());
    EXPECT_EQ(screen_->GetPopup().GetKind(), kProfileDiscard);
}

// Under the pointer: moving onto a row from the tab row enters the rows with the cursor there;
// the arrows beside the cursor's row step it; OK is decided with a tap; moving onto the plate
// with a change asks first, and the pop-up's yes drops the change.
TEST_F(MydataPlayerTest, ThePointerReachesTheRowsOkAndThePopup) {
    using Obj = MydataPlayerObject;
    using Message = rk::ui::UIPointerMessage;
    const auto item = [this](int32_t kind, int32_t index, int32_t tab = -1, int32_t row = -1) {
        const int32_t id = screen_->FindPointerItem(kind, index, tab, row);
        EXPECT_GE(id, 0) << "no pointer item " << kind << "/" << index;
        return static_cast<uint32_t>(id);
    };
    const auto enabled = [&](int32_t kind, int32_t index, int32_t tab = -1, int32_t row = -1) {
        return screen_->IsPointerItemEnabled(screen_->GetPointerItems()[item(kind, index, tab, row)]);
    };
    const auto tap = [this](uint32_t id) {
        screen_->HandlePointer(Message::kEntered, id);
        screen_->HandlePointer(Message::kTapped, id);
    };
    EXPECT_FALSE(enabled(Obj::kPointerItem, 0, kTabChara)) << "only the current tab's rows";
    screen_->HandlePointer(Message::kEntered, item(Obj::kPointerItem, 2, kTabIcon));
    EXPECT_FALSE(screen_->GetState().tabRow);
    EXPECT_EQ(screen_->GetState().cursor, 2);
    EXPECT_FALSE(enabled(Obj::kPointerArrow, 1, kTabIcon, 0)) << "arrows only beside the cursor's row";
    tap(item(Obj::kPointerArrow, 1, kTabIcon, 2));
    EXPECT_EQ(screen_->GetCurrentTab().GetRow(2).value, 1);
    EXPECT_TRUE(screen_->GetState().changed);
    screen_->HandlePointer(Message::kEntered, item(Obj::kPointerHeader, 0));
    ASSERT_TRUE(screen_->GetPopup().IsOpen());
    EXPECT_EQ(screen_->GetPopup().GetKind(), kProfileDiscard);
    EXPECT_FALSE(enabled(Obj::kPointerItem, 0, kTabIcon)) << "the pop-up takes the pointer";
    EXPECT_FALSE(enabled(Obj::kPointerPopupButton, MydataPlayer_Popup::kButtonOk));
    tap(item(Obj::kPointerPopupButton, MydataPlayer_Popup::kButtonYes));
    FramesUntilThePopupCloses();
    screen_->Step(0);
    EXPECT_TRUE(screen_->GetState().tabRow) << "yes drops the change";
    EXPECT_FALSE(screen_->GetState().changed);

    tap(item(Obj::kPointerItem, 3, kTabIcon));
    tap(item(Obj::kPointerItem, 3, kTabIcon));
    ASSERT_TRUE(screen_->GetPopup().IsOpen()) << "OK without a change says so";
    EXPECT_EQ(screen_->GetPopup().GetKind(), kProfileNothingChanged);
    tap(item(Obj::kPointerPopupBackdrop, 0));
    EXPECT_LT(FramesUntilThePopupCloses(), 200) << "the backdrop closes it";
}

}  // namespace
}  // namespace app::ui
