#include "src/game/mode/ability/chance_rush_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "src/system/numeric.h"

namespace Ability::GameMode {

namespace {

constexpr size_t kRushOpponentRows = 3;
constexpr size_t kRushHandicapColumns = 5;
constexpr std::array<std::array<uint32_t, kRushHandicapColumns>, kRushOpponentRows> kRushTimeTable{{
    {2800, 2400, 2000, 1600, 1200},
    {3200, 2800, 2400, 2000, 1600},
    {3600, 3200, 2800, 2400, 2000},
}};

constexpr float kPanEaseSteps = 2048.0f;
constexpr int32_t kPanEaseStepMax = 2048;
constexpr float kPanQuarterTurn = 1.57079632679f;

}  // namespace

ChanceSeedStep NextChanceSeedLength(int32_t seedLength, uint8_t lastChain, bool extraChain, bool fourBlock,
                                    const ChanceSeedRange& range) {
    const int32_t next = std::min(lastChain + 1 + (extraChain ? 2 : 0), range.maxChainSeed);
    const int32_t floorLength = std::max(seedLength - 1, range.minChainSeed);
    ChanceSeedStep step;
    if (seedLength < next) {
        step.voice = kChanceVoiceSuccess;
    } else {
        // A short chain that still holds the pattern at its floor is no failure, unless a blob
        // player merely popped one or two.
        const bool heldTheFloor = next >= floorLength && seedLength <= floorLength && (fourBlock || lastChain > 2);
        if (!heldTheFloor) step.voice = kChanceVoiceFailure;
    }
    step.seedLength = std::max(next, floorLength);
    return step;
}

uint32_t ChanceRushTime(int32_t opponentCount, uint32_t handicap) {
    // The first opponent is not counted.
    const int32_t row = std::clamp(opponentCount - 1, 0, static_cast<int32_t>(kRushOpponentRows) - 1);
    const uint32_t column = std::min<uint32_t>(handicap, kRushHandicapColumns - 1);
    return kRushTimeTable[static_cast<size_t>(row)][column];
}

float ChanceRushGaugeRatio(uint32_t rushTime, float rushTimeTotal) {
    if (!(rushTimeTotal > 0.0f)) return 0.0f;
    return static_cast<float>(rushTime) / rushTimeTotal;
}

void ChanceFieldCounts::CountLose() { loseCount = std::min(loseCount + 1, kChanceLoseCountMax); }

void ChanceFieldCounts::CountRestart() { restartCount = std::min(restartCount + 1, kChanceRestartCountMax); }

DelayedVoice DelayedVoice::Queue(int32_t voice, uint32_t frameNow, uint32_t delay) {
    return {voice, frameNow + delay, frameNow + kChanceVoiceGiveUpFrames};
}

DelayedVoiceStep DelayedVoice::Step(uint32_t frameNow, bool voicePlaying, bool matchPlaying) const {
    if (frameNow >= giveUpFrame) return DelayedVoiceStep::kDrop;
    if (frameNow < startFrame || voicePlaying) return DelayedVoiceStep::kWait;
    return matchPlaying ? DelayedVoiceStep::kPlay : DelayedVoiceStep::kDrop;
}

float ChancePanEase(float clock) {
    const auto whole = static_cast<int32_t>(std::trunc(std::max(clock, 0.0f) * kPanEaseSteps));
    const int32_t index = std::min(whole / 16 * 2, kPanEaseStepMax);
    return std::sin(static_cast<float>(index) / kPanEaseSteps * kPanQuarterTurn);
}

void ChancePan::Start(float centreX, float centreY, uint32_t columns, uint32_t rows) {
    timer = kPanTime;
    pos = {centreX + 0.5f - (static_cast<float>(columns) - 2.0f) * 0.5f,
           centreY + 0.5f - (static_cast<float>(rows) - 4.0f) * 0.5f};
    from = offset;
    clock = kPanClock;
}

void ChancePan::Step(float dt) {
    if (timer > 0.0f) {
        if (clock > 0.0f) {
            clock -= dt;
            const float e = ChancePanEase(clock);
            for (size_t k = 0; k < offset.size(); ++k) offset[k] = pos[k] - (pos[k] - from[k]) * e;
        }
        timer -= dt;
        if (timer <= 0.0f) {
            clock = 0.0f;
            from = offset;
        }
        return;
    }
    const float epsilon = std::numeric_limits<float>::epsilon();
    if (std::fabs(offset[0]) < epsilon && std::fabs(offset[1]) < epsilon) {
        clock = 0.0f;
        offset = {};
        return;
    }
    clock += dt;
    for (size_t k = 0; k < offset.size(); ++k) offset[k] = ScaledPow(clock, from[k], kDecayBase);
}

}  // namespace Ability::GameMode
