#include "src/ui/outgameobject/outgame_task.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "src/ui/outgame_context.h"
#include "src/game/scene_sequence.h"
#include "src/ui/outgameobject/deprecated_task.h"
#include "src/ui/outgameobject/main_menu_base_task.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/src/system/support/game_world.h"
#include "tests/src/ui/outgameobject/accepted_invitation.h"
#include "tools/layout_writer/layout_writer.h"

namespace {

// Buttons a test holds for the next update: pressed (the trigger word), repeated and held,
// and where the pointer is.
class ScriptedInput final : public app::ui::CommonInput {
public:
    bool IsHold(uint32_t /*player*/, uint32_t mask) override { return (hold & mask) != 0; }
    bool IsPressed(uint32_t /*player*/, uint32_t mask) override { return (pressed & mask) != 0; }
    bool IsRepeated(uint32_t /*player*/, uint32_t mask) override { return (repeated & mask) != 0; }
    int32_t GetPointerX() override { return x; }
    int32_t GetPointerY() override { return y; }
    void Clear() { pressed = repeated = hold = 0; }

    uint32_t pressed = 0;
    uint32_t repeated = 0;
    uint32_t hold = 0;
    int32_t x = 0;
    int32_t y = 0;
};

constexpr uint32_t kUp = 0x40, kDown = 0x80, kLeft = 0x20, kRight = 0x10, kMouse = 0x2000;

// A screen whose items are the left and right halves of the virtual screen (codes 7 and 8),
// recording what it decided.
class ProbeTask final : public OutgameTask {
public:
    explicit ProbeTask(ScriptedInput* input) : OutgameTask(nullptr) { SetInput(input); }
    int32_t HitTestPointer(uint32_t x, uint32_t /*y*/) override {
        ++hitTests;
        return pointerItems ? (x < 960 ? 7 : 8) : 0;
    }
    void OnDecide(int32_t cursor) override { decided.push_back(cursor); }
    bool pointerItems = false;
    std::vector<int32_t> decided;
    int32_t hitTests = 0;
};

// Items in a row of three: 0 -> 1 down (no repeat), 1 -> 2 down (repeat), 0 -> 2 right.
constexpr OutgameNavItem kItems[] = {
    {"a", {-1, 1, -1, 2}, {0, 0, 0, 0}},
    {"b", {0, 2, -1, -1}, {0, 1, 0, 0}},
    {"c", {1, -1, 0, -1}, {1, 0, 1, 1}},
};
constexpr OutgameNavTable kTable{kItems, 3};

class OutgameTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        TaskManager::Init();
        OutgameTask::ResetSharedPointer();
        SceneSequence::Init(SceneSequence::kSceneTitle);
    }
    void TearDown() override {
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    ProbeTask* MakeInputTask() {
        auto* task = new ProbeTask(&input);
        task->SetNavigationTable(&kTable);
        task->SetState(OutgameTask::kStateInput);
        return task;
    }
    ScriptedInput input;
};

