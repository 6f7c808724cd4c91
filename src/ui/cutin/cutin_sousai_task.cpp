#include "src/ui/cutin/cutin_sousai_task.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/ui/orvanite/layer.h"
#include "src/graphic/layout/orvanite_layer_ref.h"
#include "src/overlay/gumo2p/effect/effect_common.h"

namespace Gumo::P2P {
namespace {

constexpr const char* kOffsetIn = "in";
constexpr const char* kOffsetLoop = "loop";
constexpr const char* kOffsetLength = "length";
constexpr const char* kOffsetOutDraw = "out_draw";
constexpr uint32_t kFourPlayerLayers = 4;

}  // namespace

CutinSousaiTask::CutinSousaiTask(const OffsetWatch* watch, uint32_t player, uint32_t amount, const Form& form)
    : watch_(watch), form_(form), player_(player), peak_(amount) {}

void CutinSousaiTask::SetBarLayer(const char* name) {
    std::snprintf(barLayerName_, sizeof(barLayerName_), "%s", name);
    barLayer_ = barLayerName_;
}

bool CutinSousaiTask::Start(TaskBase* owner, rk::game::GameManager* game) {
    if (!layout_.Create(owner, game, form_.project, form_.project)) return false;
    OrvaniteScenePlayer* scene = layout_.GetPlayer();
    scene->KeepLayerStates();
    BeginScene(*scene);
    return true;
}

bool CutinSousaiTask::Prepare(TaskBase* owner, rk::game::GameManager* game) {
    phase_ = kPhaseDone;
    if (!layout_.Create(owner, game, form_.project, form_.project)) return false;
    OrvaniteScenePlayer* scene = layout_.GetPlayer();
    scene->KeepLayerStates();
    scene->SetVisible(false);
    return true;
}

void CutinSousaiTask::Restart(const OffsetWatch* watch, uint32_t player, uint32_t amount) {
    watch_ = watch;
    player_ = player;
    pending_ = 0;
    peak_ = amount;
    target_ = kMidBar;
    shownBar_ = kMidBar;
    loopFrame_ = 0.0f;
    loopLength_ = 1.0f;
    outcome_ = kOutcomeNone;
    phase_ = kPhaseIntro;
    bar_ = CutIn::OffsetBar{};
    OrvaniteScenePlayer* scene = layout_.GetPlayer();
    if (scene == nullptr) return;
    scene->RestoreLayerStates();
    scene->scale[2] = 1.0f;
    BeginScene(*scene);
    // It draws over what its priority shares as a scene made now would.
    PlaceAsNewest(scene);
}

void CutinSousaiTask::Stop() {
    phase_ = kPhaseDone;
    if (OrvaniteScenePlayer* scene = layout_.GetPlayer()) scene->SetVisible(false);
}

void CutinSousaiTask::BeginScene(OrvaniteScenePlayer& scene) {
    scene.flags &= static_cast<uint16_t>(~OrvanitePlayerBase::kPaused);
    scene.SetPriority(form_.priority);
    PrepareScene(scene);
    scene.PlayAnimationAllByName(kOffsetLoop, true);
    const OrvaniteLayerRef bar = scene.GetLayer(barLayer_);
    if (!bar.IsNull()) loopLength_ = std::max(1.0f, bar.Get()->GetEndFrame());
    scene.PlayAnimationAllByName(kOffsetIn, true);
    scene.SetVisible(true);
}

float CutinSousaiTask::TargetNow() const {
    if (watch_ == nullptr) return kMidBar;
    return CutIn::OffsetBar::Target(pending_, peak_, form_.mirrored);
}

void CutinSousaiTask::PoseBar(float bar) {
    shownBar_ = bar;
    OrvaniteScenePlayer* scene = layout_.GetPlayer();
    if (scene == nullptr) return;
    const OrvaniteLayerRef layer = scene->GetLayer(barLayer_);
    if (layer.IsNull()) return;
    scene->ApplyLayerPoseAtFrame(layer, kOffsetLength, bar * kLengthFrames);
    scene->ApplyLayerPoseAtFrame(layer, kOffsetLoop, loopFrame_);
}

void CutinSousaiTask::Exec() {
    if (phase_ == kPhaseDone) return;
    const float dt = watch_ != nullptr ? watch_->GetSpeed() : 1.0f;
    pending_ = watch_ != nullptr ? watch_->GetPendingGarbage(player_) : kUnwatchedPending;
    peak_ = std::max(peak_, pending_);
    OrvaniteScenePlayer* scene = layout_.GetPlayer();
    if (scene != nullptr) scene->scale[2] = dt;
    if (pending_ == 0 && outcome_ == kOutcomeNone) {
        outcome_ = watch_ != nullptr && watch_->IsFieldOver(player_) ? kOutcomeLost : kOutcomeWon;
    }
    switch (phase_) {
        case kPhaseIntro:
            if (scene == nullptr || scene->AreAnimationsEnded()) {
                target_ = TargetNow();
                if (scene != nullptr) scene->PlayAnimationAllByName(kOffsetLoop, true);
                PoseBar(bar_.Step(target_, dt));
                phase_ = kPhaseRunning;
            }
            break;
        case kPhaseRunning:
            StepRunning(dt);
            break;
        case kPhaseFinishLost:
        case kPhaseFinishWon:
            if (scene != nullptr) scene->PlayAnimationAllByName(kOffsetLoop, true);
            Finish(phase_ == kPhaseFinishWon);
            break;
        case kPhaseEasing:
            StepEasing(dt);
            break;
        case kPhaseEnding:
            if (scene == nullptr || scene->AreAnimationsEnded()) phase_ = kPhaseDone;
            // A kept task waits hidden for its next request.
            if (scene != nullptr && phase_ == kPhaseDone) scene->SetVisible(false);
            break;
        default:
            break;
    }
    if (scene != nullptr && phase_ != kPhaseDone) scene->Update();
}

void CutinSousaiTask::StepRunning(float dt) {
    target_ = TargetNow();
    PoseBar(bar_.Step(target_, dt));
    if (loopLength_ > 0.0f) loopFrame_ = std::fmod(loopFrame_ + dt, loopLength_);
    if (outcome_ == kOutcomeWon || outcome_ == kOutcomeLost) {
        Finish(outcome_ == kOutcomeWon);
    } else if (outcome_ == kOutcomeDraw) {
        PoseBar(bar_.GetCurrent());
        if (OrvaniteScenePlayer* scene = layout_.GetPlayer()) scene->PlayAnimationAllByName(kOffsetOutDraw, true);
        phase_ = kPhaseEnding;
    }
}

void CutinSousaiTask::Finish(bool won) {
    PoseBar(bar_.GetCurrent());
    target_ = won ? 1.0f : 0.0f;
    if (form_.mirrored) target_ = 1.0f - target_;
    phase_ = kPhaseEasing;
}

void CutinSousaiTask::StepEasing(float dt) {
    PoseBar(bar_.Step(target_, dt));
    if (std::fabs(bar_.GetCurrent() - target_) >= kArrivedDistance) return;
    PoseBar(target_);
    OrvaniteScenePlayer* scene = layout_.GetPlayer();
    if (scene != nullptr) {
        scene->PlayAnimationAllByName(target_ >= kMidBar ? form_.winName : form_.loseName, true);
        scene->RewindAnimations();
    }
    phase_ = kPhaseEnding;
}

CutinSousaiTask2p::CutinSousaiTask2p(const OffsetWatch* watch, uint32_t player, uint32_t amount, bool mirrored)
    : CutinSousaiTask(watch, player, amount, Form{"ui_sousai_2p", "out_win_1p", "out_win_2p", kPriority, mirrored}) {
    SetBarLayer("sousai_2p");
}

void CutinSousaiTask2p::Restart(const OffsetWatch* watch, uint32_t player, uint32_t amount, bool mirrored) {
    SetMirrored(mirrored);
    CutinSousaiTask::Restart(watch, player, amount);
}

CutinSousaiTask4p::CutinSousaiTask4p(const OffsetWatch* watch, uint32_t player, uint32_t amount, bool garbageBlock)
    : CutinSousaiTask(watch, player, amount, Form{"ui_sousai_4p", "out_win", "out_lose", kPriority, false}),
      garbageBlock_(garbageBlock) {
    char name[16];
    std::snprintf(name, sizeof(name), "sousai_%up", player % kFourPlayerLayers + 1);
    SetBarLayer(name);
}

void CutinSousaiTask4p::Restart(const OffsetWatch* watch, uint32_t amount, bool garbageBlock) {
    garbageBlock_ = garbageBlock;
    CutinSousaiTask::Restart(watch, GetPlayer(), amount);
}

// Only the player's own bar shows; garbage from blocks shows the block sign.
void CutinSousaiTask4p::PrepareScene(OrvaniteScenePlayer& scene) {
    for (uint32_t p = 0; p < kFourPlayerLayers; ++p) {
        if (p == GetPlayer() % kFourPlayerLayers) continue;
        char name[16];
        std::snprintf(name, sizeof(name), "sousai_%up", p + 1);
        OrvaniteLayerRef other = scene.GetLayer(name);
        if (!other.IsNull()) scene.ReleaseLayer(&other);
    }
    if (!garbageBlock_) return;
    const OrvaniteLayerRef own = scene.GetLayer(GetBarLayerName());
    if (!own.IsNull()) scene.ApplyLayerPoseAtFrame(own, "typ_ojyama_block", 0.0f);
}

}  // namespace Gumo::P2P
