#include "src/ui/teamsetting/team_setting_work.h"

#include "src/game/save_data.h"
#include "src/game/state/game_state.h"

namespace app::ui::teamsetting {
namespace {

constexpr uint32_t kTeamSettingMainBlock = 0;

bool WritePrimaryTeamSettingBlock(SaveMainBlock* record) {
    return SaveData::WriteBlock(kTeamSettingMainBlock, record, sizeof *record, true) == SaveData::kOk;
}

}  // namespace

TeamSettingStore TeamSettingStore::Primary() { return {GetPrimarySaveMain(), &WritePrimaryTeamSettingBlock, nullptr, nullptr}; }

TeamSettingWork::TeamSettingWork(const TeamSettingStore& store) : store_(store) {
    if (store_.record != nullptr) record_ = store_.record->savedTeams[0];
}

void TeamSettingWork::Load(uint32_t index) {
    if (index >= kTeamCount || store_.record == nullptr) return;
    teamIndex_ = index;
    record_ = store_.record->savedTeams[index];
    changed_ = 0;
}

void TeamSettingWork::Save() {
    changed_ = 0;
    if (store_.record == nullptr) return;
    if (teamIndex_ < kTeamCount) store_.record->savedTeams[teamIndex_] = record_;
    if (store_.write != nullptr) (void)store_.write(store_.record);
}

Ability::ItemCardStore TeamSettingWork::CardStore() const {
    Ability::ItemCardStore cards;
    cards.content = store_.content;
    if (store_.record != nullptr) {
        cards.owned = store_.record->itemCards;
        cards.teams = store_.record->savedTeams;
    }
    return cards;
}

Ability::TeamSources TeamSettingWork::Sources() const {
    Ability::TeamSources sources;
    sources.param = store_.param != nullptr ? store_.param : Ability::CurrentTeamSources().param;
    if (store_.record != nullptr) {
        sources.progress = store_.record->characterProgress;
        sources.ownedCards = store_.record->itemCards;
    }
    return sources;
}

void TeamSettingWork::SetRecord(const SavedSkillBattleTeam& record, bool keepClean) {
    record_ = record;
    if (!keepClean) changed_ = 1;
}

}  // namespace app::ui::teamsetting
