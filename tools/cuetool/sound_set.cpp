#include "tools/cuetool/sound_set.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "src/sound/sound_cue_tables.h"
#include "src/sound/sound_front_end.h"
#include "tools/cuetool/cue_sheet_writer.h"

namespace cuetool {
namespace {

constexpr uint32_t kRate = 22050;
constexpr uint32_t kMusicWaves = 4;
constexpr uint32_t kEffectWaves = 8;
constexpr uint32_t kVoiceNumbers = 100;
constexpr int32_t kEffectMs = 150;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Voices are syllables at a telephone rate: a character has kSyllables of them, one per voice
// number below that (the chain and clear levels, so every step of a chain sounds apart), and
// higher numbers reuse them in turn. A match's end waits for its players' voices, so their
// length is part of how long a match lasts: it stays what it was.
constexpr uint32_t kVoiceRate = 8000;
constexpr int32_t kVoiceMs = 400;
constexpr uint32_t kSyllables = 12;
constexpr uint32_t kWaveTableSize = 256;
constexpr const char* kVoiceLanguages[] = {"ja", "en"};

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

// A character's voice: its pitch and the length of its vocal tract (which moves every
// formant), ten pitches by four tract lengths so that no two characters sound alike.
struct VoiceTimbre {
    float pitch;
    float tract;
};

VoiceTimbre TimbreOf(uint32_t character) {
    const float step = static_cast<float>(character % 10) / 10.0f;
    return {110.0f * std::exp2(1.5f * step), 0.82f + 0.12f * static_cast<float>(character / 10 % 4)};
}

// A syllable's vowel (its two formants, Hz) and its tune: higher voice numbers start higher and
// those of the cut-in levels (6 and up) rise at their end, the lower ones fall.
struct Syllable {
    float formant1;
    float formant2;
    float startRatio;
    float endRatio;
    bool consonant;
};

Syllable SyllableOf(uint32_t number) {
    static constexpr float kVowels[][2] = {{730, 1090}, {270, 2290}, {300, 870}, {530, 1840}, {570, 840}, {660, 1720}};
    const uint32_t s = number % kSyllables;
    const float start = 1.0f + 0.06f * static_cast<float>(s);
    const bool shout = s >= 6;
    return {kVowels[s % 6][0], kVowels[s % 6][1], start, start * (shout ? 1.3f : 0.88f), shout};
}

// One period of a voiced sound: harmonics of the pitch weighted by how near they lie to the
// formants, so that the vowel is heard.
std::vector<float> VoicedPeriod(float pitch, float formant1, float formant2) {
    std::vector<float> table(kWaveTableSize, 0.0f);
    const float bandwidth = 110.0f;
    for (uint32_t h = 1; static_cast<float>(h) * pitch < kVoiceRate / 2.0f; ++h) {
        const float f = static_cast<float>(h) * pitch;
        const float d1 = (f - formant1) / bandwidth;
        const float d2 = (f - formant2) / bandwidth;
        const float weight = (1.0f / (1.0f + d1 * d1) + 0.6f / (1.0f + d2 * d2)) / static_cast<float>(h);
        for (uint32_t i = 0; i < kWaveTableSize; ++i) {
            table[i] += weight * std::sin(kTwoPi * static_cast<float>(h * i) / kWaveTableSize);
        }
    }
    float peak = 1e-6f;
    for (float v : table) peak = std::fmax(peak, std::fabs(v));
    for (float& v : table) v /= peak;
    return table;
}

// A character's syllable for a voice number: a short noise burst before the shouted ones, then
// the vowel on its tune with a quick rise and a fall.
std::vector<int16_t> Voice(uint32_t character, uint32_t number) {
    const VoiceTimbre timbre = TimbreOf(character);
    const Syllable syllable = SyllableOf(number);
    const std::vector<float> period =
        VoicedPeriod(timbre.pitch * syllable.startRatio, syllable.formant1 / timbre.tract, syllable.formant2 / timbre.tract);
    std::vector<int16_t> samples(kVoiceRate * kVoiceMs / 1000);
    const size_t burst = syllable.consonant ? samples.size() / 20 : 0;
    uint32_t noise = 0x2545F491u + character * 131u + number;
    float phase = 0.0f;
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples.size());
        float value;
        if (i < burst) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            value = 0.5f * (static_cast<float>(noise & 0xFFFF) / 32768.0f - 1.0f);
        } else {
            const float pitch = timbre.pitch * (syllable.startRatio + (syllable.endRatio - syllable.startRatio) * t);
            phase = std::fmod(phase + pitch / kVoiceRate, 1.0f);
            const float envelope = std::fmin(1.0f, 24.0f * t) * std::exp(-5.0f * t);
            value = envelope * period[static_cast<size_t>(phase * kWaveTableSize) % kWaveTableSize];
        }
        samples[i] = ToSample(0.45f * value);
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

std::string VoiceWaveName(uint32_t character, uint32_t number) {
    char name[64];
    std::snprintf(name, sizeof(name), "v_%s_%02u.wav", Sound::GetCharacterCode(character), number % kSyllables);
    return name;
}

// A character's voice cues V_<code>_NN, or V_<code>2_NN in its costume.
std::vector<CueSpec> CharacterVoices(uint32_t character, bool costume) {
    std::vector<CueSpec> cues;
    for (uint32_t number = 0; number < kVoiceNumbers; ++number) {
        char name[Sound::kNameSize] = {};
        (void)Sound::BuildVoiceName(name, character, number, costume);
        cues.push_back(Cue(name, VoiceWaveName(character, number), kVoiceMs, 1));
    }
    return cues;
}

// A voice sheet's path in the image folder, without its extension: the path the front end asks
// for with its language after it.
std::string VoiceSheetPath(uint32_t character, bool costume, const char* language) {
    char path[Sound::kSheetPathSize] = {};
    (void)Sound::BuildVoiceSheetPath(path, character, costume);
    return std::string(path) + "_" + language;
}

std::string StemOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The title screen's call, and every character's calls of the three title kinds, in the
// character's first syllable.
std::vector<CueSpec> TitleCalls() {
    constexpr uint32_t kTitleCallKinds = 3;
    constexpr uint32_t kCallSyllable = 8;
    std::vector<CueSpec> cues{Cue(Sound::kTitleCallCue, VoiceWaveName(0, kCallSyllable), kVoiceMs, 1)};
    for (uint32_t character = 0; character < Sound::kCharacterCount; ++character) {
        for (uint32_t kind = 0; kind < kTitleCallKinds; ++kind) {
            char name[Sound::kNameSize] = {};
            (void)Sound::BuildTitleCallName(name, character, kind);
            cues.push_back(Cue(name, VoiceWaveName(character, kCallSyllable + kind), kVoiceMs, 1));
        }
    }
    return cues;
}

}  // namespace

