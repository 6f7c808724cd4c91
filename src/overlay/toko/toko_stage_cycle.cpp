#include "src/overlay/toko/toko_stage_cycle.h"

#include <algorithm>

namespace Gumo::Toko {

StageFrame StageCycle::AdvanceStage() {
    stageIndex_ = (stageIndex_ + 1) % kStages;
    state_ = kCoverIn;
    StageFrame frame;
    frame.playSound = true;
    return frame;
}

StageFrame StageCycle::StepCover(uint32_t afterOut) {
    StageFrame frame;
    switch (state_) {
        case kCoverIn:
            alpha_ = std::min(1.0f, alpha_ + kAlphaStep);
            if (alpha_ >= 1.0f) state_ = kSwitch;
            break;
        case kSwitch:
            frame.switchStage = true;
            hold_ = 0;
            state_ = kHold;
            break;
        case kHold:
            if (++hold_ > kHoldFrames) state_ = kCoverOut;
            break;
        case kCoverOut:
            alpha_ = std::max(0.0f, alpha_ - kAlphaStep);
            if (alpha_ <= 0.0f) state_ = afterOut;
            break;
        default: break;
    }
    return frame;
}

StageFrame StageCycle::StepLevels(bool playing, int32_t progress) {
    switch (state_) {
        case kWaitPlay:
            if (!playing) return {};
            threshold_ = progress;
            armed_ = true;
            state_ = kArm;
            return {};
        case kArm:
            if (!playing) {
                state_ = kWaitPlay;
                return {};
            }
            if (progress <= threshold_) return {};
            threshold_ = (progress / kLevelStep + 1) * kLevelStep;
            if (threshold_ > kUnarmAbove) {
                armed_ = false;
                threshold_ = kLastThreshold;
            }
            state_ = kWatch;
            return {};
        case kWatch:
            if (!playing) {
                state_ = kWaitPlay;
                return {};
            }
            if (threshold_ >= progress) {
                armed_ = true;
            } else if (!armed_) {
                return {};
            }
            if (progress >= threshold_) return AdvanceStage();
            return {};
        default: return StepCover(kArm);
    }
}

StageFrame StageCycle::StepLines(bool playing, uint32_t clearedLines) {
    lines_ += clearedLines;
    switch (state_) {
        case kWaitPlay:
            if (playing) state_ = kWatch;
            return {};
        case kWatch:
            if (!playing) {
                state_ = kWaitPlay;
                return {};
            }
            if (lines_ < kLinesPerStage) return {};
            lines_ -= kLinesPerStage;
            return AdvanceStage();
        default: return StepCover(kWatch);
    }
}

StageFrame StageCycle::StepFlash() {
    StageFrame frame;
    switch (flashState_) {
        case 0:
            if (!flashRequest_) break;
            flashRequest_ = false;
            frame.playSound = true;
            flashState_ = 1;
            break;
        case 1:
            alpha_ = std::min(1.0f, alpha_ + kAlphaStep);
            if (alpha_ >= 1.0f) {
                hold_ = 0;
                flashState_ = 2;
            }
            break;
        case 2:
            if (++hold_ > kHoldFrames) flashState_ = 3;
            break;
        default:
            alpha_ = std::max(0.0f, alpha_ - kAlphaStep);
            if (alpha_ <= 0.0f) flashState_ = 0;
            break;
    }
    return frame;
}

}  // namespace Gumo::Toko
