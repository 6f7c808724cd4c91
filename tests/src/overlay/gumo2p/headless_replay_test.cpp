#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/input/scripted_operation.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/main/replay_link.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_image_check.h"
#include "src/game/match/replay/replay_match_link.h"
#include "src/game/match/replay/replay_player.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/think_factory.h"
#include "src/game/rules/match_context.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/system/random.h"
#include "tests/src/overlay/gumo2p/support/scripted_brains.h"

namespace {

using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kSeed = 4242;
constexpr uint32_t kFrameLimit = 12000;

// Seat 0 moves and turns while it drops; seat 1 drops straight down.
const char* const kScripts[2] = {"stream\n0x01*3 0x20 0x0C*40 0x02*2 0x10 0x0C*40\n0x08*4000",
                                 "stream\n0x04*4000"};

struct Outcome {
    bool ended = false;
    int32_t winner = -1;
    uint32_t endTick = 0;
    uint32_t score[2] = {};
    uint32_t frames[2] = {};
    bool fieldOver[2] = {};

    bool operator==(const Outcome&) const = default;
};

// Steps the match one frame, ending it with its first game. The outcome is read when the
// sequence leaves the end of play, before the players go.
void StepEndingAfterOneGame(HeadlessMatch* match, Outcome* out) {
    Gumo::P2P::cGumo2P* scene = match->GetScene();
    const uint32_t before = scene->GetState();
    match->Step();
    Gumo::Manager* manager = scene->GetManager();
    if (manager == nullptr) return;
    const uint32_t now = scene->GetState();
    if ((now == Gumo::Main::kStatePlay || now == Gumo::Main::kStateEndOfPlay) && manager->IsFinished()) {
        manager->SetEndRequest();
    }
    if (before == Gumo::Main::kStateEndOfPlay && now != before && !out->ended) {
        out->ended = true;
        out->winner = manager->GetWinner();
        out->endTick = manager->GetTickCount();
        for (uint32_t p = 0; p < 2; ++p) {
            const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
            if (player == nullptr) continue;
            out->score[p] = player->GetScore() != nullptr ? player->GetScore()->GetScore() : 0;
            out->frames[p] = player->GetFrameCount();
            out->fieldOver[p] = player->IsFieldOver();
        }
    }
}

// Runs the match until its screen is left, ending it with its first game.
Outcome RunOneGame(HeadlessMatch* match) {
    Outcome out;
    while (!match->HasLeft() && match->GetFrames() < kFrameLimit) StepEndingAfterOneGame(match, &out);
    return out;
}

// Gives a recording match fixed identity values (the clock and the draw the stamp takes
// otherwise), so that the same match records the same bytes.
void FixStamp(HeadlessMatch* match) {
    Gumo::Replay::Record* record = match->GetScene()->GetReplayRecord();
    if (record == nullptr) return;
    Gumo::Replay::ReplayStamp stamp;
    stamp.millisecondClock = 1;
    stamp.year = 2026;
    record->SetFixedStamp(stamp);
}

// The replay image a match that was left has recorded (empty when none).
std::vector<uint8_t> RecordedImage(HeadlessMatch* match) {
    const Gumo::Replay::Record* record = match->GetScene()->GetReplayRecord();
    if (record == nullptr || !record->HasImage()) return {};
    const auto* bytes = reinterpret_cast<const uint8_t*>(record->GetImage());
    return std::vector<uint8_t>(bytes, bytes + sizeof(Gumo::Replay::Image));
}

class HeadlessReplayTest : public ::testing::Test {
protected:
    HeadlessReplayTest() {
        modes.thinkMakers.makeBlob = &gumo2p_test::ScriptedBrains::MakeScripted;
        modes.thinkMakers.context = &brains;
    }

    // Every match of a test plays from the test's own record and brain makers.
    HeadlessMatch::Setup MatchSetup() {
        HeadlessMatch::Setup setup;
        setup.gameState = record.get();
        setup.modeSettings = &modes;
        return setup;
    }

    void MakeComputerSeats() {
        for (uint32_t p = 0; p < 2; ++p) {
            GameState::PlayerSetup* setup = &record->playerSetups[p];
            setup->control = static_cast<uint16_t>((setup->control & ~0x78u) | ((p + 1) << 3));
        }
    }

