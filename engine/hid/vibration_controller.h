#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/hid/vibration_player.h"

namespace rk::hid {

class Gamepad;
class VibrationController;

struct VibrationHandle {
    VibrationController* controller = nullptr;
    uint32_t id = 0;
};

// The vibrations of one pad: starts players, drops finished ones, picks the winner by
// priority, mixes it with same-priority vibrations that allow it, and drives the motors.
class VibrationController {
public:
    static constexpr uint32_t kMaxId = 10000;

    // The mixed output: the winner's record and clock with one track state per channel.
    struct Output {
        const VibrationRecord* record = nullptr;
        uint32_t id = 0;
        float time = 0.0f;
        VibrationPlayer::State state = VibrationPlayer::State::kStopped;
        bool loop = false;
        uint8_t mix = 0;
        std::vector<VibrationTrackState> tracks;
        bool active = false;
    };

    explicit VibrationController(Gamepad* owner);
    ~VibrationController();
    VibrationController(const VibrationController&) = delete;
    VibrationController& operator=(const VibrationController&) = delete;

    // Mode 0 plays once, 1 loops, 2 loops when the vibration says so.
    void Play(const char* name, int32_t mode, VibrationHandle* out);
    [[nodiscard]] bool IsPlaying(uint32_t id) const;
    [[nodiscard]] const Output* GetActiveOutput() const { return output_.active ? &output_ : nullptr; }
    void PauseAll(bool pause);
    void StopAll(bool now);
    void Update(float deltaTime);

    void SetEnabled(bool enabled) { enabled_ = enabled ? 1 : 0; }
    [[nodiscard]] uint32_t GetPlayerCount() const { return static_cast<uint32_t>(players_.size()); }

private:
    void Mix();
    void EmptyOutput();

    Gamepad* owner_;
    uint32_t idCounter_ = 0;
    uint8_t enabled_ = 1;
    std::vector<std::unique_ptr<VibrationPlayer>> players_;
    Output output_;
    const VibrationPlayer* winner_ = nullptr;
};

// Over every pad of the process's device manager, by controller port.
void StopAllPadVibrations(bool now);
void PauseAllPadVibrations(bool pause);

}  // namespace rk::hid
