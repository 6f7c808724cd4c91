#include "src/ui/outgameobject/outgame_object.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/ui/outgame_context.h"
#include "src/game/scene_sequence.h"
#include "src/graphic/draw_list.h"
#include "src/ui/menu_selection_state.h"
#include "src/system/input.h"
#include "src/system/task_manager.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/src/ui/outgameobject/accepted_invitation.h"
#include "tests/src/ui/outgameobject/scripted_input.h"

namespace app::ui {
namespace {

namespace button = Input::button;

// A screen whose pointer items are 100-pixel columns: x / 100 + 4 is the code, 0 left of 400.
class ProbeScreen final : public OutgameObject {
public:
    using OutgameObject::OutgameObject;
    int32_t HitTestItem(uint32_t x, uint32_t /*y*/) override {
        ++hitTests;
        return x < 400 ? 0 : static_cast<int32_t>(x / 100);
    }
    void OnDecide(int32_t cursor) override { decided.push_back(cursor); }
    bool CanLeave() override { return leaveAllowed; }
    std::vector<int32_t> decided;
    bool leaveAllowed = true;
    int32_t hitTests = 0;
};

// Four items in a row (0..3, left and right) over a second row (4..7); the links down from
// the first row repeat only for item 1, the right links repeat everywhere.
TitleItemRecord Item(int16_t up, int16_t down, int16_t left, int16_t right, uint8_t repeatDown) {
    TitleItemRecord item;
    item.up = up;
    item.down = down;
    item.left = left;
    item.right = right;
    item.repeatDown = repeatDown;
    item.repeatRight = 1;
    return item;
}

const TitleItemRecord kItems[] = {
    Item(-1, 4, -1, 1, 0), Item(-1, 5, 0, 2, 1), Item(-1, 6, 1, 3, 0), Item(-1, 7, 2, -1, 0),
    Item(0, -1, -1, 5, 0), Item(1, -1, 4, 6, 0), Item(2, -1, 5, 7, 0), Item(3, -1, 6, -1, 0),
};
const NavigationTable kTable{kItems, 8};

class OutgameObjectTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneTitle);
        OutgameObject::ResetSharedPointer();
        ScreenFade::SetBrightness(0, 0.0f);
        screen_ = new (&heap_) ProbeScreen(&heap_);
        screen_->SetInput(&input_);
        screen_->SetItemTable(&kTable);
        screen_->SetState(OutgameObject::kStateInput);
        game_->AddGameObject(screen_);
    }
    void TearDown() override {
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::DeleteDeadTasks();
        UiGameWorld::TearDown();
    }
    void Frame() { screen_->UpdateScreen(1.0f / 60.0f); }

    test::ScriptedInput input_;
    ProbeScreen* screen_ = nullptr;
};

// A column of four items whose down links repeat and whose up links do not.
const TitleItemRecord kColumn[] = {
    {nullptr, -1, 1, -1, -1, 0, 1, 0, 0},
    {nullptr, 0, 2, -1, -1, 0, 1, 0, 0},
    {nullptr, 1, 3, -1, -1, 0, 1, 0, 0},
    {nullptr, 2, -1, -1, -1, 0, 1, 0, 0},
};
const NavigationTable kColumnTable{kColumn, 4};

// Holding a direction for a press frame and three repeat pulses.
struct HoldCase {
    const NavigationTable* table;
    int32_t start;
    uint32_t direction;
    std::vector<int32_t> cursors;  // after the press, then after each pulse
};

class HoldNavigationTest : public OutgameObjectTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldNavigationTest, RepeatPulsesFollowOnlyRepeatingLinks) {
    const HoldCase& c = GetParam();
    screen_->SetItemTable(c.table);
    screen_->SetCursorValue(c.start);
    std::vector<int32_t> seen;
    input_.Press(c.direction);
    Frame();
    seen.push_back(screen_->GetCursor());
    for (int pulse = 0; pulse < 3; ++pulse) {
        input_.Hold(c.direction, false);
        Frame();
        input_.Hold(c.direction, true);
        Frame();
        seen.push_back(screen_->GetCursor());
    }
    EXPECT_EQ(seen, c.cursors);
}

INSTANTIATE_TEST_SUITE_P(Table, HoldNavigationTest,
                         ::testing::Values(HoldCase{&kColumnTable, 0, button::kDown, {1, 2, 3, 3}},  // repeating, then the end
                                           HoldCase{&kColumnTable, 3, button::kUp, {2, 2, 2, 2}},    // moves once
                                           HoldCase{&kTable, 0, button::kRight, {1, 2, 3, 3}},
                                           HoldCase{&kTable, 3, button::kLeft, {2, 2, 2, 2}}));

