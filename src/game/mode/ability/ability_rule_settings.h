#pragma once

#include <cstddef>
#include <cstdint>

namespace Gumo {
struct RuleBlock;
namespace GameMode {
struct RuleExchangeRecord;
}
}  // namespace Gumo

namespace Gumo::GameMode {

// The skill battle's rule settings between matches (12 bytes, little-endian).
struct AbilityRuleSettings {
    uint8_t colorCount;
    uint8_t ruleByte;
    uint16_t marginTime;
    uint16_t ruleValue;
    uint8_t pointsToWin;
    uint8_t setsToWin;
    uint8_t quickDrop;  // 1 on, 0 off, anything else keeps the template's choice
    uint8_t hold;
    uint8_t flag10;
    uint8_t reserved;
};
static_assert(sizeof(AbilityRuleSettings) == 12);
static_assert(offsetof(AbilityRuleSettings, marginTime) == 2);
static_assert(offsetof(AbilityRuleSettings, ruleValue) == 4);
static_assert(offsetof(AbilityRuleSettings, quickDrop) == 8);

inline constexpr AbilityRuleSettings kAbilityRuleDefaults = {4, 1, 150, 70, 1, 1, 1, 1, 0, 0};
// Low byte the boss option, high byte the boss game's quick-drop choice.
inline constexpr uint16_t kAbilityBossSettingsDefault = 256;

inline constexpr uint32_t kKindSkillDuel = 5;
inline constexpr uint32_t kKindSkillBoss = 6;

// Fills the rule-block fields the skill battle sets over its template: the settings' values
// when fromSettings, the quick-drop and hold bits and the margin time (never in a boss game).
// Returns the margin in seconds (-1 for none). Other game kinds leave the block untouched and
// answer -1.
int32_t ApplyAbilityRules(RuleBlock& block, const AbilityRuleSettings& settings, uint16_t bossSettings,
                          uint32_t gameKind, bool fromSettings);

// The settings the online rule exchange carries: points, sets, quick drop and hold.
void ExportAbilityRules(const AbilityRuleSettings& settings, RuleExchangeRecord& record);
void ImportAbilityRules(const RuleExchangeRecord& record, AbilityRuleSettings& settings);

}  // namespace Gumo::GameMode
