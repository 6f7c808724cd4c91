#include <gtest/gtest.h>

#include <cstring>

#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/mode/big_bang_rules.h"
#include "src/game/mode/gumo_game_mode.h"

namespace {

using namespace Gumo::GameMode;

class BigBangRulesTest : public ::testing::Test {
protected:
    void SetUp() override { BigBang::ResetRuleSettings(); }
    void TearDown() override { BigBang::ResetRuleSettings(); }
    static BigBangRuleSettings& Settings() { return *BigBang::GetRuleSettings(); }
};

TEST_F(BigBangRulesTest, RoundLengthFollowsTheIndexExceptInContextSix) {
    struct Case {
        uint8_t index;
        int32_t context;
        uint32_t frames;
    };
    const Case cases[] = {{0, 0, 2400}, {1, 0, 3600}, {2, 0, 4800}, {0, 6, 3600}, {2, 6, 3600}, {200, 0, 4800}};
    for (const Case& c : cases) {
        Settings().timeLimitIndex = c.index;
        EXPECT_EQ(BigBang::GetTimeLimit(c.context), c.frames) << int(c.index) << " in context " << c.context;
    }
}

TEST_F(BigBangRulesTest, AttacksAreOnePerTwoThousandFiveHundredPointsUpToTwoHundred) {
    EXPECT_EQ(BigBang::AttackCountForScore(4999, 0), 1u);
    EXPECT_EQ(BigBang::AttackCountForScore(5000, 0), 2u);
    EXPECT_EQ(BigBang::AttackCountForScore(600000, 0), 200u);
    EXPECT_EQ(BigBang::AttackCountForScore(12500, 10000), 1u);  // counted from the round's base
    EXPECT_EQ(BigBang::AttackCountForScore(2499, 0), 0u);
}

TEST_F(BigBangRulesTest, HitPointAndDamageTablesByPlayersAndHandicap) {
    EXPECT_EQ(BigBang::GetHpTableEntry(2, 0), 2800u);
    EXPECT_EQ(BigBang::GetHpTableEntry(3, 4), 1600u);
    EXPECT_EQ(BigBang::GetHpTableEntry(4, 2), 2800u);
    EXPECT_EQ(BigBang::GetHpTableEntry(9, 9), 2000u);  // beyond the table: its last entry
    EXPECT_EQ(BigBang::GetDamage(0), 0u);
    EXPECT_EQ(BigBang::GetDamage(5), 500u);
    EXPECT_EQ(BigBang::GetDamageFactorPercent(1), 70u);
    const Gumo::HandicapEntry& strongest = BigBang::GetHandicapEntry(4);
    EXPECT_EQ(strongest.colourCount, 5);
    EXPECT_EQ(strongest.fallLevel, 9);
    EXPECT_EQ(strongest.klotanFallLevel, 7);
    EXPECT_EQ(strongest.klotanValueB, 1);
}

TEST_F(BigBangRulesTest, RuleBlockTakesTheSettingsAndTheDropOption) {
    struct Case {
        int8_t dropOption;
        bool quickDrop;
        bool noHardDrop;
    };
    // The template has the quick drop on and the four-block hard drop on.
    const Case cases[] = {{1, true, false}, {0, false, true}, {7, true, false}};
    for (const Case& c : cases) {
        Settings().dropOption = c.dropOption;
        Settings().targetPoints = 70;
        Settings().klotanAttackFactor = 3;
        Gumo::RuleBlock block{};
        BigBang::SetupRuleBlock(&block, true);
        EXPECT_EQ(block.Has(kRuleQuickDrop), c.quickDrop) << int(c.dropOption);
        EXPECT_EQ(block.Has(kRuleNoKlotanHardDrop), c.noHardDrop) << int(c.dropOption);
        EXPECT_TRUE(block.Has(kRuleNoKlotanHold));
        EXPECT_EQ(block.targetPoints, 70);
        EXPECT_EQ(block.klotanAttackFactor, 3);
        EXPECT_EQ(block.marginTime, -1);
        EXPECT_EQ(block.eraseCount, 4);
    }
}

TEST_F(BigBangRulesTest, RuleBlockWithoutSettingsRestoresTheDefaults) {
    Settings().targetPoints = 70;
    Settings().dropOption = 0;
    Gumo::RuleBlock block{};
    BigBang::SetupRuleBlock(&block, false);
    EXPECT_EQ(block.targetPoints, 120);
    EXPECT_EQ(block.flags, 0x00028D93u | kRuleNoKlotanHold);
    EXPECT_EQ(std::memcmp(&Settings(), &kBigBangRuleDefaults, sizeof(BigBangRuleSettings)), 0);
}

TEST_F(BigBangRulesTest, ExchangeCarriesTheSettingsAndKeepsTheLocalOnes) {
    Settings().chainThreshold = 2;
    Settings().rushPowerPercent = 80;
    Settings().timeLimitIndex = 2;
    Settings().dropOption = 0;
    Settings().startSeedIndex = 5;
    Settings().targetPoints = 300;
    Settings().marginTime = 96;
    RuleExchangeRecord record{};
    BigBang::ExportRuleSettings(&record);
    const BigBangRuleSettings sent = Settings();

    BigBang::ResetRuleSettings();
    Settings().teamPlay = 1;  // not exchanged: stays the receiver's
    Settings().klotanAttackFactor = 4;
    BigBang::ImportRuleSettings(record);

    BigBangRuleSettings expected = sent;
    expected.teamPlay = 1;
    expected.klotanAttackFactor = 4;
    EXPECT_EQ(std::memcmp(&Settings(), &expected, sizeof(BigBangRuleSettings)), 0);
    EXPECT_EQ(record.GetU8(4), 80);  // rush power right after the unnamed byte
}

TEST_F(BigBangRulesTest, ImportedIndicesAreBroughtIntoTheirRanges) {
    struct Case {
        uint8_t timeLimitIndex;
        uint8_t startSeedIndex;
        uint8_t expectedTimeIndex;
        int8_t expectedSeedIndex;
        int32_t firstSeedLength;
    };
    const Case cases[] = {{2, 12, 2, 12, 15}, {3, 13, 2, 12, 15}, {255, 0x80, 2, 0, 3}, {0, 0xFF, 0, 0, 3}};
    for (const Case& c : cases) {
        RuleExchangeRecord record{};
        BigBang::ExportRuleSettings(&record);
        record.SetU8(5, c.timeLimitIndex);
        record.SetU8(7, c.startSeedIndex);
        BigBang::ImportRuleSettings(record);
        EXPECT_EQ(Settings().timeLimitIndex, c.expectedTimeIndex) << int(c.timeLimitIndex);
        EXPECT_EQ(Settings().startSeedIndex, c.expectedSeedIndex) << int(c.startSeedIndex);
        EXPECT_EQ(BigBang::GetFirstSeedLength(), c.firstSeedLength);
    }
}

}  // namespace

