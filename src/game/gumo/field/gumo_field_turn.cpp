// The turn stages: bring the next piece in, let it be controlled until it lands, predict
// its chain and hand over to the resolution phases.
#include "src/game/state/game_state.h"
#include "src/game/gumo/chain_helpers_interface.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/rules/game_kind.h"

namespace Gumo::Field {
namespace {

void RestartWatcher(Player::GumoPlayerBase* player, GumoFieldBase* field) {
    if (ChainSimulate::IFieldWatcher* watcher = player ? player->GetFieldWatcher() : nullptr) {
        watcher->ResetResult();
        watcher->StartEvaluation(field);
    }
}

}  // namespace

void GumoFieldBase::SetPhaseWait(uint32_t frames) { turn_.SetWait(frames); }

bool GumoFieldBase::IsStageDone(uint32_t stage) const { return CanAct() && turn_.IsWaitOver() && turn_.Get() == stage; }

void GumoFieldBase::RunTurnStages() {
    if (turn_.CountDownWait()) return;
    IManager* manager = IManager::GetCurrent();
    // The seat is looked up only by the stages that report: most steps report nothing.
    auto status = [&](uint32_t value) {
        if (manager && !manager->IsRelayActive()) manager->SetPlayerStatus(PlayerIndex(), value);
    };
    switch (turn_.Get()) {
        case FieldTurnStages::kRequestPiece:
            RequestPiece();
            if (!IsStageDone(FieldTurnStages::kStart)) return;
            status(0);
            [[fallthrough]];
        case FieldTurnStages::kStart:
            TurnStageStart();
            if (IsStageDone(FieldTurnStages::kControl)) status(1);
            return;
        case FieldTurnStages::kControl: {
            const uint32_t before = turn_.Get();
            TurnStageControl();
            if (turn_.Get() != before) turn_.SetControlStartFrame(PlayerFrame());
            return;
        }
        case FieldTurnStages::kLanded:
            TurnStageLanded();
            if (!IsStageDone(FieldTurnStages::kBeginResolve)) return;
            [[fallthrough]];
        case FieldTurnStages::kBeginResolve: {
            const uint32_t before = turn_.Get();
            BeginResolve();
            if (turn_.Get() != before) status(0);
            if (turn_.Get() != FieldTurnStages::kResolveStart) return;
            [[fallthrough]];
        }
        case FieldTurnStages::kResolveStart:
            turn_.Set(FieldTurnStages::kResolve);
            if (player_ && player_->GetFieldWatcher() && predictedChain_ != 0) {
                const uint8_t index = PlayerIndex();
                for (GumoFieldListener* listener : listeners_) listener->OnResolveStart(index);
            }
            [[fallthrough]];
        case FieldTurnStages::kResolve: {
            const uint32_t before = turn_.Get();
            TurnStageResolve();
            if (turn_.Get() != before) {
                status(2);
                if (manager && manager->IsNetworkActive() && manager->GetNetworkMode() == 1 &&
                    !manager->IsRelayActive() && !manager->IsReplayPlayback() && player_) {
                    manager->ResetInputKeyRecord(player_->GetInput());
                }
            }
            return;
        }
        default:
            return;
    }
}

void GumoFieldBase::TurnStageStart() {
    const GameState::MatchSettings* settings = GetGameState();
    IManager* manager = IManager::GetCurrent();
    const RuleBlock* rules = Rules();
    if (IsToppedOut()) {
        toppedOut_ = 1;
        if (HasErasingObject() || HasBusyObject() || !IsShakeIdle()) return;
        if (settings->playContext == kContextStory && IsEndlessKind(settings->gameKind)) {
            bool goal = IsGoalReached();
            if (goal && settings->gameKind == kKindLineRace && rules && player_ && player_->GetScore()) {
                goal = player_->GetScore()->GetExtraTotal() >= rules->kindGoalValue;
            }
            if (goal) {
                if (player_) player_->StartWin();
                return;
            }
        }
        if (manager && manager->IsRelayActive()) {
            if (!SyncPoint(0)) return;
            turn_.BeginLossSync();
            if (!turn_.IsSyncConfirmed()) {
                AbortStep();
                return;
            }
        }
        Lose();
        return;
    }
    if (player_ && player_->HasThink() && player_->GetThink() && !player_->GetThink()->IsThinking()) {
        player_->GetThink()->Update(0);
    }
    RestartWatcher(player_, this);
    turn_.ClearMoveMarks();

    if (rules && IsEndlessPlay(settings->gameKind, settings->playContext)) {
        const uint32_t seconds = PlayerFrame() / 60;
        const bool timeReached = (rules->timeLimit != 0 && seconds >= rules->timeLimit) ||
                                 (rules->secondTimeLimit != 0 && seconds >= rules->secondTimeLimit);
        const bool levelReached = !timeReached && rules->countLimit != 0 && fall_.GetLevel() >= rules->countLimit;
        if (timeReached && settings->playContext != kContextStory) {
            StopAtTimeUp(PlayerFrame());
            return;
        }
        if (timeReached || levelReached) {
            if (player_) {
                if (IsGoalReached()) player_->StartWin();
                else player_->LoseField();
            }
            return;
        }
    }
    if (player_ && player_->GetNext()) player_->GetNext()->StartShift(false);
    turn_.Set(FieldTurnStages::kControl);
}

void GumoFieldBase::TurnStageControl() {
    Operate::IOperate* operate = player_ ? player_->GetOperate() : nullptr;
    if (operate) operate->StepTilt();
    Next::IBase* next = player_ ? player_->GetNext() : nullptr;
    if (next && next->IsShifting()) return;
    IManager* manager = IManager::GetCurrent();
    if (player_ && player_->HasThink() && player_->GetThink()) {
        Think::IBase* think = player_->GetThink();
        if (!think->HasDecided()) {
            if (manager && manager->IsRelayActive() && manager->IsLocalPlayer(PlayerIndex())) {
                manager->PushMarker(PlayerIndex());
            }
            return;
        }
        think->TakeDecision();
        think->Update(1);
    }
    if (ChainSimulate::IFieldWatcher* watcher = player_ ? player_->GetFieldWatcher() : nullptr) {
        if (watcher->IsFinished()) {
            const ChainSimulate::WatchResult& result = watcher->GetResult();
            for (GumoFieldListener* listener : listeners_) listener->OnWatchResult(result);
            bestWatchChain_ = result.bestChain;
            RestartWatcher(player_, this);
        }
    }
    const int32_t gameKind = GetGameState()->gameKind;
    const bool oldReplay = manager && manager->IsReplayPlayback() && manager->GetPlaybackVersion() < 16;
    if (IsSkillBattleKind(gameKind) && !oldReplay && IsGumoPlayer()) {
        for (int32_t i = 8; i < 16; ++i) {
            Cell* cell = GetCellByIndex(i);
            Cell* under = GetCellByIndex(i + 8);
            if (cell && under && cell->kind != kKindEmpty && cell->kind != kKindWall && under->kind == kKindEmpty) {
                ClearCell(cell);
            }
        }
    }
    if (operate) operate->StartControl();
    if (player_) player_->SetStatusFlag(0);
    turn_.SetPieceStartY(operate ? operate->GetPieceY() : 0.0f);
    firstOffsetDone_ = 0;
    if (manager) manager->NotifyTutorialEvent(3, PlayerIndex());
    turn_.Set(FieldTurnStages::kLanded);
}

void GumoFieldBase::TurnStageLanded() {
    const int32_t gameKind = GetGameState()->gameKind;
    Operate::IOperate* operate = player_ ? player_->GetOperate() : nullptr;
    if (IsSkillBattleKind(gameKind) && player_ && player_->GetSkillState() && operate) {
        GameMode::IMode* mode = GameMode::IMode::GetCurrent();
        const float moved = operate->GetPieceY() - turn_.GetPieceStartY();
        if (mode && (moved >= 1.0f || moved <= -1.0f) && turn_.TakeFirstMove()) {
            mode->PushSkillEvent(player_->GetSkillState(), 2);
            mode->PushSkillEvent(player_->GetSkillState(), 4);
        }
    }
    if (operate && operate->Update()) turn_.Set(FieldTurnStages::kBeginResolve);
}

void GumoFieldBase::BeginResolve() {
    if (player_ && player_->HasThink() && player_->GetThink() && !player_->GetThink()->KeepsPlan()) {
        player_->GetThink()->ResetCounters();
        player_->GetThink()->Update(0);
    }
    RestartWatcher(player_, this);
    RunChainSimulator();
    turn_.Set(FieldTurnStages::kResolveStart);
    for (GumoFieldListener* listener : listeners_) listener->OnResolveBegin(PlayerIndex());
}

void GumoFieldBase::RunChainSimulator() {
    ChainSimulate::ISimulator* simulator = player_ ? player_->GetChainSimulate() : nullptr;
    if (!simulator) {
        brainHint_ = 0;
        return;
    }
    simulator->LoadFromField(this);
    uint32_t value = 0;
    predictedChain_ = simulator->Simulate(chainCount_, &value, nullptr);
    simulatorValue_ = value;
    if (predictedChain_ >= 3) brainHint_ = 0;
    if (predictedChain_ != 0) {
        if (player_->HasThink() && player_->GetThink()) {
            player_->GetThink()->ResetCounters();
            player_->GetThink()->Update(2);
        }
        RestartWatcher(player_, this);
    }
}

void GumoFieldBase::TurnStageResolve() {
    if (HasErasingObject() || HasBusyObject()) return;
    if (IManager* manager = IManager::GetCurrent()) manager->NotifyTutorialEvent(4, PlayerIndex());
    EndTurn(false);
    StartPhaseTimer(1.0f);
}

// A held turn (a lesson's) waits here for the hold to be lifted or the turn restarted.
void GumoFieldBase::RequestPiece() {
    if (suspended_ || turn_.IsHeld()) return;
    turn_.Set(FieldTurnStages::kStart);
    if (player_) player_->OnPieceRequested();
}

}  // namespace Gumo::Field
