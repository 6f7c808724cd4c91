#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo/field/klogumo_field_base.h"
#include "src/game/klogumo/game_mode/active_rule_settings.h"
#include "src/game/klogumo_match/manager/klogumo_manager.h"
#include "src/game/klogumo_match/operate/klogumo_operate_com.h"
#include "src/game/match/input/scripted_operation.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_image_check.h"
#include "src/game/match/replay/replay_player.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/think_factory.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "tests/src/overlay/gumo2p/support/scripted_brains.h"

namespace {

using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kMixedSeed = 777;
constexpr uint32_t kMixedFrameLimit = 40000;

// No computer brain of the mixed rules exists yet: the computer seats play scripts. Seat 0
// slides its pieces left, turns them, soft-drops and hard-drops; seat 1 drops every piece
// straight down at once, so it tops out first.
std::string MixedScriptOf(uint32_t seat) {
    if (seat % 2 == 1) return "stream\n0x04*20000";
    std::string text = "stream\n";
    for (int i = 0; i < 300; ++i) text += "0x01*2 0x20 0x00*6 0x04 0x00*4 0x02*3 0x10 0x08*30 0x00*2\n";
    return text;
}

struct MixedOutcome {
    bool ended = false;
    int32_t winner = -1;
    uint32_t endTick = 0;
    uint32_t score[2] = {};
    uint32_t pieces[2] = {};
    bool fieldOver[2] = {};

    bool operator==(const MixedOutcome&) const = default;
};

MixedOutcome RunMixedGame(HeadlessMatch* match) {
    MixedOutcome out;
    Gumo::P2P::cGumo2P* scene = match->GetScene();
    while (!match->HasLeft() && match->GetFrames() < kMixedFrameLimit) {
        const uint32_t before = scene->GetState();
        match->Step();
        Gumo::Manager* manager = scene->GetManager();
        if (manager == nullptr) continue;
        const uint32_t now = scene->GetState();
        if ((now == Gumo::Main::kStatePlay || now == Gumo::Main::kStateEndOfPlay) && manager->IsFinished()) {
            manager->SetEndRequest();
        }
        for (uint32_t p = 0; p < 2 && now == Gumo::Main::kStatePlay; ++p) {
            const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
            const auto* operate = player ? dynamic_cast<const KloGumo::Operate::KloGumoOperateBase*>(player->GetOperate())
                                         : nullptr;
            if (operate) out.pieces[p] = operate->GetPieceCount();
        }
        if (before == Gumo::Main::kStateEndOfPlay && now != before && !out.ended) {
            out.ended = true;
            out.winner = manager->GetWinner();
            out.endTick = manager->GetTickCount();
            for (uint32_t p = 0; p < 2; ++p) {
                const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
                if (player == nullptr) continue;
                out.score[p] = player->GetScore() != nullptr ? player->GetScore()->GetScore() : 0;
                out.fieldOver[p] = player->IsFieldOver();
            }
        }
    }
    return out;
}

// The mixed scene a program's part makers give: here the blob scene under its own type, so
// the test sees which scene a match was built on.
class MarkedMixedScene final : public Gumo::P2P::cGumo2P {
public:
    MarkedMixedScene() : cGumo2P(nullptr, nullptr) {}
};
Gumo::P2P::cGumo2P* MakeMarkedMixedScene(uint8_t) { return new MarkedMixedScene(); }

class HeadlessMixedMatchTest : public ::testing::Test {
protected:
    HeadlessMixedMatchTest() {
        modes.thinkMakers.makeBlob = &gumo2p_test::ScriptedBrains::MakeScripted;
        modes.thinkMakers.context = &brains;
        for (uint32_t p = 0; p < 2; ++p) {
            GameState::PlayerSetup* setup = &record->playerSetups[p];
            setup->control = static_cast<uint16_t>((setup->control & ~0x78u) | ((p + 1) << 3));
        }
    }

    HeadlessMatch::Setup MixedSetup() {
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindMixedActive;
        setup.seed = kMixedSeed;
        setup.gameState = record.get();
        setup.modeSettings = &modes;
        return setup;
    }

