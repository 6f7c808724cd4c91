#include "platform/audio/wav_reader.h"

#include <cstring>

#include "platform/audio/byte_reader.h"

namespace platform::audio {
namespace {

constexpr uint64_t kRiffHeaderSize = 12;
constexpr uint64_t kChunkHeaderSize = 8;
constexpr uint32_t kFormatMinSize = 16;
constexpr uint16_t kFormatPcm = 1;

bool TagIs(const uint8_t* data, uint64_t offset, const char* tag) { return std::memcmp(data + offset, tag, 4) == 0; }

bool ReadFormat(const uint8_t* chunk, uint32_t chunkSize, PcmData* out, AudioError* error) {
    if (chunkSize < kFormatMinSize) return Fail(error, "WAV format chunk is %u bytes, shorter than 16", chunkSize);
    const uint16_t format = ReadU16(chunk, 0);
    const uint16_t channels = ReadU16(chunk, 2);
    const uint32_t rate = ReadU32(chunk, 4);
    const uint16_t blockAlign = ReadU16(chunk, 12);
    const uint16_t bits = ReadU16(chunk, 14);
    if (format != kFormatPcm) return Fail(error, "WAV format %u is not PCM", format);
    if (channels == 0 || channels > PcmData::kMaxChannels) return Fail(error, "WAV has %u channels", channels);
    if (bits != 8 && bits != 16) return Fail(error, "WAV has %u bits per sample", bits);
    if (rate < PcmData::kMinSampleRate || rate > PcmData::kMaxSampleRate)
        return Fail(error, "WAV sample rate %u is out of range", rate);
    if (blockAlign != channels * (bits / 8)) return Fail(error, "WAV block size %u does not fit its format", blockAlign);
    out->channels = channels;
    out->bitsPerSample = bits;
    out->sampleRate = rate;
    return true;
}

}  // namespace

float PcmData::SampleAt(uint64_t frame, uint16_t channel) const {
    const uint64_t index = frame * channels + channel;
    if (bitsPerSample == 8) return (static_cast<float>(samples[index]) - 128.0f) / 128.0f;
    const auto value = static_cast<int16_t>(ReadU16(samples, index * 2));
    return static_cast<float>(value) / 32768.0f;
}

bool ReadWav(const uint8_t* data, uint64_t size, PcmData* out, AudioError* error) {
    if (data == nullptr || size < kRiffHeaderSize) return Fail(error, "WAV file of %llu bytes is too short", static_cast<unsigned long long>(size));
    if (!TagIs(data, 0, "RIFF") || !TagIs(data, 8, "WAVE")) return Fail(error, "not a RIFF WAVE file");
    const uint64_t riffEnd = static_cast<uint64_t>(ReadU32(data, 4)) + kChunkHeaderSize;
    if (riffEnd > size) return Fail(error, "RIFF size %llu runs past the file's %llu bytes", static_cast<unsigned long long>(riffEnd), static_cast<unsigned long long>(size));

    PcmData pcm;
    bool haveFormat = false;
    const uint8_t* samples = nullptr;
    uint64_t sampleBytes = 0;
    for (uint64_t offset = kRiffHeaderSize; offset + kChunkHeaderSize <= riffEnd;) {
        const uint32_t chunkSize = ReadU32(data, offset + 4);
        const uint64_t body = offset + kChunkHeaderSize;
        if (chunkSize > riffEnd - body) return Fail(error, "WAV chunk at %llu runs past the file", static_cast<unsigned long long>(offset));
        if (TagIs(data, offset, "fmt ")) {
            if (!ReadFormat(data + body, chunkSize, &pcm, error)) return false;
            haveFormat = true;
        } else if (TagIs(data, offset, "data") && samples == nullptr) {
            samples = data + body;
            sampleBytes = chunkSize;
        }
        offset = body + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
    }
    if (!haveFormat) return Fail(error, "WAV has no format chunk");
    if (samples == nullptr) return Fail(error, "WAV has no data chunk");
    pcm.samples = samples;
    pcm.frameCount = sampleBytes / (pcm.channels * (pcm.bitsPerSample / 8u));
    *out = pcm;
    return true;
}

}  // namespace platform::audio
