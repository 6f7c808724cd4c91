#include "src/game/gumo/field/field_entry_spin.h"

#include <algorithm>

namespace Gumo::Field {

namespace {

constexpr uint16_t kHalfTurn = 32768;
// The spin slows once no more than this many of its fast frames are left.
constexpr uint32_t kSlowingFrames = 31;
constexpr uint32_t kSlowingPercent = 90;
constexpr uint32_t kLeastSpeed = 384;
// The exit's first angle steps this far a frame; the second starts once the first is past
// three quarters of its way.
constexpr uint16_t kExitStep = 682;
constexpr uint16_t kSecondExitStart = 12288;
constexpr int32_t kCollapseTiltStep = 64;
constexpr int32_t kCollapseTiltMost = 4096;

}  // namespace

bool FieldEntrySpin::StepSpin() {
    const uint16_t oldAngle = angles_[kSpin];
    const uint16_t angle = static_cast<uint16_t>(oldAngle + speed_);
    angles_[kSpin] = angle;
    if (fastFrames_ > 0) --fastFrames_;
    if (fastFrames_ < kSlowingFrames && speed_ != 0 && angle >= kHalfTurn) {
        speed_ = static_cast<uint16_t>(std::max<uint32_t>(speed_ * kSlowingPercent / 100u, kLeastSpeed));
    }
    const bool wrapped = oldAngle > kHalfTurn && angle < kHalfTurn;
    if ((fastFrames_ == 0 && angle == 0) || wrapped) {
        Rest();
        return true;
    }
    return false;
}

bool FieldEntrySpin::StepExit() {
    uint16_t& first = angles_[kFirstExit];
    uint16_t& second = angles_[kSecondExit];
    first = static_cast<uint16_t>(first + kExitStep);
    if (first > kExitDone) {
        first = kExitDone;
        second = static_cast<uint16_t>(second + kExitStep);
    } else if (first > kSecondExitStart) {
        second = static_cast<uint16_t>(second + kExitStep);
    }
    if (first == kExitDone && second >= kExitDone) {
        first = second = kExitDone;
        return true;
    }
    return false;
}

void FieldEntrySpin::StepCollapseTilt() {
    angles_[kSpin] = static_cast<uint16_t>(std::min(angles_[kSpin] + kCollapseTiltStep, kCollapseTiltMost));
}

}  // namespace Gumo::Field
