#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "src/game/gumo/chain_seed/chain_seed_manager.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_image_check.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/big_bang_field.h"
#include "src/game/mode/big_bang_mode.h"
#include "src/game/mode/mode_context.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace {

using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kBigBangSeed = 31;
constexpr uint32_t kBigBangFrameLimit = 60000;
constexpr uint32_t kBigBangSeats = 2;
constexpr uint16_t kFourBlockSeatBit = 0x4000;

// The rush fields drop the shipped chain patterns, read below the source folder wherever the
// test runs from.
bool ReadShippedPattern(const char* name, std::vector<uint8_t>* out) {
    std::ifstream in(std::filesystem::path(FALLBLOCK_SOURCE_DIR) / "image/x64/raw" / name, std::ios::binary);
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out->empty();
}

struct BigBangOutcome {
    bool ended = false;
    int32_t winner = -1;
    uint32_t endTick = 0;
    uint32_t sequences = 0;
    int32_t hp[kBigBangSeats] = {};
    uint32_t rounds[kBigBangSeats] = {};
    int32_t patternsPlayed[kBigBangSeats] = {};
    uint32_t scoreTotal[kBigBangSeats] = {};
    bool fieldOver[kBigBangSeats] = {};

    bool operator==(const BigBangOutcome&) const = default;
};

BigBangOutcome RunBigBangGame(HeadlessMatch* match) {
    BigBangOutcome out;
    Gumo::P2P::cGumo2P* scene = match->GetScene();
    while (!match->HasLeft() && match->GetFrames() < kBigBangFrameLimit) {
        const uint32_t before = scene->GetState();
        match->Step();
        Gumo::Manager* manager = scene->GetManager();
        if (manager == nullptr) continue;
        const uint32_t now = scene->GetState();
        if ((now == Gumo::Main::kStatePlay || now == Gumo::Main::kStateEndOfPlay) && manager->IsFinished()) {
            manager->SetEndRequest();
        }
        if (before != Gumo::Main::kStateEndOfPlay || now == before || out.ended) continue;
        out.ended = true;
        out.winner = manager->GetWinner();
        out.endTick = manager->GetTickCount();
        const Gumo::GameMode::BigBangMode* mode = Gumo::GameMode::BigBangMode::GetCurrent();
        out.sequences = mode ? mode->GetSequenceCount() : 0;
        for (uint32_t p = 0; p < kBigBangSeats; ++p) {
            const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
            const Gumo::GameMode::BigBang::IBigBangField* field = Gumo::GameMode::BigBang::BigBangFieldOf(player);
            if (field == nullptr) continue;
            out.hp[p] = field->GetHp();
            out.rounds[p] = field->GetRoundCount();
            out.patternsPlayed[p] = field->GetLoseCount();
            out.scoreTotal[p] = mode ? mode->GetScoreTotal(p) : 0;
            out.fieldOver[p] = player->IsFieldOver();
        }
    }
    return out;
}

class HeadlessBigBangMatchTest : public ::testing::Test {
protected:
    HeadlessBigBangMatchTest() {
        modes.thinkMakers.makeBlob = [](Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& params,
                                        uint32_t seed, void*) { return Gumo::Think::MakeBlobBrain(player, params, seed); };
        modes.thinkMakers.makeKlotan = [](Gumo::Player::GumoPlayerBase* player,
                                          const Gumo::Think::KlotanThinkParams& params, uint32_t seed, void*) {
            return Gumo::Think::MakeKlotanBrain(player, params, seed);
        };
        modes.thinkMakers.makeKlotanBigBang = [](Gumo::Player::GumoPlayerBase* player,
                                                 const Gumo::Think::KlotanThinkParams& params, uint32_t seed, void*) {
            return Gumo::Think::MakeKlotanBigBangBrain(player, params, seed);
        };
        modes.bigBangRules.timeLimitIndex = 0;
        Gumo::ChainSeed::Manager::SetFileLoader(&ReadShippedPattern);
    }
    ~HeadlessBigBangMatchTest() override { Gumo::ChainSeed::Manager::SetFileLoader(nullptr); }

    // Both seats are computer players: seat 0 strong, seat 1 weak.
    void MakeComputerSeats(bool fourBlockSecond) {
        record = Gumo::MakeMatchRecord();
        static constexpr uint16_t kLevels[kBigBangSeats] = {9, 1};
        for (uint32_t p = 0; p < kBigBangSeats; ++p) {
            GameState::PlayerSetup* setup = &record->playerSetups[p];
            setup->control = static_cast<uint16_t>((setup->control & ~0x78u) | ((p + 1) << 3));
            setup->gumoLevel = static_cast<uint16_t>((setup->gumoLevel & 3u) | (kLevels[p] << 2));
            setup->klotLevel = static_cast<uint16_t>(setup->klotLevel & ~kFourBlockSeatBit);
            if (fourBlockSecond && p == 1) setup->klotLevel = static_cast<uint16_t>(setup->klotLevel | kFourBlockSeatBit | 1);
        }
    }

    HeadlessMatch::Setup BigBangSetup() {
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindBigBang;
        setup.seed = kBigBangSeed;
        setup.gameState = record.get();
        setup.modeSettings = &modes;
        return setup;
    }

