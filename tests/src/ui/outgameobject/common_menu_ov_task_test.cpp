#include "src/ui/outgameobject/common_menu_ov_task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/scene_sequence.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/ui/menu_selection_state.h"
#include "src/system/input.h"
#include "src/system/task_manager.h"
#include "tests/src/game/scene_sequence_no_packages.h"
#include "tests/src/ui/outgameobject/scripted_input.h"

namespace {

namespace button = Input::button;
using app::ui::CommonMenuOVCore;

// Three rows down the middle of the screen; the last repeats while held. Centred units: row i
// covers x -100..100 and y 120 - 100 i..200 - 100 i, that is pixels 860..1060 x 340 + 100 i..420 + 100 i.
constexpr float kRowSize[2] = {200.0f, 80.0f};
constexpr float kRowTopLeft[3][2] = {{-100.0f, 200.0f}, {-100.0f, 100.0f}, {-100.0f, 0.0f}};
constexpr int32_t kRowX = 960;
constexpr int32_t kRowY[3] = {380, 480, 580};

// A lobby screen as a task, as the online lobby builds one: it fills its item table, reads the
// pointer itself (press, hold, release) in its input state, takes decide and cancel from the
// pad, and leaves on cancel. It logs the hooks the base calls.
class LobbyTask final : public CommonMenuOVTask {
public:
    LobbyTask(TaskBase* parent, app::ui::CommonInput* input) : CommonMenuOVTask(parent) {
        SetInput(input);
        InitItems(3);
        for (int32_t i = 0; i < 3; ++i) SetItemCasts(i, kRowTopLeft[i], kRowSize, i == 2);
    }

    void Update() override {
        CommonMenuOVTask::Update();
        if (!drivesInput || GetState() != kStateInput || IsAnimationPending() || !IsInputEnabled()) return;
        StepPointer();
        if (IsDecideInput()) {
            SetDecidedByButton(true);
            DecideCurrent(kActionDecide);
        } else if (GetInput()->IsPressed(0, button::kCancel)) {
            DecideCurrent(kActionCancel);
        }
    }

    bool OnCursorMove(int32_t item) override {
        log.push_back("move " + std::to_string(item));
        return true;
    }
    void OnAction(int32_t action, int32_t item) override {
        log.push_back("action " + std::to_string(action) + " " + std::to_string(item));
        if (action == kActionCancel) LeaveMenu();
    }
    void OnCursorSettled(int32_t item) override { log.push_back("settled " + std::to_string(item)); }
    void OnMenuStart() override { log.push_back("start"); }
    bool OnAnimationEnd(const char* layer, int32_t kind) override {
        log.push_back(std::string("end ") + layer + " " + std::to_string(kind));
        return keepPending;
    }

    void WaitForLayer(OrvaniteScenePlayer* player, const char* layer, int32_t kind) { SetPendingAnimation(player, layer, kind); }
    void FindItemsByMask() { SetHitMaskMode(true); }
    void SetRowId(int32_t item, int32_t id) { SetItemId(item, id, false); }
    using CommonMenuOVCore::SetItemEnabled;

    std::vector<std::string> log;
    bool drivesInput = true;
    bool keepPending = false;

private:
    void StepPointer() {
        app::ui::CommonInput* input = GetInput();
        float point[2];
        input->GetPointerPosition(point);
        if (input->IsHold(0, button::kMouseDecide)) {
            PointerStep(point);
            return;
        }
        if (GetPointerState() != kPointerBegan && GetPointerState() != kPointerHeldDown) return;
        if (!IsClickCancelled()) {
            SetPointerState(kPointerReleased);
            PointerStep(point);
        }
        SetPointerState(kPointerIdle);
        SetClickCancelled(false);
    }
};

app::ui::test::ScriptedInput g_input;

CommonMenuTask* MakeLobby(TaskBase* parent, rk::game::GameManager* /*manager*/, uint32_t /*id*/, const MenuScreenSetup& /*setup*/) {
    return new LobbyTask(parent, &g_input);
}

class CommonMenuOVTaskTest : public ::testing::Test {
protected:
    static constexpr uint32_t kLobbyScreen = 3;

