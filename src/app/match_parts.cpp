#include "src/app/match_parts.h"

#include "engine/framework/game/game_manager.h"

#include "src/game/think/think_registration.h"
#include "src/overlay/klogumo8p/klogumo8p_displays.h"
#include "src/overlay/klotan8p/klotan8p_displays.h"
#include "src/overlay/gumo8p/menu_match_scene.h"
#include "src/ui/abilityduel/ability_duel_match_hud.h"
#include "src/overlay/bigbang8p/bigbang_displays.h"
#include "src/overlay/party2p/party_mode_2p.h"
#include "src/overlay/party8p/party_mode_8p.h"
#include "src/overlay/ability2p/ability2p_mode.h"
#include "src/overlay/ability_boss/ability_chance_field_bg.h"
#include "src/overlay/replay/replay_overlays.h"
#include "src/overlay/swap2p/swap_mode_2p.h"
#include "src/overlay/swap8p/swap_mode_8p.h"
#include "src/ui/characterselect/ui_character_select.h"
#include "src/ui/cutin/cut_in_2p.h"
#include "src/ui/fieldlayout/field_layout_display.h"
#include "src/ui/gamesetting/outgameobjgamesetting.h"
#include "src/ui/gumo2pwindialogue/win_ability_result.h"
#include "src/ui/gumo2pwindialogue/win_dialogue.h"
#include "src/ui/gumo2pwindialogue/win_tournament_result.h"
#include "src/ui/pausemenu/pause_menu.h"
#include "src/ui/popup/replay_save_dialog_port.h"
#include "src/ui/title/obj_demo_press_start.h"
#include "src/ui/tokoton/tokoton_scenes.h"
#include "src/ui/teamselect/skill_battle_entry.h"
#include "src/ui/teamselect/teamselecttask.h"
#include "src/overlay/academy/gumo_tutorial.h"
#include "src/overlay/academy/lesson_manager.h"
#include "src/overlay/adventure/primary_adventure_book.h"
#include "src/ui/adventure/ui_time_count.h"
#include "src/game/scene_sequence.h"
#include "src/overlay/tournament/tournament_task.h"

namespace app {
namespace {
// The together menu's tournament of the skill battle opens its team select here.
constexpr uint32_t kTournamentTeamSelectScene = 10;
}  // namespace

void RegisterMatchParts() {
    Gumo::Think::RegisterBrains();
    app::ui::UICharacterSelect::Register();
    app::ui::OutgameObjGameSetting::Register();
    // The match scenes the menus send players to play the menus' matches.
    Gumo::P2P::RegisterMenuMatchScenes();
    // And the endless scenes the endless games of the menus and the title play on.
    Gumo::P2P::RegisterMenuEndlessScenes();
    // The skill battle's team select, before its matches.
    app::ui::teamselect::TeamSelectTask::Register();
    // The match sequence makes the skill battle's teams again between the games of a run.
    app::ui::teamselect::RegisterSkillBattleTeamHooks();
    // The lesson scene the lesson menus' levels play on.
    Academy::LessonManager::Register();
    // The tournament's team select, which the together menu's skill battle tournament opens
    // (scene 10), and the bracket between the tournament's matches (scene 37).
    (void)SceneSequence::SetSceneTaskCreator(kTournamentTeamSelectScene, &app::ui::teamselect::TeamSelectTask::CreateTournament);
    app::ui::TournamentTask::Register();
}

Gumo::P2P::MatchPartMakers MatchPartMakers() {
    Gumo::P2P::MatchPartMakers makers;
    Gumo::PauseMenu::AddTo(makers);
    app::ui::WinDialogue::AddTo(makers);
    app::ui::WinAbilityResult::AddTo(makers);
    app::ui::WinTournamentResult::AddTo(makers);
    app::ui::fieldlayout::AddFieldLayouts(makers);
    Gumo::P2P::CutIn2P::AddTo(makers);
    app::ui::AbilityDuelMatchHud::AddTo(makers);
    Klotan::P8P::AddKlotanDisplays(makers);
    KloGumo::P8P::AddKloGumoDisplays(makers);
    BigBang::P2P::AddBigBangDisplays(makers);
    Swap::P2P::AddSwapDisplays(makers);
    Swap::P8P::AddSwapDisplays(makers);
    Party::P2P::AddPartyDisplays(makers);
    Party::P8P::AddPartyDisplays(makers);
    app::ui::tokoton::AddEndlessScenes(makers);
    Ability::P2P::AddAbilityDisplays(makers);
    Ability::P2P::AddChanceFieldBackgrounds(makers);
    Gumo::P2P::AddReplayOverlays(makers);
    makers.replaySaveDialog = &app::ui::ReplayDlg::ReplaySaveDialogPort::Make;
    makers.demoPrompt = app::ui::ObjDemoPressStart::GetStaticClass();
    // The program's matches make their windows in the program's one game.
    makers.uiGame = rk::game::GameManager::GetInstance();
    // The lessons' matches play on the lesson scene.
    makers.lessonScene = &Gumo::P2P::cGumoTutorial::Make;
    // A story stage ranked by its time shows the match's time between the fields.
    makers.timeCount = app::ui::UITimeCount::GetStaticClass();
    makers.isStoryStageTimed = &app::adventure::IsPrimaryStageTimed;
    return makers;
}

}  // namespace app
