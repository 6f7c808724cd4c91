#include "src/ui/adventure/ui_unlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/collision/ui_pointer_message.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

using UnlockState = UIUnlock::State;
constexpr uint64_t Kind(int32_t kind) { return uint64_t{1} << kind; }

TEST(UIUnlockLooksTest, EachKindHasItsControllerAndTexts) {
    struct Case {
        int32_t kind;
        UIUnlock::Controller controller;
        const char* message;
        const char* variableKey;
        int32_t chapter;
    };
    const Case cases[] = {
        {1, UIUnlock::kPopup, "ADV_UNLOCK_INFO_BG", "", 0},
        {4, UIUnlock::kPopup, "ADV_UNLOCK_INFO_MYICON", "", 0},
        {5, UIUnlock::kPopup, "ADV_UNLOCK_INFO_TEAM_CHARA", "character_name13", 0},
        {23, UIUnlock::kPopup, "ADV_UNLOCK_INFO_TEAM_CHARA", "character_name27", 0},
        {24, UIUnlock::kPopup, "ADV_UNLOCK_INFO_CHAPTER", "", 2},
        {29, UIUnlock::kPopup, "ADV_UNLOCK_INFO_CHAPTER", "", 7},
        {30, UIUnlock::kPopup, "ADV_UNLOCK_INFO_AREA", "ADV_MAP_AREA_KLOT", 0},
        {34, UIUnlock::kPopup, "ADV_UNLOCK_INFO_AREA", "ADV_MAP_AREA_BOSS", 0},
        {35, UIUnlock::kPopup, "ADV_UNLOCK_INFO_STAR2", "", 0},
        {38, UIUnlock::kPopup, "ADV_UNLOCK_SECRET_STAGE_Chapter5", "", 0},
        {40, UIUnlock::kPopup, "ADV_UNLOCK_SECRET_STAGE_ChapterEX", "", 0},
        {42, UIUnlock::kCharacterCard, "", "", 0},
        {49, UIUnlock::kCompletionCard, "", "", 0},
        {50, UIUnlock::kNoController, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const UIUnlock::KindLook look = UIUnlock::LookOf(c.kind, false);
        EXPECT_EQ(look.controller, c.controller);
        EXPECT_STREQ(look.messageKey, c.message);
        EXPECT_STREQ(look.variableKey, c.variableKey);
        EXPECT_EQ(look.chapter, c.chapter);
    }
    EXPECT_STREQ(UIUnlock::LookOf(31, true).messageKey, "ADV_UNLOCK_INFO_AREA_keyboard");
    EXPECT_STREQ(UIUnlock::LookOf(46, false).nameKey, "character_name26");
    EXPECT_STREQ(UIUnlock::LookOf(46, false).picturePattern, "PRM_CHR27");
}

// The notices in a game without their layout: their animations count as played at once.
class UIUnlockTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        saves_ = 0;
        unlock_ = static_cast<UIUnlock*>(UIUnlock::Create(&heap_));
        game_->AddGameObject(unlock_);
        unlock_->SetSaver(&UIUnlockTest::Save);
    }
    static bool Save() {
        ++saves_;
        return true;
    }
    void StepTo(UnlockState state) {
        for (int i = 0; i < 8 && unlock_->GetState() != state; ++i) unlock_->Step();
        ASSERT_EQ(unlock_->GetState(), state);
    }
    // Shows every pending notice, each confirmed by a decide press.
    void ConfirmAll() {
        for (int i = 0; i < 64 && (unlock_->IsBusy() || unlock_->GetPending() != 0); ++i) {
            StepTo(UnlockState::kActive);
            unlock_->HandleInput(1u << UIUnlock::kSlotDecide);
            StepTo(UnlockState::kIdle);
        }
    }
    static inline int saves_ = 0;
    UIUnlock* unlock_ = nullptr;
};

// One notice a kind in increasing order, each waiting for the player; the save is written
// once, when the last has closed.
TEST_F(UIUnlockTest, NoticesShowOneByOneLowestKindFirstAndThenTheDataIsSaved) {
    EXPECT_TRUE(unlock_->IsSaved());
    unlock_->Post(Kind(49) | Kind(1) | Kind(47) | Kind(46));
    EXPECT_FALSE(unlock_->IsSaved());
    StepTo(UnlockState::kActive);
    EXPECT_EQ(unlock_->GetKind(), 1);
    EXPECT_EQ(unlock_->GetController(), UIUnlock::kPopup);
    for (int i = 0; i < 4; ++i) unlock_->Step();
    EXPECT_EQ(unlock_->GetState(), UnlockState::kActive) << "waits for the player";
    ConfirmAll();
    EXPECT_EQ(unlock_->GetShownKinds(), (std::vector<int32_t>{1, 46, 47, 49}));
    EXPECT_EQ(unlock_->GetSounds().decide, 4u);
    EXPECT_EQ(saves_, 0);
    unlock_->Step();
    EXPECT_TRUE(unlock_->IsSaved());
    EXPECT_EQ(saves_, 1);
    unlock_->Step();
    EXPECT_EQ(saves_, 1);
}

