#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/mode/ability/ability_rule_settings.h"
#include "src/game/mode/mode_context.h"
#include "src/game/mode/rule_exchange_record.h"

namespace {

using namespace Gumo;
using namespace Gumo::GameMode;

constexpr uint32_t kAbilityTestQuick = 1u << 8;
constexpr uint32_t kAbilityTestSlow = 1u << 18;
constexpr uint32_t kAbilityTestNoHold = 1u << 19;

RuleBlock AbilityTestBlock(uint32_t flags) {
    RuleBlock block{};
    block.flags = flags;
    block.eraseCount = 9;
    block.marginTime = 192;
    return block;
}

TEST(AbilityRuleSettingsTest, DefaultsAreTheStoredBytesAndLiveInTheModeContext) {
    const std::array<uint8_t, 12> expected = {0x04, 0x01, 0x96, 0x00, 0x46, 0x00, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00};
    std::array<uint8_t, 12> bytes{};
    std::memcpy(bytes.data(), &kAbilityRuleDefaults, bytes.size());
    EXPECT_EQ(bytes, expected);
    ModeContext context;
    EXPECT_EQ(context.abilityBossSettings, 256);
    EXPECT_EQ(context.abilityRules.marginTime, 150);
}

TEST(AbilityRuleSettingsTest, TheRuleBlockFollowsTheSettingsAndTheGameKind) {
    struct Case {
        uint32_t kind;
        uint8_t quickDrop;
        uint8_t hold;
        uint16_t boss;
        uint32_t flagsIn;
        uint32_t flagsOut;
        int32_t margin;
    };
    const Case cases[] = {
        {kKindSkillDuel, 1, 1, 256, kAbilityTestSlow, kAbilityTestQuick, 150},
        {kKindSkillDuel, 0, 0, 256, kAbilityTestQuick, kAbilityTestSlow | kAbilityTestNoHold, 150},
        {kKindSkillDuel, 0xFE, 1, 256, kAbilityTestSlow, kAbilityTestSlow, 150},
        {kKindSkillBoss, 0, 0, 0x0100, kAbilityTestSlow, kAbilityTestQuick, -1},
        {kKindSkillBoss, 1, 1, 0x0000, kAbilityTestQuick, kAbilityTestSlow, -1},
    };
    for (const Case& c : cases) {
        AbilityRuleSettings settings = kAbilityRuleDefaults;
        settings.quickDrop = c.quickDrop;
        settings.hold = c.hold;
        RuleBlock block = AbilityTestBlock(c.flagsIn);
        EXPECT_EQ(ApplyAbilityRules(block, settings, c.boss, c.kind, true), c.margin) << c.kind << " " << int(c.quickDrop);
        EXPECT_EQ(block.flags, c.flagsOut) << c.kind << " " << int(c.quickDrop);
        EXPECT_EQ(block.eraseCount, 4);
        EXPECT_EQ(block.targetPoints, 70);
    }

    RuleBlock untouched = AbilityTestBlock(0x97);
    EXPECT_EQ(ApplyAbilityRules(untouched, kAbilityRuleDefaults, 256, 4, true), -1);
    EXPECT_EQ(untouched.flags, 0x97u);
    EXPECT_EQ(untouched.eraseCount, 9) << "another game kind leaves the block alone";

    RuleBlock keepTemplate = AbilityTestBlock(0);
    EXPECT_EQ(ApplyAbilityRules(keepTemplate, kAbilityRuleDefaults, 256, kKindSkillDuel, false), 192);
    EXPECT_EQ(keepTemplate.eraseCount, 9);
}

TEST(AbilityRuleSettingsTest, TheRuleExchangeCarriesPointsSetsQuickDropAndHold) {
    AbilityRuleSettings host = kAbilityRuleDefaults;
    host.pointsToWin = 3;
    host.setsToWin = 2;
    host.quickDrop = 0;
    host.hold = 7;
    RuleExchangeRecord record{};
    ExportAbilityRules(host, record);
    AbilityRuleSettings guest = kAbilityRuleDefaults;
    ImportAbilityRules(record, guest);
    EXPECT_EQ(guest.pointsToWin, 3);
    EXPECT_EQ(guest.setsToWin, 2);
    EXPECT_EQ(guest.quickDrop, 0);
    EXPECT_EQ(guest.hold, 1);
    record.SetU8(5, 2);
    ImportAbilityRules(record, guest);
    EXPECT_EQ(guest.hold, 0) << "only a 1 allows hold";
}

}  // namespace
