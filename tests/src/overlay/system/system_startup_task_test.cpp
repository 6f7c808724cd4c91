#include "src/overlay/system/system_startup_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "src/game/color_universal_manager.h"
#include "src/game/save_data.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/system/save/data_bin.h"
#include "src/system/save/ext_save_data_utility.h"
#include "src/system/save/storage.h"
#include "src/system/task_manager.h"
#include "src/system/task_ref.h"
#include "src/ui/outgameobject/save_icon.h"
#include "tests/support/temp_directory.h"

namespace {

// The worker threads take their time: each frame leaves them a moment, as a real frame does.
constexpr uint32_t kFrameLimit = 20000;
constexpr auto kFrameGap = std::chrono::milliseconds(1);

void RunLegacyFrame() {
    TaskManager::Execute();
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    std::this_thread::sleep_for(kFrameGap);
}

// The log's answers: each question is noted and answered as told.
struct Answers {
    bool yes = true;
    std::vector<std::string> asked;
};
bool AnswerAsTold(const char* textKey, uint32_t, void* context) {
    auto* answers = static_cast<Answers*>(context);
    answers->asked.emplace_back(textKey);
    return answers->yes;
}

class SystemStartupTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.IsValid());
        TaskManager::Init();
        Storage::SetSaveFolder(folder_.Path());
        Storage::SetError(Storage::kErrorNone);
        SaveData::ClearUsers();
        colours_ = ColorUniversalManager::Create();
    }
    void TearDown() override {
        SceneSequence::Shutdown();
        ColorUniversalManager::Destroy();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        ShutdownSystemTasks();
        ExtSaveDataUtility::SetSaveBuffer(nullptr, 0);
        Storage::SetSaveFolder("");
    }

    StartupSetup MakeSetup(uint32_t firstScene = SceneSequence::kSceneAttention) {
        StartupSetup setup;
        setup.firstScene = firstScene;
        setup.answerer = &AnswerAsTold;
        setup.answererContext = &answers_;
        setup.quitCode = 1;
        setup.finished = [](void* context) { ++*static_cast<uint32_t*>(context); };
        setup.finishedContext = &finishedCalls_;
        return setup;
    }

    // Runs the legacy frames until the start-up task is gone; the frames it took.
    uint32_t RunToTheEnd(const StartupSetup& setup) {
        SaveData::ClearUsers();
        TaskRef task(CreateSystemStartupTask(setup));
        uint32_t frames = 0;
        while (!task.IsEmpty() && frames < kFrameLimit) {
            RunLegacyFrame();
            ++frames;
            if (!task.IsEmpty()) lastState_ = static_cast<SystemStartupTask*>(task.Get())->GetState();
        }
        EXPECT_TRUE(task.IsEmpty()) << "the start-up did not end (state " << static_cast<uint32_t>(lastState_) << ")";
        return frames;
    }

    test_support::TempDirectory folder_;
    Answers answers_;
    uint32_t finishedCalls_ = 0;
    ColorUniversalManager* colours_ = nullptr;
    SystemStartupTask::State lastState_ = SystemStartupTask::State::kStart;
};

// A first start makes the save silently on its worker thread, and only then does the scene
// sequence begin, at the attention notice; the next start reads what was written.
TEST_F(SystemStartupTaskTest, AFirstStartMakesTheSaveThenBeginsAtTheAttentionNotice) {
    EXPECT_GT(RunToTheEnd(MakeSetup()), 3u);
    EXPECT_TRUE(answers_.asked.empty());
    EXPECT_EQ(finishedCalls_, 1u);
    EXPECT_EQ(SceneSequence::GetCurrentScene(), SceneSequence::kSceneAttention);
    EXPECT_EQ(folder_.Read("data.bin").size(), SaveData::kImageSize);
    // The save icon is there by now, and the start-up's own first write does not show it.
    ASSERT_NE(SaveIcon::Get(), nullptr);
    SaveIcon::Get()->Update();
    EXPECT_FALSE(SaveIcon::Get()->IsShown());

    GetPrimarySaveMain()->profile[0] = 0x42;
    ASSERT_EQ(SaveData::WriteBlock(0, GetPrimarySaveMain(), SaveData::kBlocks[0].size, true), SaveData::kOk);
    GetPrimarySaveMain()->profile[0] = 0;
    SceneSequence::Shutdown();
    RunToTheEnd(MakeSetup(StartupSetup::kNoFirstScene));
    EXPECT_TRUE(answers_.asked.empty());
    EXPECT_EQ(GetPrimarySaveMain()->profile[0], 0x42);
    EXPECT_EQ(finishedCalls_, 2u);
    EXPECT_NE(SceneSequence::GetState(), SceneSequence::kStateRunning) << "the owner begins its own scenes";
}

