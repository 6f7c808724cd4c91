#include "src/overlay/title/demo_play.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/system/random.h"
#include "src/system/task_manager.h"
#include "tests/src/game/scene_sequence_no_packages.h"

namespace {

using NoPackages = app_test::NoScenePackages;

TEST(DemoPlay, DemonstrationsCycleThroughTheTableIntoTheirMatchScenes) {
    NoPackages packages;
    TaskManager::Init();
    SceneSequence::SetPackageLoader(&packages);
    GetSessionTitleState()->word = 0x0100;  // autosave notice shown, demo 0 next
    const int32_t kinds[] = {1, 2, 9, 1};
    const uint32_t scenes[] = {16, 16, 34, 16};
    for (int i = 0; i < 4; ++i) {
        SceneSequence::Init(SceneSequence::kSceneDemo);
        SceneSequence::Update(nullptr);
        ASSERT_NE(dynamic_cast<DemoPlay*>(SceneSequence::GetSceneTask()), nullptr);
        TaskManager::Execute();
        EXPECT_EQ(GameState::Get().matchSettings.playContext, 3) << i;
        EXPECT_EQ(GameState::Get().matchSettings.gameKind, kinds[i]) << i;
        EXPECT_EQ(SceneSequence::GetRequestedScene(), scenes[i]) << i;
        EXPECT_EQ(GetSessionTitleState()->word, 0x0100u | static_cast<uint32_t>((i + 1) % 3)) << i;
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::DeleteDeadTasks();
    }
    SceneSequence::SetPackageLoader(nullptr);
    GetSessionTitleState()->word = 0;
}

// The seats a demo of the session's next entry sets up: character, level word and option word.
std::vector<std::array<uint32_t, 3>> DemoSeats(uint32_t seed, uint32_t globalWord) {
    NoPackages packages;
    TaskManager::Init();
    SceneSequence::SetPackageLoader(&packages);
    GetSessionTitleState()->word = 0x0100;
    SeedDemoPlay(seed);
    SetGlobalRandomState(globalWord);
    SceneSequence::Init(SceneSequence::kSceneDemo);
    SceneSequence::Update(nullptr);
    TaskManager::Execute();
    std::vector<std::array<uint32_t, 3>> seats;
    for (const GameState::PlayerSetup& setup : GameState::Get().playerSetups) {
        seats.push_back({setup.characterId, setup.gumoLevel, setup.klotLevel});
    }
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    SceneSequence::Shutdown();
    TaskManager::KillAll();
    TaskManager::DeleteDeadTasks();
    SceneSequence::SetPackageLoader(nullptr);
    GetSessionTitleState()->word = 0;
    return seats;
}

// The demo draws from the word the program seeds, never from the word menus and match seeds
// share: the same seed shows the same demo whatever that word holds, and it leaves it alone.
TEST(DemoPlay, TheSameSeedShowsTheSameDemo) {
    constexpr uint32_t kSeed = 20261219;
    const auto first = DemoSeats(kSeed, 1);
    EXPECT_EQ(GetGlobalRandomState(), 1u);
    EXPECT_EQ(DemoSeats(kSeed, 99), first);
    EXPECT_NE(DemoSeats(kSeed + 1, 1), first);
}

}  // namespace
