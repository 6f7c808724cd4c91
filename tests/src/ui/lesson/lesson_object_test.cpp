#include "src/ui/lesson/lesson_object.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/system/task_manager.h"
#include "src/system/win/input_win.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "src/ui/menu_selection_state.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

namespace rules = lesson_select;
using State = LessonObject::State;

// The screen's action slots: decide, back, left, right.
constexpr uint32_t kDecide = 1u << 0;
constexpr uint32_t kBack = 1u << 1;
constexpr uint32_t kLeft = 1u << 2;
constexpr uint32_t kRight = 1u << 3;

// A scene that is always ready, standing in for the lesson mode's.
TaskBase* MakeLessonSceneForTest(TaskBase*, rk::game::GameManager*) { return nullptr; }

class LessonObjectTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        MenuSelectionState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        ScreenFade::SetBrightness(0, 0.0f);
        sequence_ = new MainMenuSeq(nullptr, nullptr, 1);
        sequence_->Update();
    }
    void TearDown() override {
        (void)SceneSequence::SetSceneTaskCreator(13, nullptr);
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        TaskBase::Kill(sequence_);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        UiGameWorld::TearDown();
    }
    // Without its layout every animation ends at once: the first frames settle the opening.
    LessonObject* Open(uint8_t setup = 0) {
        auto* screen = static_cast<LessonObject*>(LessonObject::Create(&heap_));
        screen->SetSetup(setup);
        game_->AddGameObject(screen);
        screen->Step(0);
        screen->Step(0);
        return screen;
    }
    uint32_t RequestedScreen() {
        sequence_->Update();
        sequence_->Update();
        return sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 1);
    }

    MainMenuSeq* sequence_ = nullptr;
};

TEST_F(LessonObjectTest, OpensOnTheSessionsCategoryAndWrapsRoundTheRow) {
    reinterpret_cast<uint8_t*>(GetSessionLessonState())[0] = 3;
    LessonObject* screen = Open();
    ASSERT_EQ(screen->GetState(), State::kCategory);
    EXPECT_EQ(screen->GetCategory(), 3);
    screen->Step(kRight);
    EXPECT_EQ(screen->GetCategory(), 0);
    screen->Step(kLeft | kDecide);  // the move wins; the decide of the same frame is ignored
    EXPECT_EQ(screen->GetCategory(), 3);
    EXPECT_EQ(screen->GetState(), State::kCategory);
    EXPECT_EQ(screen->GetSounds().cursor, 2u);
    EXPECT_EQ(screen->GetSounds().decide, 0u);
}

TEST_F(LessonObjectTest, ThePopupHoldsThreeOrFourLevelsAndCancelReturnsToTheCategories) {
    const struct {
        int32_t category;
        int32_t buttons;
    } cases[] = {{0, 4}, {1, 3}, {2, 4}, {3, 3}};
    for (const auto& c : cases) {
        reinterpret_cast<uint8_t*>(GetSessionLessonState())[0] = static_cast<uint8_t>(c.category);
        LessonObject* screen = Open();
        screen->Step(kDecide);
        screen->Step(0);
        ASSERT_EQ(screen->GetState(), State::kPopup) << c.category;
        for (int32_t i = 0; i < c.buttons; ++i) screen->Step(kRight);
        EXPECT_EQ(screen->GetPopupCursor(), 0) << c.category;  // round the row and back
        screen->Step(kLeft);
        EXPECT_EQ(screen->GetPopupCursor(), c.buttons - 1) << c.category;
        screen->Step(kBack);
        screen->Step(0);
        EXPECT_EQ(screen->GetState(), State::kCategory) << c.category;
        screen->Kill();
    }
}