// Damaged data is asked about; a Yes keeps the damaged file aside before its damaged block
// is reset, while the intact blocks keep what they held. A No ends the program, nothing reset.
TEST_F(SystemStartupTaskTest, DamagedDataIsAskedAboutAndKeptAsideBeforeItIsReset) {
    RunToTheEnd(MakeSetup());
    GetPrimarySaveMain()->profile[0] = 0x42;
    GetPrimarySaveSecond()->leagues[0].rating = 1500;
    ASSERT_EQ(SaveData::WriteBlock(0, GetPrimarySaveMain(), SaveData::kBlocks[0].size, false), SaveData::kOk);
    ASSERT_EQ(SaveData::WriteBlock(1, GetPrimarySaveSecond(), SaveData::kBlocks[1].size, true), SaveData::kOk);
    std::string file = folder_.Read("data.bin");
    file[SaveData::kBlocks[1].offset + 300] ^= 0x40;
    folder_.Write("data.bin", file);

    answers_.yes = false;
    SaveData::ClearUsers();
    TaskRef refused(CreateSystemStartupTask(MakeSetup()));
    for (uint32_t frame = 0; frame < 500; ++frame) RunLegacyFrame();
    EXPECT_FALSE(refused.IsEmpty()) << "a refused start-up never ends: the program does";
    ASSERT_EQ(answers_.asked, std::vector<std::string>{SaveStartup::kBrokenDataText});
    EXPECT_EQ(folder_.Read("data.bin"), file);
    EXPECT_FALSE(folder_.Exists("data.bin.damaged"));
    refused.KillAndReset();
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();

    answers_ = {};
    SceneSequence::Shutdown();
    RunToTheEnd(MakeSetup());
    EXPECT_EQ(answers_.asked, std::vector<std::string>{SaveStartup::kBrokenDataText});
    EXPECT_TRUE(folder_.Read("data.bin.damaged") == file) << "the damaged file is kept as it was";
    EXPECT_EQ(GetPrimarySaveMain()->profile[0], 0x42);
    EXPECT_EQ(GetPrimarySaveSecond()->leagues[0].rating, 1000);
    EXPECT_EQ(SceneSequence::GetCurrentScene(), SceneSequence::kSceneAttention);
}

TEST_F(SystemStartupTaskTest, ASaveThatCannotBeMadeSaysSoAndNeverBeginsTheScenes) {
    folder_.MakeDirectory("data.bin");  // neither readable as a file nor replaceable
    SaveData::ClearUsers();
    TaskRef task(CreateSystemStartupTask(MakeSetup()));
    for (uint32_t frame = 0; frame < 500; ++frame) RunLegacyFrame();
    EXPECT_EQ(answers_.asked, std::vector<std::string>{SaveStartup::kCreateFailedText});
    EXPECT_EQ(finishedCalls_, 0u);
    EXPECT_NE(SceneSequence::GetState(), SceneSequence::kStateRunning);
}

struct SavedFilterCase {
    const char* name;
    int8_t savedStrength;
    int32_t strength;
};

class SavedFilterTest : public SystemStartupTaskTest, public ::testing::WithParamInterface<SavedFilterCase> {};

// A save whose filter is on: the start-up leaves the filter on with the saved type and
// strength (a saved 0 standing for full) before the first scene, the attention notice, begins.
TEST_P(SavedFilterTest, TheSavedFilterIsOnBeforeTheFirstScene) {
    RunToTheEnd(MakeSetup());
    SaveMainBlock* main = GetPrimarySaveMain();
    main->colorFilterOn = 1;
    main->colorFilterType = 1;
    main->colorFilterStrength = GetParam().savedStrength;
    ASSERT_EQ(SaveData::WriteBlock(0, main, SaveData::kBlocks[0].size, true), SaveData::kOk);
    *main = SaveMainBlock{};
    SceneSequence::Shutdown();

    RunToTheEnd(MakeSetup());
    EXPECT_EQ(SceneSequence::GetCurrentScene(), SceneSequence::kSceneAttention);
    colours_->SetOffContext();
    colours_->Update({});
    EXPECT_EQ(colours_->GetFilterType(), 1u);
    EXPECT_EQ(colours_->GetDrawParam().strength, GetParam().strength);
    for (uint32_t player = 0; player < ColorUniversalManager::kPlayerCount; ++player) {
        EXPECT_TRUE(colours_->IsTargetOn(player)) << player;
    }
    EXPECT_TRUE(colours_->IsFilterActiveForAnyPlayer());
}
INSTANTIATE_TEST_SUITE_P(Table, SavedFilterTest,
                         ::testing::Values(SavedFilterCase{"Full", 10, 10}, SavedFilterCase{"ZeroMeansFull", 0, 10},
                                           SavedFilterCase{"Third", 3, 3}),
                         [](const ::testing::TestParamInfo<SavedFilterCase>& info) { return info.param.name; });

}  // namespace
