#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Gumo {

// Rule flag bits of RuleBlock::flags.
constexpr uint32_t kRuleOffset = 0x1;                // an attack first cancels own pending garbage
constexpr uint32_t kRuleChainHold = 0x2;             // chain steps from chainThreshold on hold garbage
constexpr uint32_t kRuleRandomGarbageColumns = 0x4;
constexpr uint32_t kRuleNoLandingExtra = 0x8;        // settle estimate without the landing extra
constexpr uint32_t kRuleAllClearCounting = 0x10;
constexpr uint32_t kRuleLevelUpByErased = 0x20;
constexpr uint32_t kRuleEraseTermByLevel = 0x40;
constexpr uint32_t kRuleMergeOjamaBlocks = 0x800;
constexpr uint32_t kRuleCharacterTables = 0x1000;    // also marks the second losing column
constexpr uint32_t kRuleSpeedUpMultiplier = 0x4000;
constexpr uint32_t kRuleSlowMargin = 0x10000;        // one time level every 16 seconds
constexpr uint32_t kRuleStackSquash = 0x20000;
constexpr uint32_t kRuleNoChainHold = 0x1000000;     // cancels kRuleChainHold

// The rule record of one match (76 bytes, little-endian). The match manager holds the
// master copy filled by the game mode; every player keeps a copy of the whole record.
struct RuleBlock {
    uint32_t flags;
    uint8_t eraseCount;          // smallest erasable group
    uint8_t chainThreshold;      // first chain step that may hold garbage and attack
    uint16_t targetPoints;       // attack points per garbage blob
    int16_t marginTime;          // seconds before the time level rises; negative: never
    uint8_t groupBonus[12];      // by group size 1..12 (larger groups use size 12)
    uint8_t reserved22[11];
    uint8_t colourBonus[6];      // by colours erased in one step 0..5
    uint8_t reserved39;
    uint16_t klotanAttackFactor;
    uint8_t reserved42[12];
    uint8_t mixedRulesByte;
    uint8_t noTimeLimit;
    uint8_t reserved56[4];
    uint16_t kindGoalValue;      // goal of game kind 13
    uint16_t secondTimeLimit;    // seconds; 0 = none
    uint16_t timeLimit;          // seconds; 0 = none; tested first
    uint8_t countLimit;          // target fall level; 0 = none
    uint8_t reserved67;
    uint32_t goalTarget;
    uint32_t reserved72;

    // A byte of the record by its offset (the score reads its bonus tables this way).
    uint8_t Byte(size_t offset) const {
        uint8_t value = 0;
        if (offset < sizeof(RuleBlock)) {
            std::memcpy(&value, reinterpret_cast<const uint8_t*>(this) + offset, 1);
        }
        return value;
    }
    bool Has(uint32_t flag) const { return (flags & flag) != 0; }
};
static_assert(sizeof(RuleBlock) == 76);
static_assert(offsetof(RuleBlock, eraseCount) == 4);
static_assert(offsetof(RuleBlock, chainThreshold) == 5);
static_assert(offsetof(RuleBlock, targetPoints) == 6);
static_assert(offsetof(RuleBlock, marginTime) == 8);
static_assert(offsetof(RuleBlock, groupBonus) == 10);
static_assert(offsetof(RuleBlock, colourBonus) == 33);
static_assert(offsetof(RuleBlock, klotanAttackFactor) == 40);
static_assert(offsetof(RuleBlock, kindGoalValue) == 60);
static_assert(offsetof(RuleBlock, secondTimeLimit) == 62);
static_assert(offsetof(RuleBlock, timeLimit) == 64);
static_assert(offsetof(RuleBlock, countLimit) == 66);
static_assert(offsetof(RuleBlock, goalTarget) == 68);

}  // namespace Gumo
