// Fuzz target of the sound kit's cue-sheet and settings readers: whatever the bytes, a read
// either succeeds with texts that lie inside the input or fails with a reason.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/audio/cue_sheet_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);  // exactly the input: reads past it are caught
    const char* sheet = nullptr;
    std::vector<platform::audio::CueEntry> cues;
    platform::audio::AudioError error;
    if (platform::audio::ReadCueSheet(bytes.data(), bytes.size(), &sheet, &cues, &error)) {
        size_t total = std::strlen(sheet);
        for (const platform::audio::CueEntry& cue : cues) total += std::strlen(cue.name) + std::strlen(cue.waveName);
        (void)total;
    }
    std::vector<platform::audio::SettingsEntry> categories;
    const char* bus = nullptr;
    if (platform::audio::ReadSettings(bytes.data(), bytes.size(), &categories, &bus, &error)) {
        for (const platform::audio::SettingsEntry& category : categories) (void)std::strlen(category.name);
    }
    return 0;
}
