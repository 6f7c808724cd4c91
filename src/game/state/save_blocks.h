#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

#include "src/game/state/adventure_stage_progress.h"
#include "src/game/state/item_card_data.h"

// In-memory images of a user's three save blocks. They are written to and read from the save
// file as they stand, so every offset below is part of the save format. The images hold
// little-endian values, which is the machine's own order.
static_assert(std::endian::native == std::endian::little);

// The choices a user made for one game kind in the match set-up.
struct GameKindSelection {
    static constexpr uint16_t kNone = 0xFFFF;

    uint16_t defaultStage;
    uint16_t chosenStage;
    uint16_t reserved4;
    uint16_t chosenGumoSkin;
    uint16_t reserved8;
    uint16_t chosenKlotanSkin;
    uint32_t defaultBgm;
    int32_t chosenBgm;  // -1 = none
    uint8_t byte20;
    uint8_t matchSoundOn;
    uint8_t stageChoice;  // bit 0: use the chosen stage (a random one is picked and kept when none is)
    uint8_t reserved23;
};
static_assert(sizeof(GameKindSelection) == 24);
static_assert(offsetof(GameKindSelection, defaultBgm) == 12);
static_assert(offsetof(GameKindSelection, stageChoice) == 22);

// A skill-battle team as the save keeps it.
struct SavedSkillBattleTeam {
    struct Member {
        uint8_t characterId;  // 255 none
        uint8_t specialSlot;  // which of the character's three special skills, 0..2
        uint8_t flags;        // bit 0: the character's other voice
        uint8_t rest[13];
    };
    Member members[3];
    uint16_t cardIds[4];  // equipped cards; 0xFFFF none
    uint8_t byte56;  // style: 0 blob, 1 four-block
    uint8_t rest[23];
};
static_assert(sizeof(SavedSkillBattleTeam) == 80);
static_assert(sizeof(SavedSkillBattleTeam::Member) == 16);
static_assert(offsetof(SavedSkillBattleTeam, cardIds) == 48);
static_assert(offsetof(SavedSkillBattleTeam, byte56) == 56);

// Skill-battle progress of one character.
struct CharacterSkillProgress {
    uint32_t experience;
    uint8_t level;
    uint8_t rest[11];
};
static_assert(sizeof(CharacterSkillProgress) == 16);

// The main block (tag "GAME"). The header and the closing checksum belong to the block writer.
struct SaveMainBlock {
    static constexpr uint32_t kSelectionCount = 14;
    static constexpr uint32_t kStageCount = 150;
    static constexpr uint32_t kSavedTeamCount = 10;
    static constexpr uint32_t kCharacterCount = 42;
    static constexpr uint32_t kItemCardCount = 100;

    uint8_t header[8];
    uint8_t profile[64];
    uint8_t options[16];  // byte 0 favourite character; option bits in the words at 0, 4 and 8
    GameKindSelection selections[kSelectionCount];
    AdventureStageProgress stages[kStageCount];
    uint8_t unused2824[672];
    uint8_t endlessRecords[608];
    uint8_t unlockFlags[96];
    uint8_t unused4200[32];
    uint8_t playStatistics[224];
    SavedSkillBattleTeam savedTeams[kSavedTeamCount];
    CharacterSkillProgress characterProgress[kCharacterCount];
    ItemCardData itemCards[kItemCardCount];
    uint8_t initialised;
    uint8_t reserved21929[351];
    uint8_t lessonRecord[200];  // two halves of twelve u64 and one u32
    uint8_t lessonFlags[12];    // four groups of three bytes
    // The colour-accessibility filter as the user left it: on when non-zero, its type, and
    // its strength (0 stands for full strength).
    uint8_t colorFilterOn;
    int8_t colorFilterType;
    int8_t colorFilterStrength;
    uint8_t tail[33];
};
static_assert(sizeof(SaveMainBlock) == 22528);
static_assert(offsetof(SaveMainBlock, profile) == 8);
static_assert(offsetof(SaveMainBlock, options) == 72);
static_assert(offsetof(SaveMainBlock, selections) == 88);
static_assert(offsetof(SaveMainBlock, stages) == 424);
static_assert(offsetof(SaveMainBlock, endlessRecords) == 3496);
static_assert(offsetof(SaveMainBlock, unlockFlags) == 4104);
static_assert(offsetof(SaveMainBlock, playStatistics) == 4232);
static_assert(offsetof(SaveMainBlock, savedTeams) == 4456);
static_assert(offsetof(SaveMainBlock, characterProgress) == 5256);
static_assert(offsetof(SaveMainBlock, itemCards) == 5928);
static_assert(offsetof(SaveMainBlock, initialised) == 21928);
static_assert(offsetof(SaveMainBlock, lessonRecord) == 22280);
static_assert(offsetof(SaveMainBlock, lessonFlags) == 22480);
static_assert(offsetof(SaveMainBlock, colorFilterOn) == 22492);
static_assert(offsetof(SaveMainBlock, colorFilterType) == 22493);
static_assert(offsetof(SaveMainBlock, colorFilterStrength) == 22494);

