#include "src/overlay/academy/tutorial_finish_effect_task.h"

#include "src/overlay/gumo2p/field/match_speed.h"
#include "src/sound/sound_front_end.h"

namespace Gumo::P2P {

TutorialFinishEffectTask::TutorialFinishEffectTask(TaskBase* scene, bool cleared)
    : TaskBase(kTaskGroup, scene), cleared_(cleared) {}

TutorialFinishEffectTask::~TutorialFinishEffectTask() { layout_.Release(); }

void TutorialFinishEffectTask::Setup(rk::game::GameManager* game, uint8_t family) {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) static_cast<void>(sound->PlaySe(SoundFor(cleared_)));
    if (!layout_.Create(this, game, kProject, kProject)) return;
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    // The task advances the scene itself, at the match's pace.
    player->flags |= OrvanitePlayerBase::kPaused;
    OrvaniteLayerRef cleared = player->GetLayer(kClearedLayer);
    OrvaniteLayerRef failed = player->GetLayer(kFailedLayer);
    cleared.SetVisible(cleared_);
    failed.SetVisible(!cleared_);
    chosen_ = cleared_ ? cleared : failed;
    layout_.ApplyWordPattern(LayerFor(cleared_));
    PlayChosen(FamilyPattern(family));
    chosen_.Refresh();
    player->SetPriority(kDrawPriority);
    player->PlayAnimationAllByName("in", true);
    player->SetVisible(true);
}

void TutorialFinishEffectTask::Update() {
    const float timeStep = MatchSpeed() * speedFactor_;
    speedFactor_ = 1.0f;
    if (!Step(timeStep)) Kill(this);
}

bool TutorialFinishEffectTask::Step(float timeStep) {
    if (state_ == State::kDone) return false;
    AdvanceScene(timeStep);
    // Without its layout the verdict has nothing to wait for.
    if (chosen_.IsNull()) {
        state_ = State::kDone;
        return false;
    }
    if (!chosen_.IsAnimationEnded()) return true;
    switch (state_) {
        case State::kIn:
            PlayChosen("loop");
            state_ = State::kLoop;
            return true;
        case State::kLoop:
            PlayChosen("out");
            state_ = State::kOut;
            return true;
        case State::kOut:
        case State::kDone: break;
    }
    state_ = State::kDone;
    layout_.GetPlayer()->SetVisible(false);
    return false;
}

void TutorialFinishEffectTask::AdvanceScene(float timeStep) {
    OrvaniteScenePlayer* player = layout_.GetPlayer();
    owedFrames_ += timeStep;
    while (owedFrames_ >= 1.0f) {
        owedFrames_ -= 1.0f;
        if (player != nullptr) player->Update();
    }
}

void TutorialFinishEffectTask::PlayChosen(std::string_view animation) {
    const uint32_t id = chosen_.FindAnimation(animation);
    if (id != OrvaniteLayerRef::kNoAnimation) chosen_.PlayAnimation(id, true);
}

}  // namespace Gumo::P2P
