#include "src/ui/characterselect/character_select_exchange.h"

#include <bit>

#include "src/ui/characterselect/character_select_context.h"

namespace app::ui {

void CharacterSelectExchange::WriteRecord(uint8_t* slot, const CharacterSelectRecord& record) {
    slot[share_slot::kCharacter] = record.character;
    slot[share_slot::kTeam] = record.team;
    slot[share_slot::kFlags] = record.flags;
}

void CharacterSelectExchange::WriteOwnerFields(uint8_t* slot, float timer, uint8_t phase) {
    const auto bits = std::bit_cast<uint32_t>(timer);
    for (uint32_t i = 0; i < 4; ++i) slot[share_slot::kTimer + i] = static_cast<uint8_t>(bits >> (8 * i));
    slot[share_slot::kPhase] = phase;
}

float CharacterSelectExchange::ReadTimer(const uint8_t* slot) {
    uint32_t bits = 0;
    for (uint32_t i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(slot[share_slot::kTimer + i]) << (8 * i);
    return std::bit_cast<float>(bits);
}

void CharacterSelectExchange::ReadRecord(const uint8_t* slot, CharacterSelectRecord* record) {
    record->character = slot[share_slot::kCharacter];
    const uint8_t team = slot[share_slot::kTeam];
    if (team == 0 || IsValidTeam(team)) record->team = team;
    record->flags = slot[share_slot::kFlags];
}

bool CharacterSelectExchange::SendRemoteChanges(rk::game::GameManager* manager, const Records& current,
                                                Records* previous, uint32_t playerCount, uint32_t localPlayer) {
    bool peerFinished = false;
    const uint32_t count = playerCount < kMaxRecordPlayers ? playerCount : kMaxRecordPlayers;
    for (uint32_t i = 0; i < count; ++i) {
        if (i == localPlayer) continue;
        const CharacterSelectRecord& now = current[i];
        CharacterSelectRecord& before = (*previous)[i];
        const auto flag = [](const CharacterSelectRecord& r, uint8_t bit) { return static_cast<uint8_t>((r.flags & bit) != 0 ? 1 : 0); };
        if (now.character != before.character) {
            MsgCharacterSelectSelectChara message({i, now.character});
            SendToScreen(manager, message);
        }
        if (flag(now, record_flag::kFourBlockStyle) != flag(before, record_flag::kFourBlockStyle)) {
            MsgCharacterSelectSelectStyle message({i, flag(now, record_flag::kFourBlockStyle)});
            SendToScreen(manager, message);
        }
        if (flag(now, record_flag::kVoiceChange) != flag(before, record_flag::kVoiceChange)) {
            MsgCharacterSelectSetVoiceChange message({i, flag(now, record_flag::kVoiceChange)});
            SendToScreen(manager, message);
        }
        const bool wasComplete = (before.flags & record_flag::kComplete) == record_flag::kComplete;
        const bool isComplete = (now.flags & record_flag::kComplete) == record_flag::kComplete;
        if (wasComplete && !isComplete) {
            MsgCharacterSelectCancelChara message({i, i});
            SendToScreen(manager, message);
        } else if (isComplete && !wasComplete) {
            MsgCharacterSelectDecideAll message({i, 1, now.character, flag(now, record_flag::kFourBlockStyle),
                                                 flag(now, record_flag::kVoiceChange)});
            SendToScreen(manager, message);
        }
        if (now.team != before.team) {
            MsgCharacterSelectSelectTeam message({i, now.team});
            SendToScreen(manager, message);
        }
        const uint8_t teamNow = flag(now, record_flag::kTeamDecided);
        const uint8_t teamBefore = flag(before, record_flag::kTeamDecided);
        if (teamNow != 0 && teamBefore == 0) {
            MsgCharacterSelectDecideTeam message({i, 0});
            SendToScreen(manager, message);
        } else if (teamNow == 0 && teamBefore != 0) {
            MsgCharacterSelectCancelTeam message({i});
            SendToScreen(manager, message);
        }
        if ((before.flags & record_flag::kTeamsFinished) != 0) peerFinished = true;
        before = now;
    }
    return peerFinished;
}

}  // namespace app::ui