std::vector<GeneratedFile> MakeSoundSet() {
    std::vector<GeneratedFile> files;
    const auto put = [&files](const std::string& path, std::vector<uint8_t> bytes) {
        files.push_back(GeneratedFile{path, std::move(bytes)});
    };
    const auto add = [&put](const std::string& name, std::vector<uint8_t> bytes) { put("sound/" + name, std::move(bytes)); };
    for (uint32_t k = 0; k < kMusicWaves; ++k) add(WaveName("bgm", k), WriteWav(1, kRate, MusicLoop(k)));
    for (uint32_t k = 0; k < kEffectWaves; ++k) add(WaveName("se", k), WriteWav(1, kRate, Effect(k)));
    for (uint32_t character = 0; character < Sound::kCharacterCount; ++character) {
        for (uint32_t syllable = 0; syllable < kSyllables; ++syllable) {
            add(VoiceWaveName(character, syllable), WriteWav(1, kVoiceRate, Voice(character, syllable)));
        }
    }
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

    // Each character's voices in a sheet of its own per costume and language, which a match loads
    // for its players; the costume voices are the same syllables under the costume's names.
    std::vector<CueSpec> everyVoice;
    for (uint32_t character = 0; character < Sound::kCharacterCount; ++character) {
        for (bool costume : {false, true}) {
            const std::vector<CueSpec> voices = CharacterVoices(character, costume);
            for (const char* language : kVoiceLanguages) {
                const std::string path = VoiceSheetPath(character, costume, language);
                put(path + ".cues", WriteCueSheet(StemOf(path), voices));
            }
            everyVoice.insert(everyVoice.end(), voices.begin(), voices.end());
        }
    }
    const std::vector<CueSpec> titleCalls = TitleCalls();
    for (const char* language : kVoiceLanguages) {
        const std::string path = std::string(Sound::kTitleVoiceSheet) + "_" + language;
        put(path + ".cues", WriteCueSheet(StemOf(path), titleCalls));
    }
    // The sheet the program keeps loaded from its start: every voice and the title calls, for
    // the screens that play voices without loading their sheets.
    everyVoice.insert(everyVoice.end(), titleCalls.begin(), titleCalls.end());
    add("voice.cues", WriteCueSheet("voice", everyVoice));

    add("sound.snds", WriteSettings({{0, 1.0f, "BGM"}, {1, 1.0f, "VOICE"}, {2, 1.0f, "SE"}}, "bus_default"));
    return files;
}

}  // namespace cuetool
