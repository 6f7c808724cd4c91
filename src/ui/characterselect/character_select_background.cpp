#include "src/ui/characterselect/character_select_background.h"

#include <cstdio>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/gametemp/system/goc_child_task.h"
#include "src/overlay/gumo2p/bg/pre_game_setting_bg.h"
#include "src/overlay/gumo2p/bg/stage_bg.h"
#include "src/ui/gamesetting/option_lists.h"

namespace app::ui {
namespace {

// The settings record's last random pick, as "none".
constexpr uint16_t kNoStagePick = 0xFFFF;
constexpr uint8_t kRandomStageBit = 0x1;

}  // namespace

int32_t ChooseCharacterSelectStage(uint32_t (*randomIndex)(uint32_t count)) {
    const GameState::MatchSettings& match = *GetGameState();
    GameKindSelection* record = PreGameSetting::GetRuleSettingsOfGameKind(match.gameKind);
    if (record != nullptr) record->chosenStage = kNoStagePick;
    Gumo::P2P::StageChoice choice;
    choice.playContext = match.playContext;
    choice.gameKind = match.gameKind;
    choice.hasRuleRecord = record != nullptr;
    if (record != nullptr) {
        choice.randomStage = (record->stageChoice & kRandomStageBit) != 0;
        choice.fixedStage = record->defaultStage;
    }
    choice.randomIndex = randomIndex;
    PreGameSetting::OptionLists lists;
    PreGameSetting::BuildOptionLists(PreGameSetting::ReadOptionListSources(match.gameKind, *GetPrimarySaveMain()), &lists);
    const std::vector<int32_t> ids(lists.backgrounds.begin(), lists.backgrounds.end());
    Gumo::P2P::StageList list;
    list.count = static_cast<uint8_t>(ids.size() < 0xFF ? ids.size() : 0xFF);
    list.ids = ids.data();
    return Gumo::P2P::ChooseStageBackground(list, choice);
}

Gumo::P2P::PreGameSettingBg* StartCharacterSelectBackground(rk::game::GameObject* screen, int32_t stage) {
    if (screen == nullptr) return nullptr;
    if (!Gumo::P2P::IsStageBackgroundId(stage)) {
        std::fprintf(stderr, "character select: stage %d has no background; none is shown\n", static_cast<int>(stage));
        return nullptr;
    }
    auto* background = new Gumo::P2P::PreGameSettingBg(nullptr, static_cast<uint8_t>(stage));
    if (background == nullptr) return nullptr;
    if (GOCChildTask::AddTaskTo(screen, background) == nullptr) {
        TaskBase::Kill(background);
        return nullptr;
    }
    return background;
}

}  // namespace app::ui
