#include "tools/cuetool/sound_set.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "src/sound/sound_cue_tables.h"
#include "tools/cuetool/cue_sheet_writer.h"

namespace cuetool {
namespace {

constexpr uint32_t kRate = 22050;
constexpr uint32_t kMusicWaves = 4;
constexpr uint32_t kEffectWaves = 8;
constexpr uint32_t kVoiceWaves = 4;
constexpr uint32_t kVoiceNumbers = 100;
constexpr int32_t kEffectMs = 150;
constexpr int32_t kVoiceMs = 400;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

int16_t ToSample(float value) { return static_cast<int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, value)) * 32767.0f)); }

// A two-second chord whose end meets its start, so that it loops without a click.
std::vector<int16_t> MusicLoop(uint32_t k) {
    const float root = 110.0f * static_cast<float>(k + 2);
    const float ratios[3] = {1.0f, 1.25f, 1.5f};
    std::vector<int16_t> samples(kRate * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float value = 0.0f;
        for (float ratio : ratios) value += std::sin(kTwoPi * std::round(root * ratio * 2.0f) / 2.0f * t);
        const float swell = 0.75f + 0.25f * std::sin(kTwoPi * 0.5f * t);
        samples[i] = ToSample(0.12f * swell * value);
    }
    return samples;
}

// Even waves chirp upwards, odd ones are bursts of noise; both decay.
std::vector<int16_t> Effect(uint32_t k) {
    std::vector<int16_t> samples(kRate * kEffectMs / 1000);
    uint32_t noise = 0x9E3779B9u + k;
    float phase = 0.0f;
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples.size());
        const float decay = std::exp(-4.0f * t);
        float value;
        if (k % 2 == 0) {
            const float frequency = 500.0f + 120.0f * static_cast<float>(k) + 900.0f * t;
            phase += kTwoPi * frequency / kRate;
            value = std::sin(phase);
        } else {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            value = static_cast<float>(noise & 0xFFFF) / 32768.0f - 1.0f;
        }
        samples[i] = ToSample(0.4f * decay * value);
    }
    return samples;
}

// A buzzing syllable: a sawtooth with a rise and fall.
std::vector<int16_t> Voice(uint32_t k) {
    std::vector<int16_t> samples(kRate * kVoiceMs / 1000);
    const float pitch = 140.0f + 35.0f * static_cast<float>(k);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples.size());
        const float saw = 2.0f * std::fmod(pitch * static_cast<float>(i) / kRate, 1.0f) - 1.0f;
        samples[i] = ToSample(0.3f * std::sin(std::numbers::pi_v<float> * t) * saw);
    }
    return samples;
}

bool Loops(const char* name) {
    const std::string text = name;
    return text.find("_lp") != std::string::npos || text.find("_LP") != std::string::npos;
}

CueSpec Cue(const std::string& name, const std::string& wave, int32_t lengthMs, uint16_t category) {
    CueSpec cue;
    cue.name = name;
    cue.waveName = wave;
    cue.lengthMs = lengthMs;
    cue.categories = {category};
    return cue;
}

std::string WaveName(const char* kind, uint32_t k) { return std::string(kind) + "_" + std::to_string(k) + ".wav"; }

}  // namespace

std::vector<GeneratedFile> MakeSoundSet() {
    std::vector<GeneratedFile> files;
    const auto add = [&files](const std::string& name, std::vector<uint8_t> bytes) {
        files.push_back(GeneratedFile{"sound/" + name, std::move(bytes)});
    };
    for (uint32_t k = 0; k < kMusicWaves; ++k) add(WaveName("bgm", k), WriteWav(1, kRate, MusicLoop(k)));
    for (uint32_t k = 0; k < kEffectWaves; ++k) add(WaveName("se", k), WriteWav(1, kRate, Effect(k)));
    for (uint32_t k = 0; k < kVoiceWaves; ++k) add(WaveName("voice", k), WriteWav(1, kRate, Voice(k)));

    std::vector<CueSpec> music;
    for (uint32_t i = 0; i < Sound::kMusicCount; ++i) {
        music.push_back(Cue(Sound::GetMusicTable()[i].name, WaveName("bgm", i % kMusicWaves),
                            platform::audio::kEndlessLength, 0));
    }
    add("bgm.cues", WriteCueSheet("bgm", music));

    std::vector<CueSpec> effects;
    for (uint32_t i = 0; i < Sound::kEffectCount; ++i) {
        const char* name = Sound::GetEffectTable()[i].name;
        if (name == nullptr) continue;
        effects.push_back(Cue(name, WaveName("se", i % kEffectWaves), Loops(name) ? platform::audio::kEndlessLength : kEffectMs, 2));
    }
    add("se.cues", WriteCueSheet("se", effects));

    std::vector<CueSpec> voices;
    for (uint32_t character = 0; character < Sound::kCharacterCount; ++character) {
        for (const char* variant : {"", "2"}) {
            for (uint32_t number = 0; number < kVoiceNumbers; ++number) {
                char name[64];
                std::snprintf(name, sizeof(name), "V_%s%s_%02u", Sound::GetCharacterCode(character), variant, number);
                voices.push_back(Cue(name, WaveName("voice", character % kVoiceWaves), kVoiceMs, 1));
            }
        }
    }
    add("voice.cues", WriteCueSheet("voice", voices));

    add("sound.snds", WriteSettings({{0, 1.0f, "BGM"}, {1, 1.0f, "VOICE"}, {2, 1.0f, "SE"}}, "bus_default"));
    return files;
}

}  // namespace cuetool
