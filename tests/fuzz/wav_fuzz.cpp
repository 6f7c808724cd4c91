// Fuzz target of the sound kit's WAV reader: an accepted file's every sample can be read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    platform::audio::PcmData pcm;
    if (!platform::audio::ReadWav(bytes.data(), bytes.size(), &pcm, nullptr)) return 0;
    float sum = 0.0f;
    for (uint64_t frame = 0; frame < pcm.frameCount; ++frame) {
        for (uint16_t channel = 0; channel < pcm.channels; ++channel) sum += pcm.SampleAt(frame, channel);
    }
    (void)sum;
    return 0;
}
