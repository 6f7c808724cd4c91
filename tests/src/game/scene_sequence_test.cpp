#include "src/game/scene_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/overlay/system/standin/least_scene.h"
#include "src/system/task_manager.h"

namespace {

// Records what the sequence loads and releases; a load can be held pending.
class FakePackages final : public ScenePackageLoader {
public:
    void Queue(const char* path) override { log.push_back(std::string("load ") + path); }
    [[nodiscard]] bool HasPending() const override { return pending; }
    void ReleaseAll() override { log.push_back("release"); }
    std::vector<std::string> log;
    bool pending = false;
};

class SceneSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        TaskManager::Init();
        SceneSequence::SetPackageLoader(&packages_);
    }
    void TearDown() override {
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::DeleteDeadTasks();
        SceneSequence::SetPackageLoader(nullptr);
        for (uint32_t id = 0; id < SceneSequence::kSceneCount; ++id) SceneSequence::SetSceneTaskCreator(id, nullptr);
    }
    // One frame as the frame bridge runs it: the sequence, then the task tree.
    void Frame() {
        SceneSequence::Update(nullptr);
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    static const char* SceneClass() {
        const auto* task = dynamic_cast<const OutGameStandins::LeastSceneTask*>(SceneSequence::GetSceneTask());
        return task != nullptr ? task->GetClassName() : "";
    }

    FakePackages packages_;
};

TEST_F(SceneSequenceTest, FirstSceneExistsAfterTheFirstUpdate) {
    SceneSequence::Init(SceneSequence::kSceneLogo);
    EXPECT_EQ(SceneSequence::GetSceneTask(), nullptr);
    Frame();
    EXPECT_STREQ(SceneClass(), "clLogo");
    EXPECT_EQ(SceneSequence::GetState(), SceneSequence::kStateRunning);
    EXPECT_EQ(SceneSequence::GetPreviousScene(), SceneSequence::kNoScene);
    EXPECT_EQ(SceneSequence::GetParam(0), SceneSequence::kNoScene);
    EXPECT_EQ(SceneSequence::GetReturnStackTop(), 0);
    for (uint32_t i = 0; i < SceneSequence::kReturnStackSize; ++i) EXPECT_EQ(SceneSequence::GetReturnStackEntry(i), 0u);
}

TEST_F(SceneSequenceTest, RequestedSceneExistsOnTheThirdFrame) {
    SceneSequence::Init(SceneSequence::kSceneAttention);
    Frame();
    TaskBase* attention = SceneSequence::GetSceneTask();
    ASSERT_NE(attention, nullptr);
    SceneSequence::RequestScene(SceneSequence::kSceneMatch);
    EXPECT_FALSE(TaskBase::IsValid(attention) && !attention->IsDead());
    Frame();
    EXPECT_EQ(SceneSequence::GetState(), SceneSequence::kStateSwitch);
    Frame();
    EXPECT_EQ(SceneSequence::GetCurrentScene(), SceneSequence::kSceneMatch);
    EXPECT_EQ(SceneSequence::GetSceneTask(), nullptr);
    Frame();
    EXPECT_STREQ(SceneClass(), "cGumo2P");
    EXPECT_EQ(SceneSequence::GetPreviousScene(), SceneSequence::kSceneAttention);
}

// A scene's task that ends itself (to hand over to another mode) is gone from the sequence at
// once: the next scene change neither kills nor reads the freed task.
class SelfEndingScene final : public TaskBase {
public:
    SelfEndingScene() : TaskBase(0, nullptr) {}
    void Update() override { TaskBase::Kill(this); }
    static TaskBase* Create(TaskBase* /*parent*/, rk::game::GameManager* /*manager*/) { return new SelfEndingScene(); }
};

TEST_F(SceneSequenceTest, ASceneTaskThatEndsItselfLeavesTheSequenceWithoutIt) {
    ASSERT_TRUE(SceneSequence::SetSceneTaskCreator(SceneSequence::kSceneLessonManager, &SelfEndingScene::Create));
    SceneSequence::Init(SceneSequence::kSceneLessonManager);
    SceneSequence::Update(nullptr);
    ASSERT_NE(dynamic_cast<SelfEndingScene*>(SceneSequence::GetSceneTask()), nullptr);
    Frame();
    EXPECT_EQ(SceneSequence::GetSceneTask(), nullptr) << "the ended task is no longer the scene's";
    EXPECT_TRUE(SceneSequence::ChangeSceneUnwind(SceneSequence::kSceneMainMenu));
    Frame();
    Frame();
    EXPECT_EQ(SceneSequence::GetCurrentScene(), SceneSequence::kSceneMainMenu);
}

