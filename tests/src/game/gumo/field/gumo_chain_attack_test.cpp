#include <gtest/gtest.h>

#include "src/game/gumo/field/chain_effect_task.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/fire_manager_interface.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using GumoTest::Match;

struct FireRecorder : Gumo::Fire::IManager {
    FireRecorder() { SetCurrent(this); }
    ~FireRecorder() override { SetCurrent(nullptr); }
    void FireAtTarget(Gumo::Player::GumoPlayerBase*, const Gumo::ChainAttackRecord& r, uint32_t, uint32_t) override {
        offsets.push_back(r);
    }
    void FireAttack(Gumo::Player::GumoPlayerBase*, uint32_t, const Gumo::ChainAttackRecord& r, uint32_t,
                    uint32_t value) override {
        attacks.push_back(r);
        durations.push_back(value);
    }
    std::vector<Gumo::ChainAttackRecord> offsets;
    std::vector<Gumo::ChainAttackRecord> attacks;
    std::vector<uint32_t> durations;
};

TEST(GumoChainAttackTest, EachErasingStepBecomesAnAttackRecord) {
    FireRecorder fire;
    Match match;
    match.manager.rules.targetPoints = 70;
    match[0].player->SetRuleBlock(match.manager.rules);
    match[0].player->UpdateOjamaRate();
    match.LoadRows(0, {"RRG...", "RG....", "RG....", "G....."});
    match.RunUntilTurnEnd(0);
    // Step 1: 40 points < 70, no garbage and no launch. Step 2: 40 + 320 = 360 points -> 5 blobs.
    ASSERT_EQ(fire.attacks.size(), 1u);
    EXPECT_EQ(fire.attacks[0].units, 5u);
    EXPECT_EQ(fire.attacks[0].chain, 2u);
    EXPECT_EQ(fire.attacks[0].level, 1u);  // 5 units: threshold 3, 2 carried
    ASSERT_EQ(fire.attacks[0].entries.size(), 1u);
    EXPECT_EQ(fire.durations[0], 24u);
    EXPECT_EQ(match[0].score->GetAttackPool(), 10u);
    // The carry is cleared when the chain ends.
    EXPECT_EQ(match[0].field->GetAttackCarry(), 0u);
    EXPECT_EQ(match[0].field->GetSentThisChain(), 0u);
}

TEST(GumoChainAttackTest, PendingGarbageTurnsTheAttackIntoAnOffset) {
    FireRecorder fire;
    Match match(2);
    match.manager.rules.targetPoints = 10;
    match[0].player->SetRuleBlock(match.manager.rules);
    match[0].player->UpdateOjamaRate();
    match[0].gauge->AddDirect(1, 3);
    match[0].player->SetStatusFlag(1);  // hold the garbage back from the drop
    match.LoadRows(0, {"RRRR.."});
    match.RunUntilTurnEnd(0);
    EXPECT_EQ(fire.attacks.size(), 0u);
    ASSERT_EQ(fire.offsets.size(), 1u);
    EXPECT_EQ(fire.offsets[0].units, 4u);
}

TEST(GumoChainAttackTest, DoubleSpeedHalvesTheWaits) {
    Match match;
    Gumo::Field::GumoFieldBase* field = match[0].field;
    field->SetSpeedBase(2.0f);
    Gumo::ChainAttackRecord record;
    record.chain = 1;
    record.units = 1;
    FireRecorder fire;
    field->SetPhaseHold(true);
    auto* task = new Gumo::Field::ChainEffectTask(match[0].player, {}, record, 22, 24, 30, 0);
    const uint32_t start = match[0].player->GetFrameCount();
    uint32_t released = 0;
    for (uint32_t i = 1; i <= 40 && !released; ++i) {
        match[0].player->SetFrameCount(start + i);
        field->RunWorkTask(0);
        if (!field->IsPhaseHold()) released = i;
    }
    (void)task;
    EXPECT_EQ(released, 27u);
    ASSERT_EQ(fire.durations.size(), 1u);
    EXPECT_EQ(fire.durations[0], 12u);
}

TEST(GumoChainAttackTest, CounterStepPlaysTheSpecialCueInsteadOfTheEraseReport) {
    Match match;
    Gumo::Field::GumoFieldBase* field = match[0].field;
    Gumo::ChainAttackRecord record;
    record.chain = 3;
    new Gumo::Field::ChainEffectTask(match[0].player, {}, record, 0, 0, 0, 1);
    match.mode.voices.clear();
    field->RunWorkTask(0);
    ASSERT_FALSE(match.mode.voices.empty());
    EXPECT_EQ(match.mode.voices[0].second, 5u);
}

TEST(GumoChainAttackTest, TheEndReadyFlagIsSetWhileTheChainAttacksAndClearedWhenItEnds) {
    FireRecorder fire;
    Match match(2);
    match.manager.rules.targetPoints = 10;
    for (uint32_t seat = 0; seat < 2; ++seat) {
        match[seat].player->SetRuleBlock(match.manager.rules);
        match[seat].player->UpdateOjamaRate();
    }
    // Four red blobs erase, the green one above them falls beside three greens: two steps.
    match.LoadRows(0, {"RGGG..", "RRR...", "G....."});
    Gumo::Field::GumoFieldBase* field = match[0].field;
    bool readyDuringChain = false;
    for (uint32_t tick = 0; tick < 4000; ++tick) {
        match.Tick();
        readyDuringChain = readyDuringChain || field->IsEndReady();
        if (!field->ShouldRunPhases() && field->GetTurnStage() == 2) break;
    }
    ASSERT_FALSE(fire.attacks.empty());
    EXPECT_EQ(field->GetLastChainLength(), 2u);
    EXPECT_TRUE(readyDuringChain);
    // Left set, it would keep the opponent's end of play waiting for good.
    EXPECT_FALSE(field->IsEndReady());
}

}  // namespace

// Offline the chain end itself releases nothing while a match is being played: the last
// attacking step of a chain must hand the garbage it held on to every opponent, or that garbage
// waits on the opponent's gauge for the rest of the game and never falls.
TEST(GumoChainAttackTest, TheLastAttackingStepReleasesTheHeldGarbageWhenPlayedOffline) {
    FireRecorder fire;
    Match match(2);
    match.manager.inProgress = true;
    // Garbage of an earlier attack of seat 0 has landed on seat 1 and is held there.
    Gumo::OjamaGauge::GumoOjamaGaugeBase* target = match[1].gauge;
    target->SetSourceHold(0, 1);
    target->AddIncoming(0, 6);
    target->CommitIncoming(0, 1);
    ASSERT_EQ(target->GetSourceDue(0), 0u);
    Gumo::ChainAttackRecord record;
    record.chain = 2;
    record.predictedChain = 2;
    record.units = 4;
    new Gumo::Field::ChainEffectTask(match[0].player, {}, record, 0, 0, 0, 0);
    for (uint32_t tick = 0; tick < 600 && target->GetSourceDue(0) == 0; ++tick) match.Tick();
    ASSERT_EQ(fire.attacks.size(), 1u);
    EXPECT_EQ(target->GetSourceDue(0), 6u);
}
