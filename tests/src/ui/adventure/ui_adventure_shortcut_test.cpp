#include "src/ui/adventure/ui_adventure_shortcut.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/collision/ui_pointer_message.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

using Item = UIAdventureShortcut::Item;
using ItemState = UIAdventureShortcut::ItemState;
using ShortcutState = UIAdventureShortcut::State;
constexpr uint32_t ShortcutSlot(uint32_t slot) { return 1u << slot; }
// The rows' shapes are numbered from this id, top row first.
constexpr uint32_t kFirstRow = 1100;

// The list in a game without its layout: its animations count as played at once. Items 0,
// 1, 3 and 20 are open, 2 is disabled, the rest hidden.
class UIAdventureShortcutTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        list_ = static_cast<UIAdventureShortcut*>(UIAdventureShortcut::Create(&heap_));
        game_->AddGameObject(list_);
        std::vector<Item> items(UIAdventureShortcut::kItemCount);
        for (int32_t open : {0, 1, 3, 20}) items[static_cast<size_t>(open)].state = ItemState::kOpen;
        items[2].state = ItemState::kDisabled;
        items[20].panel.stageLabel = "2-6";
        list_->SetItems(items);
    }
    void OpenAt(int32_t item) {
        list_->Open(item);
        for (int i = 0; i < 8 && list_->GetState() != ShortcutState::kActive; ++i) list_->Step();
        ASSERT_EQ(list_->GetState(), ShortcutState::kActive);
    }
    void StepUntilClosed() {
        for (int i = 0; i < 8 && !list_->IsClosed(); ++i) list_->Step();
        ASSERT_TRUE(list_->IsClosed());
    }
    UIAdventureShortcut* list_ = nullptr;
};

// The cursor walks only the open stages and stays at either end.
TEST_F(UIAdventureShortcutTest, TheCursorWalksTheOpenStages) {
    OpenAt(1);
    EXPECT_EQ(list_->GetCursorItem(), 1);
    const struct {
        uint32_t slot;
        int32_t item;
    } steps[] = {{UIAdventureShortcut::kSlotDown, 3},   {UIAdventureShortcut::kSlotDown, 20},
                 {UIAdventureShortcut::kSlotDown, 20},  {UIAdventureShortcut::kSlotPageUp, 0},
                 {UIAdventureShortcut::kSlotUp, 0},     {UIAdventureShortcut::kSlotPageDown, 20}};
    for (const auto& step : steps) {
        list_->HandleInput(ShortcutSlot(step.slot));
        EXPECT_EQ(list_->GetCursorItem(), step.item) << step.slot;
    }
    EXPECT_EQ(list_->GetChapter(), 2);
    EXPECT_EQ(list_->GetSlot(), 5);
    EXPECT_EQ(list_->GetSounds().cursor, 4u);
}

// Opening on a stage that cannot be chosen puts the cursor on the first open one.
TEST_F(UIAdventureShortcutTest, OpeningOnAClosedStageStartsAtTheFirstOpenOne) {
    OpenAt(2);
    EXPECT_EQ(list_->GetCursorItem(), 0);
}

TEST_F(UIAdventureShortcutTest, DecideChoosesTheStageAndTheListCloses) {
    OpenAt(3);
    list_->HandleInput(ShortcutSlot(UIAdventureShortcut::kSlotDecide));
    EXPECT_EQ(list_->GetResult(), UIAdventureShortcut::kResultChosen);
    StepUntilClosed();
    EXPECT_EQ(list_->GetResult(), UIAdventureShortcut::kResultChosen) << "readable after closing";
    EXPECT_EQ(list_->GetCursorItem(), 3);
    EXPECT_EQ(list_->GetSounds().decide, 1u);
    EXPECT_EQ(list_->GetSounds().cancel, 0u);
    // Another opening starts afresh.
    OpenAt(0);
    EXPECT_FALSE(list_->IsClosed());
    EXPECT_EQ(list_->GetResult(), UIAdventureShortcut::kResultNone);
}

