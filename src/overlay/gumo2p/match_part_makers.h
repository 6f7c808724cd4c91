#pragma once

#include <memory>

#include "src/game/match/replay/save_dialog.h"
#include "src/overlay/gumo2p/gumo2p_result_manager.h"
#include "src/overlay/gumo2p/field/klotan_scene_displays.h"
#include "src/overlay/gumo2p/match_ability_hud.h"
#include "src/overlay/gumo2p/match_cut_ins.h"
#include "src/overlay/gumo2p/match_field_layout.h"
#include "src/overlay/gumo2p/match_menu.h"
#include "src/overlay/gumo2p/mixed_scene_displays.h"
#include "src/overlay/gumo2p/mixed_scene_maker.h"

class TaskBase;

namespace rk::game {
class GameObjectClass;
}

namespace Gumo::GameMode {
class Base;
}

namespace Gumo::P2P {

class cGumo2P;
class MatchPackSource;
class StagePackSource;

// The dialog a drawn match's replay asks through when it is saved.
using ReplaySaveDialogMaker = std::unique_ptr<Replay::SaveDialog> (*)(rk::game::GameManager* game);
// A task of the match made under its scene and living in the given game (null when not made).
using MatchTaskMaker = TaskBase* (*)(TaskBase* scene, rk::game::GameManager* game);
// The four-block displays of a drawn match (see KlotanSceneDisplays).
using KlotanSceneDisplaysMaker = std::unique_ptr<KlotanSceneDisplays> (*)(cGumo2P& scene);
// The game mode of a drawn match of a kind whose displays live above the scene.
using MatchModeMaker = GameMode::Base* (*)(cGumo2P& scene);

// What a drawn match is made of beyond its rules, filled by the layers above the match scene
// (the displays, the pause menu, the result dialogue). Each match carries its own on its
// context, so two matches of a process never share them; a missing maker leaves the match
// without those displays or with its headless answer.
struct MatchPartMakers {
    KlotanSceneDisplaysMaker klotanDisplays = nullptr;
    MixedSceneDisplaysMaker mixedDisplays = nullptr;
    MixedSceneMaker mixedScene = nullptr;
    MatchMenuMaker matchMenu = nullptr;
    ReplaySaveDialogMaker replaySaveDialog = nullptr;
    ResultWindowMakers resultWindows;
    MatchFieldLayoutMaker fieldLayout = nullptr;
    MatchCutInsMaker cutIns = nullptr;
    // The skill battle's HUD (made only in the skill battle's game kinds).
    MatchAbilityHudMaker abilityHud = nullptr;
    // The big-bang kind's mode with its displays; without one the kind plays undrawn attacks.
    MatchModeMaker bigBangMode = nullptr;
    // The prompt a demonstration match shows over its fields (the title's screens give it).
    const rk::game::GameObjectClass* demoPrompt = nullptr;
    // The game whose UI manager the layouts are made through; null takes the running program's.
    rk::game::GameManager* uiGame = nullptr;
    // What the match's stage backgrounds bring their packs in through (it must outlive the
    // match); null when every stage pack was loaded at start.
    StagePackSource* stagePacks = nullptr;
    // What the match brings its game kind's own packs in through (it must outlive the match);
    // null when those packs were loaded at start.
    MatchPackSource* gameKindPacks = nullptr;
    // A watched online match's objects: the watching status over the fields and the prompt to
    // stop watching (on the watching machine), the spectator list's button guide (in a room
    // with places for spectators).
    const rk::game::GameObjectClass* spectatorDisplay = nullptr;
    const rk::game::GameObjectClass* spectatorLeaver = nullptr;
    const rk::game::GameObjectClass* spectatorButtonInfo = nullptr;
    // The story's time count, and whether the story stage being played counts its time.
    const rk::game::GameObjectClass* timeCount = nullptr;
    bool (*isStoryStageTimed)() = nullptr;
    // The battle history of a viewed replay.
    MatchTaskMaker battleHistory = nullptr;
    // The swap kind's mode with its countdown, pinch fades and exchange of the fields.
    MatchModeMaker swapMode = nullptr;
    // The party kind's mode with its countdown and field highlights.
    MatchModeMaker partyMode = nullptr;
    // The playback controls and speed over a viewed replay.
    const rk::game::GameObjectClass* playbackSpeed = nullptr;
};

// The makers of the match whose context is installed on this thread (none outside a match).
[[nodiscard]] const MatchPartMakers& CurrentMatchPartMakers();

}  // namespace Gumo::P2P
