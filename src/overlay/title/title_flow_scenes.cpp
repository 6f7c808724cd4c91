#include "src/overlay/title/title_flow_scenes.h"

#include "src/game/scene_sequence.h"
#include "src/overlay/title/attention.h"
#include "src/overlay/title/auto_save_check.h"
#include "src/overlay/title/logo.h"
#include "src/overlay/title/title_task.h"

void RegisterTitleFlowScenes() {
    (void)SceneSequence::SetSceneTaskCreator(SceneSequence::kSceneAttention, &CreateAttention);
    (void)SceneSequence::SetSceneTaskCreator(SceneSequence::kSceneLogo, &CreateLogo);
    (void)SceneSequence::SetSceneTaskCreator(SceneSequence::kSceneAutoSaveNotice, &CreateAutoSaveCheck);
    // Made only when the title screen object cannot be: without a game manager.
    (void)SceneSequence::SetSceneTaskCreator(SceneSequence::kSceneTitle, &CreateTitleTask);
}
