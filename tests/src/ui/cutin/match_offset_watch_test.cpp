// The offset cut-ins' view of a running match: what the players and their rules fields answer.
#include "src/ui/cutin/match_offset_watch.h"

#include <gtest/gtest.h>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace cutin_test {
namespace {

using Gumo::P2P::HeadlessMatch;
using Gumo::P2P::MatchOffsetWatch;

constexpr uint16_t kComputerIdShift = 3;
constexpr uint32_t kFramesToPlay = 400;

Gumo::Player::AttackLogRecord From(int32_t attacker) {
    Gumo::Player::AttackLogRecord record;
    record.attacker = attacker;
    record.amount = 6;
    return record;
}

// Outside a match nothing is pending or sent, no field is over and no one attacks.
TEST(MatchOffsetWatchTest, OutsideAMatchItAnswersTheQuietMatch) {
    const MatchOffsetWatch watch;
    EXPECT_EQ(watch.GetPendingGarbage(0), 0u);
    EXPECT_EQ(watch.GetChainAttack(0), 0u);
    EXPECT_FALSE(watch.IsFieldOver(0));
    EXPECT_FALSE(watch.IsFeverRunning(0));
    EXPECT_FALSE(watch.IsGarbageFromBlocks(0));
    EXPECT_FALSE(watch.HasLiveAttacker(0));
    EXPECT_EQ(watch.GetSpeed(), 1.0f);
}

// In a three-player match: an attacker still playing threatens, one whose field is over does
// not; garbage from two attackers counts as the block form's.
TEST(MatchOffsetWatchTest, ItReadsTheAttackersOfThePlayersIncomingGarbage) {
    GameState::Reset();
    constexpr uint8_t kPlayers = 3;
    for (uint32_t p = 0; p < kPlayers; ++p) {
        GameState::Get().playerSetups[p].control = static_cast<uint16_t>((p + 1) << kComputerIdShift);
    }
    HeadlessMatch::Setup setup;
    setup.gameKind = Gumo::kKindNormal;
    setup.playContext = 0;
    setup.playerCount = kPlayers;
    HeadlessMatch match(setup);
    for (uint32_t i = 0; i < kFramesToPlay && match.GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) match.Step();
    ASSERT_EQ(match.GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    Gumo::Manager* manager = match.GetScene()->GetManager();
    Gumo::Player::GumoPlayerBase* defender = manager->GetPlayerRaw(0);
    Gumo::Player::GumoPlayerBase* attacker = manager->GetPlayerRaw(1);
    ASSERT_NE(defender, nullptr);
    ASSERT_NE(attacker, nullptr);

    const MatchOffsetWatch watch;
    EXPECT_EQ(watch.GetPendingGarbage(0), defender->GetOjamaTotal());
    EXPECT_EQ(watch.GetChainAttack(0), defender->GetField()->GetSentThisChain());
    EXPECT_FALSE(watch.HasLiveAttacker(0));
    defender->PushAttackLog(From(1));
    EXPECT_TRUE(watch.HasLiveAttacker(0));
    EXPECT_FALSE(watch.IsGarbageFromBlocks(0));
    manager->GetPlayerRaw(2)->PushAttackLog(From(1));
    manager->GetPlayerRaw(2)->PushAttackLog(From(0));
    EXPECT_TRUE(watch.IsGarbageFromBlocks(2));

    attacker->GetField()->Lose();
    ASSERT_TRUE(attacker->GetField()->IsOver());
    EXPECT_FALSE(watch.HasLiveAttacker(0));
    EXPECT_TRUE(watch.HasLiveAttacker(2)) << "player 0 still attacks player 2";
}

}  // namespace
}  // namespace cutin_test
