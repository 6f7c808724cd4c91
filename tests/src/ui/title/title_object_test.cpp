#include "src/ui/title/title_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/framework/game/game_service_class.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/overlay/mydata/mydata_top.h"
#include "src/graphic/draw_list.h"
#include "src/system/input.h"
#include "src/system/task_manager.h"
#include "src/system/win/input_win.h"
#include "src/ui/outgameobject/device_disconnection_manager.h"
#include "src/ui/title/obj_title_quit_popup.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/src/ui/outgameobject/scripted_input.h"

namespace app::ui {
namespace title_object_test {

namespace button = Input::button;
constexpr float kFrameSeconds = 1.0f / 60.0f;
// The endless scene a quick game plays on.
constexpr uint32_t kQuickGameScene = 7;
constexpr uint32_t kTapped = rk::ui::UIPointerMessage::kTapped;
constexpr uint32_t kEntered = rk::ui::UIPointerMessage::kEntered;

// The title without its layout (none is in a test's image): the animations it waits for
// count as ended, and the fade starts at normal brightness.
class TitleObjectTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneTitle);
        OutgameObject::ResetSharedPointer();
        ScreenFade::SetBrightness(0, 0.0f);
        title_ = static_cast<TitleObject*>(TitleObject::Create(&heap_));
        title_->SetInput(&input_);
        game_->AddGameObject(title_);
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        (void)SceneSequence::SetScenePlayed(kQuickGameScene, false);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        UiGameWorld::TearDown();
    }
    // One frame of the title and of the objects it made (the quit question).
    void Frame() {
        title_->UpdateScreen(kFrameSeconds);
        if (ObjTitleQuitPopup* popup = title_->GetQuitPopup()) popup->Update(rk::game::StepTiming{kFrameSeconds}, 1);
        game_->RemoveKilledObjects();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Press(uint32_t mask) {
        input_.Press(mask);
        Frame();
        input_.Release();
    }
    // Loading, fade-in, then the menu waits.
    void ReachMenu() {
        Frames(3);
        ASSERT_EQ(title_->GetState(), OutgameObject::kStateInput);
        ASSERT_TRUE(title_->IsMenuEnabled());
    }
    void AnswerQuitQuestion(uint32_t slots) {
        ObjTitleQuitPopup* popup = title_->GetQuitPopup();
        ASSERT_NE(popup, nullptr);
        Frames(2);
        ASSERT_EQ(popup->GetPhase(), TwoButtonPopup::Phase::kOpen);
        popup->HandleInput(slots);
    }

    test::ScriptedInput input_;
    TitleObject* title_ = nullptr;
};

struct WalkCase {
    uint32_t direction;
    std::vector<int32_t> cursors;
};
class TitleWalkTest : public TitleObjectTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(TitleWalkTest, DirectionsWrapThroughAllFourButtons) {
    ReachMenu();
    std::vector<int32_t> seen;
    for (size_t i = 0; i < GetParam().cursors.size(); ++i) {
        Press(GetParam().direction);
        seen.push_back(title_->GetCursor());
    }
    EXPECT_EQ(seen, GetParam().cursors);
}

INSTANTIATE_TEST_SUITE_P(Table, TitleWalkTest,
                         ::testing::Values(WalkCase{button::kRight, {2, 3, 1, 0}}, WalkCase{button::kLeft, {1, 3, 2, 0}},
                                           WalkCase{button::kUp, {0, 0}}));

// Without a layout the title draws its sketch: the button under each place of the row, from
// the left, is the next one the cursor reaches going right, so that one press moves the
// cursor to the neighbouring button (the rightmost going round to the leftmost).
TEST_F(TitleObjectTest, EachStepRightGoesToTheSketchsNeighbouringButton) {
    ReachMenu();
    // The middle of each of the sketch's four places on the 1920 x 1080 screen.
    constexpr uint32_t kRowMiddle = 833;
    constexpr uint32_t kPlaceMiddles[TitleObject::kButtonCount] = {312, 744, 1176, 1608};
    std::vector<int32_t> underPlaces;
    for (uint32_t x : kPlaceMiddles) underPlaces.push_back(title_->HitTestItem(x, kRowMiddle) - TitleObject::kHitCodeFirstButton);
    title_->SetCursorValue(TitleObject::kButtonMainMenu);
    std::vector<int32_t> walked{title_->GetCursor()};
    for (int step = 1; step < TitleObject::kButtonCount; ++step) {
        Press(button::kRight);
        walked.push_back(title_->GetCursor());
    }
    const auto start = std::find(underPlaces.begin(), underPlaces.end(), TitleObject::kButtonMainMenu);
    ASSERT_NE(start, underPlaces.end());
    std::vector<int32_t> fromMainMenu(start, underPlaces.end());
    fromMainMenu.insert(fromMainMenu.end(), underPlaces.begin(), start);
    EXPECT_EQ(walked, fromMainMenu);
}

