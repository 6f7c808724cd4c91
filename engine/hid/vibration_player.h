#pragma once
#include <cstdint>
#include <vector>

#include "engine/hid/vibration_data.h"

namespace rk::hid {

struct VibrationTrackState {
    int32_t trackIndex = 0;
    int32_t keyCursor = 0;
    uint32_t channel = 0;
    float value = 0.0f;
};

// Plays one vibration on one pad: advances its clock, evaluates every curve and follows
// start, pause, resume and stop requests.
class VibrationPlayer {
public:
    enum class State : uint32_t { kPlaying = 0, kPaused = 1, kStopped = 2 };
    enum class Request : uint32_t { kNone = 0, kStart = 1, kPause = 2, kResume = 3, kStop = 4 };

    void Setup(const VibrationRecord* record, uint32_t id, bool loop);
    void BuildTracks();

    [[nodiscard]] int32_t GetPriority() const;
    [[nodiscard]] const char* GetName() const { return record_ != nullptr ? record_->name : ""; }
    [[nodiscard]] bool IsLoop() const { return (flags_ & kFlagLoop) != 0; }
    [[nodiscard]] bool IsMix() const { return (flags_ & kFlagMix) != 0; }
    [[nodiscard]] uint32_t GetId() const { return id_; }
    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] float GetTime() const { return time_; }
    [[nodiscard]] float GetDuration() const { return duration_; }
    [[nodiscard]] float GetGain() const { return gain_; }
    [[nodiscard]] const VibrationRecord* GetRecord() const { return record_; }
    [[nodiscard]] const std::vector<VibrationTrackState>& GetTrackStates() const { return tracks_; }

    void RequestPause(bool pause);
    void RequestStop() { request_ = Request::kStop; }
    void SeekTo(float time);
    void Evaluate();
    void Update(float deltaTime);

    // A track's value at a time from its state's cursor on (the cursor only moves forward).
    [[nodiscard]] static float EvaluateTrack(const VibrationTrack& track, VibrationTrackState* state, float time,
                                             float gain);
    [[nodiscard]] static int32_t PlaceCursor(const VibrationTrack& track, float time);

private:
    static constexpr uint8_t kFlagStarted = 0x1;
    static constexpr uint8_t kFlagLoop = 0x2;
    static constexpr uint8_t kFlagMix = 0x4;

    const VibrationRecord* record_ = nullptr;
    uint32_t id_ = 0;
    float time_ = 0.0f;
    float duration_ = 0.0f;
    std::vector<VibrationTrackState> tracks_;
    State state_ = State::kStopped;
    Request request_ = Request::kStart;
    uint8_t flags_ = 0;
    float fadePosition_ = 0.0f;
    float gain_ = 1.0f;
    bool hasMaster_ = false;
    VibrationTrackState master_;
};

}  // namespace rk::hid
