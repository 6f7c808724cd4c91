#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/mode/gumo_game_mode.h"
#include "src/game/mode/party_rules.h"

namespace {

using namespace Gumo::GameMode;

// Hands out a fixed run of draws, then repeats the last one.
class PartyScriptedRandom : public Party::ItemRandom {
public:
    explicit PartyScriptedRandom(std::deque<uint32_t> values) : values_(std::move(values)) {}
    uint32_t Random(uint32_t bound) override {
        EXPECT_EQ(bound, 1001u);
        ++calls;
        const uint32_t value = values_.front();
        if (values_.size() > 1) values_.pop_front();
        return value;
    }
    uint32_t calls = 0;

private:
    std::deque<uint32_t> values_;
};

class PartyRulesTest : public ::testing::Test {
protected:
    void SetUp() override { Party::ResetRuleSettings(); }
    void TearDown() override { Party::ResetRuleSettings(); }
    static Gumo::PartyRuleSettings& Settings() { return *Party::GetRuleSettings(); }
};

TEST_F(PartyRulesTest, GameTimeByIndexAndContext) {
    struct Case {
        int32_t context;
        int32_t index;
        uint32_t frames;
    };
    const Case cases[] = {{0, 0, 7200}, {0, 1, 10800}, {0, 2, 18000}, {2, 2, 3600}, {6, 0, 3600}, {0, 9, 18000}, {0, -3, 7200}};
    for (const Case& c : cases) {
        EXPECT_EQ(Party::GetTimeLimit(c.context, c.index), c.frames) << c.context << "/" << c.index;
    }
}

TEST_F(PartyRulesTest, KnockoutBonusAndStealTablesBySidesAndRank) {
    EXPECT_EQ(Party::GetKnockoutBonusBase(2, 1), 3000u);
    EXPECT_EQ(Party::GetKnockoutBonusBase(3, 3), 1000u);
    EXPECT_EQ(Party::GetKnockoutBonusBase(4, 4), 500u);
    EXPECT_EQ(Party::GetKnockoutBonusBase(2, 3), 0u);  // a rank two sides cannot have
    EXPECT_EQ(Party::GetKnockoutBonusBase(1, 1), 3000u);  // fewer than two sides count as two
    EXPECT_EQ(Party::GetStealAmount(2, 2), 1000u);
    EXPECT_EQ(Party::GetStealAmount(4, 1), 2000u);
    EXPECT_EQ(Party::GetStealAmount(4, 0), 0u);
    EXPECT_EQ(Party::GetKnockoutHandicapFactor(0), 150u);
    EXPECT_EQ(Party::GetKnockoutHandicapFactor(4), 50u);
    EXPECT_EQ(Party::GetKnockoutHandicapFactor(6), 0u);
    EXPECT_EQ(Party::GetItemsPerGrant(0), 1u);
    EXPECT_EQ(Party::GetItemsPerGrant(1), 2u);
}

TEST_F(PartyRulesTest, RuleBlockFromTemplateAndSettings) {
    Gumo::RuleBlock block{};
    Party::SetupRuleBlock(&block, false);
    EXPECT_EQ(block.flags, 0x00029D97u);  // default drop option 1: quick drop kept, hard drop kept
    EXPECT_EQ(block.targetPoints, 130);
    EXPECT_EQ(block.marginTime, 192);
    EXPECT_EQ(block.klotanAttackFactor, 0);

    Settings().targetPoints = 90;
    Settings().dropOption = 0;
    Party::SetupRuleBlock(&block, true);
    EXPECT_EQ(block.targetPoints, 90);
    EXPECT_EQ(block.klotanAttackFactor, 1);
    EXPECT_FALSE(block.Has(kRuleQuickDrop));
    EXPECT_TRUE(block.Has(kRuleNoKlotanHardDrop));
}

TEST_F(PartyRulesTest, ExchangeCarriesSixFieldsAndClampsIndices) {
    Settings() = {3, 200, 96, 2, 0, 1, 1};
    Gumo::GameMode::RuleExchangeRecord record{};
    Party::ExportRuleSettings(&record);
    Party::ResetRuleSettings();
    Party::ImportRuleSettings(record);
    EXPECT_EQ(Settings().chainThreshold, 3);
    EXPECT_EQ(Settings().targetPoints, 200);
    EXPECT_EQ(Settings().marginTime, 96);
    EXPECT_EQ(Settings().timeIndex, 2);
    EXPECT_EQ(Settings().dropOption, 0);
    EXPECT_EQ(Settings().itemCount, 1);
    EXPECT_EQ(Settings().teamPlay, 0);  // not exchanged

    record.SetU8(3, 7);
    record.SetU8(5, 0xF0);
    Party::ImportRuleSettings(record);
    EXPECT_EQ(Settings().timeIndex, 2);
    EXPECT_EQ(Settings().itemCount, 0);
}

TEST_F(PartyRulesTest, ItemDrawWalksTheWeightsAndMapsRuleSetItems) {
    struct Case {
        Party::ItemDrawer drawer;
        uint32_t r;
        uint32_t item;
    };
    Party::ItemDrawer blob{};
    blob.hasGarbagePending = true;
    Party::ItemDrawer klotan = blob;
    klotan.isBlobPlayer = false;
    Party::ItemDrawer blobFacingKlotan = blob;
    blobFacingKlotan.opponentPlaysKlotan = true;
    Party::ItemDrawer klotanFacingBlob = klotan;
    klotanFacingBlob.opponentPlaysBlob = true;
    Party::ItemDrawer classOne = blob;
    classOne.characterClass = 1;
    Party::ItemDrawer lastOfFour = blob;
    lastOfFour.sides = 4;
    lastOfFour.rank = 4;
    lastOfFour.characterClass = 2;
    const Case cases[] = {
        {blob, 0, 0},      {blob, 200, 0},      {blob, 201, 1},     {blob, 1000, 8},
        {blob, 861, 9},    {klotan, 930, 7},    {klotan, 1000, 10}, {klotanFacingBlob, 1000, 8},
        {blobFacingKlotan, 1000, 10},
        {classOne, 275, 0}, {classOne, 276, 1},  // class 1 lifts kind 0 to 275
        {lastOfFour, 140, 2},  // kind 1 weighs 30 - 30 = 0 and is never drawn
    };
    for (const Case& c : cases) {
        PartyScriptedRandom random({c.r});
        EXPECT_EQ(Party::DrawItem(c.drawer, random), c.item) << "r " << c.r;
    }
}

TEST_F(PartyRulesTest, TheGarbageItemIsRedrawnAndTheDrawAlwaysEnds) {
    Party::ItemDrawer drawer{};  // no garbage pending
    PartyScriptedRandom redrawOnce({300, 100});
    EXPECT_EQ(Party::DrawItem(drawer, redrawOnce), 0u);
    EXPECT_EQ(redrawOnce.calls, 2u);

    PartyScriptedRandom alwaysGarbageItem({300});
    const uint32_t item = Party::DrawItem(drawer, alwaysGarbageItem);
    EXPECT_NE(item, 1u);
    EXPECT_LT(alwaysGarbageItem.calls, 100u);
}

TEST(PartyItemQueueTest, RingOfEightRefusesWhenFullAndKeepsOrder) {
    Party::ItemQueue queue;
    for (uint32_t i = 0; i < Party::ItemQueue::kCapacity; ++i) EXPECT_TRUE(queue.Push(i));
    EXPECT_FALSE(queue.Push(99));
    uint32_t item = 0;
    ASSERT_TRUE(queue.Pop(&item));
    EXPECT_EQ(item, 0u);
    EXPECT_TRUE(queue.Push(42));  // wraps into the freed slot
    for (uint32_t expected = 1; expected < Party::ItemQueue::kCapacity; ++expected) {
        ASSERT_TRUE(queue.Pop(&item));
        EXPECT_EQ(item, expected);
    }
    ASSERT_TRUE(queue.Pop(&item));
    EXPECT_EQ(item, 42u);
    EXPECT_FALSE(queue.Pop(&item));
}

}  // namespace

