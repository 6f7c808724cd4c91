#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/ui/gamesetting/game_settings_catalogue.h"

struct GameKindSelection;
struct SaveMainBlock;

// The presentation options the settings screen offers beside the rules (background, blob
// skin, four-block skin, music and one switch): which rows a game kind shows, the candidate
// lists with their unlock rules, and the per-game-kind record in the save data that
// remembers the choices.
namespace app::ui::PreGameSetting {

enum OptionCategory : uint8_t {
    kCategoryBackground = 0,
    kCategoryBlobSkin = 1,
    kCategoryFourBlockSkin = 2,
    kCategoryMusic = 3,
    kCategorySwitch = 4,
    kNoCategory = 255,
};
inline constexpr uint32_t kOptionRowCount = 5;
inline constexpr uint32_t kOptionCategoryCount = 5;
using OptionRows = std::array<uint8_t, kOptionRowCount>;

// The categories the game kind allows, in category order; the rows left over hold kNoCategory.
[[nodiscard]] OptionRows ChooseOptionRows(int32_t gameKind, int32_t playContext);

inline constexpr uint32_t kBackgroundTableSize = 42;
inline constexpr int32_t kRandomIndex = -1;
inline constexpr uint32_t kBlobSkinCount = 17;
inline constexpr uint32_t kFourBlockSkinCount = 16;
inline constexpr uint32_t kMusicRandomEntry = 44;
inline constexpr uint32_t kMusicSilenceEntry = 0;

// Whether entry `index` of the background table may be chosen; indexes outside the table
// answer false.
using UnlockBitQuery = bool (*)(uint32_t bit);
[[nodiscard]] bool IsStageBackgroundUnlocked(int32_t index, UnlockBitQuery query);
[[nodiscard]] bool IsStageBackgroundUnlocked(int32_t index);
// The stage id of a background table entry; -1 outside the table.
[[nodiscard]] int32_t GetBackgroundTableStage(int32_t index);
// The table entry of a stage id; -1 when the table has none.
[[nodiscard]] int32_t FindBackgroundTableEntry(int32_t stageId);

// The candidate lists: stage ids, skin ids and music entries (character table indexes).
struct OptionLists {
    std::vector<uint32_t> backgrounds;
    std::vector<uint32_t> blobSkins;
    std::vector<uint32_t> fourBlockSkins;
    std::vector<uint32_t> music;
};

// What the lists are built from. The content catalogue holds no optional backgrounds or
// skins yet; its counts are here for when it does.
struct OptionListSources {
    int32_t gameKind = 0;
    uint8_t blobSkinUnlocks = 0;       // bit n opens blob skin 5 + n
    uint8_t fourBlockSkinUnlocks = 0;  // bit n opens four-block skin 4 + n
    UnlockBitQuery unlocked = nullptr; // background guards; null asks the unlock data
    bool (*contentUnlocked)(uint32_t index) = nullptr;  // music entries; null asks the game state
    uint32_t optionalBackgrounds = 0;
    uint32_t optionalBlobSkins = 0;
    uint32_t optionalFourBlockSkins = 0;
};
[[nodiscard]] OptionListSources ReadOptionListSources(int32_t gameKind, const SaveMainBlock& save);
void BuildOptionLists(const OptionListSources& sources, OptionLists* lists);

// The list position of a value (music compares character ids, the switch answers the value
// itself); -1 when absent. And the reverse, -1 outside the list (the switch again answers
// the position itself).
[[nodiscard]] int32_t OptionListIndexOf(const OptionLists& lists, uint8_t category, int32_t value);
[[nodiscard]] int32_t OptionListValueAt(const OptionLists& lists, uint8_t category, int32_t index);

// The screen's choice per category: list positions (-1 random; the music's random entry is a
// list position of its own) and the switch value; with the last random picks.
struct OptionIndices {
    std::array<int32_t, kOptionCategoryCount> index{};
    std::array<int32_t, 4> pick{-1, -1, -1, -1};
};

// The game kind's default tune (a character id), which the screen plays when the record's own
// tune is not in the music list.
[[nodiscard]] int32_t GameKindToIndexB(int32_t gameKind);

// The game kind's record, or null for the kinds that keep none (6, 7 and 8).
[[nodiscard]] GameKindSelection* GetRuleSettingsOfGameKind(int32_t gameKind);

void LoadOptionIndices(const GameKindSelection& record, int32_t gameKind, const OptionLists& lists,
                       OptionIndices* indices);
void StoreOptionIndices(const OptionLists& lists, const OptionIndices& indices, GameKindSelection* record);

// One step of a row's index. Blob and four-block skin ids at or above their base counts (the
// optional skins) are passed over; a two-state music row toggles 0 and 1.
[[nodiscard]] int32_t StepOptionIndex(const OptionLists& lists, uint8_t category, int32_t index, bool right,
                                      bool twoStateMusic);

// Game kinds whose music row is a two-state row (their own tune or silence).
[[nodiscard]] bool IsTwoStateMusicKind(int32_t gameKind);

// What a row shows for a value (a stage id, skin id, music entry or switch value; -1 random).
[[nodiscard]] ValueText GetOptionValueText(uint8_t category, int32_t value, int32_t gameKind, std::string* scratch);

// The music character id a record asks the screen to start with, and the list position
// it stands at; -1 id when no tune is to start.
struct PresentationTune {
    int32_t characterId = -1;
    int32_t musicIndex = 0;
    bool random = false;
};
[[nodiscard]] PresentationTune ChoosePresentationTune(const GameKindSelection& record, int32_t gameKind,
                                                      const OptionLists& lists, int32_t randomCharacterId);

}  // namespace app::ui::PreGameSetting