TEST_F(SceneSequenceTest, TwoRequestsInOneFrameCreateOnlyTheLast) {
    SceneSequence::Init(SceneSequence::kSceneLogo);
    Frame();
    SceneSequence::RequestScene(SceneSequence::kSceneMainMenu);
    SceneSequence::RequestScene(SceneSequence::kSceneMatch);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(SceneSequence::GetCurrentScene(), SceneSequence::kSceneMatch);
    EXPECT_EQ(SceneSequence::GetPreviousScene(), SceneSequence::kSceneLogo);
    EXPECT_STREQ(SceneClass(), "cGumo2P");
}

TEST_F(SceneSequenceTest, RepeatingARequestDoesNotRestartTheWait) {
    SceneSequence::Init(SceneSequence::kSceneLogo);
    Frame();
    SceneSequence::RequestScene(SceneSequence::kSceneLessonManager);
    Frame();
    SceneSequence::RequestScene(SceneSequence::kSceneLessonManager);
    EXPECT_EQ(SceneSequence::GetState(), SceneSequence::kStateSwitch);
    Frame();
    Frame();
    EXPECT_STREQ(SceneClass(), "LessonManager");
}

TEST_F(SceneSequenceTest, MenuPackagesAreReleasedAndLoadedAgainBetweenMenuScenes) {
    SceneSequence::Init(SceneSequence::kSceneMainMenu);
    Frame();
    SceneSequence::RequestScene(14);
    for (int i = 0; i < 3; ++i) Frame();
    const std::vector<std::string> load = {"load ui/character/greeting", "load ui/character/standby_greeting",
                                           "load ui/character/standby_club_2p", "load ui/character/standby_club_4p"};
    std::vector<std::string> expected = load;
    expected.push_back("release");
    expected.insert(expected.end(), load.begin(), load.end());
    EXPECT_EQ(packages_.log, expected);
}

TEST_F(SceneSequenceTest, SceneWaitsForItsPackages) {
    packages_.pending = true;
    SceneSequence::Init(SceneSequence::kSceneMainMenu);
    Frame();
    Frame();
    EXPECT_EQ(SceneSequence::GetState(), SceneSequence::kStateWaitForLoad);
    EXPECT_EQ(SceneSequence::GetSceneTask(), nullptr);
    packages_.pending = false;
    Frame();
    EXPECT_EQ(SceneSequence::GetState(), SceneSequence::kStateRunning);
    EXPECT_NE(SceneSequence::GetSceneTask(), nullptr);
}

TEST_F(SceneSequenceTest, ReturnStackPushesPopsAndUnwinds) {
    SceneSequence::Init(SceneSequence::kSceneTitle);
    SceneSequence::PushScene(SceneSequence::kSceneMainMenu);
    SceneSequence::PushScene(SceneSequence::kSceneCharacterSelect);
    EXPECT_EQ(SceneSequence::GetReturnStackTop(), 2);
    SceneSequence::ChangeSceneUnwind(SceneSequence::kSceneMainMenu);
    EXPECT_EQ(SceneSequence::GetReturnStackTop(), 0);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneMainMenu);

    // The bottom entry stays when it is the one unwound to.
    SceneSequence::ChangeSceneUnwind(SceneSequence::kSceneTitle);
    EXPECT_EQ(SceneSequence::GetReturnStackTop(), 0);

    for (uint32_t i = 0; i < 16; ++i) SceneSequence::PushScene(i);
    EXPECT_EQ(SceneSequence::GetReturnStackTop(), 15);
    EXPECT_EQ(SceneSequence::GetReturnStackEntry(15), 14u);  // the 16th push is lost

    for (int i = 0; i < 15; ++i) SceneSequence::PopScene();
    EXPECT_EQ(SceneSequence::GetReturnStackTop(), 0);
    SceneSequence::PopScene();
    EXPECT_EQ(SceneSequence::GetReturnStackTop(), 0);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneTitle);
}

