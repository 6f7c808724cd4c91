#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/state/game_state_links.h"
#include "src/game/state/story_stage_layout.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/replay/replay_header.h"
#include "src/game/state/save_blocks.h"
#include "src/system/random.h"
#include "src/system/save/ext_save_data_utility.h"
#include "src/system/task_manager.h"

namespace {

using Gumo::Main::Base;

class StageTask final : public Base {
public:
    StageTask() : Base(nullptr, nullptr) {}
};

constexpr int32_t kNoReplay = -1;
constexpr uint16_t kUnset = GameKindSelection::kNone;

struct StageCase {
    const char* name;
    int32_t playContext;
    int32_t link;
    int32_t gameKind;
    uint8_t stageChoice;    // bit 0: the random stage choice
    uint16_t pending;       // one-shot pick; 0xFFFF none
    uint16_t remembered;
    uint32_t listChoice;    // the one pickable entry of the caller's list
    int32_t replayStage;    // stage kept with the viewed replay; kNoReplay when none is held
    uint8_t stage;
    uint16_t pendingAfter;
    uint16_t rememberedAfter;
};

const StageCase kCases[] = {
    // Fixed scenes win over every saved choice and over a viewed replay.
    {"Context4IsFixed", 4, 0, 1, 1, 12, 20, 15, kNoReplay, 27, 12, 20},
    {"DemonstrationIsFixed", 3, 3, 1, 0, kUnset, 20, 15, 22, 30, kUnset, 20},
    // The random choice: a one-shot pick is used once, else the caller's list decides.
    {"PendingPickIsConsumed", 1, 0, 1, 1, 12, 20, 15, kNoReplay, 12, kUnset, 20},
    {"PendingPickOutOfRangeIsConsumedForTheDefault", 1, 0, 1, 1, 60, 20, 15, kNoReplay, 4,
     kUnset, 20},
    {"NoPendingPickDrawsFromTheList", 1, 0, 1, 1, kUnset, 20, 15, kNoReplay, 15, kUnset, 20},
    {"ListEntryOutOfRangeGivesTheDefault", 1, 0, 3, 1, kUnset, 20, 50, kNoReplay, 6, kUnset, 20},
    // Without it the remembered stage stands, and a broken one is mended to the default.
    {"RememberedStageInRange", 1, 0, 1, 0, 12, 20, 15, kNoReplay, 20, 12, 20},
    {"RememberedStageUpperBound", 1, 0, 1, 0, kUnset, 44, 15, kNoReplay, 44, kUnset, 44},
    {"RememberedStageBelowRangeBecomesDefault", 1, 0, 3, 0, kUnset, 2, 15, kNoReplay, 6, kUnset,
     6},
    {"RememberedStageAboveRangeBecomesDefault", 1, 0, 12, 0, kUnset, 45, 15, kNoReplay, 12,
     kUnset, 12},
    // A viewed replay shows its own stage and leaves the saved choices alone.
    {"ReplayStageInRange", 1, 3, 1, 1, 12, 20, 15, 22, 22, 12, 20},
    {"ReplayStageOutOfRangeGivesTheDefault", 1, 3, 2, 1, 12, 20, 15, 50, 30, 12, 20},
    {"ReplayWithoutAStoredReplayGivesTheDefault", 1, 3, 0, 0, kUnset, 20, 15, kNoReplay, 9,
     kUnset, 20},
    {"AdventureOutsideReplayGivesTheDefault", 8, 0, 0, 1, 12, 20, 15, kNoReplay, 9, 12, 20},
    {"AdventureReplayUsesTheReplayStage", 8, 3, 0, 1, 12, 20, 15, 33, 33, 12, 20},
};

class ChooseStageTest : public ::testing::TestWithParam<StageCase> {
protected:
    void SetUp() override {
        GameState::Reset();
        SetGlobalRandomState(1);
        task_ = new StageTask();
    }
    void TearDown() override {
        TaskBase::Kill(task_);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        ExtSaveDataUtility::Destroy();
    }

    // The replay store is only made for the cases that view a replay: its image is large.
    static void HoldReplayWithStage(uint8_t stage) {
        ExtSaveDataUtility::Create();
        std::vector<uint8_t> replay(ExtSaveDataUtility::kReplaySize, 0);
        replay[offsetof(Gumo::Replay::Header, stageBackground)] = stage;
        ExtSaveDataUtility* store = ExtSaveDataUtility::GetInstance();
        ASSERT_TRUE(store->RequestHoldReplay(replay.data()));
        for (int i = 0; i < 16 && store->IsBusy(); ++i) store->Update();
        ASSERT_NE(store->GetLoadedReplay(), nullptr);
    }

