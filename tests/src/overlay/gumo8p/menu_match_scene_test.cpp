#include "src/overlay/gumo8p/menu_match_scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/game/match/replay/replay_body.h"
#include "src/game/rules/game_kind.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo2p/menu_match_host.h"
#include "src/overlay/gumo8p/menu_match_player.h"
#include "src/system/task_manager.h"
#include "tests/src/overlay/gumo2p/support/recorded_match.h"

namespace {

using Gumo::P2P::MenuMatchPlayer;

constexpr uint32_t kMatchScene = SceneSequence::kSceneMatch;
// A least scene to leave the match for.
constexpr uint32_t kOtherScene = SceneSequence::kSceneLessonManager;
constexpr uint32_t kFrameLimit = 3000;

using Log = std::vector<std::string>;

class LoggedPeople final : public Gumo::P2P::ScreenInput {
public:
    explicit LoggedPeople(Log* log) : log_(log) {}
    uint32_t GetPadHold(uint32_t /*pad*/) const override { return 0; }
    bool IsPadRepeat(uint32_t /*pad*/, uint32_t /*mask*/) const override { return false; }
    bool IsKeyPressed(uint32_t /*key*/) const override { return false; }
    void SetInputMode(uint32_t mode) override { log_->push_back("input mode " + std::to_string(mode)); }

private:
    Log* log_;
};

// Says what the match asked of it, in order; the store's steps only once, as they repeat.
class LoggedHost final : public Gumo::P2P::MenuMatchHost {
public:
    std::unique_ptr<Gumo::P2P::ScreenInput> MakePeople() override {
        log.push_back("people");
        return std::make_unique<LoggedPeople>(&log);
    }
    Gumo::P2P::MatchPartMakers GetPartMakers() override { return {}; }
    MatchRecorder* OpenMatchRecords() override {
        log.push_back("open");
        return nullptr;
    }
    void StepReplayStore() override {
        ++steps;
        if (log.back() != "step") log.push_back("step");
    }
    void OnReplaySaved() override { log.push_back("replay saved"); }
    void SaveResults(bool retryFailed) override {
        if (retryFailed) log.push_back("save retrying");
    }
    void RunOutReplayStore() override { log.push_back("run out"); }
    void CloseMatchRecords() override { log.push_back("close"); }

    Log log;
    uint32_t steps = 0;
};

class MenuMatchSceneTest : public ::testing::Test {
protected:
    MenuMatchSceneTest() {
        GameState::Reset();
        // As the menus leave it for a versus match of two.
        GameState::MatchSettings& settings = GameState::Get().matchSettings;
        settings.gameKind = Gumo::kKindNormal;
        settings.playContext = Gumo::kContextVersus;
        settings.playerCount = 2;
        TaskManager::Init();
        Gumo::P2P::RegisterMenuMatchScenes();
        SceneSequence::Init(kMatchScene);
    }
    ~MenuMatchSceneTest() override {
        for (uint32_t id = 0; id < SceneSequence::kSceneCount; ++id) (void)SceneSequence::SetSceneTaskCreator(id, nullptr);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        GameState::Reset();
    }

    // One program frame: the scene sequence, then the task frame and the collection after it.
    static void Frame() {
        SceneSequence::Update(nullptr);
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    static void Frames(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) Frame();
    }
    static void ChangeScene(uint32_t scene) {
        ASSERT_TRUE(SceneSequence::RequestScene(scene));
        for (uint32_t i = 0; i < kFrameLimit && (SceneSequence::GetCurrentScene() != scene ||
                                                 SceneSequence::GetState() != SceneSequence::kStateRunning);
             ++i) {
            Frame();
        }
        ASSERT_EQ(SceneSequence::GetCurrentScene(), scene);
    }