namespace {

using namespace Gumo::GameMode;

TEST(PartyStandingTest, CountdownSoundsAtTwentyTenAndTheLastFiveSeconds) {
    std::vector<int32_t> soundAt;
    for (int32_t remaining = 1300; remaining > 0; --remaining) {
        if (Party::IsCountdownTick(remaining, remaining - 1) && remaining - 1 > 0) soundAt.push_back(remaining - 1);
    }
    const std::vector<int32_t> expected = {1199, 599, 299, 239, 179, 119, 59};
    EXPECT_EQ(soundAt, expected);
}

TEST(PartyStandingTest, RanksShareTiesAndTeamsCountOnce) {
    Party::Standing standing;
    standing.playerCount = 4;
    standing.present = {true, true, true, true};
    standing.team = {1, 1, 0, 0};
    standing.score = {500, 700, 1200, 1200};
    EXPECT_EQ(standing.TeamCount(), 3u);
    EXPECT_EQ(standing.TeamScore(4), 1200u);  // team 1 is side 4
    EXPECT_EQ(standing.RankOf(2), 1u);
    EXPECT_EQ(standing.RankOf(3), 1u);
    EXPECT_EQ(standing.RankOf(0), 1u);  // the team's 1200 ties the two singles
    standing.score[1] = 600;
    EXPECT_EQ(standing.RankOf(1), 3u);

    standing.present[3] = false;
    EXPECT_EQ(standing.RankOf(3), 3u);  // a missing player counts as side 0, which no one holds here
}

}  // namespace
