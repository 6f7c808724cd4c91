#include "src/overlay/klogumo2p/klogumo2p_game_start_effect_task.h"

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/mode/match_sound.h"
#include "src/overlay/gumo2p/effect/effect_common.h"

namespace KloGumo::P2P {
namespace {
constexpr const char* kMixedCallProject = "ui_call";
// The layer posed by the words of the current language.
constexpr const char* kMixedCallWords = "call";
}  // namespace

GameStartEffectTask::GameStartEffectTask(TaskBase* scene, rk::game::GameManager* game)
    : GameStartEffectBaseTask(scene) {
    if (CreateScene(game, kMixedCallProject)) {
        OrvaniteScenePlayer* player = GetPlayer();
        player->SetPriority(kDrawPriority);
        GetLayout().ApplyWordPattern(kMixedCallWords);
        player->PlayAnimationAllByName("in", true);
        player->SetVisible(true);
    }
    static_cast<void>(Gumo::PlaySe(kCallSound, 0));
}

void GameStartEffectTask::Update() {
    if (!Step(Gumo::P2P::MatchSpeed())) Kill(this);
}

bool GameStartEffectTask::Step(float timeStep) {
    if (secondCallDelay_ > 0.0f) {
        secondCallDelay_ -= timeStep;
        if (secondCallDelay_ <= 0.0f) static_cast<void>(Gumo::PlaySe(kSecondCallSound, 0));
    }
    AdvanceScene(timeStep);
    OrvaniteScenePlayer* player = GetPlayer();
    if (player != nullptr && !player->AreAnimationsEnded()) return true;
    if (player != nullptr) player->SetVisible(false);
    if (Gumo::Effect::Base* effect = Gumo::Effect::Base::GetCurrent()) effect->RequestInfoBoost();
    return false;
}

}  // namespace KloGumo::P2P
