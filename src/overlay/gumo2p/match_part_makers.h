#pragma once

#include <cstdint>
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
class ResTex;
namespace Klotan::P2P {
class Field2P;
class FieldBg2P;
class NextKlotan2P;
}  // namespace Klotan::P2P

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
class cGumo2P;
class Field2PBase;
// A blob player's field display of a kind whose own displays build its parts (set up before it
// is answered; null when not made).
using BlobFieldMaker = Field2PBase* (*)(TaskBase* parent, uint32_t player, uint8_t seat, int32_t frameColour);
class FieldBg2P;
class GumoField2P;
// A field display's background made by a layer above the scene (null when not made).
using GumoFieldBgMaker = FieldBg2P* (*)(GumoField2P* field, ResTex* plate);
using KlotanFieldBgMaker = Klotan::P2P::FieldBg2P* (*)(Klotan::P2P::Field2P* field, ResTex* plate);
// A four-block field display's next display made by a layer above the scene (null when not made).
using KlotanNextMaker = Klotan::P2P::NextKlotan2P* (*)(Klotan::P2P::Field2P* field);
class Bg2P;
// A match's background task made by a layer above the scene (null when not made).
using BackgroundMaker = Bg2P* (*)(TaskBase* scene, StagePackSource* stagePacks);
// The game mode of a drawn match of a kind whose displays live above the scene.
using MatchModeMaker = GameMode::Base* (*)(cGumo2P& scene);
// The endless scene of a game kind and player count (null for a shape it does not play).
using EndlessSceneMaker = cGumo2P* (*)(int32_t gameKind, uint8_t playerCount);
struct MatchPartMakers;
// The lesson scene of a game kind, which reports the match's events to the lesson (null when
// the layer does not make one for that kind).
using LessonSceneMaker = cGumo2P* (*)(const MatchPartMakers& makers, int32_t gameKind, uint8_t playerCount);

// The question whether a player keeps a new record, as the match polls it: made open, it is
// answered and then closes; deleting it takes it off the screen.
class RecordQuestionPort {
public:
    virtual ~RecordQuestionPort() = default;
    [[nodiscard]] virtual bool IsAnswered() const = 0;
    // The button answered: 0 "no", 1 "yes".
    [[nodiscard]] virtual uint32_t GetSelection() const = 0;
    [[nodiscard]] virtual bool IsClosed() const = 0;
};
// The question for a player (0 to 3) in the given game; null when it cannot be made.
using RecordQuestionMaker = std::unique_ptr<RecordQuestionPort> (*)(rk::game::GameManager* game, uint32_t player);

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
    // The swap kind's blob field display with the swap parts; without one the plain display.
    BlobFieldMaker swapBlobField = nullptr;
    // The party kind's blob field display with the party parts; without one the plain display.
    BlobFieldMaker partyBlobField = nullptr;
    // The party kind's four-block field backgrounds with the party frame; without one the
    // plain ones.
    KlotanFieldBgMaker partyKlotanFieldBg = nullptr;
    // The scene of the menus' endless games (the solo and together endless rules, the quick
    // games of the title, the winning streak); null when it is not there, and a match given
    // no endless scene plays on the scene of its shape.
    EndlessSceneMaker endlessScene = nullptr;
    // The skill battle's mode (duel and boss battle) with its field HP gauges.
    MatchModeMaker abilityMode = nullptr;
    // The skill battle's field backgrounds, which show the chance-time tunnel; without them the
    // fields keep the plain ones.
    GumoFieldBgMaker abilityBlobFieldBg = nullptr;
    KlotanFieldBgMaker abilityKlotanFieldBg = nullptr;
    // The big-bang kind's field backgrounds, which show the tunnel of a rush and the big bang's
    // effects; without them the fields keep the plain ones.
    GumoFieldBgMaker bigBangBlobFieldBg = nullptr;
    KlotanFieldBgMaker bigBangKlotanFieldBg = nullptr;
    // The same on the four-field screen; without them those fields keep the plain four-player
    // backgrounds.
    GumoFieldBgMaker bigBangBlobFieldBg8P = nullptr;
    KlotanFieldBgMaker bigBangKlotanFieldBg8P = nullptr;
    // The playback controls and speed over a viewed replay.
    const rk::game::GameObjectClass* playbackSpeed = nullptr;
    // The party kind's blob field display of the four-field screen with the party parts;
    // without one the plain four-field display.
    BlobFieldMaker partyBlobField8P = nullptr;
    // The party kind's four-block next display of the four-field screen; without one the plain
    // four-field next display.
    KlotanNextMaker partyKlotanNext8P = nullptr;
    // The swap kind's blob field display of the four-field screen with the swap parts; without
    // one the plain four-field display.
    BlobFieldMaker swapBlobField8P = nullptr;
    // The swap kind's background of the four-field screen; without one the plain four-field
    // background.
    BackgroundMaker swapBackground8P = nullptr;
    // The endless games' question whether to keep a player's new record; without one (or
    // without people at the screen) a new record is kept.
    RecordQuestionMaker recordQuestion = nullptr;
    // The scene a lesson plays on; without one a lesson plays on the scene of its shape.
    LessonSceneMaker lessonScene = nullptr;
};

// The makers of the match whose context is installed on this thread (none outside a match).
[[nodiscard]] const MatchPartMakers& CurrentMatchPartMakers();

}  // namespace Gumo::P2P