    gumo2p_test::ScriptedBrains brains{[](uint32_t seat) { return std::string(kScripts[seat % 2]); }};
    std::unique_ptr<GameState> record = Gumo::MakeMatchRecord();
    Gumo::ModeContext modes;
};

TEST_F(HeadlessReplayTest, AOneGameMatchIsRecordedByTheSequenceAndPlaysBackToTheSameResult) {
    MakeComputerSeats();
    HeadlessMatch::Setup setup = MatchSetup();
    setup.seed = kSeed;
    std::vector<uint8_t> image;
    Outcome recorded;
    {
        HeadlessMatch match(setup);
        Gumo::Replay::Record* record = match.GetScene()->GetReplayRecord();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(match.GetScene()->GetReplayPlayer(), nullptr);
        ASSERT_NE(Gumo::Main::ReplayLink::GetCurrent(), nullptr);
        EXPECT_FALSE(Gumo::Main::ReplayLink::GetCurrent()->IsPlayback());
        recorded = RunOneGame(&match);
        ASSERT_TRUE(match.HasLeft());
        ASSERT_TRUE(recorded.ended);
        EXPECT_GT(recorded.endTick, 0u);
        EXPECT_EQ(record->GetGameCount(), 1u);
        ASSERT_TRUE(record->HasImage());
        const auto* bytes = reinterpret_cast<const uint8_t*>(record->GetImage());
        image.assign(bytes, bytes + sizeof(Gumo::Replay::Image));
    }
    // The recorder went with the scene.
    EXPECT_EQ(Gumo::Replay::Record::GetCurrent(), nullptr);
    EXPECT_EQ(Gumo::Main::ReplayLink::GetCurrent(), nullptr);

    ASSERT_TRUE(Gumo::Replay::CheckImage(image).IsValid());
    const auto& replay = *reinterpret_cast<const Gumo::Replay::Image*>(image.data());
    EXPECT_EQ(std::memcmp(replay.header.magic, "QREP", 4), 0);
    EXPECT_EQ(replay.header.gameCount.Get(), 1);
    const Gumo::Replay::GameRecord* game = Gumo::Replay::GetGameRecord(replay, 0);
    ASSERT_NE(game, nullptr);
    // The game's seed is the match generator's first draw from the match seed.
    uint32_t word = kSeed;
    EXPECT_EQ(game->seed.Get(), static_cast<uint32_t>(MatchRandom(&word, 0)));
    EXPECT_FALSE(Gumo::Replay::GetStream(replay, 0, 0).empty());
    EXPECT_FALSE(Gumo::Replay::GetStream(replay, 0, 1).empty());

    record = Gumo::MakeMatchRecord();
    brains.made.clear();
    brains.scripted = false;
    HeadlessMatch::Setup viewing = MatchSetup();
    viewing.replay = image;
    Outcome played;
    {
        HeadlessMatch match(viewing);
        ASSERT_TRUE(match.GetReplayError().empty()) << match.GetReplayError();
        EXPECT_EQ(match.GetScene()->GetReplayRecord(), nullptr);
        ASSERT_NE(match.GetScene()->GetReplayPlayer(), nullptr);
        ASSERT_NE(Gumo::Main::ReplayLink::GetCurrent(), nullptr);
        EXPECT_TRUE(Gumo::Main::ReplayLink::GetCurrent()->IsPlayback());
        played = RunOneGame(&match);
        EXPECT_TRUE(match.HasLeft());
        EXPECT_TRUE(match.GetScene()->GetReplayPlayer()->IsReplayFinished());
    }
    EXPECT_EQ(Gumo::Replay::Player::GetCurrent(), nullptr);
    EXPECT_EQ(Gumo::Main::ReplayLink::GetCurrent(), nullptr);
    EXPECT_TRUE(played == recorded) << "recorded end " << recorded.endTick << " winner " << recorded.winner
                                    << ", played end " << played.endTick << " winner " << played.winner;
}

// Two matches stepped in turn on one thread, as a screen holds a match beside a demo or a
// replay: each steps only its own task tree and reads only its own objects, so each records
// what it records alone, and a replay viewed beside a recording match plays back the same.
TEST_F(HeadlessReplayTest, MatchesSteppedInTurnOnOneThreadEachGiveWhatTheyGiveAlone) {
    constexpr uint32_t kSeeds[2] = {kSeed, kSeed + 77};
    std::unique_ptr<GameState> records[2] = {Gumo::MakeMatchRecord(), Gumo::MakeMatchRecord()};
    for (auto& own : records) {
        record.swap(own);
        MakeComputerSeats();
        record.swap(own);
    }
    auto setupOf = [&](uint32_t i) {
        HeadlessMatch::Setup setup = MatchSetup();
        setup.gameState = records[i].get();
        setup.seed = kSeeds[i];
        return setup;
    };
    std::vector<uint8_t> alone[2];
    Outcome aloneOutcome[2];
    for (uint32_t i = 0; i < 2; ++i) {
        HeadlessMatch match(setupOf(i));
        FixStamp(&match);
        aloneOutcome[i] = RunOneGame(&match);
        ASSERT_TRUE(match.HasLeft());
        alone[i] = RecordedImage(&match);
        ASSERT_FALSE(alone[i].empty());
    }
    ASSERT_NE(alone[0], alone[1]);

    // Two recordings, then a viewing of the first beside a recording of the second.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "two recordings" : "a viewing beside a recording");
        HeadlessMatch::Setup first = setupOf(0);
        if (round == 1) first.replay = alone[0];
        HeadlessMatch matches[2] = {HeadlessMatch(first), HeadlessMatch(setupOf(1))};
        for (HeadlessMatch& match : matches) FixStamp(&match);
        Outcome together[2];
        for (uint32_t frame = 0; frame < kFrameLimit && !(matches[0].HasLeft() && matches[1].HasLeft()); ++frame) {
            for (uint32_t i = 0; i < 2; ++i) {
                if (!matches[i].HasLeft()) StepEndingAfterOneGame(&matches[i], &together[i]);
            }
        }
        for (uint32_t i = 0; i < 2; ++i) {
            ASSERT_TRUE(matches[i].HasLeft()) << "match " << i;
            EXPECT_TRUE(together[i] == aloneOutcome[i]) << "match " << i;
            if (round == 0 || i == 1) {
                EXPECT_EQ(RecordedImage(&matches[i]), alone[i]) << "match " << i;
            }
        }
    }
}