    LoggedHost host_;
};

// Without a player the match scene stands empty, as the stand-in it replaces; with one it builds
// the match on its first frame and steps it, and the match goes when the scene changes, handing
// back what it was lent in order: the store runs out while the match lives, then the results go
// in (a failed write retried), the records close and the keys go back to the menus.
TEST_F(MenuMatchSceneTest, TheSceneBuildsTheMatchWhileAPlayerLivesAndEndsItWhenTheSceneChanges) {
    Frames(3);
    EXPECT_NE(dynamic_cast<Gumo::P2P::MenuMatchScene*>(SceneSequence::GetSceneTask()), nullptr);
    EXPECT_TRUE(SceneSequence::IsSceneReady(kMatchScene));
    EXPECT_EQ(Gumo::P2P::cGumo2P::GetInstance(), nullptr);
    EXPECT_TRUE(host_.log.empty());

    MenuMatchPlayer player(host_, 7);
    ChangeScene(kOtherScene);
    ChangeScene(kMatchScene);
    EXPECT_TRUE(player.IsRunning());
    ASSERT_NE(Gumo::P2P::cGumo2P::GetInstance(), nullptr);
    Frames(5);
    EXPECT_EQ(host_.steps, 5u);
    EXPECT_EQ(player.GetMatch()->GetFrames(), 5u);
    EXPECT_EQ(host_.log, (Log{"people", "open", "step"}));

    ChangeScene(kOtherScene);
    EXPECT_FALSE(player.IsRunning());
    EXPECT_EQ(Gumo::P2P::cGumo2P::GetInstance(), nullptr);
    EXPECT_EQ(host_.log, (Log{"people", "open", "step", "run out", "save retrying", "close", "input mode 0"}));
    EXPECT_EQ(host_.steps, 5u) << "the match stepped after its scene was left";
}

// The matches of a player take its generator words in turn, and each is built from the game
// state as the menus left it.
TEST_F(MenuMatchSceneTest, EachMatchTakesTheNextSeedAndTheMenusSettings) {
    MenuMatchPlayer player(host_, 40);
    std::vector<uint32_t> seeds;
    for (int match = 0; match < 2; ++match) {
        testing::internal::CaptureStdout();
        ChangeScene(kOtherScene);
        ChangeScene(kMatchScene);
        const std::string said = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(player.IsRunning());
        EXPECT_NE(said.find("match: game kind " + std::to_string(GameState::Get().matchSettings.gameKind) + ", 2 players"),
                  std::string::npos)
            << said;
        const size_t at = said.find(", seed ");
        ASSERT_NE(at, std::string::npos) << said;
        seeds.push_back(static_cast<uint32_t>(std::stoul(said.substr(at + 7))));
    }
    EXPECT_EQ(seeds, (std::vector<uint32_t>{40, 41}));
}

// A player that goes while its match runs takes the match with it as it stands (the program's
// end), lends nothing more, and the scene that outlives it stands empty.
TEST_F(MenuMatchSceneTest, APlayerThatGoesFirstTakesItsMatchWithIt) {
    auto player = std::make_unique<MenuMatchPlayer>(host_, 1);
    ChangeScene(kOtherScene);
    ChangeScene(kMatchScene);
    ASSERT_TRUE(player->IsRunning());
    Frames(2);
    player.reset();
    EXPECT_EQ(MenuMatchPlayer::GetInstalled(), nullptr);
    EXPECT_EQ(Gumo::P2P::cGumo2P::GetInstance(), nullptr);
    const Log lent = host_.log;
    Frames(2);
    ChangeScene(kOtherScene);
    EXPECT_EQ(host_.log, lent);
}

// A match held at a frame of play stops stepping there and says so once.
TEST_F(MenuMatchSceneTest, PlayIsHeldAtTheFrameAsked) {
    constexpr uint32_t kHeldAt = 4;
    MenuMatchPlayer player(host_, 1);
    player.HoldPlayAt(kHeldAt);
    testing::internal::CaptureStdout();
    ChangeScene(kOtherScene);
    ChangeScene(kMatchScene);
    for (uint32_t i = 0; i < kFrameLimit && !player.IsInPlay(); ++i) Frame();
    ASSERT_TRUE(player.IsInPlay());
    Frames(kHeldAt + 1);
    const uint32_t heldFrames = player.GetMatch()->GetFrames();
    Frames(10);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(player.GetMatch()->GetFrames(), heldFrames);
    const std::string line = "match: held in play at frame " + std::to_string(kHeldAt) + "\n";
    const size_t at = said.find(line);
    ASSERT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find(line, at + 1), std::string::npos) << "said twice\n" << said;
}

// The objects on the draw lists, which a frame's drawing starts from (the program empties the
// lists after each frame's drawing).
uint32_t RegisteredDrawObjects() {
    uint32_t count = 0;
    for (uint32_t priority = 0; priority < DrawList::kPriorityCount; ++priority) {
        for (DrawList::Obj* obj = DrawList::GetListHead(static_cast<uint8_t>(priority)); obj != nullptr;
             obj = obj->GetNext()) {
            ++count;
        }
    }
    return count;
}

