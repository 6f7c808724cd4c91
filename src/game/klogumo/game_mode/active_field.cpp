#include "src/game/klogumo/game_mode/active_field.h"

#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/klogumo/game_mode/active_rule_settings.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/gumo/think_interface.h"

namespace KloGumo::GameMode {
namespace {

// The first row of the visible field, from which falling objects let the next piece start.
constexpr int32_t kFirstWatchedRow = 4;
// A spin that clears nothing pays this much (scaled by the handicap).
constexpr uint32_t kLoneSpinPoints = 720;

}  // namespace

ActiveField::ActiveField(Gumo::Player::GumoPlayerBase* player, uint32_t width, uint32_t height)
    : KloGumoFieldBase(player, width, height) {
    // The turn stages and the resolution phases both run at every step.
    SetActivities(true, true);
}

bool ActiveField::HasGarbageDue() const { return player_ && player_->GetCurrentGaugeDue() != 0; }

void ActiveField::Start() {
    KloGumoFieldBase::Start();
    if (!IsOjamaHeld() && HasGarbageDue()) {
        garbageFirst_ = 1;
        turn_.Set(kStageAfterLanding);
    }
}

void ActiveField::ResetCells() {
    KloGumoFieldBase::ResetCells();
    resolveCountdown_ = 0;
    holdFlag_ = 0;
}

Gumo::Obj::GumoObjBase* ActiveField::DropPieceObject(Gumo::Obj::GumoObjBase* part, uint32_t index) {
    Gumo::Obj::GumoObjBase* obj = KloGumoFieldBase::DropPieceObject(part, index);
    if (obj && obj->GetState() == Gumo::kObjFalling) obj->SetState(Gumo::kObjFalling2);
    return obj;
}

void ActiveField::RunTurnStages() {
    if (turn_.IsWaitOver()) {
        if (turn_.Get() == kStageAfterLanding) TurnStageAfterLanding();
        if (turn_.Get() == kStageGarbage) TurnStageGarbage();
        if (turn_.Get() == kStageAfterLanding || turn_.Get() == kStageGarbage) return;
    }
    KloGumoFieldBase::RunTurnStages();
}

void ActiveField::EndTurn(bool toTurns) {
    const ActiveRuleSettings* settings = GetActiveRuleSettings();
    if (!settings || settings->activeTurnEnd == 0) {
        KloGumoFieldBase::EndTurn(toTurns);
        return;
    }
    if (IsActive()) {
        turn_.SetControlActive(false);
        if (toTurns) resolution_.SetRunning(false);
    }
    turn_.Set(6);
}

void ActiveField::BeginResolve() {
    if (player_ && player_->HasThink() && player_->GetThink() && !player_->GetThink()->KeepsPlan()) {
        player_->GetThink()->ResetCounters();
        player_->GetThink()->Update(0);
    }
    EndTurn(false);
    const uint8_t chain = chainCount_;
    chainCount_ = 0;
    RunChainSimulator();
    chainCount_ = chain;
    predictedChain_ = 0;
    if (!HasErasingObject()) {
        turn_.Set(kStageAfterLanding);
    } else {
        allClearPending_ = 1;
    }
}

bool ActiveField::IsEntryBlocked() {
    for (int32_t column = 0; column < static_cast<int32_t>(columnCount_); ++column) {
        if (!IsDeathColumn(column)) continue;
        for (int32_t row = 0; row <= deathRows_ - 2; ++row) {
            if (!IsCellEmpty(column, row)) return true;
        }
    }
    return false;
}

void ActiveField::TurnStageStart() {
    if (!IsToppedOut()) {
        if (IsEntryBlocked()) return;
        if (player_ && player_->HasThink() && player_->GetThink() && !player_->GetThink()->IsThinking()) {
            player_->GetThink()->Update(0);
        }
        if (player_ && player_->GetNext()) player_->GetNext()->StartShift(false);
        turn_.Set(1);
        newTurn_ = 1;
        droppedThisTurn_ = 0;
        return;
    }
    toppedOut_ = 1;
    const bool quiet = !IsAllClearPending() && !HasErasingObject() && !IsBlockClearing() && !HasFloatingBlob() &&
                       IsShakeIdle();
    if (!quiet || !SyncPoint(0)) return;
    Lose();
}

bool ActiveField::HasFallingObjectInPlay() {
    const int32_t lastRow = static_cast<int32_t>(rowCount_) - 2;
    const int32_t lastColumn = static_cast<int32_t>(columnCount_) - 2;
    for (int32_t row = kFirstWatchedRow; row <= lastRow; ++row) {
        for (int32_t column = 1; column <= lastColumn; ++column) {
            const Gumo::Field::Cell* cell = GetCell(column, row);
            if (cell->object && cell->object->GetState() == Gumo::kObjFalling) return true;
        }
    }
    return false;
}

bool ActiveField::CanStartPiece() {
    if (!IsAllClearPending() || HasErasingObject()) return true;
    return HasFallingObjectInPlay();
}

void ActiveField::TurnStageControl() {
    if (CanStartPiece()) {
        KloGumoFieldBase::TurnStageControl();
        return;
    }
    if (Gumo::Operate::IOperate* operate = player_ ? player_->GetOperate() : nullptr) operate->StepTilt();
}

void ActiveField::RequestPiece() {
    if (turn_.IsHeld()) return;
    if (garbageFirst_) {
        if (IsAllClearPending() || HasErasingObject()) return;
        garbageFirst_ = 0;
    }
    queuedDrop_ = 0;
    SetPhaseWait(kPieceRequestWait);
    turn_.Set(0);
}

void ActiveField::TurnStageAfterLanding() {
    DropQueuedObjects();
    const bool quiet = chainCount_ == 0 && predictedChain_ == 0 && !HasErasingObject();
    turn_.Set(quiet ? kStageGarbage : 6);
}

void ActiveField::TurnStageGarbage() {
    if (!IsOjamaHeld() && HasGarbageDue()) {
        if (HasErasingObject()) return;
        PhaseOjamaCheck();
    }
    turn_.Set(6);
}

void ActiveField::PhaseOjamaCheck() {
    if (IsOjamaHeld() || !HasGarbageDue()) return;
    DropOjama(static_cast<uint16_t>(ojamaPlan_.GetKind()), ojamaPlan_.GetMaxPerDrop());
    garbageFirst_ = 1;
}

void ActiveField::OnAllClear() {
    KloGumoFieldBase::OnAllClear();
    const Gumo::RuleBlock* rules = Rules();
    Gumo::Score::IBase* score = player_ ? player_->GetScore() : nullptr;
    if (rules && score) score->AddScore(GetAllClearFactor() * rules->targetPoints, true);
    StartPhaseTimer(kAllClearPause);
}

bool ActiveField::DropQueuedObjects() {
    const bool dropped = KloGumoFieldBase::DropQueuedObjects();
    if (dropped) {
        queuedDrop_ = 1;
        droppedThisTurn_ = 1;
    }
    return dropped;
}

}  // namespace KloGumo::GameMode

