#include "src/overlay/gumo2p/effect/game_start_effect_task.h"

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/mode/match_sound.h"
#include "src/overlay/gumo2p/effect/effect_common.h"

namespace Gumo::P2P {
namespace {
constexpr const char* kCallProject = "ui_call";
constexpr const char* kLessonCallProject = "ui_lesson_call";
constexpr const char* kCallLayer = "call";
}  // namespace

const char* GameStartEffectTask::ProjectName(int32_t playContextWord) {
    return playContextWord == kLessonContextWord ? kLessonCallProject : kCallProject;
}

GameStartEffectTask::GameStartEffectTask(TaskBase* scene, rk::game::GameManager* game, int32_t playContextWord)
    : GameStartEffectBaseTask(scene) {
    if (CreateScene(game, ProjectName(playContextWord))) {
        OrvaniteScenePlayer* player = GetPlayer();
        player->SetPriority(kDrawPriority);
        GetLayout().ApplyWordPattern(kCallLayer);
        player->PlayAnimationAllByName("in", true);
        player->SetVisible(true);
    }
    static_cast<void>(PlaySe(kCallSound, 0));
}

void GameStartEffectTask::Update() {
    if (!Step(MatchSpeed())) Kill(this);
}

bool GameStartEffectTask::Step(float speed) {
    if (soundDelay_ > 0.0f) {
        soundDelay_ -= speed;
        if (soundDelay_ <= 0.0f) static_cast<void>(PlaySe(kGoSound, 0));
    }
    AdvanceScene(speed);
    OrvaniteScenePlayer* player = GetPlayer();
    if (player != nullptr && !player->AreAnimationsEnded()) return true;
    if (player != nullptr) player->SetVisible(false);
    // The boost information of the handicapped players follows the call.
    if (Effect::Base* effect = Effect::Base::GetCurrent()) effect->RequestInfoBoost();
    return false;
}

}  // namespace Gumo::P2P