TEST_F(SceneSequenceTest, OutOfRangeSceneIdsAreRefused) {
    SceneSequence::Init(SceneSequence::kSceneLogo);
    Frame();
    EXPECT_FALSE(SceneSequence::RequestScene(SceneSequence::kNoScene));
    EXPECT_FALSE(SceneSequence::ChangeSceneUnwind(1000));
    EXPECT_EQ(SceneSequence::GetState(), SceneSequence::kStateRunning);
    EXPECT_NE(SceneSequence::GetSceneTask(), nullptr);
    SceneSequence::PushScene(SceneSequence::kNoScene);
    EXPECT_EQ(SceneSequence::GetReturnStackTop(), 0);
    EXPECT_FALSE(SceneSequence::SetSceneTaskCreator(SceneSequence::kSceneCount, nullptr));
    SceneSequence::SetParam(SceneSequence::kSceneMainMenu, SceneSequence::kParamSlotCount);
    EXPECT_EQ(SceneSequence::GetParam(SceneSequence::kParamSlotCount), SceneSequence::kNoScene);
}

TEST_F(SceneSequenceTest, SceneWithoutACreatorRunsEmptyUntilTheNextRequest) {
    SceneSequence::Init(15);
    Frame();
    EXPECT_EQ(SceneSequence::GetState(), SceneSequence::kStateRunning);
    EXPECT_EQ(SceneSequence::GetSceneTask(), nullptr);
    SceneSequence::RequestScene(SceneSequence::kExitScene);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(SceneSequence::GetSceneTask(), nullptr);
    EXPECT_EQ(SceneSequence::GetCurrentScene(), SceneSequence::kExitScene);
}

int g_registeredMade = 0;
TaskBase* RegisteredScene(TaskBase* parent, rk::game::GameManager* /*manager*/) {
    ++g_registeredMade;
    return new TaskBase(1, parent);
}

TEST_F(SceneSequenceTest, RegisteredCreatorReplacesTheLeastScene) {
    g_registeredMade = 0;
    ASSERT_TRUE(SceneSequence::SetSceneTaskCreator(SceneSequence::kSceneMatch, &RegisteredScene));
    SceneSequence::Init(SceneSequence::kSceneMatch);
    Frame();
    EXPECT_EQ(g_registeredMade, 1);
    EXPECT_STREQ(SceneClass(), "");
    SceneSequence::SetSceneTaskCreator(SceneSequence::kSceneMatch, nullptr);
    SceneSequence::RequestScene(SceneSequence::kSceneMatch);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_STREQ(SceneClass(), "cGumo2P");
}

// A least scene is no place to send a player until its own scene is registered or a higher
// layer says it plays the scene beside it; taking either back makes it a least scene again.
TEST_F(SceneSequenceTest, OnlyRegisteredOrPlayedScenesAreReady) {
    constexpr uint32_t kEndlessScene = 7;
    EXPECT_FALSE(SceneSequence::IsSceneReady(kEndlessScene));
    ASSERT_TRUE(SceneSequence::SetScenePlayed(kEndlessScene, true));
    EXPECT_TRUE(SceneSequence::IsSceneReady(kEndlessScene));
    EXPECT_FALSE(SceneSequence::IsSceneRegistered(kEndlessScene)) << "played beside, still a least scene";
    ASSERT_TRUE(SceneSequence::SetScenePlayed(kEndlessScene, false));
    EXPECT_FALSE(SceneSequence::IsSceneReady(kEndlessScene));

    ASSERT_TRUE(SceneSequence::SetSceneTaskCreator(kEndlessScene, &RegisteredScene));
    EXPECT_TRUE(SceneSequence::IsSceneReady(kEndlessScene));
    ASSERT_TRUE(SceneSequence::SetSceneTaskCreator(kEndlessScene, nullptr));
    EXPECT_FALSE(SceneSequence::IsSceneReady(kEndlessScene));

    EXPECT_FALSE(SceneSequence::SetScenePlayed(SceneSequence::kSceneCount, true));
    EXPECT_FALSE(SceneSequence::IsSceneReady(SceneSequence::kSceneCount));
}

TEST_F(SceneSequenceTest, ObjectScenesFallBackToTheirTaskWithoutAGameManager) {
    SceneSequence::Init(SceneSequence::kSceneTitle);
    Frame();
    EXPECT_STREQ(SceneClass(), "TitleTask");
    EXPECT_EQ(SceneSequence::GetSceneObject(), nullptr);
}

}  // namespace