namespace KloGumo::GameMode {

void ActiveField::RunPhases() {
    stepTestCarried_ = 0;
    // At rest: every grid object idle at the last scan and no block group stepping. Then
    // nothing but a grid write (which moves the grid stamp on) changes the answers below.
    const bool gridAtRest = TakeRestScan() && !IsBlockScanNeeded();
    if (IsOver() || StepPhaseTimer()) return;
    bool repeat = phaseRepeat_ != 0;
    if (!repeat && collapseCountdown_ == 0) {
        repeat = TestErasable(gridAtRest);
        // Nothing below changes the grid before the end-of-fall test except sinking block
        // groups, so that test can take this answer when none of them moved.
        stepTestCarried_ = 1;
        stepTestErasable_ = repeat ? 1 : 0;
    }
    if (repeat) {
        phaseRepeat_ = 1;
        if (!SyncPoint(0)) return;
    }
    phaseRepeat_ = 0;
    if (resolveCountdown_ > 0) --resolveCountdown_;
    if (!HasErasingObject()) {
        if (Gumo::Score::IBase* score = player_ ? player_->GetScore() : nullptr) score->BuildTotalDigits();
        if (StartFallIfUnsupported(gridAtRest)) return;
        if (IsActive()) EndTurn(true);
    }
    PhaseFallEnd();
}

template <typename Ask>
bool ActiveField::AskUnlessKnownNo(KnownNo& knownNo, uint8_t& foundFlag, bool gridAtRest, Ask ask) {
    const uint64_t stamp = GridStamp();
    if (gridAtRest && knownNo.known && knownNo.stamp == stamp) {
        foundFlag = 0;  // what the question itself leaves after a no
        return false;
    }
    const bool yes = ask();
    knownNo = {static_cast<uint8_t>(gridAtRest && !yes ? 1 : 0), stamp};
    return yes;
}

bool ActiveField::TestErasable(bool gridAtRest) {
    return AskErasable([this, gridAtRest] {
        return AskUnlessKnownNo(noErasable_, erasableFound_, gridAtRest, [this] { return FindErasable(true); });
    });
}

template <typename Ask>
bool ActiveField::AskErasable(Ask ask) {
    // The test reads only the grid and how its objects link, stand and sink: while neither
    // the grid nor any object has changed since it answered no, it answers no again, even
    // with objects moving.
    const uint64_t grid = GridStamp();
    const uint64_t objects = GetObjectStamp();
    if (UsesStepShortcuts() && lastErasable_.no && lastErasable_.grid == grid && lastErasable_.objects == objects) {
        erasableFound_ = 0;  // what the test itself leaves after a no
        return false;
    }
    const bool yes = ask();
    lastErasable_ = {static_cast<uint8_t>(yes ? 0 : 1), grid, objects};
    return yes;
}

bool ActiveField::StartFallIfUnsupported(bool gridAtRest) {
    return AskUnlessKnownNo(noFall_, fallStarted_, gridAtRest, [this] { return StartFallOfUnsupported(false); });
}

void ActiveField::PhaseFallEnd() {
    const bool groupsSinking = ScanBlockObjects(false);
    const bool carried = stepTestCarried_ != 0 && !groupsSinking;
    stepTestCarried_ = 0;
    if (collapseCountdown_ == 0 &&
        (carried ? stepTestErasable_ != 0 : AskErasable([this] { return FindErasable(true); }))) {
        if (droppedThisTurn_ && erasableFound_) mixFlags_[2] = 1;
        const bool committed = FindErasable(false);
        if (blobErased_) ScoreChainStep();
        allClearShown_ = 0;
        if (linesCleared_ != 0) collapseCountdown_ = kCollapseSteps;
        SendChainAttack();
        if (committed) LogEraseStep();
        resolveCountdown_ = kResolveSteps;
        chainOpen_ = 1;
        const Gumo::RuleBlock* rules = Rules();
        if (rules && rules->Has(Gumo::kRuleChainHold) && player_ && player_->GetOjamaTotal() != 0 &&
            chainCount_ >= rules->chainThreshold) {
            player_->SetStatusFlag(1);
        }
        return;
    }
    if (tSpin_ || tSpinMini_) {
        if (Gumo::Score::IBase* score = player_ ? player_->GetScore() : nullptr) {
            score->AddScore(HandicapPercent() * kLoneSpinPoints / 100, true);
            score->BuildTotalDigits();
        }
        ShowSpin(tSpin_ == 0, 0);
        tSpin_ = 0;
        tSpinMini_ = 0;
    }
    const bool collapsing = collapseCountdown_ > 0;
    if (collapsing) --collapseCountdown_;
    if (collapsing && collapseCountdown_ == 0) {
        CollapseClearedRows();
        if (resolveCountdown_ == 0) resolveCountdown_ = 1;
        return;
    }
    allClearPending_ = 0;
    if (chainCount_ != 0) {
        if (newTurn_ && IsFieldEmpty()) {
            CountAllClear();
            OnAllClear();
            newTurn_ = 0;
        } else {
            allClearShown_ = 0;
        }
    }
    // The chain closes once, when the resolution has been quiet long enough.
    if (resolveCountdown_ < 1 && chainOpen_) {
        chainOpen_ = 0;
        OnChainEnd();
    }
}

void ActiveField::LogEraseStep() {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    if (!manager || !manager->IsRecordingReplay()) return;
    Gumo::ActionRecord record{};
    FillActionRecordMixed(&record, erasableFound_ ? kActionBlobStep : kActionLineStep);
    manager->AddActionLog(record);
}

void ActiveField::PreStepHook() {
    // The chain test first: most steps run outside a chain.
    if (chainCount_ > 0 && resolveCountdown_ <= 1 && !IsStepAborted()) SyncPoint(0);
}

bool ActiveField::CheckOnlineReady() {
    Gumo::IManager* manager = Gumo::IManager::GetCurrent();
    // Off the relay every step goes on, as the base field answers too.
    if (!manager || !manager->IsRelayActive()) return true;
    if (turn_.Get() == kStageGarbage && !IsOjamaHeld() && manager->IsPlaying() &&
        !manager->IsFrameSynced(PlayerIndex(), 0)) {
        return false;
    }
    return KloGumoFieldBase::CheckOnlineReady();
}

}  // namespace KloGumo::GameMode
