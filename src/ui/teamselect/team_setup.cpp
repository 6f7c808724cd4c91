#include "src/ui/teamselect/team_setup.h"

#include <algorithm>
#include <cstring>

#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/game/character_info.h"
#include "src/game/mode/ability/team_data_build.h"
#include "src/game/rules/game_kind.h"
#include "src/network/matching/base_matching.h"
#include "src/network/wire.h"

namespace app::ui::teamselect {
namespace {

namespace wire = app::net::wire;

// Payload offsets of the team record.
constexpr uint32_t kRecordCharacters = 0;
constexpr uint32_t kRecordSkills = 9;
constexpr uint32_t kRecordCardHeads = 18;
constexpr uint32_t kRecordCardTypes = 42;
constexpr uint32_t kRecordCardValues = 72;
constexpr uint32_t kRecordStyle = 184;
constexpr uint32_t kRecordTeamLevel = 185;
constexpr uint32_t kRecordStatus = 186;
// Of a card: the six bytes from its level on, and each skill's type byte and value word.
constexpr uint32_t kCardHeadOffset = offsetof(ItemCardData, level);
constexpr uint32_t kCardHeadBytes = 6;
constexpr uint32_t kCardSkillStride = sizeof(ItemCardData::Skill);
constexpr uint32_t kCardSkillTypeOffset = offsetof(ItemCardData::Skill, skillType);
constexpr uint32_t kStatusCount = 5;
static_assert(kRecordStatus + 2 * kStatusCount == kTeamRecordPayloadSize);
static_assert(kRecordCardValues + 4 * TeamData::kItemCardCount * ItemCardData::kSkillCount == kRecordStyle);

constexpr uint8_t kCharacterIdBits = 0x3F;
constexpr uint8_t kLowNibble = 0x0F;
constexpr uint32_t kAltLookShift[TeamData::kMemberCount] = {0, 3, 6};
constexpr uint8_t kAltLookMask[TeamData::kMemberCount] = {0x07, 0x38, 0xC0};

// The control type: bits 13..16 of the save's first option word.
constexpr uint32_t kControlTypeShift = 13;
constexpr uint32_t kControlTypeMask = 0xF;
constexpr uint32_t kFirstTeamEffectBit = 8;
constexpr uint32_t kLastTeamEffectBit = 25;
constexpr uint32_t kTeamEffectIconBase = 7;
// The setup's words the team writes.
constexpr uint16_t kControlTeamBits = 0x7;
constexpr uint16_t kControlTeamValue = 0x2;
constexpr uint16_t kControlComputerBits = 0x78;
constexpr uint16_t kKlotAltLookBit = 0x8000;
constexpr uint16_t kKlotStyleBit = 0x4000;
constexpr uint16_t kKlotLevelAndMiddle = 0x3FFF;
constexpr uint16_t kGumoLevelMask = 0x003C;
constexpr uint32_t kTraitLevelShift = 3;
constexpr uint8_t kTraitLevelMask = 0xF;
constexpr int32_t kSpecialSetupKind = 6;
constexpr uint8_t kMaxTeamLevel = 100;

bool IsTeamPlayer(uint32_t player) { return player < GameState::kTeamCount; }

bool IsKnownCharacter(uint8_t id) { return id < kCharacterIdCount || id == kNoCharacterId; }

template <typename Change>
void ChangeTable(Change change) {
    GameState::TeamTable table = *GetTeamDataTable();
    change(table);
    SetTeamDataTable(&table);
}

uint8_t TeamLevelOf(const TeamData& team) {
    return static_cast<uint8_t>(std::clamp(Ability::GetTeamStrength(team), 1, static_cast<int32_t>(kMaxTeamLevel)));
}

uint32_t ReadSaveWord(const uint8_t* bytes) { return wire::GetU32(bytes); }

}  // namespace

void ClearTeamRecord(TeamData& record) { record = TeamData(); }

void ResetTeamTable(GameState::TeamTable& table) {
    for (TeamData& team : table.teams) ClearTeamRecord(team);
    for (TeamData& team : table.skillBattleTeams) ClearTeamRecord(team);
    table.word = 0;
    for (uint64_t& pair : table.words) pair = 0;
}

bool ConvertSavedTeam(uint32_t slot, TeamData* out) {
    if (out == nullptr) return false;
    ClearTeamRecord(*out);
    const SavedSkillBattleTeam* saved = GetSkillBattleProgress();
    if (saved == nullptr || slot >= kSavedTeamSlots) return false;
    Ability::BuildTeamData(*out, saved[slot], Ability::CurrentTeamSources());
    StyleOf(*out) = saved[slot].byte56;
    out->teamLevel = TeamLevelOf(*out);
    SetSavedTeamIndex(*out, static_cast<int8_t>(slot));
    return true;
}

namespace TeamSetup {

void SaveEntry(uint32_t savedTeam, uint32_t player) {
    TeamData team;
    if (!IsTeamPlayer(player) || !ConvertSavedTeam(savedTeam, &team)) return;
    ChangeTable([&](GameState::TeamTable& table) { table.teams[player] = team; });
}

void SetControlType(uint8_t value, uint32_t player) {
    if (!IsTeamPlayer(player)) return;
    ChangeTable([&](GameState::TeamTable& table) { ControlTypeOf(table.teams[player]) = value; });
}

void UseAdventureTeam(uint32_t player) {
    if (!IsTeamPlayer(player)) return;
    ChangeTable([&](GameState::TeamTable& table) {
        table.teams[player] = table.skillBattleTeams[kAdventurePlayerRecord];
    });
}

void UseAdventureOpponentTeam() {
    ChangeTable([](GameState::TeamTable& table) { table.teams[1] = table.skillBattleTeams[kAdventureOpponentRecord]; });
}

void SetAdventureControlTypes(uint8_t value) {
    ChangeTable([&](GameState::TeamTable& table) {
        ControlTypeOf(table.skillBattleTeams[kAdventurePlayerRecord]) = value;
        ControlTypeOf(table.skillBattleTeams[kAdventureOpponentRecord]) = 0;
    });
}

uint8_t GetFirstCharacter(uint32_t player) {
    return IsTeamPlayer(player) ? GetTeamDataTable()->teams[player].heads[0].characterId : kNoCharacterId;
}

bool GetFirstCharacterAltLook(uint32_t player) {
    return IsTeamPlayer(player) && (GetTeamDataTable()->teams[player].heads[0].flags & 1) != 0;
}

bool IsFourBlockStyle(uint32_t player) {
    return IsTeamPlayer(player) && StyleOf(GetTeamDataTable()->teams[player]) == 1;
}

bool IsReceived(uint32_t player) { return IsTeamPlayer(player) && ReceivedOf(GetTeamDataTable()->teams[player]) != 0; }

}  // namespace TeamSetup

TeamRecordMessage BuildTeamRecordMessage(const TeamData& entry) {
    TeamRecordMessage message{};
    wire::PutU16(message.data(), kTeamRecordType);
    wire::PutU16(message.data() + 2, static_cast<uint16_t>(kTeamRecordPayloadSize));
    uint8_t* payload = message.data() + net::kMessageHeaderSize;
    std::memcpy(payload + kRecordCharacters, entry.heads, sizeof(entry.heads));
    std::memcpy(payload + kRecordSkills, entry.extras, sizeof(entry.extras));
    for (uint32_t c = 0; c < TeamData::kItemCardCount; ++c) {
        const auto* card = reinterpret_cast<const uint8_t*>(&entry.itemCards[c]);
        std::memcpy(payload + kRecordCardHeads + kCardHeadBytes * c, card + kCardHeadOffset, kCardHeadBytes);
        for (uint32_t k = 0; k < ItemCardData::kSkillCount; ++k) {
            const uint32_t index = c * ItemCardData::kSkillCount + k;
            payload[kRecordCardTypes + index] = card[k * kCardSkillStride + kCardSkillTypeOffset];
            uint32_t value = 0;
            std::memcpy(&value, card + k * kCardSkillStride, sizeof(value));
            wire::PutU32(payload + kRecordCardValues + 4 * index, value);
        }
    }
    payload[kRecordStyle] = StyleOf(entry);
    payload[kRecordTeamLevel] = entry.teamLevel;
    for (uint32_t i = 0; i < kStatusCount; ++i) wire::PutU16(payload + kRecordStatus + 2 * i, entry.values[i]);
    return message;
}

bool ReadTeamRecordMessage(const uint8_t* message, uint32_t length, TeamData* out) {
    if (message == nullptr || out == nullptr || length != kTeamRecordMessageSize) return false;
    if (wire::GetU16(message) != kTeamRecordType || wire::GetU16(message + 2) != kTeamRecordPayloadSize) return false;
    const uint8_t* payload = message + net::kMessageHeaderSize;
    for (uint32_t m = 0; m < TeamData::kMemberCount; ++m) {
        if (!IsKnownCharacter(payload[kRecordCharacters + 3 * m])) return false;
    }
    TeamData team;
    std::memcpy(team.heads, payload + kRecordCharacters, sizeof(team.heads));
    std::memcpy(team.extras, payload + kRecordSkills, sizeof(team.extras));
    for (uint32_t c = 0; c < TeamData::kItemCardCount; ++c) {
        auto* card = reinterpret_cast<uint8_t*>(&team.itemCards[c]);
        std::memcpy(card + kCardHeadOffset, payload + kRecordCardHeads + kCardHeadBytes * c, kCardHeadBytes);
        for (uint32_t k = 0; k < ItemCardData::kSkillCount; ++k) {
            const uint32_t index = c * ItemCardData::kSkillCount + k;
            card[k * kCardSkillStride + kCardSkillTypeOffset] = payload[kRecordCardTypes + index];
            const uint32_t value = wire::GetU32(payload + kRecordCardValues + 4 * index);
            std::memcpy(card + k * kCardSkillStride, &value, sizeof(value));
        }
    }
    StyleOf(team) = payload[kRecordStyle];
    team.teamLevel = payload[kRecordTeamLevel];
    for (uint32_t i = 0; i < kStatusCount; ++i) team.values[i] = wire::GetU16(payload + kRecordStatus + 2 * i);
    SetSavedTeamIndex(team, kNoSavedTeam);
    ControlTypeOf(team) = 0;
    ReceivedOf(team) = 1;
    *out = team;
    return true;
}

bool StoreReceivedTeam(int32_t senderSlot, const uint8_t* message, uint32_t length) {
    if (senderSlot < 0 || !IsTeamPlayer(static_cast<uint32_t>(senderSlot))) return false;
    TeamData team;
    if (!ReadTeamRecordMessage(message, length, &team)) return false;
    ChangeTable([&](GameState::TeamTable& table) { table.teams[senderSlot] = team; });
    return true;
}

bool SendTeamRecord(net::BaseMatching* matching, int32_t slot, const TeamData& entry) {
    if (matching == nullptr) return false;
    const TeamRecordMessage message = BuildTeamRecordMessage(entry);
    return matching->SendReliable(slot, message.data(), kTeamRecordMessageSize);
}

void ListenForTeamRecords(net::BaseMatching* matching) {
    if (matching == nullptr) return;
    matching->SetTeamRecordCallback(
        [](void* /*context*/, int32_t sender, const uint8_t* message, uint32_t length) {
            (void)StoreReceivedTeam(sender, message, length);
        },
        nullptr);
}

void FillSharedSelection(uint8_t* slot, uint32_t savedTeam) {
    if (slot == nullptr) return;
    TeamData team;
    if (!ConvertSavedTeam(savedTeam, &team)) return;
    namespace s = shared_slot;
    slot[s::kCode] = kSharedSelectionCode;
    uint8_t looks = 0;
    for (uint32_t m = 0; m < TeamData::kMemberCount; ++m) {
        slot[s::kCharacters + m] = team.heads[m].characterId & kCharacterIdBits;
        slot[s::kSkills + m] = team.extras[m].style;
        looks |= static_cast<uint8_t>((team.heads[m].flags & 1) << kAltLookShift[m]);
    }
    slot[s::kTeamLevel] = team.teamLevel;
    slot[s::kStyleAndTeam] = static_cast<uint8_t>((StyleOf(team) & kLowNibble) | ((savedTeam & kLowNibble) << 4));
    slot[s::kAltLooks] = looks;
    wire::PutU16(slot + s::kStatus, team.values[0]);
    wire::PutU16(slot + s::kStatus + 2, team.values[1]);
}

void StoreSharedSelection(const uint8_t* slot, uint32_t player) {
    if (slot == nullptr || !IsTeamPlayer(player)) return;
    namespace s = shared_slot;
    const uint8_t controlType = GetSavedControlType();
    ChangeTable([&](GameState::TeamTable& table) {
        TeamData& entry = table.teams[player];
        for (uint32_t m = 0; m < TeamData::kMemberCount; ++m) {
            // A six-bit id past the last character is no character.
            const auto id = static_cast<uint8_t>(slot[s::kCharacters + m] & kCharacterIdBits);
            entry.heads[m].characterId = id < kCharacterIdCount ? id : kNoCharacterId;
            const bool alt = (slot[s::kAltLooks] & kAltLookMask[m]) != 0;
            entry.heads[m].flags = static_cast<uint8_t>((entry.heads[m].flags & ~1u) | (alt ? 1u : 0u));
            entry.extras[m].style = slot[s::kSkills + m];
        }
        StyleOf(entry) = slot[s::kStyleAndTeam] & kLowNibble;
        // The nibble holds sixteen values but only ten saved teams exist; another value names
        // none rather than a slot past the save's teams.
        const auto team = static_cast<uint32_t>(slot[s::kStyleAndTeam] >> 4);
        SetSavedTeamIndex(entry, team < kSavedTeamSlots ? static_cast<int8_t>(team) : kNoSavedTeam);
        entry.teamLevel = slot[s::kTeamLevel];
        ControlTypeOf(entry) = controlType;
        ReceivedOf(entry) = 1;
        if (player < std::size(table.words)) {
            table.words[player] = static_cast<uint64_t>(wire::GetU16(slot + s::kStatus)) |
                                  (static_cast<uint64_t>(wire::GetU16(slot + s::kStatus + 2)) << 32);
        }
    });
}

uint8_t GetSavedControlType() {
    const SaveMainBlock* save = GetPrimarySaveMain();
    if (save == nullptr) return 0;
    return static_cast<uint8_t>((ReadSaveWord(save->options) >> kControlTypeShift) & kControlTypeMask);
}

uint8_t GetPlayerControlType(uint32_t player) {
    const GameState::MatchSettings& match = *GetGameState();
    if (player != 0 && match.playContext == Gumo::kContextTournament) return 0;
    const bool unlinked = match.link == 0;
    if (unlinked && (match.playContext == Gumo::kContextVersus || match.playContext == Gumo::kContextSpecialRules)) {
        return 0;
    }
    return GetSavedControlType();
}

uint32_t TeamEffectToIconIndex(uint32_t bit) {
    return bit >= kFirstTeamEffectBit && bit <= kLastTeamEffectBit ? bit - kTeamEffectIconBase : 0;
}

void WriteTeamIntoSetup(GameState::PlayerSetup& setup, TeamData* entry, bool adventure, bool single) {
    if (entry == nullptr) return;
    const uint8_t main = entry->heads[0].characterId;
    setup.characterId = main;
    setup.klotLevel = static_cast<uint16_t>((setup.klotLevel & ~kKlotAltLookBit) |
                                            ((entry->heads[0].flags & 1) != 0 ? kKlotAltLookBit : 0));
    for (uint32_t m = 0; m < TeamData::kMemberCount; ++m) {
        GameState::PlayerSetupMember& member = setup.members[m];
        member.characterId = entry->heads[m].characterId;
        member.style = entry->extras[m].style;
        member.valueA = static_cast<int8_t>(entry->extras[m].valueA);
        member.valueD = entry->extras[m].valueD;
    }
    setup.teamData = entry;
    setup.klotLevel = static_cast<uint16_t>((setup.klotLevel & ~kKlotStyleBit) | (StyleOf(*entry) != 0 ? kKlotStyleBit : 0));
    setup.control = static_cast<uint16_t>((setup.control & ~kControlTeamBits) | kControlTeamValue);
    setup.teamVoice = static_cast<uint8_t>((setup.teamVoice & ~GameState::PlayerSetup::kVoiceMask) |
                                           (ControlTypeOf(*entry) & GameState::PlayerSetup::kVoiceMask));
    const bool computer = (setup.control & kControlComputerBits) != 0;
    if (computer && (adventure || single)) return;
    const uint8_t* gumo = Gumo::GetCharaGumoTraits(static_cast<int8_t>(main));
    const uint8_t* klotan = Gumo::GetCharaKlotanTraits(static_cast<int8_t>(main));
    const auto gumoLevel = static_cast<uint16_t>((gumo[0] >> kTraitLevelShift) & kTraitLevelMask);
    const auto klotLevel = static_cast<uint16_t>((klotan[0] >> kTraitLevelShift) & kTraitLevelMask);
    setup.gumoLevel = static_cast<uint16_t>((setup.gumoLevel & ~kGumoLevelMask) | (gumoLevel << 2));
    setup.klotLevel = static_cast<uint16_t>((setup.klotLevel & ~kKlotLevelAndMiddle) | klotLevel);
}

void ApplyTeamToPlayerSetup(TeamData* entry, uint32_t player, bool adventure, bool single) {
    const GameState::MatchSettings& match = *GetGameState();
    if (match.playContext == Gumo::kContextTournament) {
        GameState::PlayerSetup setup = *GetPlayerSetup8P(&player);
        WriteTeamIntoSetup(setup, entry, adventure, single);
        SetPlayerSetup8P(&player, &setup);
        return;
    }
    if (match.gameKind == kSpecialSetupKind && player == 1) {
        GameState::PlayerSetup setup = *GetSpecialPlayerSetup();
        WriteTeamIntoSetup(setup, entry, adventure, single);
        SetSpecialPlayerSetup(&setup);
        return;
    }
    const uint32_t seat = match.gameKind == kSpecialSetupKind ? GetLocalPlayerIndex() : player;
    GameState::PlayerSetup setup = *GetPlayerSetup(&seat);
    WriteTeamIntoSetup(setup, entry, adventure, single);
    SetPlayerSetup(&seat, &setup);
}

int32_t MemberPortraitCrop(uint8_t character, uint8_t memberFlags) {
    return CharacterInfo::PortraitCrop(character, (memberFlags & kMemberSecondVoiceFlag) != 0);
}

}  // namespace app::ui::teamselect
