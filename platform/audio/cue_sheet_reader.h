#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio/audio_error.h"
#include "platform/audio/cue_sheet_format.h"

namespace platform::audio {

// One cue of a checked cue sheet; the texts point into the file's bytes.
struct CueEntry {
    const char* name = "";
    const char* waveName = "";
    int32_t lengthMs = 0;
    uint32_t flags = 0;
    uint16_t blockCount = 0;
    uint16_t categoryCount = 0;
    uint16_t categories[kMaxCueCategories] = {};
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
};

// Reads a cue sheet after checking the header, every record and every text against the
// file's size. The entries point into `data`, which must outlive them.
[[nodiscard]] bool ReadCueSheet(const uint8_t* data, uint64_t size, const char** sheetName,
                                std::vector<CueEntry>* cues, AudioError* error);

struct SettingsEntry {
    uint32_t id = 0;
    float defaultVolume = 1.0f;
    const char* name = "";
};

// Reads a settings file with the same checks; `busName` is null when it names none.
[[nodiscard]] bool ReadSettings(const uint8_t* data, uint64_t size, std::vector<SettingsEntry>* categories,
                                const char** busName, AudioError* error);

}  // namespace platform::audio