struct StateCase {
    int32_t start;
    std::vector<int32_t> after;  // the state after each update
};
class OutgameTaskStateTest : public OutgameTaskTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(OutgameTaskStateTest, PassesThroughTheFixedStatesWithoutWaitingForAFade) {
    auto* task = new ProbeTask(&input);
    task->SetReturnScene(SceneSequence::kSceneMainMenu);
    task->SetState(GetParam().start);
    for (int32_t expected : GetParam().after) {
        task->Update();
        EXPECT_EQ(task->GetState(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OutgameTaskStateTest,
                         ::testing::Values(StateCase{2, {4, 11, 13, 0}}, StateCase{3, {7, 7}}, StateCase{14, {0}},
                                           StateCase{8, {8}}, StateCase{15, {15}}));

TEST_F(OutgameTaskTest, LeavesToItsReturnSceneAfterPushingThePushScene) {
    auto* task = new ProbeTask(&input);
    task->SetReturnScene(SceneSequence::kSceneMainMenu);
    task->SetPushScene(SceneSequence::kSceneTitle);
    task->Update();  // state 0 leaves at once
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneMainMenu);
    ASSERT_GE(SceneSequence::GetReturnStackTop(), 0);
    EXPECT_EQ(SceneSequence::GetReturnStackEntry(static_cast<uint32_t>(SceneSequence::GetReturnStackTop())),
              SceneSequence::kSceneTitle);
}

TEST_F(OutgameTaskTest, LeavingWithoutAReturnScenePopsTheReturnStack) {
    SceneSequence::PushScene(SceneSequence::kSceneDemo);
    auto* task = new ProbeTask(&input);
    task->SetReturnScene(OutgameTask::kNoScene);
    task->Update();
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneDemo);
}

TEST_F(OutgameTaskTest, AMenuScreenIsLeftOnlyFromTheLeaveState) {
    MainMenuBaseTask task(nullptr, MainMenuBaseTask::SetupRecord{});
    EXPECT_EQ(task.GetState(), OutgameTask::kStateStart);
    EXPECT_FALSE(task.CanLeave());
    task.SetState(OutgameTask::kStateLeave);
    EXPECT_TRUE(task.CanLeave());
}

TEST_F(OutgameTaskTest, HeldDirectionFollowsOnlyLinksThatAllowRepeat) {
    ProbeTask* task = MakeInputTask();
    input.pressed = input.repeated = kDown;
    task->Update();
    EXPECT_EQ(task->GetCursor(), 1);
    EXPECT_TRUE(task->WasMoved());
    EXPECT_FALSE(task->WasMovedByRepeat());
    EXPECT_EQ(task->GetSettleCountdown(), OutgameTask::kSettleFrames);

    // Item 1's down link repeats; item 2's does not exist.
    input.pressed = 0;
    input.repeated = kDown;
    task->Update();
    EXPECT_EQ(task->GetCursor(), 2);
    EXPECT_EQ(task->GetPreviousCursor(), 1);
    EXPECT_FALSE(task->WasMovedByRepeat()) << "vertical moves never count as repeated";

    // Back to item 0, whose down link does not repeat: a pulse does nothing.
    task->SetCursorValue(0);
    task->Update();
    EXPECT_EQ(task->GetCursor(), 0);
}

TEST_F(OutgameTaskTest, AHorizontalMoveOverridesAVerticalOneOfTheSameFrame) {
    ProbeTask* task = MakeInputTask();
    input.pressed = kDown | kRight;
    task->Update();
    EXPECT_EQ(task->GetCursor(), 2);
    EXPECT_EQ(task->GetPreviousCursor(), 0);
}

TEST_F(OutgameTaskTest, RepeatedHorizontalMoveIsMarkedAsRepeated) {
    ProbeTask* task = MakeInputTask();
    task->SetCursorValue(2);
    input.repeated = kLeft;
    task->Update();
    EXPECT_EQ(task->GetCursor(), 0);
    EXPECT_TRUE(task->WasMovedByRepeat());
}

TEST_F(OutgameTaskTest, DecideReportsTheCursorAndCancelOnlyFlags) {
    ProbeTask* task = MakeInputTask();
    task->SetCursorValue(1);
    input.pressed = 0x8;  // start is part of the decide mask
    task->Update();
    EXPECT_EQ(task->GetState(), OutgameTask::kStateDecided);
    EXPECT_EQ(task->decided, std::vector<int32_t>{1});
    EXPECT_EQ(task->GetResults().decidedByAction, 1);

    ProbeTask* other = MakeInputTask();
    input.pressed = 0x2 | kDown;
    other->Update();
    EXPECT_EQ(other->GetResults().cancelled, 1);
    EXPECT_EQ(other->GetCursor(), 0) << "a cancel ends the frame before navigation";
    EXPECT_EQ(other->GetState(), OutgameTask::kStateInput);
}

TEST_F(OutgameTaskTest, InputLockStopsEverythingButTheCountdown) {
    ProbeTask* task = MakeInputTask();
    input.pressed = kDown;
    task->Update();
    ASSERT_EQ(task->GetSettleCountdown(), OutgameTask::kSettleFrames);
    task->SetInputLocked(true);
    input.pressed = 0x1;
    task->Update();
    EXPECT_EQ(task->GetSettleCountdown(), OutgameTask::kSettleFrames - 1);
    EXPECT_EQ(task->GetState(), OutgameTask::kStateInput);
}

TEST_F(OutgameTaskTest, AClickCountsOnlyWhenReleasedOnTheItemWhereItBegan) {
    ProbeTask* task = MakeInputTask();
    task->pointerItems = true;
    input.x = 100;
    input.pressed = input.hold = kMouse;
    task->Update();
    input.pressed = 0;
    input.x = 1500;  // slides onto the other item
    task->Update();
    input.hold = 0;
    task->Update();
    EXPECT_TRUE(task->decided.empty());

    input.x = 1500;
    input.pressed = input.hold = kMouse;
    task->Update();
    input.pressed = input.hold = 0;
    task->Update();
    EXPECT_EQ(task->GetState(), OutgameTask::kStateDecided);
    EXPECT_EQ(task->decided.size(), 1u);
    EXPECT_EQ(task->GetResults().decidedByAction, 0) << "a screen's own code decides without the action flag";
}

TEST_F(OutgameTaskTest, AnotherScreenSetKeepsAPointerOfItsOwn) {
    auto* task = MakeInputTask();
    input.x = 100;
    input.y = 100;
    task->Update();
    task->Update();
    ASSERT_EQ(task->hitTests, 1);
    {
        app::ui::ScreenSet other;
        app::ui::ScreenSetScope scope(&other);
        task->Update();
        EXPECT_EQ(task->hitTests, 2);
    }
    task->Update();
    EXPECT_EQ(task->hitTests, 2);
}

TEST_F(OutgameTaskTest, MissingLayersAnswerNeutralValues) {
    ProbeTask* task = MakeInputTask();
    EXPECT_EQ(task->GetLayerFrame(false, "missing"), 0.0f);
    EXPECT_FALSE(task->IsLayerAnimation(false, "missing", "in"));
    const float point[2] = {0.0f, 0.0f};
    EXPECT_FALSE(task->HitTestCast("missing", point));
}

// Layout "fixture": scene "main" with the one layer "ui".
TEST_F(OutgameTaskTest, SceneLayersComeFromTheGivenProjectElseFromTheScenePlayers) {
    std::vector<uint8_t> file = layout_writer::WriteLayout(Orvanite::test::OneLayer({Orvanite::test::ImageCast("box", 1, 8, 8, 0)}));
    Orvanite::LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), Orvanite::LoadError::kNone);
    std::unique_ptr<Orvanite::Project> project = Orvanite::Project::CreateFromData(data);
    ProbeTask* task = MakeInputTask();
    task->SetupSceneLayers(false, "main", project.get());
    ASSERT_EQ(task->GetCachedLayers().size(), 1u);
    EXPECT_EQ(task->GetCachedLayers()[0]->GetName(), "ui");
    // Without a project of its own nor a scene player, or with a scene the project lacks,
    // the kept layers stay.
    task->SetupSceneLayers(false, "main", nullptr);
    task->SetupSceneLayers(false, "missing", project.get());
    EXPECT_EQ(task->GetCachedLayers().size(), 1u);
    task->ClearSceneLayers();
    EXPECT_TRUE(task->GetCachedLayers().empty());
    // The scene player's project, unless told to skip it.
    OrvaniteSceneSource source;
    source.project = project.get();
    task->SetScenePlayer(std::make_unique<OrvaniteScenePlayer>(task, source, "main"));
    task->SetupSceneLayers(true, "main", nullptr);
    EXPECT_TRUE(task->GetCachedLayers().empty());
    task->SetupSceneLayers(false, "main", nullptr);
    EXPECT_EQ(task->GetCachedLayers().size(), 1u);
    task->SetScenePlayer(nullptr);
}

