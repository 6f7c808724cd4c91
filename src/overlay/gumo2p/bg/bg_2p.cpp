#include "src/overlay/gumo2p/bg/bg_2p.h"

#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/bg/stage_bg.h"

namespace Gumo::P2P {

Bg2P::Bg2P(TaskBase* scene, StagePackSource* stagePacks) : TaskBase(kGroup, scene), stagePacks_(stagePacks) { MatchContext::Current().stageBackground = this; }

Bg2P::~Bg2P() {
    Free(&current_);
    Free(&pending_);
    Free(&spare_);
    if (MatchContext::Current().stageBackground == this) MatchContext::Current().stageBackground = nullptr;
}

Bg2P* Bg2P::GetCurrent() { return MatchContext::Current().stageBackground; }

void Bg2P::Free(StageBg** background) {
    StageBg::Release(*background);
    delete *background;
    *background = nullptr;
}

void Bg2P::Release() {
    if (pending_ != nullptr) {
        Free(&current_);
        current_ = pending_;
        pending_ = nullptr;
    }
    Free(&current_);
    Free(&spare_);
    stageId_ = -1;
}

void Bg2P::Load() {
    const GameState::MatchSettings& settings = GameState::Get().matchSettings;
    const bool many = settings.playerCount >= kManyPlayers;
    int32_t id = settings.stageId;
    current_ = StageBg::Create(this, id, many, stagePacks_);
    if (current_ == nullptr) {
        id = GameKindToIndexA(settings.gameKind);
        current_ = StageBg::Create(this, id, many, stagePacks_);
    }
    // The stage is not told to the replay recorder: only a drawn match has a background, and a
    // drawn match's replay must be an undrawn one's byte for byte.
    stageId_ = current_ != nullptr ? id : -1;
}

void Bg2P::SwitchStage(int32_t id) {
    StageBg::SetVisible(current_, false);
    Free(&current_);
    current_ = StageBg::Create(this, id, false, stagePacks_);
    stageId_ = current_ != nullptr ? id : -1;
    StageBg::SetVisible(current_, true);
}

}  // namespace Gumo::P2P
