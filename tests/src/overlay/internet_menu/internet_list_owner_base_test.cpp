#include "src/overlay/internet_menu/internet_list_owner_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

namespace action = menu_action;
using Owner = InternetListOwnerBase;

// Rows whose animations end at once, so that only the cursor's moves are seen.
class ListOwnerRows final : public InternetListRows {
public:
    explicit ListOwnerRows(int32_t count) : animations(static_cast<size_t>(count)) {}
    void PlayRow(int32_t row, std::string_view animation) override { animations.at(row) = std::string(animation); }
    bool IsRowCurrent(int32_t row, std::string_view animation) const override { return animations.at(row) == animation; }
    bool IsRowEnded(int32_t /*row*/) const override { return true; }
    float GetRowFrame(int32_t /*row*/) const override { return 10.0f; }
    void JumpRowToEnd(int32_t /*row*/) override {}
    void SetRowVisible(int32_t /*row*/, bool /*visible*/) override {}
    void SetRowPattern(int32_t /*row*/, int32_t /*pattern*/) override {}
    std::vector<std::string> animations;
};

// A list screen of five rows that records what reached it.
class ListOwnerScreen final : public InternetListOwnerBase {
public:
    explicit ListOwnerScreen(qel::fnd::IAllocator* allocator) : InternetListOwnerBase(allocator, false) {}
    void OnItemDecided(int32_t cursorRow) override { decided.push_back(cursorRow); }
    void OnCursorItemChanged(int32_t item) override { changed.push_back(item); }
    void OnPointerExtraItem(int32_t index) override { extras.push_back(index); }
    bool IsListInputEnabled() const override { return inputEnabled; }
    bool OnPointerRow(int32_t item) override { return item != refusedRow; }

    using InternetListOwnerBase::SetCursor;
    using InternetListOwnerBase::SetList;
    using InternetListOwnerBase::SetPointerDecide;
    using InternetListOwnerBase::TakeListMove;

    std::vector<int32_t> decided;
    std::vector<int32_t> changed;
    std::vector<int32_t> extras;
    bool inputEnabled = true;
    int32_t refusedRow = -1;
};

class InternetListOwnerBaseTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        screen_ = new (&heap_) ListOwnerScreen(&heap_);
        game_->AddGameObject(screen_);
        screen_->SetList(&list_);
        list_.SetItemCount(8, false);
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        UiGameWorld::TearDown();
    }
    // Frames of the list until its pending row has finished.
    void Settle() {
        for (int i = 0; i < 4; ++i) list_.Update();
    }

    ListOwnerRows rows_{5};
    InternetListObject list_{&rows_, 5};
    ListOwnerScreen* screen_ = nullptr;
};