TEST_F(LessonObjectTest, ALevelStartsTheLessonWithItsCategoryAndLevel) {
    ASSERT_TRUE(SceneSequence::SetSceneTaskCreator(13, &MakeLessonSceneForTest));
    reinterpret_cast<uint8_t*>(GetSessionLessonState())[0] = 2;
    LessonObject* screen = Open();
    screen->Step(kDecide);
    screen->Step(0);
    screen->Step(kRight);
    screen->Step(kDecide);
    ASSERT_EQ(screen->GetState(), State::kLevelChosen);
    for (int i = 0; i < 40 && screen->GetState() != State::kLeft; ++i) screen->Step(0);
    ASSERT_EQ(screen->GetState(), State::kLeft);
    const auto* session = reinterpret_cast<const uint8_t*>(GetSessionLessonState());
    EXPECT_EQ(session[0], 2);
    EXPECT_EQ(session[1], 1);
    EXPECT_GT(ScreenFade::GetBrightness(0), 0.0f);  // faded to white, and left so
    screen->Step(0);
    EXPECT_GT(ScreenFade::GetBrightness(0), 0.0f);
}

TEST_F(LessonObjectTest, ALevelIsRefusedWhileTheLessonSceneIsNotThere) {
    LessonObject* screen = Open();
    screen->Step(kDecide);
    screen->Step(0);
    screen->Step(kDecide);
    EXPECT_EQ(screen->GetState(), State::kPopup);
    EXPECT_EQ(screen->GetSounds().refuse, 1u);
}

TEST_F(LessonObjectTest, TheFourthButtonOpensTheTryProblems) {
    LessonObject* screen = Open();
    screen->Step(kDecide);
    screen->Step(0);
    screen->Step(kLeft);
    screen->Step(kDecide);
    screen->Step(0);
    EXPECT_EQ(RequestedScreen(), LessonObject::kTryMenuScreen);
}

TEST_F(LessonObjectTest, BackLeavesForTheMainMenu) {
    MainMenuSeq::RequestScreen(LessonObject::kMenuId);
    ASSERT_EQ(RequestedScreen(), LessonObject::kMenuId);
    LessonObject* screen = Open(0);
    screen->Step(kBack);
    EXPECT_EQ(screen->GetSounds().cancel, 1u);
    screen->Step(0);
    EXPECT_EQ(RequestedScreen(), 1u) << "back on the main menu";
}

TEST_F(LessonObjectTest, ThePointerChoosesCategoriesAndLevelsAndTheOutsideCancels) {
    using Pointer = rk::ui::UIPointerMessage;
    LessonObject* screen = Open();
    screen->HandlePointer(Pointer::kEntered, LessonObject::kFirstPanelShape + 2);
    EXPECT_EQ(screen->GetCategory(), 2);
    screen->HandlePointer(Pointer::kTapped, LessonObject::kFirstPanelShape + 3);
    EXPECT_EQ(screen->GetCategory(), 3);
    screen->Step(0);
    ASSERT_EQ(screen->GetState(), State::kPopup);
    screen->HandlePointer(Pointer::kEntered, LessonObject::kFirstButtonShape + 1);  // the four-button row
    EXPECT_EQ(screen->GetPopupCursor(), 0);
    screen->HandlePointer(Pointer::kEntered, LessonObject::kFirstButtonShape + 11);  // skill battle: three
    EXPECT_EQ(screen->GetPopupCursor(), 1);
    screen->HandlePointer(Pointer::kTapped, LessonObject::kPopupBodyShape);
    EXPECT_EQ(screen->GetState(), State::kPopup);
    screen->HandlePointer(Pointer::kTapped, LessonObject::kOutsideShape);
    screen->Step(0);
    EXPECT_EQ(screen->GetState(), State::kCategory);
    EXPECT_EQ(screen->GetSounds().cancel, 1u);
    screen->HandlePointer(Pointer::kTapped, LessonObject::kFirstPanelShape);
    screen->Step(0);
    screen->HandlePointer(Pointer::kTapped, LessonObject::kFirstButtonShape + 3);
    screen->Step(0);
    EXPECT_EQ(RequestedScreen(), LessonObject::kTryMenuScreen);
}