    void SetUp() override {
        TaskManager::Init();
        MenuSelectionState::Reset();
        OutgameTask::ResetSharedPointer();
        SceneSequence::SetPackageLoader(&packages_);
        g_input.Release();
        g_input.Point(0, 0);
    }
    void TearDown() override {
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::DeleteDeadTasks();
        SceneSequence::SetPackageLoader(nullptr);
        MainMenuSeq::SetScreenCreator(kLobbyScreen, nullptr);
    }
    // A lobby on its own, past its start: in the input state with the cursor on the first row.
    LobbyTask* MakeStartedLobby() {
        SceneSequence::Init(SceneSequence::kSceneTitle);
        auto* lobby = new LobbyTask(nullptr, &g_input);
        lobby->Update();
        lobby->Update();
        lobby->log.clear();
        return lobby;
    }
    void Frame() {
        SceneSequence::Update(nullptr);
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    static void Step(LobbyTask* lobby, int frames = 1) {
        for (int i = 0; i < frames; ++i) lobby->Update();
    }
    // The pointer goes down on the spot, is held for `held` more frames, then comes up.
    static void Click(LobbyTask* lobby, int32_t x, int32_t y, int held, int32_t slideToY = -1) {
        g_input.Point(x, y);
        g_input.Press(button::kMouseDecide);
        Step(lobby);
        for (int i = 0; i < held; ++i) {
            if (slideToY >= 0) g_input.Point(x, slideToY);
            g_input.Hold(button::kMouseDecide, false);
            Step(lobby);
        }
        g_input.Release();
        Step(lobby);
    }

    app_test::NoScenePackages packages_;
};

TEST_F(CommonMenuOVTaskTest, StartsWithoutAFadeWaitAndReadsNoInputOfItsOwn) {
    SceneSequence::Init(SceneSequence::kSceneTitle);
    auto* lobby = new LobbyTask(nullptr, &g_input);
    lobby->drivesInput = false;
    EXPECT_EQ(lobby->GetState(), OutgameTask::kStateFadeInToStart);
    Step(lobby);
    EXPECT_EQ(lobby->GetState(), OutgameTask::kStateStart);
    EXPECT_TRUE(lobby->log.empty());
    Step(lobby);
    EXPECT_EQ(lobby->GetState(), OutgameTask::kStateInput);
    EXPECT_EQ(lobby->log, (std::vector<std::string>{"start"}));
    // The base neither decides, cancels, navigates nor follows the pointer in its input state.
    g_input.Point(kRowX, kRowY[1]);
    for (const uint32_t mask : {button::kDecide, button::kCancel, button::kMouseDecide, button::kDown}) {
        g_input.Press(mask);
        Step(lobby);
        g_input.Release();
        Step(lobby);
    }
    EXPECT_EQ(lobby->log, (std::vector<std::string>{"start"}));
    EXPECT_EQ(lobby->GetState(), OutgameTask::kStateInput);
    EXPECT_EQ(lobby->GetCursor(), 0);
    EXPECT_EQ(lobby->GetResults().decided, 0);
}

// The pointer rules of the layout-scene menus, as a task that drives them sees them.
TEST_F(CommonMenuOVTaskTest, ThePointerPressesClicksSlidesAndRepeatsAsOnTheObjectSide) {
    struct Case {
        const char* label;
        int32_t row;
        int held;
        int32_t slideToY;  // -1: no slide
        std::vector<std::string> log;
        int32_t cursor;
    };
    const Case cases[] = {
        {"a click decides the row it moved to", 1, 2, -1, {"move 1", "action 0 1"}, 1},
        {"a click on the current row only decides", 0, 0, -1, {"action 0 0"}, 0},
        {"sliding onto another row moves there and cancels the click", 0, 2, kRowY[1], {"move 1"}, 1},
        {"a press beside the rows does nothing", -1, 1, -1, {}, 0},
        {"holding the repeating row decides after 16 frames, then every 9, and settles", 2, 25, -1,
         {"action 0 2", "action 0 2", "settled 2"}, 0},
    };
    for (const Case& c : cases) {
        LobbyTask* lobby = MakeStartedLobby();
        Click(lobby, c.row >= 0 ? kRowX : 100, c.row >= 0 ? kRowY[c.row] : 100, c.held, c.slideToY);
        EXPECT_EQ(lobby->log, c.log) << c.label;
        EXPECT_EQ(lobby->GetCursor(), c.cursor) << c.label;
        TaskManager::KillAll();
        TaskManager::DeleteDeadTasks();
        SceneSequence::Shutdown();
    }
}

// Unlike the object menu (whose test shows the other side), the task's mask lookup takes an
// item of that id even when it is disabled; the rectangle lookup still skips it.
TEST_F(CommonMenuOVTaskTest, TheHitMaskFindsADisabledItemOfThatId) {
    LobbyTask* lobby = MakeStartedLobby();
    // Without a bitmap every point reads id 0.
    lobby->FindItemsByMask();
    for (int32_t i = 0; i < 3; ++i) lobby->SetRowId(i, i == 1 ? 0 : 5);
    lobby->SetItemEnabled(1, false);
    const float point[2] = {static_cast<float>(kRowX), static_cast<float>(kRowY[1])};
    EXPECT_EQ(lobby->FindItemAt(point, true), 1);
    EXPECT_EQ(lobby->FindItemAt(point, false), -1);
}

TEST_F(CommonMenuOVTaskTest, APendingLayerHoldsTheScreenUntilItsEndIsAccepted) {
    LobbyTask* lobby = MakeStartedLobby();
    // Without a player the layer counts as ended at once.
    lobby->keepPending = true;
    lobby->WaitForLayer(nullptr, "lobby_in", 4);
    EXPECT_FALSE(lobby->IsButtonInputEnabled());
    g_input.Press(button::kDecide);
    Step(lobby, 2);
    EXPECT_EQ(lobby->log, (std::vector<std::string>{"end lobby_in 4", "end lobby_in 4"}));
    EXPECT_TRUE(lobby->IsAnimationPending());
    lobby->keepPending = false;
    lobby->log.clear();
    g_input.Release();
    Step(lobby);
    EXPECT_EQ(lobby->log, (std::vector<std::string>{"end lobby_in 4"}));
    EXPECT_FALSE(lobby->IsAnimationPending());
    EXPECT_TRUE(lobby->IsButtonInputEnabled());
    // A name of 29 characters waits for nothing.
    lobby->WaitForLayer(nullptr, "a_layer_name_of_29_characters", 1);
    EXPECT_FALSE(lobby->IsAnimationPending());
}

// The return button's cancel becomes the menu's cancel on the object side only.
TEST_F(CommonMenuOVTaskTest, TheReturnButtonsDecideIsNoActionOfTheTask) {
    LobbyTask* lobby = MakeStartedLobby();
    lobby->OnButtonEvent(2, CommonMenuOVCore::kEventDecide);
    lobby->OnButtonEvent(1, CommonMenuOVCore::kEventDecide);
    EXPECT_TRUE(lobby->log.empty());
    EXPECT_TRUE(lobby->IsDecidedByButton());
    lobby->OnButtonEvent(0, CommonMenuOVCore::kEventPress);
    EXPECT_TRUE(lobby->IsClickCancelled());
    EXPECT_EQ(lobby->GetPointerState(), CommonMenuOVCore::kPointerBegan);
}

TEST_F(CommonMenuOVTaskTest, OutsideTheMenuSequenceCancelClosesAndLeavesToSceneOne) {
    LobbyTask* lobby = MakeStartedLobby();
    g_input.Press(button::kDecide);
    Step(lobby);
    g_input.Release();
    EXPECT_EQ(lobby->log, (std::vector<std::string>{"action 0 0"}));
    EXPECT_TRUE(lobby->IsDecidedByButton());
    g_input.Press(button::kCancel);
    Step(lobby);
    g_input.Release();
    EXPECT_EQ(lobby->GetState(), OutgameTask::kStateClose);
    EXPECT_EQ(lobby->GetReturnScene(), CommonMenuOVTask::kLeaveScene);
    std::vector<int32_t> states;
    for (int i = 0; i < 3; ++i) {
        Step(lobby);
        states.push_back(lobby->GetState());
    }
    EXPECT_EQ(states, (std::vector<int32_t>{OutgameTask::kStateClosed, OutgameTask::kStateLeave, OutgameTask::kStateLeave}));
    EXPECT_EQ(SceneSequence::GetRequestedScene(), CommonMenuOVTask::kLeaveScene);
}

TEST_F(CommonMenuOVTaskTest, InsideTheMenuSequenceCancelGoesBackToThePreviousScreenAtOnce) {
    MainMenuSeq::SetScreenCreator(kLobbyScreen, &MakeLobby);
    SceneSequence::Init(SceneSequence::kSceneAttention);
    SceneSequence::RequestScene(SceneSequence::kSceneMainMenu);
    for (int i = 0; i < 4; ++i) Frame();
    MainMenuSeq* seq = MainMenuSeq::GetInstance();
    ASSERT_NE(seq, nullptr);
    MainMenuSeq::RequestScreen(kLobbyScreen);
    for (int i = 0; i < 4; ++i) Frame();
    auto* lobby = dynamic_cast<LobbyTask*>(seq->GetCurrentScreenTask());
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->GetInMenuSequence(), 1);
    EXPECT_EQ(lobby->GetState(), OutgameTask::kStateInput);
    EXPECT_EQ(seq->GetHistoryCount(), 2u);

    g_input.Press(button::kCancel);
    Frame();
    g_input.Release();
    EXPECT_EQ(lobby->GetState(), OutgameTask::kStateLeave);
    Frame();
    EXPECT_EQ(seq->GetClosingScreenTask(), nullptr);  // it could be left at once and is gone
    Frame();
    EXPECT_EQ(seq->GetHistoryCount(), 1u);
    EXPECT_EQ(seq->GetHistoryEntry(0), 1u);
    EXPECT_EQ(dynamic_cast<LobbyTask*>(seq->GetCurrentScreenTask()), nullptr);
    EXPECT_EQ(SceneSequence::GetCurrentScene(), SceneSequence::kSceneMainMenu);
}

}  // namespace
