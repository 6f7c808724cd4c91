#pragma once
// The mixed rules' settings records: plain data a match carries in its context (the rules
// read them there) and replays and rooms store.
#include <cstddef>
#include <cstdint>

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
    uint32_t ojamaDropLimit;   // the kind a garbage drop is made of (6 plain, 7 hard)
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


inline ActiveRuleSettings DefaultActiveRuleSettings() {
    ActiveRuleSettings s{};
    s.setsToWin = 1;
    s.winsPerSet = 2;
    s.nextDisplayFlag = 1;
    s.eraseCount = 4;
    s.chainThreshold = 1;
    s.targetPoints = 120;
    s.marginTime = 192;
    s.ojamaDropLimit = 6;
    const uint8_t unread[4] = {44, 1, 50, 25};
    for (size_t i = 0; i < 4; ++i) s.reserved16[i] = unread[i];
    const uint8_t bytes42[4] = {0, 6, 2, 0};
    for (size_t i = 0; i < 4; ++i) s.ruleBytes42[i] = bytes42[i];
    const uint16_t words46[4] = {10, 40, 50, 20};
    for (size_t i = 0; i < 4; ++i) s.ruleWords46[i] = words46[i];
    s.reserved34 = 1;
    s.activeTurnEnd = 1;
    s.ruleByte56 = 1;
    s.ruleByte57 = 1;
    return s;
}

inline SmallRuleSettings DefaultSmallRuleSettings() { return SmallRuleSettings{4, 1, 120, 128, 0, 6}; }

}  // namespace KloGumo
