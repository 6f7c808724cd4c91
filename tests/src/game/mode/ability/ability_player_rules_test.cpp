#include <gtest/gtest.h>

#include "src/game/mode/ability/ability_damage_queue.h"
#include "src/game/mode/ability/ability_player_rules.h"
#include "src/game/param/ability_battle_param.h"

namespace {

using namespace Ability::GameMode;
using Ability::OjamaGauge::AbilityDamageQueue;

TEST(AbilityPlayerRulesTest, FallenGarbageCostsHpAtItsQueuedRates) {
    AbilityDamageQueue queue;
    queue.AddIncoming(1, 0, 2, 1.5f);
    queue.AddIncoming(1, 2, 7, 1.0f);
    std::vector<std::pair<uint32_t, float>> asked;
    const GarbageDamageFn toDamage = [&](uint32_t units, float rate) {
        asked.emplace_back(units, rate);
        return static_cast<int32_t>(static_cast<float>(units) * rate * 10.0f);
    };
    EXPECT_EQ(FallenGarbageDamage(queue, {0, 3, 0, 0}, toDamage), 30 + 10);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::make_pair(2u, 1.5f));
    EXPECT_EQ(asked[1], std::make_pair(1u, 1.0f));
    ASSERT_EQ(queue.Entries(1).size(), 1u);
    EXPECT_EQ(queue.Entries(1).front().amount, 4u);

    asked.clear();
    EXPECT_EQ(FallenGarbageDamage(queue, {0, 9, 0, 5}, toDamage), 40) << "units beyond the queue are free";
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(queue.Queued(1), 0u);
}

TEST(AbilityPlayerRulesTest, TheBossBattleEndsByTheRelayState) {
    struct Case {
        int32_t state;
        bool bossOver, playerOver, bossWins, playerWins;
    };
    const Case cases[] = {
        {kBossBattleOpen, false, false, false, false},
        {kBossBattlePlayersWon, true, false, false, true},
        {kBossBattlePlayersLost, false, true, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsBossFieldOver(kBossPlayerIndex, c.state), c.bossOver) << c.state;
        EXPECT_EQ(IsBossFieldOver(0, c.state), c.playerOver) << c.state;
        EXPECT_EQ(IsBossBattleWinner(kBossPlayerIndex, c.state), c.bossWins) << c.state;
        EXPECT_EQ(IsBossBattleWinner(2, c.state), c.playerWins) << c.state;
    }
}

TEST(AbilityPlayerRulesTest, AStalledPeerTimesOutAfterTenSeconds) {
    OnlineStallWatch watch;
    EXPECT_FALSE(watch.Step(false, true)) << "offline nothing is watched";
    for (int i = 0; i < 599; ++i) ASSERT_FALSE(watch.Step(true, true));
    EXPECT_FALSE(watch.Step(true, false)) << "one delivered frame clears the count";
    EXPECT_EQ(watch.Counter(), 0);
    for (int i = 0; i < 599; ++i) ASSERT_FALSE(watch.Step(true, true));
    EXPECT_TRUE(watch.Step(true, true));
}

TEST(AbilityPlayerRulesTest, MarginRatesComeFromTheStylesTableWithinItsSteps) {
    app::rfl::MarginTimeParam table;
    for (size_t k = 0; k < 27; ++k) {
        table.ojamaRateGumo.ojamaRates[k] = static_cast<uint16_t>(100 + k);
        table.ojamaRateKlo.ojamaRates[k] = static_cast<uint16_t>(200 + k);
    }
    table.ojamaRateKlo.ojamaRates[3] = 0;
    struct Case {
        const app::rfl::MarginTimeParam* table;
        int32_t step;
        bool blob;
        uint32_t rate;
    };
    const Case cases[] = {
        {&table, 0, true, 100},  {&table, 5, false, 205},   {&table, 26, false, 226}, {&table, 40, true, 126},
        {&table, -1, true, 256}, {nullptr, 4, false, 256}, {&table, 3, false, 256},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ability::GameMode::SkillMarginOjamaRate(c.table, c.step, c.blob), c.rate)
            << "step " << c.step << (c.blob ? " blob" : " four-block") << (c.table ? "" : " no table");
    }
}

}  // namespace
