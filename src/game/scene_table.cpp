#include "src/game/scene_table.h"

#include "src/overlay/error/error_inet.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/title/demo_play.h"
#include "src/overlay/system/standin/least_scene.h"

namespace SceneTable {
namespace {

// The character greetings every menu session shows.
const char* const kMenuPackages[] = {"ui/character/greeting", "ui/character/standby_greeting",
                                     "ui/character/standby_club_2p", "ui/character/standby_club_4p", nullptr};
// The tournament's bracket, entry and result screens.
const char* const kTournamentPackages[] = {"ui/ui_bracket",          "ui/ui_entry_controller",
                                           "ui/ui_result_06",        "ui/character/bracket",
                                           "ui/character/entry_controller", "ui/character/result_tournament",
                                           nullptr};
const char* const kNoPackages[] = {nullptr};

constexpr uint32_t kTournamentScene = 37;

bool LoadsMenuPackages(uint32_t id) {
    switch (id) {
        case 5: case 14: case 21: case 22: case 23: case 24: case 25: case 26: case 27: case 28: case 30:
        case 31: case 38: case 39: case 40:
            return true;
        default:
            return false;
    }
}

using OutGameStandins::CreateLeastSceneTask;

constexpr SceneTaskCreator kTaskCreators[SceneSequence::kSceneCount] = {
    &CreateLeastSceneTask<0>,  &CreateLeastSceneTask<1>,  &CreateLeastSceneTask<2>,  &CreateLeastSceneTask<3>,
    &CreateDemoPlay,           &CreateMainMenuSeq<1>,     &CreateLeastSceneTask<6>,  &CreateLeastSceneTask<7>,
    &CreateMainMenuSeq<1>,     &CreateLeastSceneTask<9>,  &CreateLeastSceneTask<10>, &CreateLeastSceneTask<11>,
    nullptr,                   &CreateLeastSceneTask<13>, &CreateMainMenuSeq<14>,    nullptr,
    &CreateLeastSceneTask<16>, &CreateMainMenuSeq<1>,     &CreateMainMenuSeq<1>,     &CreateMainMenuSeq<1>,
    &CreateLeastSceneTask<20>, &CreateMainMenuSeq<17>,    &CreateMainMenuSeq<35>,    &CreateMainMenuSeq<36>,
    &CreateMainMenuSeq<41>,    &CreateMainMenuSeq<40>,    &CreateMainMenuSeq<26>,    &CreateMainMenuSeq<47>,
    &CreateMainMenuSeq<48>,    &app::ui::CreateErrorInetTask, &CreateMainMenuSeq<34>,    &CreateMainMenuSeq<1>,
    &CreateLeastSceneTask<32>, &CreateLeastSceneTask<33>, &CreateLeastSceneTask<34>, &CreateLeastSceneTask<35>,
    &CreateLeastSceneTask<36>, &CreateLeastSceneTask<37>, &CreateMainMenuSeq<25>,    &CreateMainMenuSeq<26>,
    &CreateMainMenuSeq<28>,    nullptr,
};

}  // namespace

SceneTaskCreator DefaultTaskCreator(uint32_t id) { return id < SceneSequence::kSceneCount ? kTaskCreators[id] : nullptr; }

const rk::game::GameObjectClass* DefaultObjectClass(uint32_t id) { return OutGameStandins::LeastSceneObjectClass(id); }

const char* const* Packages(uint32_t id) {
    if (LoadsMenuPackages(id)) return kMenuPackages;
    if (id == kTournamentScene) return kTournamentPackages;
    return kNoPackages;
}

namespace {

constexpr SceneDefaults kSceneTableDefaults{&DefaultTaskCreator, &DefaultObjectClass, &Packages};

// The scene sequence sits below the screens it starts, so the table hands itself over as the
// program starts, in every program it is linked into.
struct SceneTableRegistrar {
    SceneTableRegistrar() { SceneSequence::SetSceneDefaults(&kSceneTableDefaults); }
};
const SceneTableRegistrar g_sceneTableRegistrar;

}  // namespace

}  // namespace SceneTable