class DeprecatedTaskTest : public app_test::GameWorldTest {
protected:
    void Frame() {
        TaskManager::Execute();
        manager->RemoveKilledObjects();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
};

class LeavableScreen final : public app::ui::OutgameObject {
public:
    using app::ui::OutgameObject::OutgameObject;
    bool CanLeave() override { return mayLeave; }
    bool mayLeave = false;
};

TEST_F(DeprecatedTaskTest, AScreenWrapperAsksTheScreenFromItsFirstUpdate) {
    SceneSequence::Init(SceneSequence::kSceneTitle);
    auto* screen = new (&heap) LeavableScreen(&heap);
    manager->AddGameObject(screen);
    auto* wrapper = new DeprecatedTask(nullptr, screen);
    wrapper->SetReturnScene(SceneSequence::kSceneMainMenu);
    EXPECT_EQ(wrapper->GetState(), OutgameTask::kStateLeave);
    Frame();
    EXPECT_FALSE(wrapper->CanLeave());
    EXPECT_NE(SceneSequence::GetRequestedScene(), SceneSequence::kSceneMainMenu);
    screen->mayLeave = true;
    Frame();
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneMainMenu);

    const rk::game::GameObjectHandle handle(screen);
    TaskBase::Kill(wrapper);
    Frame();
    EXPECT_FALSE(handle.IsAlive()) << "the screen dies with its wrapper";
    SceneSequence::Shutdown();
}

TEST_F(DeprecatedTaskTest, APlainObjectWrapperLeavesOnceTheObjectIsKilled) {
    SceneSequence::Init(SceneSequence::kSceneTitle);
    rk::game::GameObject* object = AddObject();
    auto* wrapper = new DeprecatedTask(nullptr, object);
    wrapper->SetReturnScene(SceneSequence::kSceneMainMenu);
    for (int i = 0; i < 4; ++i) Frame();  // 4 -> 11 -> 13 -> 0, then asks
    EXPECT_EQ(wrapper->GetState(), OutgameTask::kStateLeave);
    EXPECT_NE(SceneSequence::GetRequestedScene(), SceneSequence::kSceneMainMenu);
    object->Kill();
    EXPECT_TRUE(wrapper->CanLeave());
    Frame();
    // The object is collected now; a wrapper whose object is gone may be left as well.
    EXPECT_TRUE(wrapper->CanLeave());
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneMainMenu);
    SceneSequence::Shutdown();
}

// While an invitation is being accepted a task only notes it; afterwards it goes on where it
// was, unless it was told to stop on an invitation.
TEST_F(OutgameTaskTest, AnAcceptedInvitationHoldsTheTaskAndOnlyAStoppingTaskStaysHeld) {
    for (const bool stop : {false, true}) {
        auto* task = new ProbeTask(&input);
        task->SetStopOnInvitation(stop);
        task->SetState(OutgameTask::kStateFadeInToStart);
        {
            app::ui::test::AcceptedInvitation invitation;
            ASSERT_TRUE(invitation.IsAccepting());
            for (int i = 0; i < 3; ++i) task->Update();
            EXPECT_EQ(task->GetState(), OutgameTask::kStateFadeInToStart) << stop;
            EXPECT_TRUE(task->WasInvitationSeen());
            invitation.End();
        }
        task->Update();
        EXPECT_EQ(task->GetState(), stop ? OutgameTask::kStateFadeInToStart : OutgameTask::kStateStart) << stop;
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
}

}  // namespace
