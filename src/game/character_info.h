#pragma once
#include <cstdint>
#include <string>

#include "src/game/state/game_state.h"

namespace app::rfl {
struct CharacterCommonParam;
}

// Turning a character id into display data: text and image keys, colour group, voice id,
// default player icon, level and stats of the skill-battle progress. Ids run 0..41; 0..39
// are the selectable cast.
namespace CharacterInfo {

inline constexpr uint32_t kCharacterCount = 42;
inline constexpr uint32_t kSelectableCount = 40;
inline constexpr uint32_t kStatCount = 5;
inline constexpr uint32_t kMaxLevel = 99;
inline constexpr uint32_t kLevelCount = 100;

// The loaded character parameter record the content lookups read (not owned; null for none).
void SetCommonParam(const app::rfl::CharacterCommonParam* param);

bool FormatCharacterNameKey(std::string* out, uint32_t id);
bool FormatCharacterProfileKey(std::string* out, uint32_t id);
bool FormatCharacterImageKey(std::string* out, uint32_t id, bool skin, bool alternate);
bool FormatBracketImageKey(std::string* out, uint32_t id, bool skin);
// "" without the skin flag; else the suffix of the character's skin-suffix index.
[[nodiscard]] const char* GetSkinSuffix(uint32_t id, bool skin);
// The prefix followed by the skin suffix of the seat's character and skin bit.
bool FormatCharacterKey(std::string* out, const char* prefix, const GameState::PlayerSetup& setup);
[[nodiscard]] bool HasCharacterSkin(uint32_t id);
[[nodiscard]] uint8_t GetCharacterContentFlag(uint32_t id);

[[nodiscard]] uint32_t GetCharacterGroup(uint32_t id);
[[nodiscard]] const char* GetColorName(uint32_t index);
[[nodiscard]] uint32_t MapCharacterVoiceId(uint32_t id, bool alternate);
// The crop of a character's picture in the screens' portrait lists, which hold the characters'
// portraits in id order and after them the own look of the one second voice that has one: that
// look for its character in the second look (its second voice or its variant), else the id.
[[nodiscard]] int32_t PortraitCrop(uint32_t id, bool secondLook);

struct PlayerIcon {
    uint16_t pictureAndBackground;  // picture + 256 * background
    uint8_t frame;
};
[[nodiscard]] PlayerIcon GetCharacterProfileValue(uint32_t id);

// value_i = min_i + (max_i - min_i) * min(level, 99) / 99, truncated. False for an id of 42
// or more or a null output.
struct StatRange {
    uint32_t minimum;
    uint32_t maximum;
};
bool GetCharacterStatsAtLevel(uint32_t* out, uint32_t id, uint32_t level, const StatRange* ranges);
// Experience still needed for the next level from the cumulative table; 0 at level 99.
[[nodiscard]] uint32_t GetCharacterExpToNext(uint32_t level, uint32_t experience, const uint32_t* cumulative);

// The selectable cast less the characters won in play (unlock bits 6..11) not yet won.
[[nodiscard]] uint32_t CountSelectableCharacters();
// Whether the selection grid offers the character: its entry is unlocked; false from 40 on.
[[nodiscard]] bool IsCharacterSelectable(uint32_t id);

[[nodiscard]] uint32_t MapCutInKind(uint32_t kind);
[[nodiscard]] uint32_t MapSpotKind(uint32_t kind);

}  // namespace CharacterInfo
