#include "src/game/mode/swap_rules.h"

#include <algorithm>
#include <array>

#include "src/game/mode/gumo_game_mode.h"
#include "src/game/mode/mode_context.h"

namespace Gumo::GameMode::Swap {
namespace {

SwapRuleSettings& Rules() { return ModeContext::Current().swapRules; }

constexpr std::array<int32_t, 3> kSwapTimeOffsets = {-300, 0, 300};

struct IntervalRow {
    uint32_t minSwapCount;
    uint32_t interval;
};
constexpr std::array<IntervalRow, 4> kIntervals = {{{15, 1080}, {9, 1260}, {4, 1380}, {0, 1500}}};

constexpr std::array<uint16_t, 24> kChainPower = {0,   8,   16,  32,  64,  96,  128, 160, 192, 224, 256, 288,
                                                  320, 352, 384, 416, 448, 480, 512, 544, 576, 608, 640, 672};

constexpr std::array<HandicapEntry, 5> kHandicaps = {{
    {3, 1, 150, 0, 1, 0, 5, 2, 0},
    {3, 3, 125, 0, 2, 0, 4, 2, 0},
    {4, 5, 100, 0, 3, 0, 3, 2, 0},
    {5, 7, 75, 0, 5, 0, 2, 2, 0},
    {5, 19, 50, 12, 7, 0, 1, 1, 0},
}};

constexpr uint32_t kTemplateFlags = 0x0001039F;
constexpr uint8_t kTemplateGroupBonus[12] = {0, 0, 0, 0, 2, 3, 4, 5, 6, 7, 10, 10};
constexpr uint8_t kTemplateColourBonus[6] = {0, 0, 3, 6, 12, 24};

constexpr size_t kExDropLimit = 2;
constexpr size_t kExSwapTime = 3;
constexpr size_t kExDropOption = 4;
constexpr size_t kExPointsToWin = 5;
constexpr size_t kExSetsToWin = 6;
constexpr size_t kExKlotanHold = 7;
constexpr size_t kExTargetPoints = 18;
constexpr size_t kExMarginTime = 20;

constexpr int32_t ClampSwapTimeIndex(int32_t index) {
    return std::clamp<int32_t>(index, 0, static_cast<int32_t>(kSwapTimeOffsets.size()) - 1);
}

}  // namespace

SwapRuleSettings* GetRuleSettings() { return &Rules(); }
void SetRuleSettings(const SwapRuleSettings& settings) { Rules() = settings; }
void ResetRuleSettings() { Rules() = kSwapRuleDefaults; }

int32_t GetSwapTimeOffset(int32_t swapTimeIndex) {
    return kSwapTimeOffsets[static_cast<size_t>(ClampSwapTimeIndex(swapTimeIndex))];
}

uint32_t GetBaseInterval(uint32_t swapCount) {
    for (const IntervalRow& row : kIntervals) {
        if (row.minSwapCount <= swapCount) return row.interval;
    }
    return kIntervals.back().interval;
}

uint32_t GetInterval(uint32_t swapCount) {
    return static_cast<uint32_t>(static_cast<int32_t>(GetBaseInterval(swapCount)) + GetSwapTimeOffset(Rules().swapTimeIndex));
}

bool IsBeforeSwapWindow(uint32_t frame, uint32_t intervalStart, uint32_t interval) {
    return frame <= intervalStart + (interval & 0xFFFF) - kNoPieceWindow;
}

const HandicapEntry& GetHandicapEntry(uint32_t handicap) {
    return kHandicaps[std::min<size_t>(handicap, kHandicaps.size() - 1)];
}

const uint16_t* GetChainPowerTable() { return kChainPower.data(); }

void SetupRuleBlock(RuleBlock* block, bool useSettings) {
    *block = RuleBlock{};
    block->flags = kTemplateFlags;
    block->eraseCount = kSwapRuleDefaults.eraseCount;
    block->chainThreshold = kSwapRuleDefaults.chainThreshold;
    block->targetPoints = kSwapRuleDefaults.targetPoints;
    block->marginTime = static_cast<int16_t>(kSwapRuleDefaults.marginTime);
    std::copy(std::begin(kTemplateGroupBonus), std::end(kTemplateGroupBonus), block->groupBonus);
    std::copy(std::begin(kTemplateColourBonus), std::end(kTemplateColourBonus), block->colourBonus);
    block->klotanAttackFactor = kSwapRuleDefaults.klotanAttackFactor;
    if (useSettings) {
        block->eraseCount = Rules().eraseCount;
        block->chainThreshold = Rules().chainThreshold;
        block->targetPoints = Rules().targetPoints;
        block->marginTime = static_cast<int16_t>(Rules().marginTime);
        block->klotanAttackFactor = Rules().klotanAttackFactor;
    } else {
        ResetRuleSettings();
    }
    if (ModeContext::Current().mixedRules.singleHold == 0) block->flags |= kRuleHoldRepeat;
    block->flags &= ~(kRuleQuickDrop | kRuleNoKlotanHardDrop);
    if (Rules().dropOption == 0) block->flags |= kRuleNoKlotanHardDrop;
    if (Rules().dropOption == 1) block->flags |= kRuleQuickDrop;
    if (Rules().klotanHold == 0) block->flags |= kRuleNoKlotanHold;
}

void ExportRuleSettings(RuleExchangeRecord* record) {
    record->SetU8(kExDropLimit, static_cast<uint8_t>(Rules().blobDropLimit & 0xFF));
    record->SetU8(kExSwapTime, static_cast<uint8_t>(Rules().swapTimeIndex));
    record->SetU8(kExDropOption, static_cast<uint8_t>(Rules().dropOption));
    record->SetU8(kExPointsToWin, static_cast<uint8_t>(Rules().pointsToWin));
    record->SetU8(kExSetsToWin, static_cast<uint8_t>(Rules().setsToWin));
    record->SetU8(kExKlotanHold, Rules().klotanHold != 0 ? 1 : 0);
    record->SetU16(kExTargetPoints, Rules().targetPoints);
    record->SetU16(kExMarginTime, Rules().marginTime);
}

void ImportRuleSettings(const RuleExchangeRecord& record) {
    SwapRuleSettings& rules = Rules();
    rules.blobDropLimit = static_cast<int8_t>(record.GetU8(kExDropLimit));
    rules.swapTimeIndex = static_cast<int8_t>(ClampSwapTimeIndex(static_cast<int8_t>(record.GetU8(kExSwapTime))));
    rules.dropOption = static_cast<int8_t>(record.GetU8(kExDropOption));
    rules.pointsToWin = static_cast<int8_t>(record.GetU8(kExPointsToWin));
    rules.setsToWin = static_cast<int8_t>(record.GetU8(kExSetsToWin));
    rules.klotanHold = record.GetU8(kExKlotanHold);
    rules.targetPoints = record.GetU16(kExTargetPoints);
    rules.marginTime = record.GetU16(kExMarginTime);
}

}  // namespace Gumo::GameMode::Swap
