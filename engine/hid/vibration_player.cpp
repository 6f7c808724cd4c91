#include "engine/hid/vibration_player.h"

#include <algorithm>
#include <cmath>

namespace rk::hid {
namespace {

constexpr float kTangentEpsilon = 1e-6f;

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

float TangentSlope(float valueDelta, float timeDelta) {
    return std::fabs(timeDelta) > kTangentEpsilon ? valueDelta / timeDelta : 0.0f;
}

float SegmentSlope(const VibrationKey& k0, const VibrationKey& k1) {
    return TangentSlope(k1.value - k0.value, k1.time - k0.time);
}

float Hermite(const VibrationKey& k0, const VibrationKey& k1, float time) {
    const float span = k1.time - k0.time;
    if (std::fabs(span) <= kTangentEpsilon) return k1.value;
    const float m0 = TangentSlope(k0.outTangentValue, k0.outTangentTime);
    const float m1 = TangentSlope(k1.inTangentValue, k1.inTangentTime);
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * span * m0 + (-2 * s3 + 3 * s2) * k1.value +
           (s3 - s2) * span * m1;
}

float Linear(const VibrationKey& k0, const VibrationKey& k1, float time) {
    const float span = k1.time - k0.time;
    if (std::fabs(span) <= kTangentEpsilon) return k1.value;
    return k0.value + (k1.value - k0.value) * (time - k0.time) / span;
}

float WithinSegment(const VibrationTrack& track, const VibrationKey& k0, const VibrationKey& k1, float time) {
    if (track.tangentMode == 1 && k0.interpolation == 1) return k0.value;
    if (track.tangentMode == 1 && k0.interpolation == 2) return Hermite(k0, k1, time);
    return Linear(k0, k1, time);
}

}  // namespace

void VibrationPlayer::Setup(const VibrationRecord* record, uint32_t id, bool loop) {
    record_ = record;
    id_ = id;
    flags_ = static_cast<uint8_t>((flags_ & kFlagStarted) | (loop ? kFlagLoop : 0) |
                                  (record != nullptr && record->mix != 0 ? kFlagMix : 0));
}

void VibrationPlayer::BuildTracks() {
    tracks_.clear();
    hasMaster_ = false;
    duration_ = 0.0f;
    const int32_t count = record_ != nullptr ? record_->trackCount : 0;
    for (int32_t i = 0; i < count; ++i) {
        const VibrationTrack& track = *record_->tracks[i];
        const VibrationTrackState state{i, 0, track.channel, 0.0f};
        if (track.channel == kMasterChannel) {
            master_ = state;
            hasMaster_ = true;
            continue;
        }
        tracks_.push_back(state);
        if (track.keyCount > 0) duration_ = std::max(duration_, track.keys[track.keyCount - 1]->time);
    }
    fadePosition_ = 0.0f;
    if (hasMaster_) master_.keyCursor = PlaceCursor(*record_->tracks[master_.trackIndex], 0.0f);
}

int32_t VibrationPlayer::GetPriority() const {
    if (state_ == State::kStopped || record_ == nullptr) return 255;
    return record_->priority;
}

void VibrationPlayer::RequestPause(bool pause) {
    if (state_ == State::kStopped || request_ == Request::kStop) return;
    request_ = pause ? Request::kPause : Request::kResume;
}

int32_t VibrationPlayer::PlaceCursor(const VibrationTrack& track, float time) {
    const int32_t n = track.keyCount;
    if (n < 2) return 0;
    for (int32_t i = 0; i <= n - 2; ++i) {
        if (time <= track.keys[i + 1]->time) return i;
    }
    return n - 1;
}

void VibrationPlayer::SeekTo(float time) {
    time_ = time;
    if (record_ == nullptr) return;
    for (VibrationTrackState& state : tracks_) {
        state.keyCursor = PlaceCursor(*record_->tracks[state.trackIndex], time);
    }
}

float VibrationPlayer::EvaluateTrack(const VibrationTrack& track, VibrationTrackState* state, float time,
                                     float gain) {
    const int32_t n = track.keyCount;
    float value = 0.0f;
    if (n >= 2) {
        int32_t i = std::clamp(state->keyCursor, 0, n - 1);
        bool found = false;
        while (i < n - 1) {
            const VibrationKey& k0 = *track.keys[i];
            const VibrationKey& k1 = *track.keys[i + 1];
            if (i == 0 && time < k0.time) {
                value = k0.value;
                if (track.beforeFirstMode == 1) {
                    const float slope = track.tangentMode == 1 ? TangentSlope(k0.inTangentValue, k0.inTangentTime)
                                                               : SegmentSlope(k0, k1);
                    value = k0.value - slope * (k0.time - time);
                }
                value = Clamp01(value);
                found = true;
                break;
            }
            if (time <= k1.time) {
                value = WithinSegment(track, k0, k1, time);
                found = true;
                break;
            }
            ++i;
            state->keyCursor = i;
        }
        if (!found) {
            const VibrationKey& k0 = *track.keys[n - 2];
            const VibrationKey& k1 = *track.keys[n - 1];
            value = k1.value;
            if (track.afterLastMode == 1) {
                const float slope = track.tangentMode == 1 ? TangentSlope(k1.outTangentValue, k1.outTangentTime)
                                                           : SegmentSlope(k0, k1);
                value = k1.value + slope * (time - k1.time);
            }
            value = Clamp01(value);
        }
    }
    state->value = Clamp01(value * gain);
    return state->value;
}

void VibrationPlayer::Evaluate() {
    if (record_ == nullptr) return;
    gain_ = hasMaster_ ? EvaluateTrack(*record_->tracks[master_.trackIndex], &master_, fadePosition_, 1.0f)
                       : 1.0f - fadePosition_;
    for (VibrationTrackState& state : tracks_) {
        (void)EvaluateTrack(*record_->tracks[state.trackIndex], &state, time_, gain_);
    }
}

void VibrationPlayer::Update(float deltaTime) {
    const Request request = request_;
    switch (request) {
        case Request::kStart:
            state_ = State::kPlaying;
            flags_ |= kFlagStarted;
            SeekTo(0.0f);
            break;
        case Request::kPause: state_ = State::kPaused; break;
        case Request::kResume: state_ = State::kPlaying; break;
        case Request::kStop: state_ = State::kStopped; break;
        case Request::kNone: break;
    }
    if (state_ == State::kPlaying && request != Request::kResume) {
        if ((flags_ & kFlagStarted) != 0) {
            flags_ &= static_cast<uint8_t>(~kFlagStarted);
        } else {
            time_ += deltaTime;
        }
        if (duration_ <= time_) {
            if (IsLoop()) SeekTo(0.0f);
            else state_ = State::kStopped;
        }
    }
    request_ = Request::kNone;
}

}  // namespace rk::hid
