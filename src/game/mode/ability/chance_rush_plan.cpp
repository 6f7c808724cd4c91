#include "src/game/mode/ability/chance_rush_plan.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace Ability::GameMode {

namespace {

constexpr size_t kRushOpponentRows = 3;
constexpr size_t kRushHandicapColumns = 5;
constexpr std::array<std::array<uint32_t, kRushHandicapColumns>, kRushOpponentRows> kRushTimeTable{{
    {2800, 2400, 2000, 1600, 1200},
    {3200, 2800, 2400, 2000, 1600},
    {3600, 3200, 2800, 2400, 2000},
}};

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

}  // namespace Ability::GameMode
