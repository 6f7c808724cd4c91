#include "src/overlay/academy/tutorial_start_effect_task.h"

#include "src/overlay/gumo2p/field/match_speed.h"
#include "src/sound/sound_front_end.h"

namespace {
// The layer posed by the words of the current language.
constexpr const char* kCallWords = "call";
}  // namespace

TutorialStartEffectTask::TutorialStartEffectTask(TaskBase* scene, rk::game::GameManager* game)
    : GameStartEffectBaseTask(scene) {
    if (!CreateScene(game, kProject)) return;
    OrvaniteScenePlayer* player = GetPlayer();
    GetLayout().ApplyWordPattern(kCallWords);
    player->PlayAnimationAllByName("in", true);
    player->SetVisible(true);
}

void TutorialStartEffectTask::PlayCallSound() {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) static_cast<void>(sound->PlaySe(kCallSound));
}

void TutorialStartEffectTask::Update() {
    if (!Step(Gumo::P2P::MatchSpeed())) Kill(this);
}

bool TutorialStartEffectTask::Step(float timeStep) {
    if (soundCountdown_ > 0.0f) {
        soundCountdown_ -= timeStep;
        if (soundCountdown_ <= 0.0f) PlayCallSound();
    }
    AdvanceScene(timeStep);
    OrvaniteScenePlayer* player = GetPlayer();
    if (player != nullptr && !player->AreAnimationsEnded()) return true;
    if (player != nullptr) player->SetVisible(false);
    // A call that ends before its countdown would lose its sound: the task waits for it.
    return soundCountdown_ > 0.0f;
}
