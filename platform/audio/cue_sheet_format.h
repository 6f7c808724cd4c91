#pragma once
#include <cstddef>
#include <cstdint>

// The sound kit's two data files, stored little-endian. Texts live in a string table of
// NUL-terminated entries; records refer to them by offset into that table.
//
// A cue sheet names its cues and, for each, the WAV file (relative to the cue sheet's sound
// folder) whose PCM the cue plays. The settings file names the kit's categories and the
// bus configuration.
namespace platform::audio {

inline constexpr char kCueSheetTag[4] = {'C', 'U', 'E', 'S'};
inline constexpr char kSettingsTag[4] = {'S', 'N', 'D', 'S'};
inline constexpr uint32_t kFormatVersion = 1;
inline constexpr uint32_t kNoText = 0xFFFFFFFFu;
inline constexpr uint32_t kMaxCueCategories = 4;
inline constexpr int32_t kEndlessLength = -1;

struct CueSheetHeader {
    char tag[4];
    uint32_t version;
    uint32_t fileSize;      // of the whole file
    uint32_t cueCount;
    uint32_t cueOffset;     // CueRecord[cueCount]
    uint32_t stringOffset;
    uint32_t stringSize;
    uint32_t nameOffset;    // the sheet's name, in the string table
};
static_assert(sizeof(CueSheetHeader) == 32);
static_assert(offsetof(CueSheetHeader, cueOffset) == 16);
static_assert(offsetof(CueSheetHeader, nameOffset) == 28);

struct CueRecord {
    static constexpr uint32_t kFlagStreamed = 1;

    uint32_t nameOffset;
    uint32_t waveNameOffset;
    int32_t lengthMs;        // kEndlessLength: the cue loops until it is stopped
    uint32_t flags;
    uint16_t blockCount;
    uint16_t categoryCount;  // at most kMaxCueCategories
    uint16_t categories[kMaxCueCategories];
    float minDistance;       // 3D attenuation
    float maxDistance;
};
static_assert(sizeof(CueRecord) == 36);
static_assert(offsetof(CueRecord, blockCount) == 16);
static_assert(offsetof(CueRecord, categories) == 20);
static_assert(offsetof(CueRecord, maxDistance) == 32);

struct SettingsHeader {
    char tag[4];
    uint32_t version;
    uint32_t fileSize;
    uint32_t categoryCount;
    uint32_t categoryOffset;  // SettingsCategory[categoryCount]
    uint32_t stringOffset;
    uint32_t stringSize;
    uint32_t busNameOffset;   // kNoText: no bus configuration
};
static_assert(sizeof(SettingsHeader) == 32);
static_assert(offsetof(SettingsHeader, busNameOffset) == 28);

struct SettingsCategory {
    uint32_t id;
    float defaultVolume;
    uint32_t nameOffset;
};
static_assert(sizeof(SettingsCategory) == 12);

}  // namespace platform::audio