    // Plays a recorded match, then its replay; both must end alike.
    void PlayAndReplay(BigBangOutcome* recorded, BigBangOutcome* played) {
        std::vector<uint8_t> image;
        {
            HeadlessMatch match(BigBangSetup());
            ASSERT_NE(match.GetScene()->GetReplayRecord(), nullptr);
            *recorded = RunBigBangGame(&match);
            Gumo::Replay::Record* recorder = match.GetScene()->GetReplayRecord();
            ASSERT_TRUE(recorder->HasImage());
            const auto* bytes = reinterpret_cast<const uint8_t*>(recorder->GetImage());
            image.assign(bytes, bytes + sizeof(Gumo::Replay::Image));
        }
        ASSERT_TRUE(Gumo::Replay::CheckImage(image).IsValid());
        record = Gumo::MakeMatchRecord();
        HeadlessMatch::Setup viewing = BigBangSetup();
        viewing.replay = image;
        HeadlessMatch match(viewing);
        ASSERT_TRUE(match.GetReplayError().empty()) << match.GetReplayError();
        *played = RunBigBangGame(&match);
    }

    std::unique_ptr<GameState> record;
    Gumo::ModeContext modes;
};

TEST_F(HeadlessBigBangMatchTest, ComputerPlayersPlayRoundsUntilOneIsOutAndTheReplayEndsTheSame) {
    MakeComputerSeats(false);
    BigBangOutcome recorded;
    BigBangOutcome played;
    PlayAndReplay(&recorded, &played);
    ASSERT_TRUE(recorded.ended);
    // Several rounds were fought: the fields waited for every attack sequence.
    EXPECT_GE(recorded.sequences, 2u);
    EXPECT_EQ(recorded.rounds[0], recorded.sequences);
    EXPECT_GT(recorded.patternsPlayed[0], 0);
    EXPECT_GT(recorded.scoreTotal[0], 0u);
    // The weaker seat ran out of hit points and lost its field; the stronger one won.
    EXPECT_EQ(recorded.hp[1], 0);
    EXPECT_TRUE(recorded.fieldOver[1]);
    EXPECT_GT(recorded.hp[0], 0);
    EXPECT_EQ(recorded.winner, 0);
    EXPECT_TRUE(played == recorded) << "recorded end " << recorded.endTick << ", played end " << played.endTick;
}

TEST_F(HeadlessBigBangMatchTest, ABlobAndAFourBlockSeatPlayTheSameRoundsAndReplayAlike) {
    MakeComputerSeats(true);
    BigBangOutcome recorded;
    BigBangOutcome played;
    PlayAndReplay(&recorded, &played);
    ASSERT_TRUE(recorded.ended);
    EXPECT_GE(recorded.sequences, 1u);
    EXPECT_EQ(recorded.rounds[1], recorded.rounds[0]);
    EXPECT_TRUE(recorded.fieldOver[0] || recorded.fieldOver[1]);
    EXPECT_TRUE(played == recorded) << "recorded end " << recorded.endTick << ", played end " << played.endTick;
}

// A player finishing as the winner marks whether it was behind on hit points at the last
// charge, and whether that left it out of them; the leader marks neither.
TEST_F(HeadlessBigBangMatchTest, AFinishingPlayerMarksItsHitPointStanding) {
    MakeComputerSeats(false);
    HeadlessMatch match(BigBangSetup());
    const Gumo::GameMode::BigBangMode* mode = nullptr;
    while (!match.HasLeft() && match.GetFrames() < kBigBangFrameLimit) {
        match.Step();
        mode = Gumo::GameMode::BigBangMode::GetCurrent();
        if (mode && mode->IsOutOfHp(1)) break;
    }
    ASSERT_TRUE(mode && mode->IsOutOfHp(1));
    ASSERT_FALSE(mode->IsBehindOnHp(0));
    Gumo::Manager* manager = match.GetScene()->GetManager();
    Gumo::Player::GumoPlayerBase* leader = manager->GetPlayerRaw(0);
    Gumo::Player::GumoPlayerBase* trailer = manager->GetPlayerRaw(1);
    leader->StartWin();
    trailer->StartWin();
    EXPECT_EQ(trailer->GetReached30(), 1);
    EXPECT_EQ(trailer->GetReached42(), 1);
    EXPECT_EQ(leader->GetReached30(), 0);
    EXPECT_EQ(leader->GetReached42(), 0);
}

// Skipping the play makes every big-bang player count as idle, so the rounds can close.
TEST_F(HeadlessBigBangMatchTest, SkippedPlayCountsEveryPlayerAsIdle) {
    MakeComputerSeats(false);
    HeadlessMatch match(BigBangSetup());
    Gumo::Manager* manager = nullptr;
    for (uint32_t frame = 0; frame < 600 && !(manager && manager->GetPlayerRaw(1)); ++frame) {
        match.Step();
        manager = match.GetScene()->GetManager();
    }
    ASSERT_NE(manager, nullptr);
    const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(1);
    ASSERT_NE(player, nullptr);
    ASSERT_FALSE(player->IsFieldIdle());
    match.GetScene()->SetSkipPlay(true);
    EXPECT_TRUE(player->IsFieldIdle());
    EXPECT_TRUE(manager->GetPlayerRaw(0)->IsFieldIdle());
    match.GetScene()->SetSkipPlay(false);
    EXPECT_FALSE(player->IsFieldIdle());
}

}  // namespace