TEST_F(OutgameObjectTest, RepeatMovesAreMarkedOnlyForTheHorizontalAxis) {
    screen_->SetCursorValue(0);
    input_.Press(button::kRight);
    Frame();
    EXPECT_TRUE(screen_->moved);
    EXPECT_FALSE(screen_->movedByRepeat);
    input_.Hold(button::kRight, true);
    Frame();
    EXPECT_EQ(screen_->GetCursor(), 2);
    EXPECT_TRUE(screen_->movedByRepeat);

    input_.Release();
    screen_->SetItemTable(&kColumnTable);
    screen_->SetCursorValue(0);
    input_.Press(button::kDown);
    Frame();
    input_.Hold(button::kDown, true);
    Frame();
    EXPECT_EQ(screen_->GetCursor(), 2);
    EXPECT_FALSE(screen_->movedByRepeat);
}

TEST_F(OutgameObjectTest, UpAndRightTogetherFollowTheRightLink) {
    screen_->SetCursorValue(5);
    input_.Press(button::kUp | button::kRight);
    Frame();
    EXPECT_EQ(screen_->GetCursor(), 6);
    EXPECT_EQ(screen_->GetPreviousCursor(), 5);
}

TEST_F(OutgameObjectTest, CursorOutsideTheTableDoesNotNavigateButStillDecides) {
    screen_->SetCursorValue(8);
    input_.Press(button::kLeft);
    Frame();
    EXPECT_EQ(screen_->GetCursor(), 8);
    input_.Release();
    input_.Press(button::kStart);
    Frame();
    EXPECT_EQ(screen_->GetState(), OutgameObject::kStateDecided);
    EXPECT_EQ(screen_->decided, (std::vector<int32_t>{8}));
}

TEST_F(OutgameObjectTest, ButtonsSetTheirResultFlags) {
    struct Case {
        uint32_t mask;
        int32_t state;
        bool OutgameObject::Results::*flag;
    };
    const Case cases[] = {
        {button::kDecide, OutgameObject::kStateDecided, &OutgameObject::Results::decidedByAction},
        {button::kCancel, OutgameObject::kStateInput, &OutgameObject::Results::cancelled},
        {button::kFaceTop, OutgameObject::kStateInput, &OutgameObject::Results::topButton},
        {button::kFaceLeft, OutgameObject::kStateInput, &OutgameObject::Results::leftButton},
    };
    for (const Case& c : cases) {
        screen_->results = {};
        screen_->SetState(OutgameObject::kStateInput);
        input_.Release();
        input_.Press(c.mask);
        Frame();
        EXPECT_EQ(screen_->GetState(), c.state) << c.mask;
        EXPECT_TRUE(screen_->results.*c.flag) << c.mask;
    }
}

TEST_F(OutgameObjectTest, InputLockReadsNoButtons) {
    screen_->SetInputLocked(true);
    input_.Press(button::kDecide | button::kRight);
    Frame();
    EXPECT_EQ(screen_->GetState(), OutgameObject::kStateInput);
    EXPECT_EQ(screen_->GetCursor(), 0);
}

TEST_F(OutgameObjectTest, AClickNeedsPressAndReleaseOnTheSameItem) {
    // Down on item 5, up on item 6: no click.
    input_.Point(550, 100);
    input_.Press(button::kMouseDecide);
    Frame();
    input_.Point(650, 100);
    input_.Hold(button::kMouseDecide, false);
    Frame();
    input_.Release();
    Frame();
    EXPECT_TRUE(screen_->decided.empty());

    // Down and up on item 6: its code decides.
    input_.Press(button::kMouseDecide);
    Frame();
    input_.Release();
    Frame();
    EXPECT_EQ(screen_->GetState(), OutgameObject::kStateDecided);
    EXPECT_FALSE(screen_->results.decidedByAction);
}

TEST_F(OutgameObjectTest, SlidingBackOntoTheItemDoesNotRestoreTheClick) {
    input_.Point(550, 100);
    input_.Press(button::kMouseDecide);
    Frame();
    input_.Point(650, 100);
    input_.Hold(button::kMouseDecide, false);
    Frame();
    input_.Point(550, 100);
    Frame();
    input_.Release();
    Frame();
    EXPECT_EQ(screen_->GetState(), OutgameObject::kStateInput);
}

