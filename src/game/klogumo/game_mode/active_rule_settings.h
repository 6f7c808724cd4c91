#pragma once
#include <cstddef>
#include <cstdint>

#include "src/game/rules/mixed_rule_settings.h"

namespace Gumo {
struct RuleBlock;
}

namespace KloGumo {


// The records the modes read: those of the match context running on this thread.
[[nodiscard]] ActiveRuleSettings* GetActiveRuleSettings();
void SetActiveRuleSettings(const ActiveRuleSettings& settings);
void ResetActiveRuleSettings();
[[nodiscard]] SmallRuleSettings* GetSmallRuleSettings();

// Rule flag of a match whose next display is hidden.
constexpr uint32_t kRuleHiddenNext = 0x80000;
// The play context in which the display flag is not applied.
constexpr int32_t kContextWithoutDisplayFlag = 7;

// The rule block of the mixed modes: the template, with the settings' fields written over it
// when applySettings is set; otherwise the live record is reset to its defaults first and
// its fields written all the same.
void FillActiveRuleBlock(Gumo::RuleBlock* block, bool applySettings, int32_t playContext);

// Chain power by chain number (0..23) for every mixed player.
[[nodiscard]] const uint16_t* GetMixedChainPowerTable();
constexpr uint32_t kChainPowerCount = 24;

// A computer level entry of the mixed modes (index 0..4; out of range reads entry 4).
struct ComLevelEntry {
    uint8_t a;
    uint8_t b;
    uint16_t word2;
    uint8_t reserved4[4];
    uint16_t words8[3];
    uint8_t reserved14[2];
};
static_assert(sizeof(ComLevelEntry) == 16);
static_assert(offsetof(ComLevelEntry, words8) == 8);
[[nodiscard]] const ComLevelEntry* GetComLevelEntry(bool smallMode, uint32_t index);

}  // namespace KloGumo