// One online league's saved record.
struct LeagueRecord {
    uint16_t rating;
    uint8_t grade;
    uint8_t byte3;
    uint16_t value4;
    uint16_t value6;
    uint8_t rest[10];
};
static_assert(sizeof(LeagueRecord) == 18);

// The network block (tag "NETW").
struct SaveNetworkBlock {
    static constexpr uint32_t kSettingKinds = 10;
    static constexpr uint32_t kLeagueCount = 4;

    struct RatingCopy {
        uint16_t rating;
        uint8_t rest[6];
    };

    uint8_t header[8];
    // Indexed by storage slot, not by kind: see the setting accessors of the game state.
    uint32_t settingA[kSettingKinds];
    uint32_t settingB[kSettingKinds];
    uint8_t region[2];  // the code in use is the first non-zero byte
    LeagueRecord leagues[kLeagueCount];
    uint8_t unused162[22];
    RatingCopy ratingCopies[kLeagueCount];
    uint8_t unused216[28];
    uint8_t bytes244[3];
    uint8_t byte247;
    uint32_t word248;
    uint8_t unused252[4812];
    uint8_t bytes5064[15];
    uint8_t unused5079[9];
    uint32_t spectatorCount;
    uint32_t zeroSpectatorMatches;
    uint8_t tail[1544];
};
static_assert(sizeof(SaveNetworkBlock) == 6640);
static_assert(offsetof(SaveNetworkBlock, settingA) == 8);
static_assert(offsetof(SaveNetworkBlock, settingB) == 48);
static_assert(offsetof(SaveNetworkBlock, region) == 88);
static_assert(offsetof(SaveNetworkBlock, leagues) == 90);
static_assert(offsetof(SaveNetworkBlock, ratingCopies) == 184);
static_assert(offsetof(SaveNetworkBlock, bytes244) == 244);
static_assert(offsetof(SaveNetworkBlock, word248) == 248);
static_assert(offsetof(SaveNetworkBlock, bytes5064) == 5064);
static_assert(offsetof(SaveNetworkBlock, spectatorCount) == 5088);
static_assert(offsetof(SaveNetworkBlock, zeroSpectatorMatches) == 5092);

// The system block (tag "SSTM").
struct SaveSystemBlock {
    uint8_t bytes[32];
};
static_assert(sizeof(SaveSystemBlock) == 32);

// New-save values of the blocks.
void InitNewSaveData(SaveMainBlock* block);
void InitSaveSecondBlock(SaveNetworkBlock* block);
void InitSaveThirdBlock(SaveSystemBlock* block);
// The new-save values of a game kind's selection record; nothing for null.
void InitGameKindSelection(GameKindSelection* selection, int32_t gameKind);
// Zeroes a 200-byte lesson record.
void ClearLessonRecord(uint8_t* lessonRecord);

// The index of a game kind's record among the selections.
[[nodiscard]] uint32_t GameKindSelectionIndex(int32_t gameKind);
[[nodiscard]] int32_t GameKindToDefaultStage(int32_t gameKind);
[[nodiscard]] int32_t GameKindToDefaultBgm(int32_t gameKind);
