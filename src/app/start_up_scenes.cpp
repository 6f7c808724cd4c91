#include "src/app/start_up_scenes.h"

#include "src/game/scene_sequence.h"

namespace app {

void StartUpScenes::Frame() {
    if (!started_) {
        started_ = true;
        SceneSequence::Init(SceneSequence::kSceneAttention);
        return;
    }
    if (SceneSequence::GetCurrentScene() == SceneSequence::kSceneAutoSaveNotice &&
        SceneSequence::GetState() == SceneSequence::kStateRunning) {
        (void)SceneSequence::RequestScene(SceneSequence::kSceneTitle);
    }
}

}  // namespace app
