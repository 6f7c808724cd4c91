#pragma once
#include <cstdint>

#include "platform/audio/audio_error.h"

namespace platform::audio {

// Uncompressed PCM as a WAV file holds it. The samples point into the file's bytes.
struct PcmData {
    static constexpr uint16_t kMaxChannels = 2;
    static constexpr uint32_t kMinSampleRate = 1000;
    static constexpr uint32_t kMaxSampleRate = 192000;

    uint16_t channels = 0;
    uint16_t bitsPerSample = 0;  // 8 (unsigned) or 16 (signed)
    uint32_t sampleRate = 0;
    uint64_t frameCount = 0;     // one frame is one sample of every channel
    const uint8_t* samples = nullptr;

    // Sample of a channel at a frame as -1..1; the caller keeps both in range.
    [[nodiscard]] float SampleAt(uint64_t frame, uint16_t channel) const;
};

// Reads a RIFF WAVE file of 8- or 16-bit PCM with one or two channels. Every chunk is
// checked against the file's size before it is followed; a partial last frame is dropped.
// False with the reason in `error` for anything else.
[[nodiscard]] bool ReadWav(const uint8_t* data, uint64_t size, PcmData* out, AudioError* error);

}  // namespace platform::audio
