#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/cue_sheet_format.h"

namespace cuetool {

// One cue as the writer takes it.
struct CueSpec {
    std::string name;
    std::string waveName;  // WAV file relative to the cue sheet's folder
    int32_t lengthMs = 0;  // platform::audio::kEndlessLength: loops
    uint32_t flags = 0;
    uint16_t blockCount = 1;
    std::vector<uint16_t> categories;  // at most kMaxCueCategories
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
};

// Makes the bytes of a cue sheet that the kit's reader reads back unchanged.
[[nodiscard]] std::vector<uint8_t> WriteCueSheet(const std::string& sheetName, const std::vector<CueSpec>& cues);

struct SettingsCategorySpec {
    uint32_t id = 0;
    float defaultVolume = 1.0f;
    std::string name;
};

// Makes the bytes of a settings file; an empty bus name writes none.
[[nodiscard]] std::vector<uint8_t> WriteSettings(const std::vector<SettingsCategorySpec>& categories,
                                                 const std::string& busName);

// Makes a RIFF WAVE file of 16-bit PCM from interleaved samples.
[[nodiscard]] std::vector<uint8_t> WriteWav(uint16_t channels, uint32_t sampleRate, const std::vector<int16_t>& samples);

}  // namespace cuetool