namespace {

using namespace Gumo::GameMode;

TEST(BigBangHitPointsTest, HitsCostMoreEachRoundAndStopAtZero) {
    BigBang::HitPoints hp;
    EXPECT_EQ(hp.GetRatio(), 0.0f);  // before a reset
    hp.Reset(2, 0);
    EXPECT_EQ(hp.GetHp(), 3200);
    for (int round = 0; round < 3; ++round) hp.EndRound();
    EXPECT_FALSE(hp.TakeHit(0));  // 200 x 60 %
    EXPECT_EQ(hp.GetHp(), 3080);
    for (int round = 0; round < 9; ++round) hp.EndRound();
    EXPECT_EQ(hp.GetDamageStep(), BigBang::HitPoints::kMaxDamageStep);

    BigBang::HitPoints weak;
    weak.Reset(1, 2);
    EXPECT_EQ(weak.GetHp(), 2000);
    weak.EndRound();
    int hits = 0;
    while (!weak.TakeHit(7)) ++hits;  // a handicap past the table reads its last factor
    EXPECT_EQ(hits, 19);
    EXPECT_EQ(weak.GetHp(), 0);
    EXPECT_EQ(weak.GetRatio(), 0.0f);
}

TEST(BigBangHitPointsTest, BehindAndOutOfHitPoints) {
    const uint32_t equal[4] = {0, 0, 0, 0};
    for (uint32_t player = 0; player < 4; ++player) EXPECT_FALSE(BigBang::IsBehindOnHp(equal, 4, player));
    const uint32_t uneven[4] = {500, 900, 0, 2000};
    EXPECT_TRUE(BigBang::IsBehindOnHp(uneven, 2, 0));
    EXPECT_FALSE(BigBang::IsBehindOnHp(uneven, 2, 1));  // the player beyond the count is not compared
    EXPECT_TRUE(BigBang::IsOutOfHp(true, 0, 2800));
    EXPECT_FALSE(BigBang::IsOutOfHp(true, 1, 2800));
    EXPECT_FALSE(BigBang::IsOutOfHp(false, 0, 2800));
}

TEST(BigBangHitPointsTest, RushPowerScalesTheTableInPlace) {
    BigBang::ResetRuleSettings();
    BigBang::GetRuleSettings()->rushPowerPercent = 50;
    uint32_t table[3] = {0, 100, 301};
    BigBang::ScaleRushPowerTable(table, 3, 100);
    EXPECT_EQ(table[1], 50u);
    EXPECT_EQ(table[2], 150u);
    BigBang::ScaleRushPowerTable(table, 3, 100);
    EXPECT_EQ(table[1], 25u);
    BigBang::ResetRuleSettings();
}

}  // namespace
