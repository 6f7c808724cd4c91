#pragma once

#include <array>
#include <cstdint>

namespace Ability::GameMode {

// Voices the chance field plays after a rush pattern, 20 frames late.
constexpr int32_t kChanceVoiceNone = 0;
constexpr int32_t kChanceVoiceSuccess = 18;
constexpr int32_t kChanceVoiceFailure = 19;
constexpr uint32_t kChanceVoiceDelayFrames = 20;
constexpr uint32_t kChanceVoiceGiveUpFrames = 240;
constexpr int32_t kChanceLoseCountMax = 999;
constexpr int32_t kChanceRestartCountMax = 5;

// Pattern lengths the chance field may drop; 3 and 15 without a parameter file.
struct ChanceSeedRange {
    int32_t minChainSeed = 3;
    int32_t maxChainSeed = 15;
};

struct ChanceSeedStep {
    int32_t seedLength = 0;  // the next pattern length, also the pending seed
    int32_t voice = kChanceVoiceNone;
};

// The next pattern length after a chain of lastChain on a pattern of seedLength: longer
// after the player beat the pattern (success voice), at most one shorter otherwise.
ChanceSeedStep NextChanceSeedLength(int32_t seedLength, uint8_t lastChain, bool extraChain, bool fourBlock,
                                    const ChanceSeedRange& range);

// The rush time of a player by opponent count and handicap (both clamped to the table).
uint32_t ChanceRushTime(int32_t opponentCount, uint32_t handicap);

// What is left of the rush gauge; 0 when the total is not positive.
float ChanceRushGaugeRatio(uint32_t rushTime, float rushTimeTotal);

// The chance field's count of top-outs and spent patterns, and of restarts after the end.
struct ChanceFieldCounts {
    int32_t loseCount = 0;
    int32_t restartCount = 0;

    void CountLose();
    void CountRestart();
};

// One step of a delayed voice: wait for its frame and a quiet channel, then play it, unless
// the match has stopped or the give-up frame has come.
enum class DelayedVoiceStep : uint8_t { kWait, kPlay, kDrop };

struct DelayedVoice {
    int32_t voice = kChanceVoiceNone;
    uint32_t startFrame = 0;
    uint32_t giveUpFrame = 0;

    static DelayedVoice Queue(int32_t voice, uint32_t frameNow, uint32_t delay);
    DelayedVoiceStep Step(uint32_t frameNow, bool voicePlaying, bool matchPlaying) const;
};

// The display pan at the start of each rush pattern: the field's drawn offset eases to a spot
// set by the field's size over a short clock, holds there while the pan time runs, then decays
// back to rest. Display only: nothing of the match reads it.
struct ChancePan {
    static constexpr float kPanTime = 60.0f;
    static constexpr float kPanClock = 8.0f;
    static constexpr float kDecayBase = 0.98f;

    float timer = 0.0f;
    float clock = 0.0f;
    std::array<float, 2> offset{};
    std::array<float, 2> pos{};
    std::array<float, 2> from{};

    // A new pattern: pan from where the field is drawn now towards the spot of its size.
    void Start(float centreX, float centreY, uint32_t columns, uint32_t rows);
    // One step of dt frames (the match manager's speed factor).
    void Step(float dt);
    [[nodiscard]] bool IsAtRest() const { return timer <= 0.0f && clock == 0.0f && offset == std::array<float, 2>{}; }
};

// The eased share of the pan still to run at a pan clock (1 at the full clock, 0 at none), on a
// 2048-step quarter wave.
float ChancePanEase(float clock);

}  // namespace Ability::GameMode