TEST_F(LessonObjectTest, TheNoteFollowsTheCategoryAndTheDeviceUsedLast) {
    LessonObject* screen = Open();
    EXPECT_EQ(screen->GetNoteKey(), "lesson_note00");
    app::input::MsgChangeLastInputDevice keyboard(1);
    EXPECT_TRUE(screen->DispatchMessage(keyboard));
    EXPECT_EQ(screen->GetNoteKey(), "lesson_note00_key");
    screen->Step(kRight);
    EXPECT_EQ(screen->GetNoteKey(), "lesson_note01");  // the device is asked again
    app::input::MsgChangeLastInputDevice pad(0);
    EXPECT_TRUE(screen->DispatchMessage(pad));
    EXPECT_EQ(screen->GetNoteKey(), "lesson_note01");
}

TEST(LessonSelectRulesTest, RanksAboveTheTopAreCorrectedOnTheFirstVisitOnly) {
    std::array<uint8_t, 64> profile{};
    std::array<uint8_t, 200> ranks{};
    ranks[5] = 7;
    ranks[150] = 9;
    ranks[20] = 6;
    EXPECT_TRUE(rules::CorrectRanksOnce(profile.data(), ranks.data()));
    EXPECT_EQ(ranks[5], 0);
    EXPECT_EQ(ranks[150], 0);
    EXPECT_EQ(ranks[20], 6);
    EXPECT_EQ(profile[29], 0x20);  // bit 0x2000 of the eighth word
    ranks[5] = 7;
    EXPECT_FALSE(rules::CorrectRanksOnce(profile.data(), ranks.data()));
    EXPECT_EQ(ranks[5], 7);
    EXPECT_FALSE(rules::CorrectRanksOnce(nullptr, ranks.data()));
}

TEST(LessonSelectRulesTest, ACategoryIsCompleteWithItsLevelsAndForTwoAlsoItsTries) {
    std::array<uint8_t, 12> flags{};
    std::array<uint8_t, 200> ranks{};
    for (int32_t category = 0; category < 4; ++category) {
        for (int32_t level = 0; level < 3; ++level) flags[category * 3 + level] = 1;
    }
    EXPECT_FALSE(rules::IsCategoryComplete(0, flags.data(), ranks.data()));
    EXPECT_TRUE(rules::IsCategoryComplete(1, flags.data(), ranks.data()));
    EXPECT_TRUE(rules::IsCategoryComplete(3, flags.data(), ranks.data()));
    for (int i = 100; i < 200; ++i) ranks[i] = 6;
    EXPECT_FALSE(rules::IsCategoryComplete(0, flags.data(), ranks.data()));
    EXPECT_TRUE(rules::IsCategoryComplete(2, flags.data(), ranks.data()));
    flags[7] = 0;
    EXPECT_FALSE(rules::IsCategoryComplete(2, flags.data(), ranks.data()));
}

TEST(LessonSelectRulesTest, NotesFollowTheCategoryTheButtonAndTheDevice) {
    EXPECT_EQ(rules::CategoryNoteKey(2, false), "lesson_note02");
    EXPECT_EQ(rules::CategoryNoteKey(2, true), "lesson_note02_key");
    EXPECT_STREQ(rules::PopupNoteKey(0, 3), "lesson_popup_note09");
    EXPECT_STREQ(rules::PopupNoteKey(2, 3), "lesson_popup_note11");
    EXPECT_STREQ(rules::PopupNoteKey(1, 3), "");
    EXPECT_STREQ(rules::PopupNoteKey(3, 0), "lesson_popup_note12");
    EXPECT_EQ(rules::PopupTitleKey(3), "lesson_popup_mode03");
    EXPECT_STREQ(rules::ButtonCast(1, 0), "btn05");
    EXPECT_STREQ(rules::ButtonCast(0, 3), "btn04");
    EXPECT_STREQ(rules::ButtonCast(3, 3), "");
}

}  // namespace
}  // namespace app::ui