// A held match is still drawn as it stood: the draw lists its last frame of play filled stay
// through the held frames, which run nothing (a layout player off the lists draws nothing, which
// left the stage behind the fields blank in a held match's picture), and go with the match.
TEST_F(MenuMatchSceneTest, AHeldMatchStaysOnTheDrawLists) {
    constexpr uint32_t kHeldAt = 4;
    MenuMatchPlayer player(host_, 1);
    player.HoldPlayAt(kHeldAt);
    testing::internal::CaptureStdout();
    ChangeScene(kOtherScene);
    ChangeScene(kMatchScene);
    for (uint32_t i = 0; i < kFrameLimit && !player.IsInPlay(); ++i) Frame();
    ASSERT_TRUE(player.IsInPlay());
    Frames(kHeldAt + 1);
    DrawList::ClearLists();
    Frame();
    const uint32_t held = RegisteredDrawObjects();
    EXPECT_GT(held, 0u) << "nothing of the held match is drawn";
    for (int frame = 1; frame < 3; ++frame) {
        DrawList::ClearLists();
        Frame();
        EXPECT_EQ(RegisteredDrawObjects(), held) << "held frame " << frame;
    }
    (void)testing::internal::GetCapturedStdout();
    ChangeScene(kOtherScene);
    DrawList::ClearLists();
    EXPECT_EQ(RegisteredDrawObjects(), 0u) << "the lists were still kept after the match";
}

using gumo2p_test::GameEnd;
using gumo2p_test::GameEndWatch;
using gumo2p_test::RecordedMatch;
using gumo2p_test::RecordSeededMatch;

// The match settings as the menus leave them for watching a replay of a blob versus of two.
void SetReplayViewing() {
    GameState::MatchSettings& settings = GameState::Get().matchSettings;
    settings.playContext = -1;
    settings.link = Gumo::kLinkReplayViewing;
    settings.gameKind = Gumo::kKindNormal;
    settings.playerCount = 2;
    settings.replayFromList = 1;
}

// A replay the menus chose plays back on the scene its settings name: the same game to the
// same end as the match that recorded it, nothing of it recorded again; the settings go back
// to a match that is played, and the replay is watched once.
TEST_F(MenuMatchSceneTest, AReplayTheMenusChosePlaysBackToTheRecordedEnd) {
    const RecordedMatch recorded = RecordSeededMatch(4242);
    ASSERT_FALSE(recorded.image.empty()) << "the seeded match recorded nothing";
    ASSERT_GT(recorded.end.frames[0], 0u);
    ASSERT_TRUE(recorded.end.fieldOver[1]) << "the seat that drops at once goes over";
    MenuMatchPlayer player(host_, 1);
    ChangeScene(kOtherScene);
    SceneSequence::SetParam(kOtherScene, 0);
    player.SetViewedReplay(recorded.image);
    SetReplayViewing();
    testing::internal::CaptureStdout();
    ChangeScene(kMatchScene);
    const std::string said = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(player.IsRunning());
    EXPECT_NE(said.find("match: watching a replay of game kind 11, 2 players"), std::string::npos) << said;
    EXPECT_FALSE(player.HasViewedReplay());
    EXPECT_EQ(GameState::Process().matchSettings.link, Gumo::kLinkOffline);
    Gumo::P2P::HeadlessMatch* match = player.GetMatch();
    ASSERT_NE(match->GetScene()->GetReplayPlayer(), nullptr);
    EXPECT_EQ(match->GetScene()->GetReplayRecord(), nullptr);
    GameEnd played;
    GameEndWatch watch;
    for (uint32_t i = 0; i < 12000 && !watch.Step(match, &Frame, &played); ++i) {
    }
    EXPECT_EQ(played, recorded.end) << "recorded end at frame " << recorded.end.frames[0] << ", scores "
                                    << recorded.end.score[0] << " " << recorded.end.score[1] << "; played end at frame "
                                    << played.frames[0] << ", scores " << played.score[0] << " " << played.score[1];
    ChangeScene(kOtherScene);
}

// A replay that is missing or does not play back starts no match: the scene says why and goes
// back where the menus came from, and the next match the menus start is a played one.
struct BadReplayCase {
    const char* name;
    size_t size;           // the bytes handed over (0: none)
    bool damageBody;       // a game count no replay holds
    const char* saying;
};

class MenuMatchBadReplayTest : public MenuMatchSceneTest, public ::testing::WithParamInterface<BadReplayCase> {};

