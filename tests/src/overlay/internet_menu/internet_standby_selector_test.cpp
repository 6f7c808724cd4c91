#include <gtest/gtest.h>

#include <vector>

#include "src/overlay/internet_menu/internet_standby_cheer.h"
#include "src/overlay/internet_menu/internet_standby_greeting.h"
#include "src/ui/topmenu/top_menu_screen.h"
#include "tests/src/overlay/main_menu/menu_sequence_world.h"

namespace app::ui {
namespace {

namespace action = menu_action;
using Selector = InternetStandbySelector;
constexpr uint32_t SelectorSlot(uint32_t slot) { return 1u << slot; }
constexpr uint32_t kAllPagesOpen = 0xFFFu;

GreetingHistory SelectorHistoryOf(std::vector<uint8_t> numbers) {
    GreetingHistory history;
    history.fill(kNoGreeting);
    for (size_t i = 0; i < numbers.size(); ++i) history[i] = numbers[i];
    return history;
}

// A selector over an empty game: the layouts are not loaded, so every animation has ended at
// once and a step is as long as a state's wait.
class StandbySelectorTest : public test::MenuSequenceWorld {
protected:
    InternetStandbyGreeting* OpenGreeting(const GreetingHistory& history, uint32_t openPages = kAllPagesOpen) {
        auto* selector = static_cast<InternetStandbyGreeting*>(InternetStandbyGreeting::Create(&heap_));
        selector->SetHistory(history);
        selector->SetOpenPages(openPages);
        game_->AddGameObject(selector);
        selector->Step(0);
        EXPECT_EQ(selector->GetState(), Selector::State::kChoose);
        return selector;
    }
    static void Press(Selector* selector, uint32_t slot) {
        selector->Step(SelectorSlot(slot));
        // A page change waits for its turn to end.
        if (selector->GetState() == Selector::State::kPageChange) selector->Step(0);
    }
    // The steps of the press and of the close.
    static void Finish(Selector* selector) {
        for (int i = 0; i < 4 && selector->HasNoResult(); ++i) selector->Step(0);
    }
};

TEST_F(StandbySelectorTest, AnEmptyHistoryOpensOnTheBasicPageAndPagingPassesItOver) {
    InternetStandbyGreeting* selector = OpenGreeting(SelectorHistoryOf({}));
    EXPECT_EQ(selector->GetPage(), 1);
    Press(selector, Selector::kSlotPagePrevious);
    EXPECT_EQ(selector->GetPage(), 11);
    Press(selector, Selector::kSlotPageNext);
    EXPECT_EQ(selector->GetPage(), 1) << "past the last page comes the basic one, not the empty history";
    // The pointer can still open the history tab, but nothing there can be chosen.
    selector->SetCursor(InternetStandbyGreeting::kFirstTabItem, Selector::kPointerHeld);
    selector->Step(0);
    EXPECT_EQ(selector->GetPage(), 0);
    Press(selector, action::kAdvance);
    EXPECT_EQ(selector->GetSounds().refuse, 1u);
    EXPECT_TRUE(selector->HasNoResult());
    EXPECT_EQ(selector->GetState(), Selector::State::kChoose);
}

TEST_F(StandbySelectorTest, TheCursorMovesByThePagesTable) {
    struct Move {
        uint32_t key;
        int32_t cursor;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> history;
        int32_t pageSteps;
        std::vector<Move> moves;
    };
    const Case cases[] = {
        {"a full page wraps", {}, 0, {{action::kLeft, 4}, {action::kRight, 0}, {action::kUp, 10}, {action::kDown, 0}}},
        {"a history of three", {7, 8, 9}, 0, {{action::kRight, 1}, {action::kRight, 2}, {action::kRight, 0}, {action::kDown, 0}}},
        {"the last page's row of five", {}, -1, {{action::kLeft, 4}, {action::kRight, 0}, {action::kDown, 0}}},
    };
    for (const Case& c : cases) {
        InternetStandbyGreeting* selector = OpenGreeting(SelectorHistoryOf(c.history));
        for (int32_t i = 0; i > c.pageSteps; --i) Press(selector, Selector::kSlotPagePrevious);
        for (const Move& move : c.moves) {
            Press(selector, move.key);
            EXPECT_EQ(selector->GetCursor(), move.cursor) << c.what;
        }
        selector->Kill();
    }
}

TEST_F(StandbySelectorTest, AChosenGreetingIsReportedAfterTheCloseAndLeadsTheHistory) {
    InternetStandbyGreeting* selector = OpenGreeting(SelectorHistoryOf({1, 2, 3, 40, 5}));
    ASSERT_EQ(selector->GetPage(), 0);
    Press(selector, action::kRight);
    Press(selector, action::kRight);
    Press(selector, action::kRight);
    Press(selector, action::kAdvance);
    EXPECT_EQ(selector->GetSelectedGreeting(), 40);
    EXPECT_TRUE(selector->HasNoResult()) << "the press and the close come first";
    Finish(selector);
    EXPECT_EQ(selector->GetResult(), Selector::kResultChosen);
    EXPECT_EQ(selector->GetHistory(), SelectorHistoryOf({40, 1, 2, 3, 5}));
}

TEST_F(StandbySelectorTest, ALockedPageCanBeBrowsedButNotChosenFrom) {
    InternetStandbyGreeting* selector = OpenGreeting(SelectorHistoryOf({}), 0x3u);
    Press(selector, Selector::kSlotPageNext);
    ASSERT_EQ(selector->GetPage(), 2);
    EXPECT_FALSE(selector->IsPageOpen(2));
    Press(selector, action::kAdvance);
    EXPECT_EQ(selector->GetSounds().refuse, 1u);
    EXPECT_TRUE(selector->HasNoResult());
    Press(selector, Selector::kSlotPagePrevious);
    Press(selector, action::kDown);
    Press(selector, action::kAdvance);
    Finish(selector);
    EXPECT_EQ(selector->GetResult(), Selector::kResultChosen);
    EXPECT_EQ(selector->GetSelectedGreeting(), 5);
}

TEST_F(StandbySelectorTest, ThePointerTurnsPagesAndDecidesOnlyOnTheSamePicture) {
    InternetStandbyGreeting* selector = OpenGreeting(SelectorHistoryOf({}));
    selector->SetCursor(InternetStandbyGreeting::kNextPageItem, Selector::kPointerHeld);
    EXPECT_EQ(selector->GetPage(), 1) << "the arrows turn only on a press";
    selector->SetCursor(InternetStandbyGreeting::kNextPageItem, Selector::kPointerPress);
    selector->Step(0);
    EXPECT_EQ(selector->GetPage(), 2);
    selector->SetCursor(InternetStandbyGreeting::kFirstTabItem + 4, Selector::kPointerRelease);
    selector->Step(0);
    EXPECT_EQ(selector->GetPage(), 4) << "a tab turns at once in any mode";
    selector->SetCursor(2, Selector::kPointerPress);
    selector->SetCursor(3, Selector::kPointerRelease);
    EXPECT_EQ(selector->GetState(), Selector::State::kChoose);
    selector->SetCursor(3, Selector::kPointerPress);
    selector->SetCursor(3, Selector::kPointerRelease);
    Finish(selector);
    EXPECT_EQ(selector->GetSelectedGreeting(), 3 * 15 + 3);
}

TEST_F(StandbySelectorTest, CancelAndTheOwnersCloseReportACancel) {
    InternetStandbyGreeting* cancelled = OpenGreeting(SelectorHistoryOf({}));
    Press(cancelled, action::kBack);
    EXPECT_TRUE(cancelled->HasNoResult());
    Finish(cancelled);
    EXPECT_EQ(cancelled->GetResult(), Selector::kResultCancelled);
    EXPECT_EQ(cancelled->GetSelectedGreeting(), -1);

    auto* closed = static_cast<InternetStandbyGreeting*>(InternetStandbyGreeting::Create(&heap_));
    closed->SetHistory(SelectorHistoryOf({}));
    game_->AddGameObject(closed);
    closed->RequestClose();
    Finish(closed);
    EXPECT_EQ(closed->GetResult(), Selector::kResultCancelled) << "a close asked while opening is kept";
}

TEST_F(StandbySelectorTest, TheCheerSelectorChoosesAStampOnItsWrappingGrid) {
    auto* cheer = static_cast<InternetStandbyCheer*>(InternetStandbyCheer::Create(&heap_));
    game_->AddGameObject(cheer);
    cheer->Step(0);
    Press(cheer, action::kUp);
    EXPECT_EQ(cheer->GetCursor(), 10);
    Press(cheer, action::kDown);
    Press(cheer, action::kLeft);
    EXPECT_EQ(cheer->GetCursor(), 4);
    Press(cheer, action::kRight);
    EXPECT_EQ(cheer->GetCursor(), 0);
    Press(cheer, Selector::kSlotPageNext);
    EXPECT_EQ(cheer->GetCursor(), 0) << "one page only";
    Press(cheer, action::kLeft);
    Press(cheer, action::kAdvance);
    Finish(cheer);
    EXPECT_EQ(cheer->GetResult(), Selector::kResultChosen);
    EXPECT_EQ(cheer->GetSelectedStamp(), 4);
}

}  // namespace
}  // namespace app::ui