// Cancel by key or by a click on the screen beside the list; clicks on the list's own
// background or the panel do nothing.
TEST_F(UIAdventureShortcutTest, CancelByKeyOrByAClickBesideTheList) {
    for (const bool byClick : {false, true}) {
        SCOPED_TRACE(byClick);
        OpenAt(0);
        list_->HandlePointer(rk::ui::UIPointerMessage::kTapped, UIAdventureShortcut::kShapeListBack);
        list_->HandlePointer(rk::ui::UIPointerMessage::kTapped, UIAdventureShortcut::kShapePanel);
        EXPECT_EQ(list_->GetResult(), UIAdventureShortcut::kResultNone);
        if (byClick) {
            list_->HandlePointer(rk::ui::UIPointerMessage::kTapped, UIAdventureShortcut::kShapeScreen);
        } else {
            list_->HandleInput(ShortcutSlot(UIAdventureShortcut::kSlotCancel));
        }
        StepUntilClosed();
        EXPECT_EQ(list_->GetResult(), UIAdventureShortcut::kResultCancelled);
    }
    EXPECT_EQ(list_->GetSounds().cancel, 2u);
}

// The rows show the stages that are not hidden, in order: row 0 item 0, row 2 the disabled
// item 2, row 4 item 20. The pointer over a row moves the cursor, a click chooses; a
// disabled row does neither.
TEST_F(UIAdventureShortcutTest, ThePointerMovesTheCursorAndAClickChooses) {
    OpenAt(0);
    list_->HandlePointer(rk::ui::UIPointerMessage::kEntered, kFirstRow + 2);
    EXPECT_EQ(list_->GetCursorItem(), 0);
    list_->HandlePointer(rk::ui::UIPointerMessage::kEntered, kFirstRow + 4);
    EXPECT_EQ(list_->GetCursorItem(), 20);
    list_->HandlePointer(rk::ui::UIPointerMessage::kTapped, kFirstRow + 2);
    EXPECT_EQ(list_->GetResult(), UIAdventureShortcut::kResultNone);
    list_->HandlePointer(rk::ui::UIPointerMessage::kTapped, kFirstRow + 7);
    EXPECT_EQ(list_->GetResult(), UIAdventureShortcut::kResultNone) << "an empty row";
    list_->HandlePointer(rk::ui::UIPointerMessage::kTapped, kFirstRow + 3);
    EXPECT_EQ(list_->GetResult(), UIAdventureShortcut::kResultChosen);
    EXPECT_EQ(list_->GetCursorItem(), 3);
}

// The rows follow the cursor: a list opens with the cursor's row in the middle where it can,
// and a step past the last visible row scrolls by one.
TEST_F(UIAdventureShortcutTest, TheRowsScrollWithTheCursor) {
    std::vector<Item> items(UIAdventureShortcut::kItemCount);
    for (int32_t i = 0; i < 30; ++i) items[static_cast<size_t>(i)].state = ItemState::kOpen;
    list_->SetItems(items);
    const struct {
        int32_t start;
        int32_t top;
    } openings[] = {{0, 0}, {2, 0}, {12, 8}, {29, 22}};
    for (const auto& opening : openings) {
        SCOPED_TRACE(opening.start);
        OpenAt(opening.start);
        EXPECT_EQ(list_->GetTopRow(), opening.top);
        list_->HandleInput(ShortcutSlot(UIAdventureShortcut::kSlotCancel));
        StepUntilClosed();
    }
    OpenAt(0);
    for (int i = 0; i < UIAdventureShortcut::kVisibleRows; ++i) list_->HandleInput(ShortcutSlot(UIAdventureShortcut::kSlotDown));
    EXPECT_EQ(list_->GetCursorItem(), UIAdventureShortcut::kVisibleRows);
    EXPECT_EQ(list_->GetTopRow(), 1);
    list_->HandleInput(ShortcutSlot(UIAdventureShortcut::kSlotPageUp));
    EXPECT_EQ(list_->GetTopRow(), 0);
}

// Input before the list is active, or while it is blocked, is not taken.
TEST_F(UIAdventureShortcutTest, NothingIsTakenBeforeTheListIsActive) {
    list_->HandleInput(ShortcutSlot(UIAdventureShortcut::kSlotCancel));
    list_->HandlePointer(rk::ui::UIPointerMessage::kTapped, UIAdventureShortcut::kShapeScreen);
    EXPECT_EQ(list_->GetResult(), UIAdventureShortcut::kResultNone);
    EXPECT_EQ(list_->GetState(), ShortcutState::kIdle);
}

}  // namespace
}  // namespace app::ui
