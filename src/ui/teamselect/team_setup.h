#pragma once
#include <array>
#include <cstdint>

#include "src/game/state/game_state.h"

namespace app::net {
class BaseMatching;
}

namespace app::ui::teamselect {

// The team choices of the team select live in the game state's team table; every writer
// copies the whole table, changes the copy and stores it back.
inline constexpr uint32_t kSavedTeamSlots = 10;
// The story's own team stands after the ten saved teams on the team cursor.
inline constexpr uint8_t kAdventureTeamIndex = 10;
inline constexpr uint32_t kLessonOpponentRecord = 0;
inline constexpr uint32_t kAdventurePlayerRecord = 1;
inline constexpr uint32_t kAdventureOpponentRecord = 2;
inline constexpr int8_t kNoSavedTeam = -1;
// Character ids a team may name; 255 is "none".
inline constexpr uint8_t kCharacterIdCount = 42;
inline constexpr uint8_t kNoCharacterId = 0xFF;
inline constexpr uint8_t kControlTypeCount = 9;
// A member's flag bit: its character speaks with its second voice.
inline constexpr uint8_t kMemberSecondVoiceFlag = 1;

// The crop of a member's picture in the panels' portrait lists: the character's own, or, for a
// character whose second voice has a portrait of its own while that voice is chosen, the crop
// after the characters' (its second-voice look).
[[nodiscard]] int32_t MemberPortraitCrop(uint8_t character, uint8_t memberFlags);

// The team record a machine sends each other machine when its player has decided: the
// matching envelope {u16 type 8, u16 length 196}, then the payload, little-endian.
inline constexpr uint16_t kTeamRecordType = 8;
inline constexpr uint32_t kTeamRecordPayloadSize = 196;
inline constexpr uint32_t kTeamRecordMessageSize = 200;
using TeamRecordMessage = std::array<uint8_t, kTeamRecordMessageSize>;

// The per-frame shared-data slot as the team select writes it (code '2').
inline constexpr uint8_t kSharedSelectionCode = 0x32;
inline constexpr uint32_t kSharedSlotSize = 64;
namespace shared_slot {
inline constexpr uint32_t kCode = 0;
inline constexpr uint32_t kFlags = 1;
inline constexpr uint32_t kCharacters = 2;
inline constexpr uint32_t kSkills = 5;
inline constexpr uint32_t kTeamLevel = 8;
inline constexpr uint32_t kStyleAndTeam = 9;
inline constexpr uint32_t kAltLooks = 10;
inline constexpr uint32_t kStatus = 12;
inline constexpr uint8_t kFlagDecided = 0x02;
inline constexpr uint8_t kFlagCancelled = 0x04;
inline constexpr uint8_t kFlagAllReady = 0x08;
}  // namespace shared_slot

// The team record's fields under their meaning here.
[[nodiscard]] inline uint8_t& StyleOf(TeamData& team) { return team.teamFlag; }
[[nodiscard]] inline uint8_t StyleOf(const TeamData& team) { return team.teamFlag; }
[[nodiscard]] inline int8_t SavedTeamIndexOf(const TeamData& team) { return static_cast<int8_t>(team.byte672); }
inline void SetSavedTeamIndex(TeamData& team, int8_t index) { team.byte672 = static_cast<uint8_t>(index); }
[[nodiscard]] inline uint8_t& ControlTypeOf(TeamData& team) { return team.voice; }
[[nodiscard]] inline uint8_t& ReceivedOf(TeamData& team) { return team.byte685; }
[[nodiscard]] inline uint8_t ReceivedOf(const TeamData& team) { return team.byte685; }

// The empty team and the empty table.
void ClearTeamRecord(TeamData& record);
void ResetTeamTable(GameState::TeamTable& table);

// A saved team converted into a team record. False, and the record left empty, for a slot
// outside 0..9 or without a skill-battle area.
bool ConvertSavedTeam(uint32_t slot, TeamData* out);

namespace TeamSetup {
// Entry p becomes saved team t (its saved-team index t); nothing for t outside 0..9.
void SaveEntry(uint32_t savedTeam, uint32_t player);
void SetControlType(uint8_t value, uint32_t player);
void UseAdventureTeam(uint32_t player);
void UseAdventureOpponentTeam();
void SetAdventureControlTypes(uint8_t value);
[[nodiscard]] uint8_t GetFirstCharacter(uint32_t player);
[[nodiscard]] bool GetFirstCharacterAltLook(uint32_t player);
[[nodiscard]] bool IsFourBlockStyle(uint32_t player);
[[nodiscard]] bool IsReceived(uint32_t player);
}  // namespace TeamSetup

// The type-8 message of a team entry.
[[nodiscard]] TeamRecordMessage BuildTeamRecordMessage(const TeamData& entry);
// The team a type-8 message carries: saved-team index -1, control type 0, received. False,
// and nothing written, for a message of another type or size or naming a character that
// does not exist.
bool ReadTeamRecordMessage(const uint8_t* message, uint32_t length, TeamData* out);
// Stores a received team into the entry of the slot the transport says it came from; false
// for a slot outside the table's players or a message ReadTeamRecordMessage refuses.
bool StoreReceivedTeam(int32_t senderSlot, const uint8_t* message, uint32_t length);
// Sends the entry reliably to one player slot; false without a matching object.
bool SendTeamRecord(net::BaseMatching* matching, int32_t slot, const TeamData& entry);
// Hands the matching object's received team records to StoreReceivedTeam.
void ListenForTeamRecords(net::BaseMatching* matching);

// The shared-slot selection of saved team t, and a remote player's selection stored into
// its entry (with this machine's own saved control type).
void FillSharedSelection(uint8_t* slot, uint32_t savedTeam);
void StoreSharedSelection(const uint8_t* slot, uint32_t player);

// The control type the save keeps (0 without a save), and the one a player starts with.
[[nodiscard]] uint8_t GetSavedControlType();
[[nodiscard]] uint8_t GetPlayerControlType(uint32_t player);
// Team-effect bits 8..25 as icon numbers 1..18; 0 for any other bit.
[[nodiscard]] uint32_t TeamEffectToIconIndex(uint32_t bit);

// A team written into a player setup, and the setup chosen and stored back.
void WriteTeamIntoSetup(GameState::PlayerSetup& setup, TeamData* entry, bool adventure, bool single);
void ApplyTeamToPlayerSetup(TeamData* entry, uint32_t player, bool adventure, bool single);

}  // namespace app::ui::teamselect
