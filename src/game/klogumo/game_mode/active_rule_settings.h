#pragma once
#include <cstddef>
#include <cstdint>

namespace Gumo {
struct RuleBlock;
}

namespace KloGumo {

// The settings players choose for the two active mixed game kinds. Stored little-endian in
// replays; online rooms carry the first three bytes.
struct ActiveRuleSettings {
    uint8_t setsToWin;         // sets that win the match
    uint8_t winsPerSet;        // games that take a set
    uint8_t nextDisplayFlag;   // 0: the rule block gets the hidden-next flag
    uint8_t eraseCount;        // rule block byte 4
    uint8_t chainThreshold;    // rule block byte 5
    uint8_t reserved5;
    uint16_t targetPoints;     // rule block word at 6
    uint16_t marginTime;       // rule block word at 8
    uint16_t reserved10;
    uint32_t ojamaDropLimit;   // garbage that may fall in one drop
    uint8_t reserved16[4];
    uint8_t ruleBytes42[4];    // rule block bytes 42..45
    uint16_t ruleWords46[4];   // rule block words at 46, 48, 50 (crush wait) and 52
    uint8_t ruleByte54;        // garbage-return count
    uint8_t ruleByte55;        // level-up raises the speed level
    uint8_t reserved34;
    uint8_t activeTurnEnd;     // 1: the active field's own turn end
    uint8_t ruleByte56;
    uint8_t ruleByte57;
    uint8_t extraFlag;         // the manager sets rule flag 0x2000000
    uint8_t reserved39;
};
static_assert(sizeof(ActiveRuleSettings) == 40);
static_assert(offsetof(ActiveRuleSettings, targetPoints) == 6);
static_assert(offsetof(ActiveRuleSettings, ojamaDropLimit) == 12);
static_assert(offsetof(ActiveRuleSettings, ruleBytes42) == 20);
static_assert(offsetof(ActiveRuleSettings, ruleWords46) == 24);
static_assert(offsetof(ActiveRuleSettings, ruleByte54) == 32);
static_assert(offsetof(ActiveRuleSettings, activeTurnEnd) == 35);
static_assert(offsetof(ActiveRuleSettings, extraFlag) == 38);

// The settings of the small mixed game kind.
struct SmallRuleSettings {
    uint8_t eraseCount;
    uint8_t chainThreshold;
    uint16_t targetPoints;
    uint16_t marginTime;
    uint16_t reserved6;
    uint32_t ojamaDropLimit;
};
static_assert(sizeof(SmallRuleSettings) == 12);
static_assert(offsetof(SmallRuleSettings, ojamaDropLimit) == 8);

[[nodiscard]] ActiveRuleSettings DefaultActiveRuleSettings();
[[nodiscard]] SmallRuleSettings DefaultSmallRuleSettings();

// The records the modes read: the running match's own (its context's), else the process's,
// which the setting screens edit.
[[nodiscard]] ActiveRuleSettings* GetActiveRuleSettings();
void SetActiveRuleSettings(const ActiveRuleSettings& settings);
void ResetActiveRuleSettings();
[[nodiscard]] SmallRuleSettings* GetSmallRuleSettings();
// The process's records, whatever match runs on this thread (a new match copies them).
[[nodiscard]] const ActiveRuleSettings& GetProcessActiveRuleSettings();
[[nodiscard]] const SmallRuleSettings& GetProcessSmallRuleSettings();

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
