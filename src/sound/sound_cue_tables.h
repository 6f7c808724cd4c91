#pragma once
#include <cstdint>

// The fixed tables through which the application names its sounds by number.
namespace Sound {

struct CueTableEntry {
    uint32_t id;
    const char* name;  // null: the id plays nothing
};

inline constexpr uint32_t kMusicCount = 49;
inline constexpr uint32_t kEffectCount = 145;
inline constexpr uint32_t kCharacterCount = 40;

// Entries in the order they are searched.
[[nodiscard]] const CueTableEntry* GetMusicTable();
[[nodiscard]] const CueTableEntry* GetEffectTable();
// The cue name of an id, or null.
[[nodiscard]] const char* FindMusicName(uint32_t id);
[[nodiscard]] const char* FindEffectName(uint32_t id);
// The short code of a playable character 0..39, or null.
[[nodiscard]] const char* GetCharacterCode(uint32_t character);

}  // namespace Sound