    StageTask* task_ = nullptr;
};

TEST_P(ChooseStageTest, StoresTheStageAndUpdatesTheSavedChoice) {
    const StageCase& c = GetParam();
    GameState::MatchSettings* settings = GetGameState();
    settings->playContext = c.playContext;
    settings->link = c.link;
    settings->gameKind = c.gameKind;
    settings->stageId = 0;
    GameKindSelection* selection = GetGameKindSelection();
    selection->stageChoice = c.stageChoice;
    selection->chosenStage = c.pending;
    selection->defaultStage = c.remembered;
    if (c.replayStage != kNoReplay) HoldReplayWithStage(static_cast<uint8_t>(c.replayStage));
    // Only the first entry can be drawn: the last five of a list are never picked.
    const uint32_t entries[6] = {c.listChoice, 40, 41, 42, 43, 44};
    const RandomValueList list{6, entries};

    task_->ChooseStage(&list);

    EXPECT_EQ(settings->stageId, c.stage);
    EXPECT_EQ(selection->chosenStage, c.pendingAfter);
    EXPECT_EQ(selection->defaultStage, c.rememberedAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChooseStageTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StageCase>& info) {
                             return std::string(info.param.name);
                         });

// Every saved choice, whatever it holds, ends in a stage a match can show.
TEST(ChooseStageRange, NeverStoresAStageOutsideTheSelectableRange) {
    GameState::Reset();
    SetGlobalRandomState(7);
    auto* task = new StageTask();
    const uint32_t entries[7] = {0, 255, 40, 41, 42, 43, 44};
    const RandomValueList list{7, entries};
    for (int32_t kind = -1; kind <= 15; ++kind) {
        for (uint32_t raw : {0u, 2u, 3u, 44u, 45u, 255u, 0x7FFFu, 0x8000u, 0xFFFFu}) {
            for (uint8_t choice : {uint8_t{0}, uint8_t{1}}) {
                GameState::MatchSettings* settings = GetGameState();
                settings->playContext = 1;
                settings->link = 0;
                settings->gameKind = kind;
                GameKindSelection* selection = GetGameKindSelection();
                selection->stageChoice = choice;
                selection->chosenStage = static_cast<uint16_t>(raw);
                selection->defaultStage = static_cast<uint16_t>(raw);
                task->ChooseStage(choice != 0 ? &list : nullptr);
                EXPECT_GE(settings->stageId, 3) << kind << " " << raw;
                EXPECT_LE(settings->stageId, 44) << kind << " " << raw;
            }
        }
    }
    TaskBase::Kill(task);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
}

}  // namespace

namespace {

// The story stage being played, as the match's stage choice reads it.
std::array<uint8_t, StoryStageLayout::kSize> storyStage{};
const uint8_t* StoryStageBytes() { return storyStage.data(); }

// A story match opens on its stage's own background; one that names none, or no stage
// being played at all, falls back to the game kind's default. The saved choices stay.
TEST(ChooseStoryStage, TheStageBeingPlayedNamesTheBackground) {
    const struct {
        bool stageBeingPlayed;
        uint8_t background;
        uint8_t stage;
    } cases[] = {{true, 25, 25}, {true, 3, 3}, {true, 39, 39}, {true, 0, 9}, {true, 45, 9}, {false, 25, 9}};
    const GameStateLinks saved = GetGameStateLinks();
    for (const auto& c : cases) {
        GameState::Reset();
        GameStateLinks links = saved;
        links.currentAdventureStage = c.stageBeingPlayed ? &StoryStageBytes : nullptr;
        SetGameStateLinks(links);
        storyStage[StoryStageLayout::kMatchBackground] = c.background;
        GameState::MatchSettings* settings = GetGameState();
        settings->playContext = 8;
        settings->link = 0;
        settings->gameKind = 0;
        GameKindSelection* selection = GetGameKindSelection();
        selection->stageChoice = 0;
        selection->defaultStage = 20;
        auto* task = new StageTask();
        task->ChooseStage(nullptr);
        EXPECT_EQ(settings->stageId, c.stage) << int{c.background} << " " << c.stageBeingPlayed;
        EXPECT_EQ(selection->defaultStage, 20);
        TaskBase::Kill(task);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    SetGameStateLinks(saved);
}

}  // namespace
