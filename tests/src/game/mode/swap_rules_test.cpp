#include <gtest/gtest.h>

#include <cstring>

#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/mode/gumo_game_mode.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/swap_rules.h"

namespace {

using namespace Gumo::GameMode;

class SwapRulesTest : public ::testing::Test {
protected:
    void SetUp() override { Swap::ResetRuleSettings(); }
    void TearDown() override {
        Swap::ResetRuleSettings();
        Gumo::ModeContext::Current().mixedRules = kGumo2KlotanRuleDefaults;
    }
    static Gumo::SwapRuleSettings& Settings() { return *Swap::GetRuleSettings(); }
};

TEST_F(SwapRulesTest, DefaultsMatchTheBuiltInBytes) {
    const uint8_t bytes[24] = {0x04, 0x01, 0x46, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00,
                               0x01, 0x02, 0x01, 0xFE, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(&Gumo::kSwapRuleDefaults, bytes, sizeof(bytes)), 0);
}

TEST_F(SwapRulesTest, IntervalsShortenAfterFourNineAndFifteenSwaps) {
    struct Case {
        int8_t swapTime;
        uint32_t swapCount;
        uint32_t interval;
    };
    const Case cases[] = {{0, 0, 1200}, {1, 0, 1500}, {2, 0, 1800}, {1, 3, 1500}, {1, 4, 1380},
                          {1, 8, 1380}, {1, 9, 1260},  {1, 15, 1080}, {0, 40, 780}, {2, 9, 1560}};
    for (const Case& c : cases) {
        Settings().swapTimeIndex = c.swapTime;
        EXPECT_EQ(Swap::GetInterval(c.swapCount), c.interval) << int(c.swapTime) << " after " << c.swapCount;
    }
}

TEST_F(SwapRulesTest, NoPieceStartsInTheLastTwentyFrames) {
    EXPECT_TRUE(Swap::IsBeforeSwapWindow(1480, 0, 1500));
    EXPECT_FALSE(Swap::IsBeforeSwapWindow(1481, 0, 1500));
    EXPECT_TRUE(Swap::IsBeforeSwapWindow(2480, 1000, 0x10000 + 1500));  // only the low 16 bits count
}

TEST_F(SwapRulesTest, DropOptionHoldAndSingleHoldFlags) {
    struct Case {
        int8_t dropOption;
        uint8_t klotanHold;
        uint8_t singleHold;
        bool quickDrop;
        bool noHardDrop;
        bool noHold;
        bool holdRepeat;
    };
    const Case cases[] = {
        {0, 1, 1, false, true, false, false},
        {1, 1, 1, true, false, false, false},
        {-2, 0, 0, false, false, true, true},
    };
    for (const Case& c : cases) {
        Settings().dropOption = c.dropOption;
        Settings().klotanHold = c.klotanHold;
        Gumo::ModeContext::Current().mixedRules.singleHold = c.singleHold;
        Gumo::RuleBlock block{};
        Swap::SetupRuleBlock(&block, true);
        EXPECT_EQ(block.Has(kRuleQuickDrop), c.quickDrop) << int(c.dropOption);
        EXPECT_EQ(block.Has(kRuleNoKlotanHardDrop), c.noHardDrop) << int(c.dropOption);
        EXPECT_EQ(block.Has(kRuleNoKlotanHold), c.noHold) << int(c.dropOption);
        EXPECT_EQ(block.Has(kRuleHoldRepeat), c.holdRepeat) << int(c.dropOption);
        EXPECT_EQ(block.groupBonus[11], 10);
        EXPECT_EQ(block.colourBonus[5], 24);
        EXPECT_EQ(block.klotanAttackFactor, 1);
    }
}

TEST_F(SwapRulesTest, ExchangeKeepsTheTailAndClampsTheSwapTime) {
    Settings().blobDropLimit = -1;
    Settings().swapTimeIndex = 2;
    Settings().klotanHold = 0;
    Settings().targetPoints = 90;
    RuleExchangeRecord record{};
    Swap::ExportRuleSettings(&record);

    Swap::ResetRuleSettings();
    Settings().reserved17 = 0x55;
    Settings().klotanAttackFactor = 7;
    Swap::ImportRuleSettings(record);
    EXPECT_EQ(Settings().blobDropLimit, -1);  // signed byte widened
    EXPECT_EQ(Settings().swapTimeIndex, 2);
    EXPECT_EQ(Settings().klotanHold, 0);
    EXPECT_EQ(Settings().targetPoints, 90);
    EXPECT_EQ(Settings().reserved17, 0x55);
    EXPECT_EQ(Settings().klotanAttackFactor, 7);

    record.SetU8(3, 0x7F);
    Swap::ImportRuleSettings(record);
    EXPECT_EQ(Settings().swapTimeIndex, 2);
    record.SetU8(3, 0x80);
    Swap::ImportRuleSettings(record);
    EXPECT_EQ(Settings().swapTimeIndex, 0);
    EXPECT_EQ(Swap::GetInterval(0), 1200u);
}

TEST_F(SwapRulesTest, HandicapAndChainPowerTables) {
    EXPECT_EQ(Swap::GetHandicapEntry(0).attackPercent, 150);
    EXPECT_EQ(Swap::GetHandicapEntry(4).fallLevel, 19);
    EXPECT_EQ(Swap::GetHandicapEntry(4).startingOjama, 12u);
    EXPECT_EQ(Swap::GetHandicapEntry(9).attackPercent, 50);
    EXPECT_EQ(Swap::GetChainPowerTable()[1], 8);
    EXPECT_EQ(Swap::GetChainPowerTable()[23], 672);
}

}  // namespace
