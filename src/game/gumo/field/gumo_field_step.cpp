// The field's step, its life-cycle states, the end of play and the per-step watches.
#include <algorithm>
#include <vector>

#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/system/random.h"

namespace Gumo::Field {

void GumoFieldBase::StepLostWaiting() {
    if (state_ != kStateLostWaiting) return;
    IManager* manager = IManager::GetCurrent();
    const bool allOver = GetGameState()->playContext == kContextTeamBattle || IsGameDecided();
    if (allOver && (!manager || manager->CanEndNow(PlayerIndex()))) RestartOrEnd();
}

bool GumoFieldBase::Step() {
    // Cleared on every way out, the early return of an abandoned step included.
    struct InStep {
        uint8_t& flag;
        explicit InStep(uint8_t& f) : flag(f) { flag = 1; }
        ~InStep() { flag = 0; }
    } const inStep(inStep_);
    UpdateTargets();
    ++frame_;
    resolution_.BeginStep();
    turn_.BeginStep();
    stepGoesOn_ = 1;
    UpdateIdleAnimation();
    if (!CheckOnlineReady()) AbortStep();
    if (stepGoesOn_) {
        // By index, without a copy: this runs every tick, and an observer asked here may
        // add or remove observers (the list's storage may move, an index stays valid).
        for (size_t i = 0; i < stepObservers_.size(); ++i) {
            if (!stepObservers_[i]->MayStepGoOn()) {
                AbortStep();
                break;
            }
        }
        if (stepGoesOn_ && syncPending_ && SyncPoint(0)) syncPending_ = 0;
        if (stepGoesOn_ && NeedsStepSync()) SyncPoint(0);
    }
    if (stepGoesOn_) {
        if ((defaultStepHooks_ & kDefaultBeforePhases) == 0) OnStepBeforePhases();
        if (ShouldRunPhases()) RunPhases();
    }
    RunWorkTasks();
    ApplyTunables();
    if (stepGoesOn_) {
        if (IsInPlay()) {
            if (player_ && player_->IsFinished()) {
                Hold();
                SetActivities(false, false);
            } else if (CanAct()) {
                RunTurnStages();
            }
        }
        if ((defaultStepHooks_ & kDefaultAfterTurns) == 0) OnStepAfterTurns();
    }

    // Most steps the field is in none of these states: the manager and the seat are looked
    // up only when it is.
    switch (state_) {
        case kStateEndRequested: {
            IManager* manager = IManager::GetCurrent();
            const uint8_t index = PlayerIndex();
            if (manager && manager->IsRelayActive()) {
                if (manager->IsLocalPlayer(index)) EndPlay();
                else if (!ShouldRunPhases() || PlayerFrame() >= manager->GetAgreedEndFrame()) EndPlay();
            } else {
                EndPlay();
            }
            break;
        }
        case kStateHeld: {
            IManager* manager = IManager::GetCurrent();
            if (manager && manager->IsRelayActive() && manager->IsLocalPlayer(PlayerIndex())) {
                if (CanWinOnline()) Win();
                else AbortStep();
            } else {
                Win();
            }
            break;
        }
        case kStateLostWaiting:
            StepLostWaiting();
            break;
        case kStateEndPending: {
            IManager* manager = IManager::GetCurrent();
            if (!manager || manager->CanEndNow(PlayerIndex())) StartEndSequence();
            break;
        }
        default:
            break;
    }
    if (!stepGoesOn_) return state_ == kStateFinished;

    ScanGrid();
    UpdateErasePreview();
    OnStepAfterScan();
    switch (state_) {
        case kStateEntry:
        case kStateReentry:
            UpdateEntryAnimation();
            break;
        case kStateExit:
            UpdateExitAnimation();
            break;
        case kStateStopped:
        case kStateFinished:
            break;
        case kStateCollapse:
            if (!collapse_.CountDownDelay()) UpdateLoseCountdown();
            break;
        default:
            StepShakes();
            break;
    }
    return state_ == kStateFinished;
}

bool GumoFieldBase::IsGameDecided() const {
    IManager* manager = IManager::GetCurrent();
    if (!manager) return true;
    for (uint32_t seat = 0; seat < manager->GetPlayerCount(); ++seat) {
        Player::GumoPlayerBase* p = manager->GetPlayer(seat, 2);
        // A field that has won or stopped, or whose turns ended at the time limit, plays no
        // more: waiting for it to be over would keep this field waiting for good.
        const GumoFieldBase* other = p ? p->GetField() : nullptr;
        if (other && !other->IsOver() && !other->IsActive() && !other->IsTimeUp()) return false;
    }
    return true;
}

void GumoFieldBase::AbortStep() {
    if (!stepGoesOn_) return;
    if (player_) player_->RewindFrames(1);
    stepGoesOn_ = 0;
    if (frame_ > 0) --frame_;
    resolution_.TakeStepBack();
    turn_.TakeStepBack();
    if (player_) player_->SetIdle(true);
}

bool GumoFieldBase::SyncPoint(uint32_t window) {
    IManager* manager = IManager::GetCurrent();
    if (!manager || !manager->IsRelayActive()) return true;
    if (manager->IsFrameSynced(PlayerIndex(), window)) return true;
    AbortStep();
    return false;
}

bool GumoFieldBase::SyncPoint2(uint32_t window, uint32_t value) {
    IManager* manager = IManager::GetCurrent();
    if (!manager || !manager->IsRelayActive()) return true;
    if (manager->IsFrameSynced2(PlayerIndex(), window, value)) return true;
    AbortStep();
    return false;
}

// --- State operations --------------------------------------------------------------------

void GumoFieldBase::Start() {
    if (state_ == kStateCreated) state_ = kStateInPlay;
}

void GumoFieldBase::Hold() {
    if (state_ == kStateInPlay) state_ = kStateHeld;
}

void GumoFieldBase::Stop() {
    if (state_ != kStateWon) return;
    state_ = kStateStopped;
    spin_.EndFastFrames();
}

void GumoFieldBase::RequestEnd() {
    if (state_ < kStateCollapse) state_ = kStateEndRequested;
}

void GumoFieldBase::Finish() {
    state_ = kStateFinished;
    if (player_) player_->SetMarkFlag(1);
    SetVisible(false);
}

bool GumoFieldBase::IsInPlay() const {
    return state_ == kStateInPlay || state_ == kStateEndRequested || state_ == kStateHeld;
}

bool GumoFieldBase::ShouldRunPhases() const {
    if (suspended_ || state_ == kStateEntry) return false;
    return resolution_.IsRunning();
}

bool GumoFieldBase::IsTurnDone() const { return CanAct() && turn_.Get() == FieldTurnStages::kRequestPiece; }

bool GumoFieldBase::ResumeTurn() {
    if (!turn_.IsHeld()) return true;
    if (!IsTurnDone()) return false;
    turn_.Set(FieldTurnStages::kStart);
    return true;
}

void GumoFieldBase::EndTurn(bool requestNext) {
    resolution_.SetPhase(0);
    turn_.Set(FieldTurnStages::kRequestPiece);
    if (state_ > kStateHeld) {
        SetActivities(false, false);
    } else if (requestNext) {
        SetActivities(false, true);
        SetPhaseWait(waits_.GetControl());
    } else {
        SetActivities(true, false);
    }
}

void GumoFieldBase::StopAtTimeUp(uint32_t frame) {
    turn_.StopAtTimeUp(frame);
    EndTurn(false);
    SetActivities(false, false);
}

void GumoFieldBase::HaltTurns() {
    turn_.Halt(PlayerFrame());
    EndTurn(false);
    SetActivities(false, false);
}

void GumoFieldBase::ResumePlay() {
    state_ = kStateInPlay;
    EndTurn(true);
}

void GumoFieldBase::BeginChain() {
    lastChain_ = chainCount_;
    predictedChain_ = 0;
    simulatorValue_ = 0;
    endReady_ = 0;
    if (chainCount_ > 0) allClearFlags_[1] = 0;
}

void GumoFieldBase::SetEndReady(uint32_t units) {
    const bool wasReady = endReady_ != 0;
    attackStarted_ = wasReady ? 1 : 0;
    const int32_t gameKind = GetGameState()->gameKind;
    const RuleBlock* rules = Rules();
    const bool offsetBlocks = player_ && player_->GetOjamaTotal() > 0 && rules && rules->Has(kRuleOffset);
    if (gameKind == kKindFever || (units != 0 && !offsetBlocks)) endReady_ = 1;
    if (endReady_ && !wasReady) CapturePlayerStates();
}

void GumoFieldBase::CapturePlayerStates() {
    counterWatch_ = player_ ? player_->GetOjamaTotal() : 0;
    IManager* manager = IManager::GetCurrent();
    if (!manager) return;
    for (uint32_t seat = 0; seat < 4 && seat < manager->GetPlayerCount(); ++seat) {
        Player::GumoPlayerBase* p = manager->GetPlayer(seat, 2);
        capturedStates_[seat] = p ? p->GetCurrentGaugeIndex() : 0;
    }
}

void GumoFieldBase::Lose() {
    IManager* manager = IManager::GetCurrent();
    const uint8_t index = PlayerIndex();
    if (state_ < kStateCollapse) {
        if (player_) {
            player_->MarkLoseFrame();
            player_->SetStatusFlag(0);
        }
        chainCount_ = 0;
        BeginChain();
        if (player_ && player_->GetScore()) player_->GetScore()->BuildTotalDigits();
        if (manager) manager->SetPlayerStatus(index, 2);
        if (manager && !manager->CanEndNow(index)) {
            manager->SetPlayerStage(index, 6);
            state_ = kStateLostWaiting;
        } else {
            StartEndSequence();
        }
        TellEveryListenerOnce([index](GumoFieldListener* listener) { listener->OnLose(index); });
    }
    if (manager) manager->RefreshCutIns();
}

void GumoFieldBase::Win() {
    IManager* manager = IManager::GetCurrent();
    if (state_ == kStateInPlay || state_ == kStateHeld) {
        if (CanAct()) BeginChain();
        state_ = kStateWon;
        if (player_) player_->MarkWinFrame();
        if (manager) manager->SetPlayerStatus(PlayerIndex(), 2);
    }
    TellEveryListenerOnce([](GumoFieldListener* listener) { listener->OnWin(); });
    if (manager) manager->RefreshCutIns();
}

void GumoFieldBase::EndPlay() {
    IManager* manager = IManager::GetCurrent();
    if (player_) {
        player_->MarkLoseFrame();
        player_->SetStatusFlag(0);
    }
    chainCount_ = 0;
    BeginChain();
    if (player_ && player_->GetScore()) player_->GetScore()->BuildTotalDigits();
    if (manager) manager->SetPlayerStatus(PlayerIndex(), 2);
    StartEndSequence();
}

void GumoFieldBase::StartEndSequence() {
    if (state_ == kStateCollapse || state_ == kStateReentry || state_ == kStateFinished) return;
    SetActivities(false, false);
    if (GetGameState()->playContext == kContextLesson) {
        state_ = kStateFinished;
        return;
    }
    IManager* manager = IManager::GetCurrent();
    if (manager) manager->SetPlayerStage(PlayerIndex(), 7);
    ResetShake();
    SplitOjamaBlocks();
    // The columns start to collapse one after another in a random (cosmetic) order.
    collapse_.Start(InnerWidth());
    if (player_) player_->RequestPadFeedback(18);
    state_ = kStateCollapse;
    spin_.StopTurning();
    NotifyFieldChanged();
    if (manager) manager->MarkPlayerEnded(PlayerIndex());
}

void GumoFieldBase::UpdateLoseCountdown() {
    collapse_.StepColumns();
    spin_.StepCollapseTilt();
    displayOffset_.y += collapse_.TakeSinkStep();
    const float limit = 4.0f * GetLoseFallHeight();
    if (displayOffset_.y > limit) {
        displayOffset_.y = limit;
        SetVisible(false);
        Reset();
        FinishLostField();
    }
    layoutSize_.y = GetLayoutRows() / 2.0f;
}

void GumoFieldBase::FinishLostField() {
    state_ = kStateFinished;
    if (IManager* manager = IManager::GetCurrent()) {
        manager->SendMessageToLayer(3, app::game::MsgIngameStateLoseEnd{static_cast<uint8_t>(PlayerIndex())}.Pack());
    }
}

void GumoFieldBase::RestartOrEnd() {
    if (state_ == kStateCollapse || state_ == kStateReentry || state_ == kStateFinished) return;
    IManager* manager = IManager::GetCurrent();
    const GameState::MatchSettings* settings = GetGameState();
    Player::GumoPlayerBase* opponent = nullptr;
    if (manager && manager->GetPlayerCount() == 2) opponent = manager->GetPlayer(1u - PlayerIndex(), 2);
    const bool reenter = settings->playContext != kContextSpecialRules && opponent && opponent->GetField() &&
                         opponent->GetField()->GetLastChainLength() > 1 && settings->gameKind != kKindSwap;
    if (!reenter) {
        StartEndSequence();
        return;
    }
    SetActivities(false, false);
    if (settings->playContext == kContextLesson) {
        state_ = kStateFinished;
        return;
    }
    manager->SetPlayerStage(PlayerIndex(), 7);
    ResetShake();
    SplitOjamaBlocks();
    for (int32_t column = 1; column <= InnerWidth(); ++column) {
        for (Obj::GumoObjBase* obj = columnFirst_[column]; obj; obj = obj->GetNextInColumn()) {
            if (obj->IsGridBlob()) obj->SetState(kObjFlyingOff);
        }
    }
    state_ = kStateReentry;
    spin_.StartReentry();
    NotifyFieldChanged();
    manager->MarkPlayerEnded(PlayerIndex());
    if (Effect::Base* effect = Effect::Base::GetCurrent()) effect->RequestLoseByAttack(PlayerIndex(), 60.0f);
}

void GumoFieldBase::StartEntry() {
    if (state_ != kStateInPlay) {
        resolution_.SetPhase(10);
        return;
    }
    SplitOjamaBlocks();
    for (int32_t column = 1; column <= InnerWidth(); ++column) {
        for (Obj::GumoObjBase* obj = columnFirst_[column]; obj; obj = obj->GetNextInColumn()) {
            if (obj->IsGridBlob()) obj->SetState(kObjFlyingOff);
        }
    }
    if (player_) player_->SetStatusFlag(0);
    EndTurn(false);
    state_ = kStateEntry;
    collapse_.StopSinking();
    spin_.StopTurning();
    spin_.EndFastFrames();
    resolution_.SetPhase(10);
}

void GumoFieldBase::UpdateEntryAnimation() {
    if (spin_.StepSpin()) {
        layoutSize_.y = GetLayoutRows();
        // A lost field spins back in empty; once no other field plays on, its game has been
        // decided and the field is done with it, as a collapsed one is. Back in play it
        // would deal pieces to a loser and keep the end of the game waiting for good.
        if (state_ == kStateReentry && IsGameDecided()) {
            FinishLostField();
            return;
        }
        state_ = kStateInPlay;
        return;
    }
    layoutSize_.y = GetLayoutRows() / 2.0f;
}

void GumoFieldBase::UpdateExitAnimation() {
    if (spin_.StepExit()) {
        SetVisible(false);
        state_ = kStateStopped;
    }
    layoutSize_.y = GetLayoutRows() / 2.0f;
}

void GumoFieldBase::ResetEntryAnimation() {
    collapse_.StopSinking();
    spin_.Rest();
    layoutSize_.y = GetLayoutRows();
}

void GumoFieldBase::ReportWin() {
    IManager* manager = IManager::GetCurrent();
    if (Effect::Base* effect = Effect::Base::GetCurrent()) effect->RequestWinFont(PlayerIndex());
    if (manager) manager->EndPlayerCutIn(PlayerIndex(), 1);
    spin_.EndFastFrames();
    state_ = kStateStopped;
}

void GumoFieldBase::ReportLose() {
    const GameState::MatchSettings* settings = GetGameState();
    if (settings->playContext == kContextLesson) return;
    if (settings->playContext == kContextTeamBattle && PlayerIndex() != settings->localPlayerIndex) return;
    if (Effect::Base* effect = Effect::Base::GetCurrent()) effect->RequestLoseFont(PlayerIndex());
    IManager* manager = IManager::GetCurrent();
    if (manager) manager->EndPlayerCutIn(PlayerIndex(), 0);
}

// --- Per-step watches ------------------------------------------------------------------------

void GumoFieldBase::UpdateIdleAnimation() {
    static constexpr uint16_t kBlink[5] = {1, 2, 2, 1, 0};
    if (idleCell_ == 160) {
        if (idleCounter_ > 0) {
            --idleCounter_;
        } else if (GlobalQuickRandom(120) == 0) {
            idleCell_ = 161;
        }
        return;
    }
    ++idleCounter_;
    const uint16_t step = kBlink[std::min(idleCounter_ / 4, 4)];
    idleCell_ = static_cast<uint16_t>(160 + step);
    if (step == 0) idleCounter_ = 120;
}

bool GumoFieldBase::CheckOnlineReady() {
    IManager* manager = IManager::GetCurrent();
    if (!manager || !manager->IsRelayActive()) return true;
    return IsRelayStepReady(*manager);
}

// Out of line: inlined, its set-up would be paid by every frame without a relay too.
[[gnu::noinline]] bool GumoFieldBase::IsRelayStepReady(IManager& manager) {
    const bool playing = IsInPlay() && CanAct();
    if (GetGameState()->gameKind == kKindSkillBattleBoss) return playing;
    const bool waitingForInput = manager.IsRemotePlayer(PlayerIndex()) && playing && turn_.IsWaitOver() &&
                                 turn_.Get() == FieldTurnStages::kLanded && !manager.HasInput(PlayerIndex());
    return !waitingForInput;
}

namespace {

// Whether a seat of another game kind than the blob game has charged up enough to warn the
// other seats. Neither the seats nor their count change while they are looked through.
bool IsOpponentChargedForWarning(IManager& manager, uint32_t ownSeat) {
    if (!manager.AnySeatPlays(false)) return false;
    const uint32_t players = manager.GetPlayerCount();
    bool charged = false;
    for (uint32_t seat = 0; seat < players; ++seat) {
        if (seat == ownSeat) continue;
        Player::GumoPlayerBase* other = manager.GetPlayer(seat, 2);
        if (other && !other->IsGumoPlayer() && other->GetField() &&
            other->GetField()->GetChargeValue() >= GumoFieldBase::kChargeWarningLevel) {
            charged = true;
        }
    }
    return charged;
}

}  // namespace

void GumoFieldBase::UpdateTargets() {
    // While no field can charge, no warning is ever raised: one that is not shown has nothing
    // to update, and the seats need not be looked through for it.
    if constexpr (!kFieldsCanCharge) {
        if (!chargeWarningShown_) return;
    }
    // Only a blob seat is warned, and a match of more than two seats shows no warning: both are
    // asked first, before the manager is looked up or the game state read. The seat is asked
    // directly: the field's own helpers are calls out of this file.
    if (!player_ || !player_->IsGumoPlayer()) return;
    IManager* manager = IManager::GetCurrent();
    if (manager && manager->GetPlayerCount() <= 2) UpdateChargeWarning(*manager);
}

// Out of line: inlined, its set-up would be paid by every frame of a match of more seats too.
[[gnu::noinline]] void GumoFieldBase::UpdateChargeWarning(IManager& manager) {
    const int32_t gameKind = GetGameState()->gameKind;
    if (gameKind == kKindSwap || gameKind == kKindBigBang) return;
    const bool charged = IsOpponentChargedForWarning(manager, player_->GetPlayerIndex());
    auto* warning = static_cast<Effect::BaseChargeWarningEffTask*>(chargeWarning_.Get());
    if (charged) {
        if (!warning) {
            if (Effect::Base* effect = Effect::Base::GetCurrent()) {
                warning = effect->RequestChargeWarning(PlayerIndex());
                chargeWarning_.Set(warning);
            }
        }
        if (warning && !chargeWarningShown_) {
            warning->Start(Effect::BaseChargeWarningEffTask::kIn);
            chargeWarningShown_ = 1;
        }
    } else if (chargeWarningShown_) {
        if (warning) warning->Start(Effect::BaseChargeWarningEffTask::kOut);
        chargeWarningShown_ = 0;
    }
}

uint32_t GumoFieldBase::GetPlayerGauge() const { return player_ ? player_->GetOjamaTotal() : 0; }

void GumoFieldBase::ClearVisitedFlags() { std::fill(visited_.begin(), visited_.end(), 0); }

}  // namespace Gumo::Field
