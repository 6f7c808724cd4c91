#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_image_check.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/party_mode.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/headless_match.h"

namespace {

using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kPartySeed = 17;
constexpr uint32_t kPartyFrameLimit = 20000;
constexpr uint32_t kPartySeats = 2;
constexpr uint32_t kPartyShortestGame = 7200;
constexpr uint16_t kFourBlockBit = 0x4000;

struct PartyOutcome {
    bool ended = false;
    int32_t winner = -1;
    uint32_t endTick = 0;
    uint32_t score[kPartySeats] = {};
    uint32_t knockouts[kPartySeats] = {};
    uint32_t frames[kPartySeats] = {};

    bool operator==(const PartyOutcome&) const = default;
};

PartyOutcome RunPartyGame(HeadlessMatch* match) {
    PartyOutcome out;
    Gumo::P2P::cGumo2P* scene = match->GetScene();
    while (!match->HasLeft() && match->GetFrames() < kPartyFrameLimit) {
        const uint32_t before = scene->GetState();
        Gumo::Manager* manager = scene->GetManager();
        // Read before the step that may take the players away.
        const Gumo::GameMode::PartyMode* mode = Gumo::GameMode::PartyMode::GetCurrent();
        for (uint32_t p = 0; p < kPartySeats && manager && mode && !out.ended; ++p) {
            const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
            if (player == nullptr) continue;
            out.score[p] = player->GetScore() ? player->GetScore()->GetScore() : 0;
            out.knockouts[p] = mode->GetKnockouts(p);
            out.frames[p] = player->GetFrameCount();
        }
        match->Step();
        manager = scene->GetManager();
        if (manager == nullptr) continue;
        const uint32_t now = scene->GetState();
        if ((now == Gumo::Main::kStatePlay || now == Gumo::Main::kStateEndOfPlay) && manager->IsFinished()) {
            manager->SetEndRequest();
        }
        if (before == Gumo::Main::kStateEndOfPlay && now != before && !out.ended) {
            out.ended = true;
            out.winner = manager->GetWinner();
            out.endTick = manager->GetTickCount();
        }
    }
    return out;
}

class HeadlessPartyMatchTest : public ::testing::Test {
protected:
    HeadlessPartyMatchTest() {
        modes.thinkMakers.makeBlob = [](Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& params,
                                        uint32_t seed, void*) { return Gumo::Think::MakeBlobBrain(player, params, seed); };
        modes.thinkMakers.makeKlotan = [](Gumo::Player::GumoPlayerBase* player,
                                          const Gumo::Think::KlotanThinkParams& params, uint32_t seed, void*) {
            return Gumo::Think::MakeKlotanBrain(player, params, seed);
        };
        modes.partyRules.timeIndex = 0;
        MakeSeats();
    }

    PartyOutcome PlayAndReplay(bool fourBlockSecond, PartyOutcome* played) {
        MakeSeats(fourBlockSecond);
        std::vector<uint8_t> image;
        PartyOutcome recorded;
        {
            HeadlessMatch match(PartySetup());
            recorded = RunPartyGame(&match);
            Gumo::Replay::Record* recorder = match.GetScene()->GetReplayRecord();
            if (recorder == nullptr || !recorder->HasImage()) return recorded;
            const auto* bytes = reinterpret_cast<const uint8_t*>(recorder->GetImage());
            image.assign(bytes, bytes + sizeof(Gumo::Replay::Image));
        }
        MakeSeats(fourBlockSecond);
        HeadlessMatch::Setup viewing = PartySetup();
        viewing.replay = image;
        HeadlessMatch match(viewing);
        *played = RunPartyGame(&match);
        return recorded;
    }

    // Seat 0 is a strong computer player, seat 1 a weak one (of the four-block rules when asked).
    void MakeSeats(bool fourBlockSecond = false) {
        record = Gumo::MakeMatchRecord();
        static constexpr uint16_t kLevels[kPartySeats] = {9, 0};
        for (uint32_t p = 0; p < kPartySeats; ++p) {
            GameState::PlayerSetup* setup = &record->playerSetups[p];
            setup->control = static_cast<uint16_t>((setup->control & ~0x78u) | ((p + 1) << 3));
            setup->gumoLevel = static_cast<uint16_t>((setup->gumoLevel & 3u) | (kLevels[p] << 2));
            if (fourBlockSecond && p == 1) setup->klotLevel = static_cast<uint16_t>(setup->klotLevel | kFourBlockBit);
        }
    }

    HeadlessMatch::Setup PartySetup() {
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindParty;
        setup.seed = kPartySeed;
        setup.gameState = record.get();
        setup.modeSettings = &modes;
        return setup;
    }

    std::unique_ptr<GameState> record;
    Gumo::ModeContext modes;
};

TEST_F(HeadlessPartyMatchTest, ComputerPlayersPlayTheWholeTimeAndTheReplayEndsTheSame) {
    std::vector<uint8_t> image;
    PartyOutcome recorded;
    {
        HeadlessMatch match(PartySetup());
        ASSERT_NE(match.GetScene()->GetReplayRecord(), nullptr);
        recorded = RunPartyGame(&match);
        Gumo::Replay::Record* recorder = match.GetScene()->GetReplayRecord();
        ASSERT_TRUE(recorder->HasImage());
        const auto* bytes = reinterpret_cast<const uint8_t*>(recorder->GetImage());
        image.assign(bytes, bytes + sizeof(Gumo::Replay::Image));
    }
    ASSERT_TRUE(recorded.ended);
    // Nobody is eliminated: the game runs its whole time, then the best score wins.
    EXPECT_GE(recorded.frames[0], kPartyShortestGame);
    EXPECT_GE(recorded.frames[1], kPartyShortestGame);
    EXPECT_GT(recorded.score[0], recorded.score[1]);
    EXPECT_EQ(recorded.winner, 0);

    ASSERT_TRUE(Gumo::Replay::CheckImage(image).IsValid());
    MakeSeats();
    HeadlessMatch::Setup viewing = PartySetup();
    viewing.replay = image;
    HeadlessMatch match(viewing);
    ASSERT_TRUE(match.GetReplayError().empty()) << match.GetReplayError();
    const PartyOutcome played = RunPartyGame(&match);
    EXPECT_TRUE(played == recorded) << "recorded end " << recorded.endTick << ", played end " << played.endTick;
}

// A four-block field that tops out is emptied like a blob field: it is knocked out once per
// top-out, not on every frame it would still read as full.
TEST_F(HeadlessPartyMatchTest, AKnockedOutFourBlockFieldIsEmptiedAndPlaysOn) {
    PartyOutcome played;
    const PartyOutcome recorded = PlayAndReplay(true, &played);
    ASSERT_TRUE(recorded.ended);
    EXPECT_GE(recorded.frames[1], kPartyShortestGame);
    EXPECT_GT(recorded.knockouts[1], 0u);
    EXPECT_LT(recorded.knockouts[1], 60u);
    EXPECT_TRUE(played == recorded) << "recorded end " << recorded.endTick << ", played end " << played.endTick;
}

}  // namespace
