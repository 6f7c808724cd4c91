#include "src/ui/teamsetting/team_setting_voice_change.h"

#include <string>

#include "src/game/character_info.h"
#include "src/game/unlock_data_manager.h"

namespace app::ui::teamsetting {
namespace {

namespace voice_layers = teamsetting_layers;

constexpr uint8_t kVoiceFlag = 0x1;

}  // namespace

bool TeamSettingVoiceChange::IsAvailable(uint8_t character) {
    if (character >= CharacterInfo::kSelectableCount) return false;
    app::game::UnlockDataManager* unlocks = app::game::UnlockDataManager::GetInstance();
    return unlocks == nullptr || unlocks->IsCharacterAvailable(character);
}

void TeamSettingVoiceChange::Reset() {
    const SavedSkillBattleTeam& team = work_.GetRecord();
    for (uint32_t m = 0; m < current_.size(); ++m) current_[m] = saved_[m] = team.members[m].flags & kVoiceFlag;
    selecting_ = false;
    ShowMarks(current_);
}

void TeamSettingVoiceChange::StartSelect() {
    Reset();
    work_.SetVoiceFlag(saved_[work_.GetMemberSlot()]);
    selecting_ = true;
}

void TeamSettingVoiceChange::OnCursorChanged(uint8_t character) {
    const uint32_t slot = work_.GetMemberSlot();
    if (!selecting_ || current_[slot] == 0) return;
    if (character == work_.GetRecord().members[slot].characterId) return;
    current_[slot] = 0;
    work_.SetVoiceFlag(0);
    ShowMarks(current_);
}

bool TeamSettingVoiceChange::Toggle(uint8_t character) {
    if (!selecting_ || !IsAvailable(character)) return false;
    const uint32_t slot = work_.GetMemberSlot();
    current_[slot] = current_[slot] != 0 ? 0 : 1;
    work_.SetVoiceFlag(current_[slot]);
    ShowMarks(current_);
    return true;
}

void TeamSettingVoiceChange::Decide() {
    SavedSkillBattleTeam record = work_.GetRecord();
    for (uint32_t m = 0; m < current_.size(); ++m) {
        record.members[m].flags = static_cast<uint8_t>((record.members[m].flags & ~kVoiceFlag) | current_[m]);
    }
    work_.SetRecord(record, false);
    saved_ = current_;
    selecting_ = false;
}

void TeamSettingVoiceChange::Cancel() {
    selecting_ = false;
    ShowMarks(saved_);
}

void TeamSettingVoiceChange::ShowMarks(const std::array<uint8_t, TeamSettingWork::kMemberCount>& flags) {
    for (uint32_t m = 0; m < flags.size(); ++m) {
        const std::string mark = "sysf_voice_" + std::to_string(m + 1);
        view_.SetCastVisible(voice_layers::kStatus, mark.c_str(), flags[m] != 0);
        view_.SetText(mark.c_str(), "teamsettings_voice_on");
    }
}

}  // namespace app::ui::teamsetting