// News found while a notice shows replace what was still pending.
TEST_F(UIUnlockTest, NewsReplaceTheNoticesStillPending) {
    unlock_->Post(Kind(2) | Kind(3) | Kind(4));
    StepTo(UnlockState::kActive);
    unlock_->Post(Kind(35));
    ConfirmAll();
    EXPECT_EQ(unlock_->GetShownKinds(), (std::vector<int32_t>{2, 35}));
}

// A kind without a notice is passed over; with nothing else pending the object rests and
// saves.
TEST_F(UIUnlockTest, KindsWithoutANoticeArePassedOver) {
    unlock_->Post(Kind(0) | Kind(2) | Kind(50) | Kind(63));
    StepTo(UnlockState::kActive);
    EXPECT_EQ(unlock_->GetKind(), 2);
    unlock_->HandleInput(1u << UIUnlock::kSlotDecide);
    for (int i = 0; i < 12 && !unlock_->IsSaved(); ++i) unlock_->Step();
    EXPECT_EQ(unlock_->GetState(), UnlockState::kIdle);
    EXPECT_FALSE(unlock_->IsBusy());
    EXPECT_EQ(unlock_->GetShownKinds(), (std::vector<int32_t>{2}));
    unlock_->Post(Kind(55));
    for (int i = 0; i < 4; ++i) unlock_->Step();
    EXPECT_EQ(unlock_->GetState(), UnlockState::kIdle);
    EXPECT_TRUE(unlock_->IsSaved());
    EXPECT_EQ(unlock_->GetShownKinds(), (std::vector<int32_t>{2}));
}

// Only a click on the shown controller's shape confirms, and only while it is active.
TEST_F(UIUnlockTest, AClickOnTheShownNoticeConfirms) {
    unlock_->Post(Kind(42));
    StepTo(UnlockState::kActive);
    unlock_->HandlePointer(rk::ui::UIPointerMessage::kTapped, UIUnlock::kPopup);
    unlock_->HandlePointer(rk::ui::UIPointerMessage::kEntered, UIUnlock::kCharacterCard);
    unlock_->Step();
    EXPECT_EQ(unlock_->GetState(), UnlockState::kActive);
    unlock_->HandlePointer(rk::ui::UIPointerMessage::kTapped, UIUnlock::kCharacterCard);
    unlock_->Step();
    EXPECT_EQ(unlock_->GetState(), UnlockState::kPress);
}

// The map hands in how the news are found; each check asks it once, passing force on, and
// shows what it found. Without a finder, or without news, the object rests.
TEST_F(UIUnlockTest, CheckingForNewsAsksTheFinderAndShowsItsNews) {
    unlock_->CheckNewUnlocks(true);
    EXPECT_EQ(unlock_->GetState(), UnlockState::kIdle);
    EXPECT_TRUE(unlock_->IsSaved());
    std::vector<bool> asked;
    uint64_t news = 0;
    unlock_->SetNewsFinder([&](bool force) {
        asked.push_back(force);
        return news;
    });
    unlock_->CheckNewUnlocks(false);
    EXPECT_EQ(asked, (std::vector<bool>{false}));
    EXPECT_TRUE(unlock_->IsSaved()) << "no news: nothing pending, nothing to save";
    EXPECT_FALSE(unlock_->IsBusy());
    news = Kind(3) | Kind(42);
    unlock_->CheckNewUnlocks(true);
    EXPECT_EQ(asked, (std::vector<bool>{false, true}));
    EXPECT_TRUE(unlock_->IsBusy());
    EXPECT_FALSE(unlock_->IsSaved());
    EXPECT_EQ(unlock_->GetState(), UnlockState::kSelect);
    StepTo(UnlockState::kActive);
    EXPECT_EQ(unlock_->GetKind(), 3);
    // News found while a notice shows replace the pending ones.
    news = Kind(35);
    unlock_->CheckNewUnlocks(false);
    EXPECT_EQ(unlock_->GetPending(), Kind(35));
    ConfirmAll();
    EXPECT_EQ(unlock_->GetShownKinds(), (std::vector<int32_t>{3, 35}));
    unlock_->Step();
    EXPECT_EQ(saves_, 1);
}

}  // namespace
}  // namespace app::ui
