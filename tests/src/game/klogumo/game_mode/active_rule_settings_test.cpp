#include <gtest/gtest.h>

#include <cstring>

#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/klogumo/game_mode/active_rule_settings.h"
#include "src/game/rules/match_context.h"

namespace {

class ActiveRuleSettingsTest : public ::testing::Test {
protected:
    ~ActiveRuleSettingsTest() override { KloGumo::ResetActiveRuleSettings(); }
};

TEST_F(ActiveRuleSettingsTest, DefaultsLieWhereReplaysAndRoomsReadThem) {
    const KloGumo::ActiveRuleSettings s = KloGumo::DefaultActiveRuleSettings();
    uint8_t bytes[40];
    std::memcpy(bytes, &s, sizeof bytes);
    const uint8_t expected[40] = {1,  2, 1, 4, 1, 0, 120, 0, 192, 0, 0, 0, 6, 0, 0, 0, 44, 1, 50, 25,
                                  0,  6, 2, 0, 10, 0, 40, 0, 50, 0, 20, 0, 0, 0, 1, 1, 1, 1, 0, 0};
    for (int i = 0; i < 40; ++i) EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;
}

TEST_F(ActiveRuleSettingsTest, TheRuleBlockTakesTheTemplateAndTheSettings) {
    KloGumo::ActiveRuleSettings edited = KloGumo::DefaultActiveRuleSettings();
    edited.eraseCount = 5;
    edited.ruleWords46[2] = 77;  // crush wait
    edited.ruleByte54 = 3;       // garbage returns
    KloGumo::SetActiveRuleSettings(edited);
    Gumo::RuleBlock block{};
    KloGumo::FillActiveRuleBlock(&block, true, 0);
    EXPECT_EQ(block.flags, 0x00019F97u);
    EXPECT_EQ(block.eraseCount, 5);
    EXPECT_EQ(block.Byte(14), 2);
    EXPECT_EQ(block.Byte(21), 10);
    EXPECT_EQ(block.Byte(35), 3);
    EXPECT_EQ(block.Byte(38), 24);
    EXPECT_EQ(block.Byte(40), 1);
    EXPECT_EQ(block.Byte(50), 77);
    EXPECT_EQ(block.Byte(54), 3);

    // Without the apply flag the live record returns to its defaults first.
    KloGumo::FillActiveRuleBlock(&block, false, 0);
    EXPECT_EQ(block.eraseCount, 4);
    EXPECT_EQ(block.Byte(50), 50);
    EXPECT_EQ(KloGumo::GetActiveRuleSettings()->eraseCount, 4);
}

TEST_F(ActiveRuleSettingsTest, AHiddenNextDisplayIsFlaggedOutsideContextSeven) {
    KloGumo::GetActiveRuleSettings()->nextDisplayFlag = 0;
    Gumo::RuleBlock block{};
    KloGumo::FillActiveRuleBlock(&block, true, 0);
    EXPECT_TRUE(block.Has(KloGumo::kRuleHiddenNext));
    KloGumo::FillActiveRuleBlock(&block, true, 7);
    EXPECT_FALSE(block.Has(KloGumo::kRuleHiddenNext));
}

TEST_F(ActiveRuleSettingsTest, TablesAreBoundedByTheirLastEntry) {
    EXPECT_EQ(KloGumo::GetMixedChainPowerTable()[23], 352);
    EXPECT_EQ(KloGumo::GetComLevelEntry(false, 4)->words8[0], 7);
    EXPECT_EQ(KloGumo::GetComLevelEntry(false, 200), KloGumo::GetComLevelEntry(false, 4));
    EXPECT_EQ(KloGumo::GetComLevelEntry(true, 0)->a, 3);
}

TEST_F(ActiveRuleSettingsTest, AMatchPlaysFromItsOwnContextsRecordsAndLeavesOtherContextsAlone) {
    Gumo::MatchContext context;
    {
        Gumo::MatchContextScope scope(&context);
        KloGumo::ActiveRuleSettings edited = KloGumo::DefaultActiveRuleSettings();
        edited.eraseCount = 6;
        KloGumo::SetActiveRuleSettings(edited);
        KloGumo::GetSmallRuleSettings()->eraseCount = 7;
        Gumo::RuleBlock block{};
        KloGumo::FillActiveRuleBlock(&block, true, 0);
        EXPECT_EQ(block.eraseCount, 6);
    }
    EXPECT_EQ(context.mixedActiveRules.eraseCount, 6);
    EXPECT_EQ(context.mixedSmallRules.eraseCount, 7);
    EXPECT_EQ(KloGumo::GetActiveRuleSettings()->eraseCount, 4);
    EXPECT_EQ(KloGumo::GetSmallRuleSettings()->eraseCount, 4);
    EXPECT_EQ(&Gumo::MatchContext::Current().mixedActiveRules, KloGumo::GetActiveRuleSettings());
}

}  // namespace
