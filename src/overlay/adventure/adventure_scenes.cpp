#include "src/overlay/adventure/adventure_scenes.h"

#include "src/game/scene_sequence.h"
#include "src/overlay/adventure/adventure_gallery_links_registration.h"
#include "src/overlay/adventure/adventure_manzai_mode.h"
#include "src/overlay/adventure/adventure_map_mode.h"
#include "src/overlay/adventure/adventure_result_books_registration.h"
#include "src/overlay/adventure/adventure_staff_roll.h"
#include "src/overlay/adventure/adventure_rules_stage_registration.h"
#include "src/overlay/adventure/adventure_stage_lookups_registration.h"
#include "src/overlay/adventure/adventure_stage_teams.h"
#include "src/ui/adventure/ui_auto_difficulty_setting.h"
#include "src/ui/adventure/ui_one_point_tutorial.h"
#include "src/ui/gamesetting/one_point_tutorial_window.h"
#include "src/ui/topmenu/auto_difficulty_question.h"

namespace app::adventure {

void RegisterAdventureScenes() {
    (void)SceneSequence::SetSceneObjectClass(18, AdventureMapMode::GetStaticClass());
    (void)SceneSequence::SetSceneObjectClass(19, AdventureManzaiMode::GetStaticClass());
    // The main menu asks the story's automatic-difficulty question in the story's window.
    app::ui::SetAutoDifficultyQuestionClass(app::ui::UIAutoDifficultySetting::GetStaticClass());
    // The match settings screen introduces a rule met for the first time in the story's window.
    app::ui::SetOnePointTutorialClass(app::ui::UIOnePointTutorial::GetStaticClass());
    // The match settings screen's story page reads the stage being played from the story.
    RegisterAdventureStageLookups();
    // The result dialogue of a story match keeps the books of the stage being played.
    RegisterAdventureResultBooks();
    // A story match's rules take the falling speeds, goal and limits of the stage being played.
    RegisterAdventureRulesStage();
    // A story team is made again from its stage before the next game of a run.
    RegisterAdventureStageTeams();
    // The gallery's story page lists the dialogues of the stages cleared.
    RegisterAdventureGalleryLinks();
    // The staff roll after the story's ending and from the gallery.
    StaffRoll::AdventureStaffRoll::Register();
}

}  // namespace app::adventure