TEST_F(InternetListOwnerBaseTest, ArrowsMoveTheCursorOrAskForAPage) {
    struct Case {
        uint32_t slot;
        Owner::ListMove move;
        int32_t item;
        uint32_t cues;
    };
    // From item 0: up stays (no cue), down moves, left and right leave the cursor.
    const Case cases[] = {
        {action::kUp, Owner::ListMove::kUp, 0, 0},
        {action::kDown, Owner::ListMove::kDown, 1, 1},
        {action::kLeft, Owner::ListMove::kPageLeft, 1, 1},
        {action::kRight, Owner::ListMove::kPageRight, 1, 1},
        {action::kAdvance, Owner::ListMove::kNone, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(screen_->TakeListMove(1u << c.slot), c.move) << c.slot;
        EXPECT_EQ(list_.GetCursorItem(), c.item) << c.slot;
        EXPECT_EQ(screen_->GetSounds().cursor, c.cues) << c.slot;
    }
    EXPECT_EQ(screen_->changed, std::vector<int32_t>{1});
    screen_->inputEnabled = false;
    EXPECT_EQ(screen_->TakeListMove(1u << action::kDown), Owner::ListMove::kNone);
    EXPECT_EQ(list_.GetCursorItem(), 1);
}

TEST_F(InternetListOwnerBaseTest, ThePointerSelectsRowsDecidesTheCursorRowAndReachesTheArrows) {
    Settle();
    screen_->SetCursor(3, Owner::kPointerHover);
    EXPECT_EQ(list_.GetCursorRow(), 3);
    EXPECT_EQ(screen_->GetSounds().cursor, 1u);
    Settle();
    // A press on another row than the cursor's does not decide.
    screen_->SetCursor(2, Owner::kPointerPress);
    EXPECT_EQ(list_.GetPendingState(), InternetListObject::kPendingIdle);
    screen_->SetCursor(3, Owner::kPointerPress);
    EXPECT_EQ(list_.GetPendingState(), InternetListObject::kPendingDecide);
    EXPECT_EQ(screen_->GetSounds().decide, 1u);
    Settle();
    EXPECT_EQ(screen_->decided, std::vector<int32_t>{3});
    // Past the rows: the right arrow, then the left; only a press reaches the screen.
    screen_->SetCursor(5 + Owner::kRightArrowItem, Owner::kPointerHover);
    screen_->SetCursor(5 + Owner::kRightArrowItem, Owner::kPointerPress);
    screen_->SetCursor(5 + Owner::kLeftArrowItem, Owner::kPointerPress);
    EXPECT_EQ(screen_->extras, (std::vector<int32_t>{Owner::kRightArrowItem, Owner::kLeftArrowItem}));
}

TEST_F(InternetListOwnerBaseTest, RefusedRowsAndAListWithoutInputTakeNoPointer) {
    Settle();
    screen_->refusedRow = 2;
    screen_->SetCursor(2, Owner::kPointerHover);
    EXPECT_EQ(list_.GetCursorRow(), 0);
    screen_->refusedRow = -1;
    screen_->SetPointerDecide(false);
    screen_->SetCursor(0, Owner::kPointerPress);
    EXPECT_EQ(list_.GetPendingState(), InternetListObject::kPendingIdle) << "only the keys decide now";
    screen_->inputEnabled = false;
    screen_->SetCursor(4, Owner::kPointerHover);
    screen_->SetCursor(6, Owner::kPointerPress);
    EXPECT_EQ(list_.GetCursorRow(), 0);
    EXPECT_TRUE(screen_->extras.empty());
}

// A screen's decision reads the room of the decided row, as the list screens do: a list
// searched again while the decided row's press plays may have lost that room, or every room.
TEST_F(InternetListOwnerBaseTest, ADecisionWhoseRowsWereEmptiedOrReplacedIsNotReported) {
    struct Case {
        const char* what;
        int32_t itemsAfter;
        bool animate;
    };
    const Case cases[] = {
        {"emptied", 0, false},
        {"emptied, animated", 0, true},
        {"fewer rows", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen_->decided.clear();
        list_.SetItemCount(8, false);
        Settle();
        screen_->SetCursor(3, Owner::kPointerHover);
        Settle();
        screen_->SetCursor(3, Owner::kPointerPress);
        ASSERT_EQ(list_.GetPendingState(), InternetListObject::kPendingDecide);
        list_.SetItemCount(c.itemsAfter, c.animate);
        Settle();
        EXPECT_TRUE(screen_->decided.empty()) << "the decided row's item is gone";
        EXPECT_EQ(list_.GetPendingState(), InternetListObject::kPendingIdle);
        // The list takes a decision again on its new items.
        if (c.itemsAfter == 0) {
            EXPECT_FALSE(list_.DecideCursorRow());
            continue;
        }
        ASSERT_TRUE(list_.DecideCursorRow());
        Settle();
        EXPECT_EQ(screen_->decided, std::vector<int32_t>{0});
    }
}

TEST(InternetListOwnerBaseKeysTest, PeopleAndRoomTagLinesByIndex) {
    EXPECT_STREQ(Owner::GetPeopleKey(0), "people_two");
    EXPECT_STREQ(Owner::GetPeopleKey(2), "people_four");
    EXPECT_EQ(Owner::GetPeopleKey(3), nullptr);
    EXPECT_EQ(Owner::GetPeopleKey(-1), nullptr);
    EXPECT_STREQ(Owner::GetRoomTagKey(4), "room_tag04");
    EXPECT_EQ(Owner::GetRoomTagKey(5), nullptr);
    EXPECT_STREQ(Owner::GetRoomTagKeys()[0], "room_tag00");
}

}  // namespace
}  // namespace app::ui
