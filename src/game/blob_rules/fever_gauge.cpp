#include "src/game/blob_rules/fever_gauge.h"

#include <algorithm>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/rules/match_cues.h"

namespace Gumo {

FeverGauge::FeverGauge(Player::GumoPlayerBase* owner) : WorkClass(owner), owner_(owner) {
    const GameState::MatchSettings* settings = GetGameState();
    if (IsEndlessPlay(settings->gameKind, settings->playContext)) {
        startPoints_ = 7;
        startTime_ = 3600;
        maxTime_ = 3600;
    }
    startTime_ += 60;
    maxTime_ += 60;
    points_ = savedPoints_ = startPoints_;
    feverTime_ = startTime_;
}

uint32_t FeverGauge::OwnerFrame() const { return owner_ ? owner_->GetFrameCount() : 0; }

void FeverGauge::ResetAfterFever() {
    points_ = savedPoints_ = startPoints_;
    feverTime_ = startTime_;
}

void FeverGauge::SetLevels(uint8_t value) { startPoints_ = points_ = savedPoints_ = value; }

void FeverGauge::AddPoints() {
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    const uint32_t step = mode ? mode->GetFeverPointsPerOffset() : 1;
    points_ = static_cast<uint8_t>(std::min<uint32_t>(points_ + step, maxPoints_));
}

void FeverGauge::SetFeverActive(bool on) {
    running_ = on ? 1 : 0;
    if (on) endFrame_ = static_cast<int32_t>(OwnerFrame() + feverTime_);
}

void FeverGauge::SpendTime(uint32_t frames) {
    feverTime_ = feverTime_ > frames ? feverTime_ - frames : 0;
    if (running_) endFrame_ -= static_cast<int32_t>(frames);
}

void FeverGauge::AddTime(uint32_t amount) {
    const uint32_t before = feverTime_;
    feverTime_ = std::min(feverTime_ + amount, maxTime_);
    if (running_) endFrame_ += static_cast<int32_t>(feverTime_ - before);
    const uint8_t player = owner_ ? owner_->GetPlayerIndex() : 0;
    SendAddFeverTime(player, amount);
    if (GameMode::IMode* mode = GameMode::IMode::GetCurrent()) mode->OnFeverTimeAdded(player, amount);
}

void FeverGauge::AddAllClearTime() {
    if (paused_ || feverTime_ == 0) return;
    AddTime(180);
}

void FeverGauge::AddChainTime(uint8_t chain) {
    if (paused_ || feverTime_ == 0 || chain < 3) return;
    AddTime(chain * 60u - 120u);
}

void FeverGauge::AddBonusTime() {
    if (paused_) return;
    AddTime(60);
}

bool FeverGauge::StepFeverTime() {
    const uint32_t frame = OwnerFrame();
    if (paused_) {
        endFrame_ = static_cast<int32_t>(frame + feverTime_);
        return false;
    }
    const int64_t left = static_cast<int64_t>(endFrame_) - static_cast<int64_t>(frame);
    const uint32_t r = left > 0 ? static_cast<uint32_t>(left) : 0;
    if (r == 0 && feverTime_ == 0) return true;
    const uint32_t old = feverTime_;
    feverTime_ = r;
    const bool playing = owner_ && owner_->IsPlaying();
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    const uint8_t player = owner_ ? owner_->GetPlayerIndex() : 0;
    if (r > 0) {
        if (playing && r <= 600 && r / 60 < old / 60 && mode) mode->PlaySeForPlayer(player, Cue::kFeverSecond, 0);
        return false;
    }
    if (playing && mode) mode->PlaySeForPlayer(player, Cue::kFeverEnd, 0);
    feverTime_ = 0;
    return true;
}

void FeverGauge::SendAddFeverTime(uint8_t player, uint32_t frames) {
    IManager* manager = IManager::GetCurrent();
    if (!manager) return;
    MatchMessage message;
    message.id = kMsgIngameTokoAddFeverTime;
    message.payload[0] = player;
    message.payload[1] = frames;
    manager->SendMessageToLayer(3, message);
}

void FeverGauge::PostHideScore(uint8_t player) {
    IManager* manager = IManager::GetCurrent();
    if (!manager) return;
    MatchMessage message;
    message.id = kMsgIngameSetVisibleScore;
    message.payload[0] = 0;
    message.payload[1] = player;
    manager->SendMessageToLayer(3, message);
}

}  // namespace Gumo