// Coming back to the title forgets the panel the player-data menu remembered.
TEST_F(TitleObjectTest, TheTitlePutsThePlayerDataMenuBackOnItsFirstPanel) {
    MydataMenuTask::RememberedCursor() = 4;
    auto* again = static_cast<TitleObject*>(TitleObject::Create(&heap_));
    again->SetInput(&input_);
    game_->AddGameObject(again);
    EXPECT_EQ(MydataMenuTask::RememberedCursor(), 0);
    again->Kill();
    game_->RemoveKilledObjects();
}

TEST_F(TitleObjectTest, HoldingADirectionMovesOnce) {
    ReachMenu();
    input_.Press(button::kRight);
    Frame();
    for (int i = 0; i < 30; ++i) {
        input_.Hold(button::kRight, i % 4 == 0);
        Frame();
    }
    EXPECT_EQ(title_->GetCursor(), TitleObject::kButtonFourBlock);
}

TEST_F(TitleObjectTest, TwentyIdleSecondsFromTheStartBringTheDemo) {
    ReachMenu();
    const int idleFrames = static_cast<int>(TitleObject::kIdleSecondsToDemo / kFrameSeconds);
    Frames(idleFrames - 10);
    ASSERT_EQ(title_->GetState(), OutgameObject::kStateInput);
    Frames(10);
    EXPECT_NE(title_->GetState(), OutgameObject::kStateInput);
    EXPECT_EQ(title_->GetReturnScene(), SceneSequence::kSceneDemo);
    Frames(3);
    ASSERT_GE(SceneSequence::GetReturnStackTop(), 0);
    EXPECT_EQ(SceneSequence::GetReturnStackEntry(static_cast<uint32_t>(SceneSequence::GetReturnStackTop())),
              SceneSequence::kSceneTitle)
        << "the demo's end brings the title back";
}

TEST_F(TitleObjectTest, AnyButtonRestartsTheIdleCount) {
    ReachMenu();
    Frames(600);
    Press(Input::button::kFaceTop);
    EXPECT_LT(title_->GetIdleSeconds(), 2 * kFrameSeconds);
    Frames(600);
    EXPECT_EQ(title_->GetState(), OutgameObject::kStateInput);
}

TEST_F(TitleObjectTest, CancelDuringTheFadeInDoesNothing) {
    ScreenFade::SetBrightness(0, ScreenFade::kBlack);
    Frames(2);
    ASSERT_NE(title_->GetState(), OutgameObject::kStateInput);
    Press(button::kCancel);
    EXPECT_FALSE(title_->IsQuitPopupOpen());
    EXPECT_EQ(title_->GetQuitPopup(), nullptr);
}

TEST_F(TitleObjectTest, NoPutsTheMenuBackWithTheCursorWhereItWas) {
    ReachMenu();
    Press(button::kLeft);
    ASSERT_EQ(title_->GetCursor(), TitleObject::kButtonBlob);
    Press(button::kCancel);
    ASSERT_TRUE(title_->IsQuitPopupOpen());
    EXPECT_FALSE(title_->IsMenuEnabled());
    EXPECT_LE(title_->GetIdleSeconds(), kFrameSeconds) << "the question restarts the idle count";
    AnswerQuitQuestion(1u << TwoButtonPopup::kSlotDecide);
    Frame();
    EXPECT_FALSE(title_->IsQuitPopupOpen());
    EXPECT_EQ(title_->GetState(), OutgameObject::kStateInput);
    Frames(3);
    EXPECT_EQ(title_->GetQuitPopup(), nullptr);
    EXPECT_TRUE(title_->IsMenuEnabled());
    EXPECT_EQ(title_->GetCursor(), TitleObject::kButtonBlob);
}

TEST_F(TitleObjectTest, YesOnTheQuitQuestionEndsTheProgram) {
    ReachMenu();
    Press(button::kRight);
    Press(button::kRight);
    Press(button::kDecide);
    ASSERT_TRUE(title_->IsQuitPopupOpen());
    AnswerQuitQuestion((1u << TwoButtonPopup::kSlotRight) | (1u << TwoButtonPopup::kSlotDecide));
    Frame();
    EXPECT_EQ(title_->GetState(), OutgameObject::kStateLeave);
    EXPECT_EQ(title_->GetReturnScene(), SceneSequence::kExitScene);
}