TEST_P(MenuMatchBadReplayTest, TheSceneGoesBackWithoutAMatch) {
    const BadReplayCase& c = GetParam();
    std::vector<uint8_t> image;
    if (c.size > 0) {
        image = RecordSeededMatch(7).image;
        ASSERT_FALSE(image.empty());
        if (c.damageBody) {
            auto* replay = reinterpret_cast<Gumo::Replay::Image*>(image.data());
            replay->header.gameCount.Set(0xFFFF);
        }
        image.resize(c.size);
    }
    SetReplayViewing();
    MenuMatchPlayer player(host_, 1);
    ChangeScene(kOtherScene);
    SceneSequence::SetParam(kOtherScene, 0);
    if (!image.empty()) player.SetViewedReplay(image);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(SceneSequence::RequestScene(kMatchScene));
    Frames(8);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.saying), std::string::npos) << said;
    EXPECT_FALSE(player.IsRunning());
    EXPECT_EQ(SceneSequence::GetCurrentScene(), kOtherScene);
    EXPECT_EQ(GameState::Get().matchSettings.link, Gumo::kLinkOffline);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuMatchBadReplayTest,
    ::testing::Values(BadReplayCase{"none", 0, false, "there is no replay to watch"},
                      BadReplayCase{"headerOnly", sizeof(Gumo::Replay::Header), false, "the replay cannot be watched"},
                      BadReplayCase{"damaged", sizeof(Gumo::Replay::Image), true, "the replay cannot be watched"}),
    [](const ::testing::TestParamInfo<BadReplayCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A tournament's match hands its two seats' result (winner bit, games, sets) back to the
// program's record, where the bracket reads it, and leaves the rest of their setups as the
// bracket wrote them; a match of another play context hands nothing back.
struct HandBackCase {
    const char* name;
    int32_t playContext;
    bool handsBack;
};

class TournamentHandBackTest : public ::testing::TestWithParam<HandBackCase> {};

TEST_P(TournamentHandBackTest, OnlyATournamentsMatchTellsTheBracketItsResult) {
    constexpr uint16_t kWinnerBit = 0x4000;
    constexpr uint16_t kComputerBits = 0x000A;
    auto match = std::make_unique<GameState>();
    auto program = std::make_unique<GameState>();
    match->matchSettings.playContext = GetParam().playContext;
    match->playerSetups[0].control = 0x0002;
    match->playerSetups[1].control = static_cast<uint16_t>(kWinnerBit | kComputerBits | 0x0100);
    match->playerSetups[1].gamesWon = 2;
    match->playerSetups[1].setsWon = 1;
    match->playerSetups[2].gamesWon = 9;
    program->playerSetups[0].control = static_cast<uint16_t>(kWinnerBit | 0x0002);  // an earlier match's winner
    program->playerSetups[0].gamesWon = 3;
    program->playerSetups[1].control = kComputerBits;
    program->playerSetups[1].characterId = 17;

    Gumo::P2P::HandBackTournamentResult(*match, program.get());

    const GameState::PlayerSetup& first = program->playerSetups[0];
    const GameState::PlayerSetup& second = program->playerSetups[1];
    if (GetParam().handsBack) {
        EXPECT_EQ(first.control, 0x0002) << "the loser's winner bit is cleared";
        EXPECT_EQ(first.gamesWon, 0);
        EXPECT_EQ(second.control, kWinnerBit | kComputerBits) << "only the winner bit comes from the match";
        EXPECT_EQ(second.gamesWon, 2);
        EXPECT_EQ(second.setsWon, 1);
    } else {
        EXPECT_EQ(first.control, kWinnerBit | 0x0002);
        EXPECT_EQ(first.gamesWon, 3);
        EXPECT_EQ(second.control, kComputerBits);
        EXPECT_EQ(second.gamesWon, 0);
    }
    EXPECT_EQ(second.characterId, 17) << "the bracket's own fields stay";
    EXPECT_EQ(program->playerSetups[2].gamesWon, 0) << "seats past the two of a tournament match stay";
}

INSTANTIATE_TEST_SUITE_P(Table, TournamentHandBackTest,
                         ::testing::Values(HandBackCase{"Tournament", Gumo::kContextTournament, true},
                                           HandBackCase{"Versus", Gumo::kContextVersus, false},
                                           HandBackCase{"Story", Gumo::kContextStory, false}),
                         [](const ::testing::TestParamInfo<HandBackCase>& info) { return std::string(info.param.name); });

}  // namespace
