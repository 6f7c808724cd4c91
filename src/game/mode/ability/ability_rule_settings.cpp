#include "src/game/mode/ability/ability_rule_settings.h"

#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/mode/rule_exchange_record.h"

namespace Gumo::GameMode {

namespace {

constexpr uint32_t kQuickDropBit = 1u << 8;
constexpr uint32_t kSlowDropBit = 1u << 18;
constexpr uint32_t kNoHoldBit = 1u << 19;
constexpr uint16_t kNoMargin = 0xFFFF;
constexpr size_t kExchangePoints = 2;
constexpr size_t kExchangeSets = 3;
constexpr size_t kExchangeQuickDrop = 4;
constexpr size_t kExchangeHold = 5;

void ApplyQuickDrop(RuleBlock& block, uint8_t choice) {
    if (choice == 1) {
        block.flags = (block.flags | kQuickDropBit) & ~kSlowDropBit;
    } else if (choice == 0) {
        block.flags = (block.flags & ~kQuickDropBit) | kSlowDropBit;
    }
}

}  // namespace

int32_t ApplyAbilityRules(RuleBlock& block, const AbilityRuleSettings& settings, uint16_t bossSettings,
                          uint32_t gameKind, bool fromSettings) {
    if (gameKind != kKindSkillDuel && gameKind != kKindSkillBoss) return -1;
    const bool boss = gameKind == kKindSkillBoss;
    if (fromSettings) {
        block.eraseCount = settings.colorCount;
        block.chainThreshold = settings.ruleByte;
        block.targetPoints = settings.ruleValue;
        block.marginTime = static_cast<int16_t>(settings.marginTime);
    }
    ApplyQuickDrop(block, boss ? static_cast<uint8_t>(bossSettings >> 8) : settings.quickDrop);
    if (!boss && settings.hold == 0) block.flags |= kNoHoldBit;
    if (boss) block.marginTime = static_cast<int16_t>(kNoMargin);
    return block.marginTime;
}

void ExportAbilityRules(const AbilityRuleSettings& settings, RuleExchangeRecord& record) {
    record.SetU8(kExchangePoints, settings.pointsToWin);
    record.SetU8(kExchangeSets, settings.setsToWin);
    record.SetU8(kExchangeQuickDrop, settings.quickDrop);
    record.SetU8(kExchangeHold, settings.hold != 0 ? 1 : 0);
}

void ImportAbilityRules(const RuleExchangeRecord& record, AbilityRuleSettings& settings) {
    settings.pointsToWin = record.GetU8(kExchangePoints);
    settings.setsToWin = record.GetU8(kExchangeSets);
    settings.quickDrop = record.GetU8(kExchangeQuickDrop);
    settings.hold = record.GetU8(kExchangeHold) == 1 ? 1 : 0;
}

}  // namespace Gumo::GameMode
