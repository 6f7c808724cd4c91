#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "src/game/mode/ability/ability_chance_manager.h"

namespace {

using app::ability::AbilityChanceManager;
using app::ability::ChanceState;

// The boss battle around chance time: relay records, fields and displays, all recorded.
class ChanceTestHost : public app::ability::ChanceTimeHost {
public:
    int32_t battleState = 0;
    std::array<int32_t, 4> relayCounts{};
    std::array<bool, 4> relayFlags{};
    std::array<uint32_t, 4> relayStatus{};
    bool cleared = false;
    bool playing = true;
    bool skillBusy = false;
    bool fieldsEnded = false;
    std::vector<std::string> calls;
    std::vector<uint32_t> remainders;
    std::vector<int32_t> timers;
    std::vector<uint8_t> suspended;
    std::vector<uint16_t> started;

    int32_t GetBossBattleState() const override { return battleState; }
    int32_t GetRelayChanceCount(int32_t p) const override { return relayCounts[static_cast<size_t>(p)]; }
    bool IsRelayChanceFlagSet(int32_t p) const override { return relayFlags[static_cast<size_t>(p)]; }
    uint32_t GetRelayStatus(int32_t p) const override { return relayStatus[static_cast<size_t>(p)]; }
    bool IsLocalPlayerCleared() const override { return cleared; }
    bool IsAnyPlayerPlaying() const override { return playing; }
    bool IsAnySkillBusy() const override { return skillBusy; }
    void ShowCondition(uint8_t, int32_t) override { calls.push_back("condition"); }
    void SetConditionValues(uint8_t, int32_t) override { calls.push_back("condition values"); }
    void ShowRemainder(uint32_t remainder) override { remainders.push_back(remainder); }
    void ShowTimer(int32_t seconds) override { timers.push_back(seconds); }
    void HideTimer() override { calls.push_back("hide"); }
    void SwapInChanceFields() override { calls.push_back("swapIn"); }
    void MarkChanceFieldsEnding() override { calls.push_back("ending"); }
    bool HaveChanceFieldsEnded() const override { return fieldsEnded; }
    void SwapBackNormalFields() override { calls.push_back("swapBack"); }
    void KillChanceFields() override { calls.push_back("kill"); }
    void SuspendField(uint8_t player) override { suspended.push_back(player); }
    void ResumeSuspendedFields() override { calls.push_back("resume"); }
    void SendStartChanceTime(uint16_t index) override { started.push_back(index); }
    void SendFinishChanceTime() override { calls.push_back("finish"); }