TEST_F(TitleObjectTest, ASecondQuitRequestKeepsTheFirstQuestion) {
    ReachMenu();
    title_->OpenQuitPopup();
    ObjTitleQuitPopup* first = title_->GetQuitPopup();
    title_->OpenQuitPopup();
    EXPECT_EQ(title_->GetQuitPopup(), first);
    EXPECT_EQ(title_->GetSounds().decide, 1u);
}

TEST_F(TitleObjectTest, TheMainMenuButtonFadesToBlackBeforeLeaving) {
    ReachMenu();
    Press(button::kDecide);
    ASSERT_EQ(title_->GetState(), OutgameObject::kStateDecided);
    Frames(14);
    EXPECT_EQ(title_->GetState(), OutgameObject::kStateDecided);
    Frame();
    EXPECT_EQ(title_->GetState(), OutgameObject::kStateLeave);
    EXPECT_EQ(title_->GetReturnScene(), SceneSequence::kSceneMainMenu);
    EXPECT_EQ(ScreenFade::GetBrightness(0), ScreenFade::kBlack);
}

struct QuickCase {
    uint32_t direction;
    int32_t gameKind;
    bool fourBlockSeat;
};
class TitleQuickGameTest : public TitleObjectTest, public ::testing::WithParamInterface<QuickCase> {};

TEST_P(TitleQuickGameTest, WritesAOnePlayerGameAndLeavesThroughWhite) {
    ASSERT_TRUE(SceneSequence::SetScenePlayed(kQuickGameScene, true));
    ReachMenu();
    Press(GetParam().direction);
    Press(button::kDecide);
    const GameState& state = GameState::Get();
    EXPECT_EQ(state.matchSettings.playContext, 5);
    EXPECT_EQ(state.matchSettings.gameKind, GetParam().gameKind);
    EXPECT_EQ(state.matchSettings.playerCount, 1);
    EXPECT_EQ(state.matchSettings.fromTitle, 1);
    EXPECT_EQ(state.matchSettings.titleFlag, 1);
    EXPECT_EQ(state.playerSetups[0].control & 0x7, 0x2);
    for (const GameState::PlayerSetup& setup : state.playerSetups) {
        EXPECT_EQ(setup.gumoLevel, 0) << "a quick game carries no character levels";
    }
    EXPECT_EQ((state.playerSetups[0].klotLevel & 0x4000) != 0, GetParam().fourBlockSeat);
    EXPECT_EQ((state.playerSetups[1].control >> 3) & 0xF, 1) << "the second seat stands by as computer 1";
    Frames(16 + 2);
    EXPECT_EQ(ScreenFade::GetBrightness(0), ScreenFade::kWhite);
    EXPECT_EQ(title_->GetState(), OutgameObject::kStateLeave);
    EXPECT_EQ(title_->GetReturnScene(), 7u);
}

INSTANTIATE_TEST_SUITE_P(Table, TitleQuickGameTest,
                         ::testing::Values(QuickCase{button::kLeft, 11, false}, QuickCase{button::kRight, 12, true}));

// While the endless scene is still to be built a quick game says so instead of leaving for an
// empty scene: nothing is written, the title stays, and once the notice has gone its buttons
// take keys again where they were (back still asks whether to quit).
struct QuickLaterCase {
    uint32_t direction;
    bool byPointer;
};
class TitleQuickGameLaterTest : public TitleObjectTest, public ::testing::WithParamInterface<QuickLaterCase> {};

TEST_P(TitleQuickGameLaterTest, ShowsTheNoticeAndKeepsTheTitle) {
    ReachMenu();
    Press(GetParam().direction);
    const int32_t button = title_->GetCursor();
    if (GetParam().byPointer) {
        title_->HandlePointer(kTapped, static_cast<uint32_t>(button));
    } else {
        Press(button::kDecide);
    }
    ASSERT_NE(title_->GetLaterNotice(), nullptr);
    Frames(30);
    EXPECT_EQ(title_->GetState(), OutgameObject::kStateInput);
    EXPECT_FALSE(title_->IsMenuEnabled());
    EXPECT_EQ(ScreenFade::GetBrightness(0), 0.0f) << "no fade to a scene";
    EXPECT_EQ(GameState::Get().matchSettings.fromTitle, 0);
    EXPECT_EQ(GameState::Get().matchSettings.playContext, -1);
    Press(button::kCancel);
    EXPECT_FALSE(title_->IsQuitPopupOpen()) << "the notice takes the keys";

    title_->GetLaterNotice()->Kill();
    Frame();
    EXPECT_EQ(title_->GetLaterNotice(), nullptr);
    Frame();
    EXPECT_TRUE(title_->IsMenuEnabled());
    EXPECT_EQ(title_->GetCursor(), button);
    Press(button::kCancel);
    EXPECT_TRUE(title_->IsQuitPopupOpen());
}