TEST_F(HeadlessReplayTest, ADamagedReplayIsRefusedWithItsReason) {
    std::vector<uint8_t> image(1000, 0);
    HeadlessMatch::Setup viewing = MatchSetup();
    viewing.replay = image;
    HeadlessMatch match(viewing);
    EXPECT_NE(match.GetReplayError().find("1000 bytes"), std::string::npos) << match.GetReplayError();
    EXPECT_FALSE(match.GetScene()->GetReplayPlayer()->IsLoaded());
}

struct RecordCase {
    const char* name;
    int32_t playContext;
    int32_t gameKind;
    bool recorded;
};

class SceneRecorderTest : public HeadlessReplayTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(SceneRecorderTest, TheSceneRecordsOnlyTheMatchesThatKeepAReplay) {
    const RecordCase& c = GetParam();
    HeadlessMatch::Setup setup = MatchSetup();
    setup.playContext = c.playContext;
    setup.gameKind = c.gameKind;
    HeadlessMatch match(setup);
    EXPECT_EQ(match.GetScene()->GetReplayRecord() != nullptr, c.recorded);
    EXPECT_EQ(Gumo::Replay::Record::GetCurrent() != nullptr, c.recorded);
    EXPECT_EQ(match.GetScene()->GetReplayPlayer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneRecorderTest,
    ::testing::Values(RecordCase{"LocalVersus", 0, 11, true}, RecordCase{"Offline", 1, 1, true},
                      RecordCase{"OnlineVersus", 2, 11, false}, RecordCase{"Demonstration", 3, 11, false},
                      RecordCase{"Lesson", 7, 11, false}, RecordCase{"SkillBattleTeams", 1, 6, false},
                      RecordCase{"FirstMixedKind", 1, 7, false}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

}  // namespace
