#include "src/overlay/gumo2p/game_start_effect_task.h"

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/mode/match_sound.h"
#include "src/overlay/gumo2p/effect_common.h"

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
    : TaskBase(kTaskGroup, scene) {
    const char* project = ProjectName(playContextWord);
    if (layout_.Create(this, game, project, project)) {
        OrvaniteScenePlayer* player = layout_.GetPlayer();
        // The task advances the scene itself, at the match's speed.
        player->flags |= OrvanitePlayerBase::kPaused;
        player->SetPriority(kDrawPriority);
        layout_.ApplyWordPattern(kCallLayer);
        player->PlayAnimationAllByName("in", true);
        player->SetVisible(true);
    }
    static_cast<void>(PlaySe(kCallSound, 0));
}

GameStartEffectTask::~GameStartEffectTask() { layout_.Release(); }

void GameStartEffectTask::Update() {
    if (!Step(MatchSpeed())) Kill(this);
}

bool GameStartEffectTask::Step(float speed) {
    if (soundDelay_ > 0.0f) {
        soundDelay_ -= speed;
        if (soundDelay_ <= 0.0f) static_cast<void>(PlaySe(kGoSound, 0));
    }
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    accumulator_ += speed;
    while (accumulator_ >= 1.0f) {
        accumulator_ -= 1.0f;
        if (player != nullptr) player->Update();
    }
    if (player != nullptr && !player->AreAnimationsEnded()) return true;
    if (player != nullptr) player->SetVisible(false);
    // The boost information of the handicapped players follows the call.
    if (Effect::Base* effect = Effect::Base::GetCurrent()) effect->RequestInfoBoost();
    return false;
}

}  // namespace Gumo::P2P