    gumo2p_test::ScriptedBrains brains{MixedScriptOf};
    std::unique_ptr<GameState> record = Gumo::MakeMatchRecord();
    Gumo::ModeContext modes;
};

TEST_F(HeadlessMixedMatchTest, AMixedMatchPlaysToItsEndTheSameForASeedAndItsReplayPlaysBackToTheSameResult) {
    std::vector<uint8_t> image;
    MixedOutcome first;
    {
        HeadlessMatch match(MixedSetup());
        ASSERT_NE(match.GetScene()->GetReplayRecord(), nullptr);
        first = RunMixedGame(&match);
        ASSERT_TRUE(first.ended);
        Gumo::Replay::Record* recorder = match.GetScene()->GetReplayRecord();
        ASSERT_TRUE(recorder->HasImage());
        const auto* bytes = reinterpret_cast<const uint8_t*>(recorder->GetImage());
        image.assign(bytes, bytes + sizeof(Gumo::Replay::Image));
    }
    // Both seats landed pieces of both kinds through their operation, and the loser topped out.
    EXPECT_GT(first.pieces[0], 3u);
    EXPECT_GT(first.pieces[1], 3u);
    EXPECT_NE(first.winner, -1);
    EXPECT_TRUE(first.fieldOver[0] || first.fieldOver[1]);
    EXPECT_GT(first.score[0] + first.score[1], 0u);

    // The same seed plays the same match.
    record = Gumo::MakeMatchRecord();
    for (uint32_t p = 0; p < 2; ++p) {
        GameState::PlayerSetup* setup = &record->playerSetups[p];
        setup->control = static_cast<uint16_t>((setup->control & ~0x78u) | ((p + 1) << 3));
    }
    brains.made.clear();
    MixedOutcome again;
    {
        HeadlessMatch match(MixedSetup());
        again = RunMixedGame(&match);
    }
    EXPECT_TRUE(again == first) << "first end " << first.endTick << ", again end " << again.endTick;

    ASSERT_TRUE(Gumo::Replay::CheckImage(image).IsValid());
    record = Gumo::MakeMatchRecord();
    brains.made.clear();
    brains.scripted = false;
    // The viewer's set-up names another kind: the replay's own kind chooses the scene.
    HeadlessMatch::Setup viewing = MixedSetup();
    viewing.gameKind = Gumo::kKindNormal;
    viewing.partMakers.mixedScene = &MakeMarkedMixedScene;
    viewing.replay = image;
    MixedOutcome played;
    {
        HeadlessMatch match(viewing);
        ASSERT_TRUE(match.GetReplayError().empty()) << match.GetReplayError();
        EXPECT_NE(dynamic_cast<MarkedMixedScene*>(match.GetScene()), nullptr);
        played = RunMixedGame(&match);
        EXPECT_TRUE(match.GetScene()->GetReplayPlayer()->IsReplayFinished());
    }
    EXPECT_TRUE(played == first) << "recorded end " << first.endTick << " winner " << first.winner << ", played end "
                                 << played.endTick << " winner " << played.winner;
}

TEST_F(HeadlessMixedMatchTest, TheMixedKindsRunOnTheMixedManagerWithTheMatchsOwnRuleRecord) {
    modes.mixedActiveRules.extraFlag = 1;
    modes.mixedActiveRules.eraseCount = 5;
    HeadlessMatch match(MixedSetup());
    Gumo::P2P::cGumo2P* scene = match.GetScene();
    while (scene->GetState() != Gumo::Main::kStatePlay && match.GetFrames() < 2000) match.Step();
    ASSERT_EQ(scene->GetState(), Gumo::Main::kStatePlay);
    auto* manager = dynamic_cast<KloGumo::Manager*>(scene->GetManager());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(KloGumo::Manager::GetCurrent(), manager);
    EXPECT_TRUE(manager->GetRuleBlock()->Has(KloGumo::Manager::kRuleExtraFlag));
    EXPECT_EQ(manager->GetRuleBlock()->eraseCount, 5);
    EXPECT_EQ(manager->GetRankingPlace(0), KloGumo::Manager::kNoRankingPlace);
    // Two computer seats still playing: a query finds computers to retire and stops none.
    EXPECT_TRUE(manager->RetireComputers(true));
    EXPECT_FALSE(manager->GetPlayerRaw(0)->IsFieldOver());
    EXPECT_FALSE(manager->GetPlayerRaw(1)->IsFieldOver());
    // Offline the exchange settles on this machine alone and stops the computers it plans to.
    ASSERT_TRUE(manager->CanRequestResult());
    manager->RequestResult(true);
    EXPECT_EQ(manager->GetResultExchange().GetState(), Gumo::ResultExchange::kRequested);
    EXPECT_FALSE(manager->IsResultPending());  // only linked play waits for other machines
    for (int step = 0; step < 8 && manager->GetResultExchange().GetState() != Gumo::ResultExchange::kDone; ++step) {
        if (manager->UpdateResultWait()) manager->StepResultExchange();
    }
    EXPECT_EQ(manager->GetResultExchange().GetState(), Gumo::ResultExchange::kDone);
    // The rules read the match's own context, which started from the setup's record.
    EXPECT_EQ(&Gumo::MatchContext::Current(), &match.GetContext());
    EXPECT_EQ(KloGumo::GetActiveRuleSettings()->eraseCount, 5);
}

// A mixed match is decided by its rule record: one game won takes a match of one win per
// set, and a match of two wins per set goes on to a second game, which the same seat wins
// again (the straight-dropping seat tops out first every game).
TEST_F(HeadlessMixedMatchTest, AMixedMatchPlaysAsManyGamesAsItsRuleRecordsWinsPerSet) {
    struct GamesCase {
        int32_t gameKind;
        uint8_t winsPerSet;
        uint32_t games;
    };
    for (const GamesCase& c : {GamesCase{Gumo::kKindMixedActive, 1, 1}, GamesCase{Gumo::kKindMixedActive, 2, 2},
                               GamesCase{Gumo::kKindMixed8, 2, 2}, GamesCase{Gumo::kKindMixed7, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.gameKind << ", " << int{c.winsPerSet} << " wins a set");
        record = Gumo::MakeMatchRecord();
        for (uint32_t p = 0; p < 2; ++p) {
            GameState::PlayerSetup* setup = &record->playerSetups[p];
            setup->control = static_cast<uint16_t>((setup->control & ~0x78u) | ((p + 1) << 3));
        }
        brains.made.clear();
        modes.mixedActiveRules.winsPerSet = c.winsPerSet;
        HeadlessMatch::Setup setup = MixedSetup();
        setup.gameKind = c.gameKind;
        HeadlessMatch match(setup);
        Gumo::P2P::cGumo2P* scene = match.GetScene();
        uint32_t gamesDecided = 0;
        std::vector<int32_t> winners;
        while (!match.HasLeft() && match.GetFrames() < kMixedFrameLimit * c.games) {
            const uint32_t before = scene->GetState();
            match.Step();
            if (before != Gumo::Main::kStateEndOfPlay || scene->GetState() == before) continue;
            ++gamesDecided;
            winners.push_back(scene->GetManager()->GetWinner());
        }
        EXPECT_TRUE(match.HasLeft());
        EXPECT_EQ(gamesDecided, c.games);
        EXPECT_EQ(winners, std::vector<int32_t>(c.games, 0));
    }
}

// In a local two-player versus the mixed side-swap flag seats the players on each other's
// side; without the flag, or in any other context, they keep their own.
TEST_F(HeadlessMixedMatchTest, TheSideSwapFlagSwapsTheSidesOfALocalTwoPlayerVersusOnly) {
    struct SideCase {
        int32_t playContext;
        uint8_t extraFlag;
        uint8_t sideOfFirst;
    };
    for (const SideCase& c : {SideCase{0, 1, 1}, SideCase{0, 0, 0}, SideCase{1, 1, 0}}) {
        record = Gumo::MakeMatchRecord();
        brains.made.clear();
        modes.mixedActiveRules.extraFlag = c.extraFlag;
        HeadlessMatch::Setup setup = MixedSetup();
        setup.playContext = c.playContext;
        HeadlessMatch match(setup);
        Gumo::P2P::cGumo2P* scene = match.GetScene();
        while (scene->GetState() != Gumo::Main::kStatePlay && match.GetFrames() < 2000) match.Step();
        ASSERT_EQ(scene->GetState(), Gumo::Main::kStatePlay) << c.playContext << "/" << int(c.extraFlag);
        const Gumo::Manager* manager = scene->GetManager();
        EXPECT_EQ(manager->GetPlayerSide(0), c.sideOfFirst) << c.playContext << "/" << int(c.extraFlag);
        EXPECT_EQ(manager->GetPlayerSide(1), 1 - c.sideOfFirst);
        EXPECT_EQ(manager->GetSidePlayer(0), c.sideOfFirst);
    }
}

}  // namespace