    bool Called(const std::string& name) const {
        for (const std::string& call : calls) {
            if (call == name) return true;
        }
        return false;
    }
};

// Every drawn condition is survival of 12 seconds.
app::ability::ChanceTimeSettings SurvivalSettings(int32_t participants = 1) {
    app::ability::ChanceTimeSettings settings;
    for (app::ability::ChanceTimeRecord& record : settings.records) {
        record.condition = app::ability::kChanceSurvival;
        for (app::ability::ChanceRange& range : record.ranges) range = {12, 12};
    }
    settings.durations = {10.0f, 8.0f, 6.0f, 5.0f};
    settings.coolTime = 3.0f;
    settings.participants = participants;
    return settings;
}

void Seconds(AbilityChanceManager& chance, int n) {
    for (int i = 0; i < n; ++i) chance.Update(1.0f);
}

TEST(AbilityChanceManagerTest, ASurvivalConditionCountsDownAndCountsOnlyWhileNobodyHasLost) {
    ChanceTestHost host;
    AbilityChanceManager chance(host, SurvivalSettings(2));
    chance.InitializeGame(0, 99);
    EXPECT_EQ(chance.State(), ChanceState::kStart);
    chance.Update(0.0f);
    ASSERT_EQ(chance.State(), ChanceState::kWaitCondition);
    Seconds(chance, 3);
    EXPECT_EQ(host.remainders, (std::vector<uint32_t>{11, 10, 9}));
    host.relayStatus[1] = 2;
    Seconds(chance, 5);
    EXPECT_EQ(host.remainders.back(), 9u) << "a lost participant stops the clock";
    host.relayStatus[1] = 0;
    Seconds(chance, 9);
    EXPECT_EQ(chance.State(), ChanceState::kRequestChance);
}

TEST(AbilityChanceManagerTest, AChanceTimeWaitsForATurnEndAndTheSkillsThenRunsItsCourse) {
    ChanceTestHost host;
    AbilityChanceManager chance(host, SurvivalSettings());
    chance.InitializeGame(0, 7);
    chance.Update(0.0f);
    Seconds(chance, 12);
    ASSERT_EQ(chance.State(), ChanceState::kRequestChance);
    Seconds(chance, 2);
    EXPECT_EQ(chance.State(), ChanceState::kRequestChance) << "no turn has ended";
    chance.OnTurnEnd(0, false);
    Seconds(chance, 1);
    EXPECT_TRUE(host.suspended.empty()) << "an unregistered player is not waited for";
    host.skillBusy = true;
    chance.OnTurnEnd(0, true);
    EXPECT_EQ(host.suspended, std::vector<uint8_t>{0});
    Seconds(chance, 1);
    EXPECT_EQ(chance.State(), ChanceState::kRequestChance) << "the boss is activating a skill";
    host.skillBusy = false;
    chance.Update(0.0f);
    ASSERT_EQ(chance.State(), ChanceState::kChanceTime);
    EXPECT_TRUE(host.Called("swapIn"));
    EXPECT_EQ(host.started, std::vector<uint16_t>{1});
    EXPECT_EQ(chance.ChanceIndex(), 2) << "the next condition is drawn at the start";
    EXPECT_TRUE(chance.IsRunning());

    Seconds(chance, 10);
    EXPECT_EQ(chance.State(), ChanceState::kChanceEnd);
    EXPECT_TRUE(host.Called("ending"));
    EXPECT_EQ(host.timers.front(), 10);
    chance.Update(1.0f);
    EXPECT_EQ(chance.State(), ChanceState::kChanceEnd) << "the fields finish their last pattern";
    host.fieldsEnded = true;
    chance.Update(0.0f);
    EXPECT_EQ(chance.State(), ChanceState::kCooldown);
    EXPECT_TRUE(host.Called("swapBack"));
    EXPECT_TRUE(host.Called("finish"));
    EXPECT_FALSE(chance.IsRunning());
    Seconds(chance, 3);
    EXPECT_EQ(chance.State(), ChanceState::kWaitCondition);
}

TEST(AbilityChanceManagerTest, AMachineBehindCatchesUpWithTheFurthestPeer) {
    app::ability::ChanceTimeSettings settings = SurvivalSettings(2);
    settings.records[0].ranges[0] = {0, 1000};
    settings.records[1].ranges[0] = {0, 1000};
    settings.records[2].ranges[0] = {0, 1000};
    ChanceTestHost ahead;
    AbilityChanceManager reference(ahead, settings);
    reference.InitializeGame(1, 555);
    ChanceTestHost behindHost;
    behindHost.relayCounts[1] = 4;
    AbilityChanceManager behind(behindHost, settings);
    behind.InitializeGame(1, 555);
    EXPECT_EQ(behind.ChanceIndex(), 5);

    // The reference draws its first five conditions without a peer ahead.
    app::ability::ChanceSequence sequence;
    sequence.Start(1, 555);
    app::ability::ChanceCondition fifth;
    for (int i = 0; i < 5; ++i) fifth = sequence.Draw(0, settings.records, 0);
    EXPECT_EQ(behind.Condition().value, fifth.value);
    EXPECT_EQ(behind.Condition().kind, fifth.kind);
}

TEST(AbilityChanceManagerTest, ADecidedBattleFinishesWithoutSwappingBackAndTheGameEndKillsTheFields) {
    ChanceTestHost host;
    AbilityChanceManager chance(host, SurvivalSettings());
    chance.InitializeGame(0, 7);
    chance.Update(0.0f);
    Seconds(chance, 12);
    chance.OnTurnEnd(0, true);
    chance.Update(0.0f);
    ASSERT_EQ(chance.State(), ChanceState::kChanceTime);
    host.battleState = 1;
    chance.Update(1.0f);
    EXPECT_EQ(chance.State(), ChanceState::kFinished);
    EXPECT_FALSE(host.Called("finish"));
    EXPECT_FALSE(host.Called("resume")) << "the chance fields stay in place";
    chance.FinalizeGame();
    EXPECT_EQ(chance.State(), ChanceState::kIdle);
    EXPECT_TRUE(host.Called("kill"));
}

TEST(AbilityChanceManagerTest, DamageChecksCountFromTheirOwnStart) {
    app::ability::ChanceDamageCheck total(false, 100);
    total.AddDamage(40);
    total.AddDamage(50);
    EXPECT_FALSE(total.IsMet());
    EXPECT_EQ(total.GetRemainder(), 10u);
    total.AddDamage(10);
    EXPECT_TRUE(total.IsMet());

    app::ability::ChanceDamageCheck oneHit(true, 60);
    oneHit.AddDamage(50);
    oneHit.AddDamage(50);
    EXPECT_FALSE(oneHit.IsMet()) << "two hits of 50 are not one of 60";
    EXPECT_EQ(oneHit.GetRemainder(), 10u);
    oneHit.AddDamage(70);
    EXPECT_EQ(oneHit.GetRemainder(), 0u);
}

}  // namespace
