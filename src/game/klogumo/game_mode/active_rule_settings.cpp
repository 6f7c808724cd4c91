#include "src/game/klogumo/game_mode/active_rule_settings.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/rules/match_context.h"

namespace KloGumo {
namespace {

constexpr uint32_t kTemplateFlags = 0x00019F97;
constexpr uint8_t kTemplateGroupBonus[8] = {2, 3, 4, 5, 6, 7, 10, 10};  // bytes 14..21
constexpr size_t kGroupBonusFrom = 14;
constexpr uint8_t kTemplateColourBonus[4] = {3, 6, 12, 24};             // bytes 35..38
constexpr size_t kColourBonusFrom = 35;
constexpr size_t kByte40 = 40;

constexpr uint16_t kChainPower[kChainPowerCount] = {0,   8,   16,  32,  48,  64,  80,  96,  112, 128, 144, 160,
                                                    176, 192, 208, 224, 240, 256, 272, 288, 304, 320, 336, 352};

constexpr ComLevelEntry kActiveLevels[5] = {
    {4, 1, 150, {}, {1, 5, 2}, {}}, {4, 3, 125, {}, {2, 4, 2}, {}}, {4, 5, 100, {}, {3, 3, 2}, {}},
    {4, 7, 75, {}, {5, 2, 2}, {}},  {4, 9, 50, {}, {7, 1, 1}, {}},
};
constexpr ComLevelEntry kSmallLevels[5] = {
    {3, 1, 150, {}, {}, {}}, {3, 3, 125, {}, {}, {}}, {4, 5, 100, {}, {}, {}},
    {4, 7, 75, {}, {}, {}},  {5, 9, 50, {}, {}, {}},
};

template <typename T>
void WriteAt(Gumo::RuleBlock* block, size_t offset, T value) {
    static_assert(sizeof(T) <= 4);
    if (offset + sizeof(T) <= sizeof(Gumo::RuleBlock)) std::memcpy(reinterpret_cast<uint8_t*>(block) + offset, &value, sizeof(T));
}

Gumo::RuleBlock Template() {
    Gumo::RuleBlock block{};
    block.flags = kTemplateFlags;
    block.eraseCount = 4;
    block.chainThreshold = 1;
    block.targetPoints = 120;
    block.marginTime = 192;
    for (size_t i = 0; i < std::size(kTemplateGroupBonus); ++i) WriteAt(&block, kGroupBonusFrom + i, kTemplateGroupBonus[i]);
    for (size_t i = 0; i < std::size(kTemplateColourBonus); ++i) {
        WriteAt(&block, kColourBonusFrom + i, kTemplateColourBonus[i]);
    }
    WriteAt<uint8_t>(&block, kByte40, 1);
    return block;
}

}  // namespace


ActiveRuleSettings* GetActiveRuleSettings() { return &Gumo::MatchContext::Current().mixedActiveRules; }
void SetActiveRuleSettings(const ActiveRuleSettings& settings) { *GetActiveRuleSettings() = settings; }
void ResetActiveRuleSettings() { *GetActiveRuleSettings() = DefaultActiveRuleSettings(); }
SmallRuleSettings* GetSmallRuleSettings() { return &Gumo::MatchContext::Current().mixedSmallRules; }

void FillActiveRuleBlock(Gumo::RuleBlock* block, bool applySettings, int32_t playContext) {
    if (!block) return;
    *block = Template();
    if (!applySettings) ResetActiveRuleSettings();
    const ActiveRuleSettings& s = *GetActiveRuleSettings();
    block->eraseCount = s.eraseCount;
    block->chainThreshold = s.chainThreshold;
    block->targetPoints = s.targetPoints;
    block->marginTime = static_cast<int16_t>(s.marginTime);
    for (size_t i = 0; i < 4; ++i) WriteAt(block, 42 + i, s.ruleBytes42[i]);
    for (size_t i = 0; i < 4; ++i) WriteAt(block, 46 + 2 * i, s.ruleWords46[i]);
    WriteAt(block, 54, s.ruleByte54);
    WriteAt(block, 55, s.ruleByte55);
    WriteAt(block, 56, s.ruleByte56);
    WriteAt(block, 57, s.ruleByte57);
    if (playContext != kContextWithoutDisplayFlag && s.nextDisplayFlag == 0) block->flags |= kRuleHiddenNext;
}

const uint16_t* GetMixedChainPowerTable() { return kChainPower; }

const ComLevelEntry* GetComLevelEntry(bool smallMode, uint32_t index) {
    const ComLevelEntry* table = smallMode ? kSmallLevels : kActiveLevels;
    return &table[std::min<uint32_t>(index, 4)];
}

}  // namespace KloGumo
