#pragma once
#include <cstdint>

// The endless background's stage cycle and its flash, apart from what they draw: each frame
// takes whether the match is playing and how far the local player has come, and tells the
// background the cover's alpha, when to play the change sound and when to show the next stage.
namespace Gumo::Toko {

struct StageFrame {
    bool playSound = false;
    bool switchStage = false;  // show the stage of `stageIndex` now (under the full cover)
};

// The blob kinds change stage every tenth level of progress (level plus speed-up level), the
// last time at 190; the four-block kinds every 50 cleared lines, without end. Each change is
// hidden behind a cover that fades in for 16 frames, holds 8 and fades out for 16.
class StageCycle {
public:
    enum class Progress : uint8_t { kLevels, kLines };
    static constexpr uint32_t kStages = 3;
    static constexpr int32_t kLevelStep = 10;
    static constexpr int32_t kLastThreshold = 190;
    static constexpr int32_t kUnarmAbove = 198;
    static constexpr uint32_t kLinesPerStage = 50;

    explicit StageCycle(Progress progress) : progress_(progress) {}

    // One frame of the level cycle (progress in levels).
    StageFrame StepLevels(bool playing, int32_t progress);
    // One frame of the line cycle; the lines cleared since the last frame are added first.
    StageFrame StepLines(bool playing, uint32_t clearedLines);
    // One frame of the streak's flash; a request made while a flash runs waits for its end.
    StageFrame StepFlash();
    void RequestFlash() { flashRequest_ = true; }

    [[nodiscard]] uint32_t GetStageIndex() const { return stageIndex_; }
    [[nodiscard]] float GetAlpha() const { return alpha_; }
    // The cover's alpha byte, truncated.
    [[nodiscard]] uint8_t GetAlphaByte() const { return static_cast<uint8_t>(alpha_ * 255.0f); }
    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] int32_t GetThreshold() const { return threshold_; }
    [[nodiscard]] uint32_t GetLineCount() const { return lines_; }

private:
    static constexpr float kAlphaStep = 1.0f / 16.0f;
    static constexpr int32_t kHoldFrames = 7;
    // The states of the cycle, as numbered since the cycle was first written.
    static constexpr uint32_t kWaitPlay = 0;
    static constexpr uint32_t kArm = 1;
    static constexpr uint32_t kWatch = 2;
    static constexpr uint32_t kCoverIn = 3;
    static constexpr uint32_t kSwitch = 4;
    static constexpr uint32_t kHold = 6;
    static constexpr uint32_t kCoverOut = 7;

    StageFrame AdvanceStage();
    // The cover's fade, hold and fade out; `afterOut` is the state the cycle watches again in.
    StageFrame StepCover(uint32_t afterOut);

    Progress progress_;
    uint32_t state_ = kWaitPlay;
    uint32_t flashState_ = 0;
    uint32_t stageIndex_ = 0;
    int32_t threshold_ = 0;
    float alpha_ = 0.0f;
    int32_t hold_ = 0;
    uint32_t lines_ = 0;
    bool armed_ = true;
    bool flashRequest_ = false;
};

}  // namespace Gumo::Toko