INSTANTIATE_TEST_SUITE_P(Table, TitleQuickGameLaterTest,
                         ::testing::Values(QuickLaterCase{button::kLeft, false}, QuickLaterCase{button::kRight, false},
                                           QuickLaterCase{button::kLeft, true}));

TEST_F(TitleObjectTest, AClickOnAnotherButtonMovesTheCursorAndDecides) {
    ReachMenu();
    title_->HandlePointer(kTapped, TitleObject::kButtonQuit);
    EXPECT_EQ(title_->GetCursor(), TitleObject::kButtonQuit);
    EXPECT_TRUE(title_->IsQuitPopupOpen());
}

// A shape value that names no button (the hit shapes are the four buttons' indices) moves
// nothing: the cursor never leaves the buttons.
TEST_F(TitleObjectTest, APointerOnNoButtonLeavesTheCursor) {
    ReachMenu();
    for (const uint32_t shape : {uint32_t{TitleObject::kButtonCount}, 0x80000000u, 0xFFFFFFFFu}) {
        title_->HandlePointer(kEntered, shape);
        EXPECT_EQ(title_->GetCursor(), TitleObject::kButtonMainMenu) << shape;
    }
    EXPECT_EQ(title_->GetSounds().cursor, 0u);
}

TEST_F(TitleObjectTest, PointerMessagesWaitForTheMenu) {
    ScreenFade::SetBrightness(0, ScreenFade::kBlack);
    title_->HandlePointer(kEntered, TitleObject::kButtonQuit);
    title_->HandlePointer(kTapped, TitleObject::kButtonQuit);
    EXPECT_EQ(title_->GetCursor(), TitleObject::kButtonMainMenu);
    EXPECT_FALSE(title_->IsQuitPopupOpen());
    ScreenFade::SetBrightness(0, 0.0f);
    ReachMenu();
    title_->OpenQuitPopup();
    title_->HandlePointer(kEntered, TitleObject::kButtonBlob);
    EXPECT_EQ(title_->GetCursor(), TitleObject::kButtonMainMenu);
    EXPECT_EQ(title_->GetSounds().cursor, 0u);
}

TEST_F(TitleObjectTest, TheQuitQuestionAnswersNoOnCancel) {
    ReachMenu();
    title_->OpenQuitPopup();
    ObjTitleQuitPopup* popup = title_->GetQuitPopup();
    ASSERT_NE(popup, nullptr);
    Frames(2);
    EXPECT_EQ(popup->GetSelection(), ObjTitleQuitPopup::kNo);
    popup->HandleInput(1u << TwoButtonPopup::kSlotRight);
    ASSERT_EQ(popup->GetSelection(), ObjTitleQuitPopup::kYes);
    popup->HandleInput(1u << TwoButtonPopup::kSlotCancel);
    EXPECT_TRUE(popup->IsAnswered());
    EXPECT_EQ(popup->GetSelection(), ObjTitleQuitPopup::kNo);
    Frame();
    EXPECT_EQ(title_->GetState(), OutgameObject::kStateInput);
}

TEST_F(TitleObjectTest, TakesTheInputDeviceMessage) {
    app::input::MsgChangeLastInputDevice keyboard(1);
    EXPECT_TRUE(title_->DispatchMessage(keyboard));
    app::input::MsgChangeLastInputDevice pad(0);
    EXPECT_TRUE(title_->DispatchMessage(pad));
}

// The start-up notices turned the unplugged-pad banner off; from the title on it is shown.
TEST_F(TitleObjectTest, TheTitleTurnsThePadNoticesBackOn) {
    auto* devices = static_cast<DeviceDisconnectionManager*>(rk::game::GameServiceClass::Instantiate(
        DeviceDisconnectionManager::GetClassRecordStatic(), &heap_));
    ASSERT_NE(devices, nullptr);
    game_->AddService(devices);
    ASSERT_FALSE(devices->IsNoticeEnabled());
    rk::game::GameObject* again = TitleObject::Create(&heap_);
    EXPECT_TRUE(devices->IsNoticeEnabled());
    game_->AddGameObject(again);
    again->Kill();
    game_->RemoveKilledObjects();
    game_->RemoveService(devices);
}

}  // namespace title_object_test
}  // namespace app::ui
