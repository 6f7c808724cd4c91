#pragma once
#include <cstdint>

namespace Gumo::Field {

// How one field is turned on screen, as three angles in 1/65536 of a turn: the two of its
// exit (the field tips back, then turns out of sight) and the one of its spin, which a field
// coming in (or a lost one coming back in, empty) turns through, and which a shake or a
// collapse tilts. A spin back in starts fast and keeps its speed for half a second; after
// that it slows each time it passes a half turn, down to a least speed, until it comes
// round to rest.
class FieldEntrySpin {
public:
    // Where both exit angles stop: a quarter turn.
    static constexpr uint16_t kExitDone = 16384;

    // The exit's first and second angle, then the spin's.
    [[nodiscard]] const uint16_t* GetAngles() const { return angles_; }
    void SetSecondExitAngle(uint16_t angle) { angles_[kSecondExit] = angle; }
    void SetSpinAngle(uint16_t angle) { angles_[kSpin] = angle; }
    [[nodiscard]] bool IsExitDone() const {
        return angles_[kFirstExit] >= kExitDone && angles_[kSecondExit] >= kExitDone;
    }

    // A lost field's spin back in.
    void StartReentry() {
        speed_ = kReentrySpeed;
        fastFrames_ = kReentryFrames;
    }
    // The spin turns no further by itself; its angle stays where it is.
    void StopTurning() { speed_ = 0; }
    // A spin started from here slows from its first half turn on.
    void EndFastFrames() { fastFrames_ = 0; }
    // No spin and no tilt.
    void Rest() {
        speed_ = 0;
        angles_[kSpin] = 0;
    }
    // One frame of the spin in; true once it has come round to rest (and rests there).
    bool StepSpin();
    // One frame of the exit; true once both angles have reached their stop.
    bool StepExit();
    // One frame of a collapsing field's tilt, which grows to a sixteenth of a turn.
    void StepCollapseTilt();

private:
    static constexpr int kFirstExit = 0;
    static constexpr int kSecondExit = 1;
    static constexpr int kSpin = 2;
    static constexpr uint16_t kReentrySpeed = 60160;
    static constexpr uint32_t kReentryFrames = 60;

    uint16_t angles_[3] = {};
    uint16_t speed_ = 0;
    uint32_t fastFrames_ = 0;
};

}  // namespace Gumo::Field
