#include <gtest/gtest.h>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_fire.h"
#include "src/game/gumo/gumo_fire_obj.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using GumoTest::Match;

Gumo::ChainAttackRecord Attack(uint32_t units, uint32_t chain = 1, uint32_t predicted = 1) {
    Gumo::ChainAttackRecord record;
    record.units = units;
    record.unitsTotal = units;
    record.chain = chain;
    record.predictedChain = predicted;
    record.level = record.finalLevel = 1;
    record.entries.push_back(Gumo::ChainAttackEntry{0, units, 1, 1});
    return record;
}

// Runs the attacker field's projectile task once, as the field's step does.
void Fly(Match& match, uint32_t attacker) { match[attacker].field->RunWorkTask(1); }

class FireTest : public ::testing::Test {
protected:
    FireTest() : match(2) { GetGameState()->gameKind = 8; }
    Match match;
    Gumo::Fire::Manager fire{nullptr};
};

// Attacks fly in the fever kind where it is played as a versus match; in the fever endless
// game and the other endless kinds (in any context, the normal kind's two-player game
// among them: each player plays for its own score) nothing flies.
TEST_F(FireTest, TheFeverKindSendsAttacksOnlyWhereItIsPlayedAsAVersus) {
    struct Case {
        int32_t kind;
        int32_t context;
        bool sends;
    };
    for (const Case& c : {Case{Gumo::kKindFever, Gumo::kContextLocalVersus, true},
                          Case{Gumo::kKindFever, Gumo::kContextVersus, true},
                          Case{Gumo::kKindFever, Gumo::kContextDemo, true},
                          Case{Gumo::kKindFever, Gumo::kContextSpecialScene, false},
                          Case{Gumo::kKindFever, Gumo::kContextSpecialRules, false},
                          Case{Gumo::kKindFever, Gumo::kContextTournament, false},
                          Case{Gumo::kKindSmall, Gumo::kContextLocalVersus, false},
                          Case{Gumo::kKindNormal, Gumo::kContextLocalVersus, false},
                          Case{Gumo::kKindNormal, Gumo::kContextVersus, false},
                          Case{Gumo::kKindTimeAttack, Gumo::kContextLocalVersus, false}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", context " << c.context);
        GetGameState()->gameKind = c.kind;
        GetGameState()->playContext = c.context;
        const uint32_t before = match[1].gauge->GetSender(0).incoming;
        fire.FireAttack(match[0].player, 0, Attack(3), 0, 4);
        EXPECT_EQ(match[1].gauge->GetSender(0).incoming - before, c.sends ? 3u : 0u);
    }
}

TEST_F(FireTest, GarbageWaitsFromTheLandingFrameOnTheTargetsOwnCount) {
    auto* target = match[1].player;
    target->SetFrameCount(100);
    match[0].player->SetFrameCount(100);
    fire.FireAttack(match[0].player, 0, Attack(6), 100, 24);
    // Announced at the launch, held back while the attacker's chain goes on.
    EXPECT_EQ(match[1].gauge->GetSender(0).incoming, 6u);
    EXPECT_EQ(match[1].gauge->GetSender(0).hold, 1u);
    EXPECT_EQ(match[0].player->GetStatusByte(1), 1u);
    for (uint32_t frame = 101; frame <= 123; ++frame) {
        target->SetFrameCount(frame);
        Fly(match, 0);
    }
    EXPECT_EQ(match[1].gauge->GetSender(0).waiting, 0u);
    // The target field may not step past the landing frame before the projectile lands.
    target->SetFrameCount(124);
    Fly(match, 0);
    EXPECT_EQ(match[1].gauge->GetSender(0).waiting, 6u);
    EXPECT_EQ(match[0].player->GetStatusByte(1), 0u);
    ASSERT_EQ(target->GetAttackLogCount(), 1u);
    EXPECT_EQ(target->GetAttackLog(0).amount, 6u);
    // The hold goes when the attacker's chain ends.
    match[0].player->ReleaseOjamaAtAll();
    EXPECT_EQ(match[1].gauge->GetSourceDue(0), 6u);
}

TEST_F(FireTest, AProjectileOfAFinishedChainReleasesTheHoldWhenItLands) {
    Gumo::ChainAttackRecord record = Attack(6);
    record.chainsDone = 7;  // the attacker's field has moved on to another chain
    match[1].player->SetFrameCount(10);
    fire.FireAttack(match[0].player, 0, record, 10, 0);
    Fly(match, 0);
    EXPECT_EQ(match[1].gauge->GetSourceDue(0), 6u);
}

TEST_F(FireTest, HitShowsAfterTheFlightCountedInTheAttackersFrames) {
    match[1].player->SetFrameCount(50);
    fire.FireAttack(match[0].player, 0, Attack(3), 50, 4);
    // The launch counts the first frame.
    for (int i = 0; i < 2; ++i) Fly(match, 0);
    EXPECT_EQ(match.effect->Count("FireHit"), 0u);
    Fly(match, 0);
    EXPECT_EQ(match.effect->Count("FireHit"), 1u);
}

TEST_F(FireTest, OffsetProjectileCancelsOwnGarbageAndSendsTheRestOn) {
    match[0].gauge->AddDirect(1, 4);
    match[0].player->SetFrameCount(30);
    match[1].player->SetFrameCount(30);
    fire.FireAtTarget(match[0].player, Attack(10), 30, 24);
    EXPECT_EQ(match[0].player->GetOjamaTotal(), 0u);
    EXPECT_EQ(match[1].gauge->GetTotal(), 0u);
    match[0].player->SetFrameCount(54);
    Fly(match, 0);
    // The 6 left over fly on from the landing frame.
    EXPECT_EQ(match[1].gauge->GetSender(0).incoming, 6u);
    match[1].player->SetFrameCount(78);
    Fly(match, 0);
    EXPECT_EQ(match[1].gauge->GetSender(0).waiting, 6u);
}

TEST_F(FireTest, AProjectileWhoseTargetLeftDeletesItselfWithoutEffect) {
    fire.FireAttack(match[0].player, 0, Attack(6), 0, 24);
    ASSERT_NE(match[0].field->GetWorkTask(1)->GetFirstWork(), nullptr);
    auto* gone = match.manager.players[1];
    match.manager.players[1] = nullptr;
    Fly(match, 0);
    EXPECT_EQ(match[0].field->GetWorkTask(1)->GetFirstWork(), nullptr);
    match.manager.players[1] = gone;
}

TEST_F(FireTest, BlockingTargetsDiscardTheLandingGarbage) {
    match[1].gauge->SetBlocking(true);
    Gumo::ChainAttackRecord record = Attack(6);
    record.chainsDone = 3;
    fire.FireAttack(match[0].player, 0, record, 0, 0);
    Fly(match, 0);
    EXPECT_EQ(match[1].gauge->GetTotal(), 0u);
}

}  // namespace
