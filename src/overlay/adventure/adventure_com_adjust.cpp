#include "src/overlay/adventure/adventure_com_adjust.h"

#include <algorithm>
#include <cstring>

#include "src/game/state/game_state.h"

namespace app::adventure {
namespace {

constexpr size_t kPlayCountOffset = 8;
constexpr size_t kContinueCountOffset = 10;
constexpr size_t kAssistCountOffset = 12;
constexpr size_t kBestOffset = 4;
// The option's switch (bit 0 of the options' byte 8) and the value, a float in the story's
// progress block (offset 2592 of the block at 424 of the main record).
constexpr size_t kSavedAdjustOptionByte = 8;
constexpr uint8_t kSavedAdjustOptionBit = 1u << 0;
constexpr size_t kSavedAdjustValueOffset = 424 + 2592;
constexpr uint16_t kLatestRankShift = 3;
constexpr uint16_t kLatestRankMask = 0x3u << kLatestRankShift;
constexpr int32_t kRatioSteps = 15;
constexpr int32_t kAssistSteps = 10;
constexpr float kRatioStepFraction = 0.06666667f;
constexpr float kAssistStep = 0.1f;
constexpr float kPercent = 0.01f;
constexpr int32_t kLastClampRow = 9;
constexpr int32_t kComAdjustCodesPerChapter = 10;
constexpr int32_t kFirstAdjustChapter = 1;

uint16_t ReadEntryWord(const AdventureStageProgress& entry, size_t offset) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&entry);
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void WriteEntryWord(AdventureStageProgress& entry, size_t offset, uint16_t value) {
    auto* bytes = reinterpret_cast<uint8_t*>(&entry);
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// The number of whole steps of `step` in `value`, at most `steps`. The running sum drifts
// above the exact multiples in single precision, so a value lying on a multiple (the upper
// bound itself, or a third of it) would lose its last step: the sum is compared with a
// tolerance far below one step.
constexpr float kAdjustStepTolerance = 1.0e-4f;

int32_t CountAdjustSteps(float value, float step, int32_t steps) {
    int32_t count = 0;
    float accumulated = 0.0f;
    const float tolerance = step * kAdjustStepTolerance;
    for (int32_t k = 0; k <= steps; ++k) {
        if (value < accumulated - tolerance) break;
        count = k;
        accumulated += step;
    }
    return count;
}

struct AdjustedLevels {
    uint8_t think;
    uint8_t speed;
};

AdjustedLevels ClampAdjustedLevels(uint8_t baseThink, uint8_t baseSpeed, int8_t delta, float coefficient,
                                   const app::rfl::AdventureComAdjustClampParam& clamp) {
    auto think = static_cast<int16_t>(baseThink + delta);
    auto speed = static_cast<int16_t>(baseSpeed + static_cast<int16_t>(static_cast<float>(delta) * coefficient));
    if (speed < clamp.speedMin) {
        think = static_cast<int16_t>(think - 1);
        speed = clamp.speedMin;
    } else if (speed > clamp.speedMax) {
        think = static_cast<int16_t>(think + 1);
        speed = clamp.speedMax;
    }
    // Limits of a bad parameter file whose minimum lies above its maximum take the minimum.
    const int16_t boundedThink = std::max(std::min(think, clamp.thinkMax), clamp.thinkMin);
    const int16_t boundedSpeed = std::max(std::min(speed, clamp.speedMax), clamp.speedMin);
    return {static_cast<uint8_t>(boundedThink), static_cast<uint8_t>(boundedSpeed)};
}

}  // namespace

uint16_t GetPlayCount(const AdventureStageProgress& entry) { return ReadEntryWord(entry, kPlayCountOffset); }
uint16_t GetContinueCount(const AdventureStageProgress& entry) { return ReadEntryWord(entry, kContinueCountOffset); }
uint16_t GetAssistCount(const AdventureStageProgress& entry) { return ReadEntryWord(entry, kAssistCountOffset); }

void SetStageCounts(AdventureStageProgress& entry, uint16_t plays, uint16_t continues, uint16_t assists) {
    WriteEntryWord(entry, kPlayCountOffset, plays);
    WriteEntryWord(entry, kContinueCountOffset, continues);
    WriteEntryWord(entry, kAssistCountOffset, assists);
}

uint32_t GetStageBest(const AdventureStageProgress& entry) {
    return static_cast<uint32_t>(ReadEntryWord(entry, kBestOffset)) |
           static_cast<uint32_t>(ReadEntryWord(entry, kBestOffset + 2)) << 16;
}

void SetStageBest(AdventureStageProgress& entry, uint32_t best) {
    WriteEntryWord(entry, kBestOffset, static_cast<uint16_t>(best));
    WriteEntryWord(entry, kBestOffset + 2, static_cast<uint16_t>(best >> 16));
}

bool IsSavedComAdjustOptionOn() {
    const uint8_t* options = GetSaveOptionsBlock();
    return options != nullptr && (options[kSavedAdjustOptionByte] & kSavedAdjustOptionBit) != 0;
}

bool ReadSavedComAdjustValue(float* value) {
    const SaveMainBlock* save = GetPrimarySaveMain();
    if (save == nullptr) return false;
    std::memcpy(value, reinterpret_cast<const uint8_t*>(save) + kSavedAdjustValueOffset, sizeof(float));
    return true;
}

void WriteSavedComAdjustValue(float value) {
    if (SaveMainBlock* save = GetPrimarySaveMain()) {
        std::memcpy(reinterpret_cast<uint8_t*>(save) + kSavedAdjustValueOffset, &value, sizeof(float));
    }
}

ComLevels ComputeAdjustedComLevels(const ComLevels& from, const AdventureStageProgress& entry,
                                   const app::rfl::AdventureComAdjustParam& param, float comAdjustValue,
                                   int32_t clampRow) {
    float ratio = comAdjustValue / param.adjustValueLimit;
    if (!(ratio >= 0.0f)) ratio = 0.0f;  // also a ratio that is not a number
    const float ratioMax = param.addAdjustValueRatioMax * kPercent;
    const float adjust = std::min(ratioMax, ratio);
    const uint16_t plays = GetPlayCount(entry);
    const float helped = plays == 0 ? 0.0f
                                    : static_cast<float>(GetAssistCount(entry) * 3 + GetContinueCount(entry)) /
                                          static_cast<float>(plays);
    const int32_t i = CountAdjustSteps(adjust, ratioMax * kRatioStepFraction, kRatioSteps);
    const int32_t j = CountAdjustSteps(helped, kAssistStep, kAssistSteps);
    const auto delta = static_cast<int8_t>(param.addAdjustLevelTable[kRatioSteps - i] +
                                           param.subAdjustLevelTable[kAssistSteps - j]);
    const int32_t row = std::clamp<int32_t>(clampRow, 0, kLastClampRow);

    const AdjustedLevels gumo =
        ClampAdjustedLevels(from.gumoThink, from.gumoSpeed, delta, param.speedCoefficientGumo, param.clampGumo[row]);
    const AdjustedLevels klotan = ClampAdjustedLevels(from.klotThink, from.klotSpeed, delta,
                                                      param.speedCoefficientKlotan, param.clampKlotan[row]);
    return {gumo.think, gumo.speed, klotan.think, klotan.speed};
}

ComLevels PreviewComLevels(const AdventureStage& stage, const AdventureStageProgress& entry,
                           const app::rfl::AdventureComAdjustParam& param, float comAdjustValue, int32_t chapter) {
    const ComLevels current{stage.comGumoThink, stage.comGumoSpeed, stage.comKlotThink, stage.comKlotSpeed};
    const int32_t boundedChapter = std::clamp(chapter, kFirstAdjustChapter, kFirstAdjustChapter + kLastClampRow);
    return ComputeAdjustedComLevels(current, entry, param, comAdjustValue, boundedChapter - kFirstAdjustChapter);
}

void AdjustComLevels(AdventureStage& stage, const AdventureStageProgress& entry,
                     const app::rfl::AdventureComAdjustParam* param, const ComAdjustState& state) {
    stage.comGumoSpeed = stage.baseComGumoSpeed;
    stage.comKlotSpeed = stage.baseComKlotSpeed;
    stage.comGumoThink = stage.baseComGumoThink;
    stage.comKlotThink = stage.baseComKlotThink;
    if (param == nullptr || !state.optionOn || (entry.flags & kProgressFourthStarAvailable) != 0) return;
    const ComLevels base{stage.baseComGumoThink, stage.baseComGumoSpeed, stage.baseComKlotThink, stage.baseComKlotSpeed};
    const ComLevels adjusted = ComputeAdjustedComLevels(base, entry, *param, state.comAdjustValue,
                                                        state.stageCode / kComAdjustCodesPerChapter);
    stage.comGumoThink = adjusted.gumoThink;
    stage.comGumoSpeed = adjusted.gumoSpeed;
    stage.comKlotThink = adjusted.klotThink;
    stage.comKlotSpeed = adjusted.klotSpeed;
}

void UpdateComAdjustValue(AdventureStageProgress& entry, const app::rfl::AdventureComAdjustParam& param, bool optionOn,
                          uint8_t newRank, float& comAdjustValue) {
    if (!optionOn) return;
    const int32_t latest = (entry.flags & kLatestRankMask) >> kLatestRankShift;
    const int32_t delta = static_cast<int32_t>(newRank) - latest;
    float change = 0.0f;
    if (delta != 0) {
        change = static_cast<float>(delta) * param.addAdjusValueRatio;
    } else if (newRank == 0) {
        change = -param.subAdjustValueRankMin;
    } else if (newRank == 3) {
        change = param.addAdjusValueRankMax;
    }
    entry.flags = static_cast<uint16_t>((entry.flags & ~kLatestRankMask) | ((newRank & 0x3u) << kLatestRankShift));
    const float upper = param.addAdjustValueRatioMax * kPercent * param.adjustValueLimit;
    comAdjustValue = std::min(std::max(comAdjustValue + change, 0.0f), upper);
}

}  // namespace app::adventure