TEST_F(OutgameObjectTest, AnotherScreenSetKeepsAPointerOfItsOwn) {
    // The pointer resting on one spot is hit-tested once...
    input_.Point(550, 100);
    Frame();
    Frame();
    ASSERT_EQ(screen_->hitTests, 1);
    {
        // ...but a screen of another context has never seen that spot.
        ScreenSet other;
        ScreenSetScope scope(&other);
        Frame();
        EXPECT_EQ(screen_->hitTests, 2);
    }
    Frame();
    EXPECT_EQ(screen_->hitTests, 2);
}

TEST_F(OutgameObjectTest, SettleCountdownRunsTwentyFramesAfterAMove) {
    input_.Press(button::kRight);
    Frame();
    EXPECT_EQ(screen_->GetSettleCountdown(), OutgameObject::kSettleFrames);
    EXPECT_EQ(screen_->GetSettleCursor(), 0);
    input_.Release();
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(screen_->GetSettleCountdown(), 0);
}

TEST_F(OutgameObjectTest, StatesFadeInCloseAndLeave) {
    ScreenFade::SetBrightness(0, ScreenFade::kBlack);
    screen_->SetState(OutgameObject::kStateFadeInToStart);
    int frames = 0;
    while (screen_->GetState() == OutgameObject::kStateFadeInToStart && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 16);
    std::vector<int32_t> states;
    for (int i = 0; i < 3; ++i) {
        Frame();
        states.push_back(screen_->GetState());
    }
    EXPECT_EQ(states, (std::vector<int32_t>{OutgameObject::kStateClose, OutgameObject::kStateClosed, OutgameObject::kStateLeave}));
}

TEST_F(OutgameObjectTest, LeavingPopsOrPushesAndChangesScene) {
    SceneSequence::PushScene(SceneSequence::kSceneMainMenu);
    screen_->SetState(OutgameObject::kStateLeave);

    screen_->leaveAllowed = false;
    screen_->SetReturnScene(OutgameObject::kNoScene);
    Frame();
    EXPECT_EQ(SceneSequence::GetReturnStackTop(), 1);

    screen_->leaveAllowed = true;
    Frame();
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneMainMenu);

    SceneSequence::Init(SceneSequence::kSceneTitle);
    screen_->SetReturnScene(SceneSequence::kSceneCharacterSelect);
    screen_->SetPushScene(SceneSequence::kSceneOnlineMenu);
    Frame();
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneCharacterSelect);
    EXPECT_EQ(SceneSequence::GetReturnStackEntry(1), SceneSequence::kSceneOnlineMenu);
}

TEST_F(OutgameObjectTest, TryCloseIsQuietWithoutAnInvitation) {
    EXPECT_FALSE(screen_->TryClose());
    EXPECT_FALSE(screen_->IsClosed());
    EXPECT_FALSE(screen_->IsKilled());
}

// While an invitation is being accepted the screen takes no input and fades to black; once it
// is black it goes, once, and its return state hands the menus and the running mode over.
TEST_F(OutgameObjectTest, AnAcceptedInvitationFreezesTheScreenFadesItOutAndHandsOver) {
    test::AcceptedInvitation invitation;
    ASSERT_TRUE(invitation.IsAccepting());

    input_.Press(button::kDecide | button::kRight);
    Frame();
    EXPECT_TRUE(screen_->decided.empty());
    EXPECT_EQ(screen_->GetState(), OutgameObject::kStateInput);
    EXPECT_EQ(screen_->GetCursor(), 0);

    int32_t frames = 0;
    while (!screen_->IsClosed() && frames < 100) {
        EXPECT_TRUE(screen_->TryClose());
        EXPECT_EQ(screen_->IsKilled(), screen_->IsClosed());
        ++frames;
    }
    EXPECT_EQ(frames, OutgameObject::kFadeFrames);
    EXPECT_TRUE(screen_->IsKilled());
    EXPECT_TRUE(screen_->TryClose()) << "still handing over";

    screen_->ResetReturnState();
    EXPECT_EQ(MenuSelectionState::GetFirstValue(), 6u);
    EXPECT_EQ(invitation.GetChecker()->GetState(), 2u) << "the running mode was told to leave";
    EXPECT_FALSE(screen_->TryClose()) << "the hand-over is done";
}

}  // namespace
}  // namespace app::ui
