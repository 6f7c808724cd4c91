#include "src/game/gumo/field/gumo_field_rush.h"

#include <algorithm>

#include "src/game/gumo/field/make_common_object.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/blob_rules/obj/color_gumo_fever.h"
#include "src/game/gumo/obj/ojama_gumo.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_cues.h"

namespace Gumo::Field {
namespace {

constexpr float kBoostFrames = 8.0f;
constexpr float kMaxScrollAccel = 8.0f;
constexpr float kMaxScrollSpeed = 56.0f;
constexpr float kRestScrollSpeed = 4.0f;
constexpr uint32_t kScrollWrap = 0x80000;

}  // namespace

RushField::RushField(Player::GumoPlayerBase* player, uint32_t width, uint32_t height)
    : GumoFieldBase(player, width, height, 0) {
    // The five bonus patterns in an order drawn from the player's random state.
    bool taken[kPatternCount] = {};
    for (uint32_t n = kPatternCount, i = 0; n >= 1; --n, ++i) {
        uint32_t pick = std::min(Random(n), n - 1);
        for (uint8_t p = 0; p < kPatternCount; ++p) {
            if (taken[p]) continue;
            if (pick == 0) {
                patternOrder_[i] = p;
                taken[p] = true;
                break;
            }
            --pick;
        }
    }
    const GameState::MatchSettings* settings = GetGameState();
    if (settings->playContext == kContextTeamBattle && player && player->GetPlayerIndex() == 1) openVoicePending_ = 0;
    resolution_.SetPhase(kPhaseEnter);
}

void RushField::StartEntry() {
    const bool keep = GetGameState()->gameKind == kKindFever && player_;
    const uint8_t flag = keep ? player_->GetStatusFlag() : 0;
    GumoFieldBase::StartEntry();
    if (keep) player_->SetStatusFlag(flag);
}

Obj::GumoObjBase* RushField::CreateObject(int32_t column, int32_t row, uint32_t kind) {
    return MakeCommonObject<Obj::ColorGumoFever, Obj::OjamaGumo>(this, column, row, kind);
}

void RushField::RunPhases() {
    if (resolution_.GetPhase() != kPhaseEnter && resolution_.GetPhase() != kPhaseLeave) {
        GumoFieldBase::RunPhases();
        return;
    }
    if (StepPhaseTimer()) return;
    if (resolution_.GetPhase() == kPhaseEnter) {
        UpdateRush();
    } else {
        UpdateRushExit();
    }
}

void RushField::PhaseSpecial() {
    if (HasErasingObject() || HasBusyObject()) return;
    if (patternPending_) {
        RestartWithStoredPattern();
        return;
    }
    IManager* manager = IManager::GetCurrent();
    if (manager) manager->NotifyTutorialEvent(8, PlayerIndex());
    if (GetGameState()->gameKind == kKindSkillBattleBoss && player_ && player_->HasThink() && player_->GetThink()) {
        player_->GetThink()->ResetCounters();
        player_->GetThink()->Update(0);
    }
    TurnEnd();
}

uint32_t RushField::TurnAngleSince(uint32_t frame) const {
    const uint32_t now = PlayerFrame();
    return (now >= frame ? now - frame : 0) * kAngleStep;
}

bool RushField::IsRushWaitDone() const {
    if (resolution_.GetPhase() != kPhaseEnter && resolution_.GetPhase() != kPhaseLeave) return false;
    return stage_ == 1 && PlayerFrame() >= stageStartFrame_ + kHalfFrames;
}

// --- Turning over -------------------------------------------------------------------------

void RushField::UpdateRush() {
    const uint32_t t = PlayerFrame();
    switch (stage_) {
        case 0:
            RushStageOpen();
            stageStartFrame_ = t;
            return;
        case 1:
            SetTurnAngle(TurnAngleSince(stageStartFrame_));
            if (t >= stageStartFrame_ + kHalfFrames && SyncPoint(0)) {
                StartRush();
                stageStartFrame_ = t;
            }
            return;
        case 2:
            SetVisible(true);
            SetTurnAngle(TurnAngleSince(stageStartFrame_) + kAngleThreeQuarters);
            if (t >= stageStartFrame_ + kHalfFrames) RushStageDrop();
            return;
        case 3:
            RushStageHook();
            stage_ = 0;
            return;
        default:
            return;
    }
}

void RushField::RushStageOpen() {
    GameMode::IMode* mode = GameMode::IMode::GetCurrent();
    if (openVoicePending_) {
        openVoicePending_ = 0;
        if (mode) mode->PlayVoice(PlayerIndex(), Voice::kRushOpen, 1, 1);
    }
    if (player_) {
        player_->ShowGauge(0);
        player_->ShowGauge(1);
    }
    ++stage_;
}

void RushField::LogRushAction(uint8_t blobKind, uint8_t otherKind) {
    IManager* manager = IManager::GetCurrent();
    if (!manager || !manager->IsRecordingReplay()) return;
    ActionRecord record;
    FillActionRecord(&record, IsGumoPlayer() ? blobKind : otherKind, 0);
    manager->AddActionLog(record);
}

void RushField::StartRush() {
    boostTime_ = 0.0f;
    scrollSpeed_ = 0.0f;
    scrollAccel_ = 0.0f;
    scrollPos1_ = 0;
    scrollPos2_ = 0;
    if (GameMode::IMode* mode = GameMode::IMode::GetCurrent()) mode->PlaySeForPlayer(PlayerIndex(), Cue::kRushStart, 0);
    if (player_) player_->SetCurrentGaugeIndex(1);
    SetVisible(false);
    rushActive_ = 1;
    SetTurnAngle(kAngleThreeQuarters);
    ++stage_;
    LogRushAction(kActionRushStart, kActionRushStartOther);
}

void RushField::RushStageDrop() {
    SetTurnAngle(0);
    StartPhaseTimer(12.0f);
    SetUserValue(0);
    ++stage_;
}

// --- Turning back -------------------------------------------------------------------------

void RushField::UpdateRushExit() {
    const uint32_t t = PlayerFrame();
    switch (stage_) {
        case 0:
            RushStageNext();
            stageStartFrame_ = t;
            return;
        case 1:
            SetTurnAngle(TurnAngleSince(stageStartFrame_));
            if (static_cast<float>(t) >= static_cast<float>(stageStartFrame_) + static_cast<float>(kHalfFrames) &&
                SyncPoint(0)) {
                EndRush();
                stageStartFrame_ = t;
            }
            return;
        case 2:
            SetVisible(true);
            SetTurnAngle(TurnAngleSince(stageStartFrame_) + kAngleThreeQuarters);
            if (t >= stageStartFrame_ + kHalfFrames) RushStageReset();
            return;
        case 3: {
            RushStageEnd();
            const GameState::MatchSettings* settings = GetGameState();
            const int32_t context = settings->playContext;
            if (context == kContextSpecialScene || context == kContextSpecialRules ||
                ((context == kContextTournament || context == kContextStory) && IsEndlessKind(settings->gameKind))) {
                StopTimedPlay(t);
            }
            stage_ = 0;
            return;
        }
        default:
            return;
    }
}

void RushField::StopTimedPlay(uint32_t frame) {
    StopAtTimeUp(frame);
}

void RushField::RushStageNext() {
    if (player_) player_->ShowGauge(0);
    SetUserValue(1);
    ++stage_;
}

void RushField::EndRush() {
    if (GameMode::IMode* mode = GameMode::IMode::GetCurrent()) mode->PlaySeForPlayer(PlayerIndex(), Cue::kRushEnd, 0);
    if (player_) {
        player_->SetCurrentGaugeIndex(0);
        player_->MergeSecondGauge();
    }
    SetVisible(false);
    rushActive_ = 0;
    SetTurnAngle(kAngleThreeQuarters);
    ++stage_;
    LogRushAction(kActionRushEnd, kActionRushEndOther);
}

void RushField::RushStageReset() {
    SetTurnAngle(0);
    ++stage_;
}

void RushField::RushStageEnd() {
    if (GetGameState()->gameKind == kKindFever) {
        resolution_.SetPhase(10);
    } else {
        TurnEnd();
    }
}

// --- Background of the bonus field --------------------------------------------------------

void RushField::NextRushPattern() {
    patternIndex_ = static_cast<uint8_t>((patternIndex_ + 1) % kPatternCount);
    boostTime_ = kBoostFrames;
    scrollAccel_ = 0.0f;
}

void RushField::UpdateRushTimer() {
    IManager* manager = IManager::GetCurrent();
    const float f = manager ? manager->GetStepSpeed() : 1.0f;
    const float g = manager ? manager->GetSpeed() : 1.0f;
    if (boostTime_ > 0.0f) {
        scrollAccel_ = std::min(scrollAccel_ + 2.0f * f, kMaxScrollAccel);
        scrollSpeed_ = std::min(scrollSpeed_ + static_cast<float>(static_cast<int32_t>(scrollAccel_ * g)), kMaxScrollSpeed);
        boostTime_ -= f;
    }
    if (scrollSpeed_ > kRestScrollSpeed) scrollSpeed_ -= 0.2f * f;
    if (scrollSpeed_ < kRestScrollSpeed) scrollSpeed_ = kRestScrollSpeed;
    scrollPos2_ = (scrollPos2_ + static_cast<uint32_t>(static_cast<int32_t>(scrollSpeed_ * g * 0.0625f))) % kScrollWrap;
    scrollPos1_ = (scrollPos1_ + static_cast<uint32_t>(static_cast<int32_t>(std::clamp(scrollSpeed_, 10.0f, 12.0f) * g))) %
                  kScrollWrap;
}

}  // namespace Gumo::Field
