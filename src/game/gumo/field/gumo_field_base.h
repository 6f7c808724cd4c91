#pragma once
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "src/game/gumo/action_record.h"
#include "src/game/gumo/chain_attack_record.h"
#include "src/game/gumo/field/chain_statistics.h"
#include "src/game/gumo/field/field_collapse.h"
#include "src/game/gumo/field/field_entry_spin.h"
#include "src/game/gumo/field/field_fall_speed.h"
#include "src/game/gumo/field/field_turn_stages.h"
#include "src/game/gumo/field/field_waits.h"
#include "src/game/gumo/field/field_shakes.h"
#include "src/game/gumo/field/field_listeners.h"
#include "src/game/gumo/field/field_resolution.h"
#include "src/game/gumo/field/gumo_field_listener.h"
#include "src/game/gumo/field/grid_scan_tally.h"
#include "src/game/gumo/field/ojama_drop_plan.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/obj/ojama_base.h"
#include "src/system/task_base.h"
#include "src/system/task_ref.h"

namespace Gumo {
class IManager;
struct RuleBlock;
namespace Player {
class GumoPlayerBase;
}
namespace Field {

// One grid position: the kind standing there and the object, if it has one.
struct Cell {
    uint32_t kind = 0;
    uint32_t attribute = 0;  // 8: a kind given without an object (walls, floor)
    Obj::GumoObjBase* object = nullptr;
    uint8_t column = 0;
    uint8_t row = 0;
    uint16_t index = 0;
};

// Field states.
constexpr uint32_t kStateCreated = 0;
constexpr uint32_t kStateInPlay = 1;
constexpr uint32_t kStateEntry = 2;
constexpr uint32_t kStateEndRequested = 3;
constexpr uint32_t kStateHeld = 4;
constexpr uint32_t kStateWon = 5;
constexpr uint32_t kStateActive6 = 6;
constexpr uint32_t kStateExit = 7;
constexpr uint32_t kStateStopped = 8;
constexpr uint32_t kStateCollapse = 9;
constexpr uint32_t kStateReentry = 10;
constexpr uint32_t kStateLostWaiting = 11;
constexpr uint32_t kStateFinished = 12;
constexpr uint32_t kStateEndPending = 13;

// What the desynchronisation check compares of a field on two machines.
struct SyncRecord {
    uint32_t state = 0;
    uint64_t hash = 0;
};

// Receives the lines of a field's synchronisation report; a marker is two bytes ('x', 'x'
// where the machines differ, 255, 255 where they agree) or null for lines without one.
class SyncTextWriter {
public:
    virtual ~SyncTextWriter() = default;
    virtual void WriteLine(const char* text, const uint8_t* marker) = 0;
};

// The playing field of one player: a grid of cells bounded by wall columns and a floor row,
// the grid objects standing in it, the per-column object lists, the life-cycle states, the
// turn stages and the chain resolution. Every rule set's field derives from it.
class GumoFieldBase : public TaskBase {
public:
    static constexpr int kMaxCells = 300;
    static constexpr uint32_t kLowestCountedRow = 2;

    GumoFieldBase(Player::GumoPlayerBase* player, uint32_t width, uint32_t height, uint32_t layoutKind);
    ~GumoFieldBase() override;

    // --- Data model and construction -------------------------------------------------
    virtual Player::GumoPlayerBase* GetPlayer() const final { return player_; }
    virtual bool Step();
    virtual void SetVisible(bool visible) final { visible_ = visible ? 1 : 0; }
    virtual bool IsVisible() const final { return visible_ != 0; }
    // The bonus phase of the rush rules runs.
    virtual bool IsRushActive() const { return false; }
    virtual void Start();
    virtual void Win();
    virtual void Hold();
    virtual void Stop() final;
    virtual bool IsActive() const final { return state_ >= kStateWon && state_ <= kStateStopped; }
    virtual bool IsStopped() const { return state_ == kStateStopped; }
    virtual void Lose();
    virtual void RequestEnd() final;
    virtual void EndPlay() final;
    virtual void StartEndSequence();
    virtual void RestartOrEnd();
    virtual void Finish();
    virtual bool IsOver() const { return state_ >= kStateCollapse; }
    virtual bool IsLostWaiting() const { return state_ == kStateLostWaiting; }
    // A lost field waiting for the others: it ends (or comes back in) once the game is decided
    // and the manager lets it. The step asks every time; others may ask between steps.
    void StepLostWaiting();
    // Whether the field's own step is running now (its work objects run inside it).
    [[nodiscard]] bool IsInStep() const { return inStep_ != 0; }
    virtual bool IsFinished() const { return state_ == kStateFinished; }
    virtual bool IsEndRequested() const final { return state_ == kStateEndRequested; }
    virtual bool HasToppedOut() const final { return toppedOut_ != 0; }
    virtual bool IsReentering() const final { return state_ == kStateReentry; }
    virtual void StartEntry();
    virtual bool IsEntering() const final { return state_ == kStateEntry; }
    virtual void EraseAllOjama();
    virtual uint32_t GetPhase() const { return resolution_.GetPhase(); }
    virtual void SetPhase(uint32_t phase) final { resolution_.SetPhase(phase); }
    virtual uint32_t GetState() const final { return state_; }
    virtual void SetState(uint32_t state) final { state_ = state; }
    virtual uint32_t GetTurnStage() const final { return turn_.Get(); }
    virtual uint32_t GetColumnCount() const final { return columnCount_; }
    virtual uint32_t GetRowCount() const final { return rowCount_; }
    virtual uint16_t GetBlobCount() const final { return scan_.GetBlobCount(); }
    virtual uint8_t GetColumnBlobCount(uint32_t column) const final;
    virtual void IncrementDropCount() final { ++dropCount_; }
    virtual uint32_t GetDropCount() const final { return dropCount_; }
    virtual float GetSpeed() const final { return fall_.GetSpeed(); }
    virtual float GetNormalSpeed() const final { return fall_.GetNormalSpeed(); }
    virtual void SetSpeedBase(float value) final;
    virtual uint32_t GetSpawnColumn() const { return 3; }
    virtual uint32_t GetSpawnRow() const final { return 3; }
    virtual Vec2 GetLayoutSize() const final { return layoutSize_; }
    virtual Vec2 GetShakeOffset() const final { return displayOffset_; }
    virtual Vec2 GetScale() const final { return scale_; }
    virtual float GetRowValue(int32_t row) const final;
    virtual void SetRowValue(int32_t row, float value) final;
    virtual float GetColumnDrop(int32_t column) const final;
    virtual void SetColumnDrop(int32_t column, float value) final;
    virtual const uint16_t* GetAnimationWords() const final { return spin_.GetAngles(); }
    virtual void SetExitAngleB(uint16_t angle) final { spin_.SetSecondExitAngle(angle); }
    virtual void SetEntryAngle(uint16_t angle) final { spin_.SetSpinAngle(angle); }
    virtual uint8_t GetChainCount() const final { return chainCount_; }
    virtual void SetChainCount(uint8_t count) final { chainCount_ = count; }
    virtual uint8_t GetBestChain() const { return bestChain_; }
    virtual void SetBestChain(uint8_t chain) final { bestChain_ = chain; }
    virtual uint8_t GetSimulatedChain() const final { return predictedChain_; }
    virtual uint8_t GetChainsDone() const final { return chainsDone_; }
    virtual uint16_t GetAllClearCount() const { return allClearCount_; }
    virtual void SetAllClearCount(uint16_t count) final { allClearCount_ = count; }
    virtual void Reset();
    virtual void MergeOjamaBlocks() final;
    virtual void SplitOjamaBlocks() final;
    virtual bool HasBusyObject() const final { return scan_.IsBusy(); }
    virtual bool HasErasingObject() const final { return scan_.IsErasing(); }
    virtual void DiscardObject(Obj::GumoObjBase* obj) final;
    virtual void ClearGrid() final;
    virtual bool IsFieldEmpty() const final;
    virtual void PlaceObject(Obj::GumoObjBase* obj) final;
    virtual void SettleObject(Obj::GumoObjBase* obj) final;
    virtual void ReinsertObject(Obj::GumoObjBase* obj) final;
    virtual void RemoveObject(Obj::GumoObjBase* obj) final;
    virtual void DetachObject(Obj::GumoObjBase* obj) final;
    virtual int32_t GetCellIndex(int32_t column, int32_t row) const final;
    virtual Cell* GetCell(int32_t column, int32_t row);
    const Cell* GetCell(int32_t column, int32_t row) const;
    // GetCell's answer without a virtual call inside the grid, where every rule set answers
    // the grid's own cell; outside it the rule set's GetCell decides.
    [[nodiscard]] Cell* FindCell(int32_t column, int32_t row) {
        if (static_cast<uint32_t>(column) >= columnCount_ || static_cast<uint32_t>(row) >= rowCount_) {
            return GetCell(column, row);
        }
        return &cells_[static_cast<size_t>(column) + static_cast<size_t>(row) * columnCount_];
    }
    [[nodiscard]] const Cell* FindCell(int32_t column, int32_t row) const {
        return const_cast<GumoFieldBase*>(this)->FindCell(column, row);
    }
    virtual Cell* GetCellByIndex(int32_t index) final;
    virtual bool IsCellEmpty(int32_t column, int32_t row) const;
    virtual uint32_t GetLosingRow() const final { return 3; }
    virtual bool IsDeathColumn(int32_t column) const final;
    // How the displays mark the losing columns: 0 with the animated mark, 1 and 2 not at all
    // (a field whose losing columns mean nothing to its player).
    static constexpr uint8_t kMarkAnimated = 0;
    static constexpr uint8_t kMarkHidden = 1;
    static constexpr uint8_t kMarkNone = 2;
    [[nodiscard]] uint8_t GetMarkMode() const { return markMode_; }
    void SetMarkMode(uint8_t mode) { markMode_ = mode; }
    virtual bool IsToppedOut() const;
    virtual bool StartFallOfUnsupported(bool onlyTest);
    virtual bool HasFloatingBlob() const final;
    virtual bool FindErasable(bool checkOnly);
    virtual void ProbeLandingHeights() final;
    virtual void UpdateErasePreview() final;
    virtual void ClearErasePreview() final;
    virtual bool IsSideBlocked(Obj::GumoObjBase* obj, float fraction, int32_t columnOffset, float whole) final;
    virtual bool IsMoveBlocked(Obj::GumoObjBase* obj, int32_t columnOffset, int32_t rowOffset, float* outY) final;
    virtual bool CheckObjCollision(Obj::GumoObjBase* obj, float* y) final;
    virtual bool IsSupported(Obj::GumoObjBase* obj) const;
    virtual void UpdateObjEdges(Obj::GumoObjBase* obj) final;
    virtual void UpdateStackSquash(Obj::GumoObjBase* obj);
    // Moves on with every write of a cell outside the column stamps (and, through
    // NoteFallStateChanged, with each start or end of a fall not known to weigh on one column
    // only): an object whose squash came to rest at the stamp (and its column's) still has the
    // same stack above it.
    void NoteStackChanged() {
        NoteFallStateChanged();
        ++gridStamp_;
    }
    // NoteStackChanged for an object that starts or ends a fall: its cell and the list stay as
    // they were, only what weighs on the stacks changes (the grid stamp stays).
    void NoteFallStateChanged() {
        if (++stackStamp_ == 0) stackStamp_ = 1;
    }
    // NoteFallStateChanged for the object given: only cells of its own column ever hold a grid
    // blob, so it weighs only on that column's stacks, and only that column moves on (and is
    // walked again). A piece's part or a big block may be held by cells of other columns:
    // every column moves on.
    void NoteFallStateChangedOf(const Obj::GumoObjBase& obj);
    // A write of a cell in the column that may change whether it weighs on the cell below:
    // only the stacks of that column change (a cell given by a rule set outside the grid moves
    // every column on).
    void NoteColumnStackChanged(uint32_t column) {
        NoteColumnTouched(static_cast<int32_t>(column));
        MoveColumnStampOn(column);
    }
    // NoteColumnStackChanged for a write of the cell at the row.
    void NoteCellStackChanged(uint32_t column, int32_t row) {
        NoteCellTouched(static_cast<int32_t>(column), row);
        MoveColumnStampOn(column);
    }
    // Something the scan's walk of the column reads (a cell, the list, a resting object) may
    // have changed: the scan walks it again instead of adding what the last walk added.
    void NoteColumnTouched(int32_t column) { scan_.TouchColumn(column); }
    // NoteColumnTouched for a write of the cell at the row, or of a resting object standing in
    // it: the run of resting objects at the bottom of the column is passed over again while
    // the row lies above it.
    void NoteCellTouched(int32_t column, int32_t row) { scan_.TouchColumnAt(column, row); }
    // Moves on whenever an object starts or stops standing (idle or landing) or being settled,
    // its link block changes, or what a rule set adds to them: with the grid's own changes,
    // equal numbers mean the field's objects answer the group and row tests as they did.
    void NoteObjectChanged() { ++objectStamp_; }
    [[nodiscard]] uint64_t GetObjectStamp() const { return objectStamp_; }
    // The step's shortcuts (on unless turned off): the squash step passes over an object whose
    // stack and squash are as they came to rest, and a rule set may take again an answer of
    // its resolution whose inputs have not changed. Off, the step takes the full path, which
    // the shortcuts are checked against; a field's frames are the same either way.
    // Off, no listed object keeps a resting mark (and the scan sets none): the scan passes
    // over marked objects without asking for the shortcuts.
    void SetStepShortcuts(bool on);
    [[nodiscard]] bool UsesStepShortcuts() const { return stepShortcuts_ != 0; }
    // Whether the object's squash step would leave its squash as it is: it came to rest at
    // the current stamps (the field's and its column's), in the cell the object is in now, and
    // nothing has moved it since. A squash at rest lies in the grid: its column is one.
    [[nodiscard]] bool IsStackSquashAtRest(const Obj::GumoObjBase& obj) const {
        const Obj::GumoObjBase::SquashRest& rest = obj.GetSquashRest();
        return rest.stamp == stackStamp_ && stepShortcuts_ && obj.GetStackSquash() == rest.squash &&
               rest.row == obj.GetRow() && rest.column == obj.GetColumn() &&
               rest.columnStamp == columnStamps_[static_cast<uint8_t>(rest.column)];
    }
    // IsStackSquashAtRest for an object that has rested since its squash came to rest: the
    // resting mark already keeps its squash and cell as they were then, so only the stamps
    // can have moved on.
    [[nodiscard]] bool IsStackSquashStillAtRest(const Obj::GumoObjBase& obj) const {
        const Obj::GumoObjBase::SquashRest& rest = obj.GetSquashRest();
        return rest.stamp == stackStamp_ && rest.columnStamp == columnStamps_[static_cast<uint8_t>(rest.column)];
    }
    // For an object whose squash came to rest under this class's squash step and that has
    // rested since, once the stamps have moved on: whether that step would still find the
    // squash at rest (the cells above weigh as they did). If so the squash comes to rest at
    // the current stamps, as the step would leave it, and the object keeps resting.
    [[nodiscard]] bool RenewsStackSquashRest(Obj::GumoObjBase& obj) const;
    virtual void LinkWithNeighbours(Obj::GumoObjBase* obj);
    virtual void Unlink(Obj::GumoObjBase* obj);
    virtual void RefreshAllLinks() final;
    virtual void UnlinkAll() final;
    virtual Obj::GumoObjBase* ReplaceCellObject(int32_t column, int32_t row, uint32_t kind, uint32_t state) final;
    virtual void LoadPattern(const uint32_t* codes);
    virtual Obj::GumoObjBase* DropObjInColumn(int32_t column, uint32_t kind, float delay) final;
    virtual void DropPattern(const uint32_t* codes, int32_t width, int32_t height) final;
    virtual Obj::GumoObjBase* DropPieceObject(Obj::GumoObjBase* part, uint32_t index);
    // The row itself unless a settled object holds its cell, else the nearest row above it
    // whose cell no settled object holds.
    int32_t FirstFreeRowAtOrAbove(int32_t column, int32_t row) const;
    // The controlled piece turned (counter-clockwise when the flag is set). Rule sets that keep
    // turn statistics count here; the blob field keeps none.
    virtual void CountRotation(bool /*counterClockwise*/) {}
    // The controlled piece was hard-dropped.
    virtual void CountHardDrop() final { ++hardDropCount_; }
    virtual void DropOjama(uint16_t kind, uint16_t max);
    virtual void SetOjamaKind(uint32_t kind) final { ojamaPlan_.SetKind(kind); }
    // Lays out count garbage units over the columns.
    virtual void PlanOjamaDrop(uint8_t kind, uint32_t count) final;
    // Draws a new column order when the rule asks for random garbage columns.
    virtual void ShuffleColorOrder(uint32_t width) final;
    // Creates one falling garbage object above the column's stack.
    virtual Obj::GumoObjBase* ApplyOjamaFallPower(int32_t column, uint32_t kind, uint32_t landingCue, int32_t power,
                                                  uint32_t index);
    // The 0..255 strength of a drop of count units.
    virtual uint32_t GetFieldDamage(uint32_t kind, uint32_t count) final;
    virtual void PlayCueOnce(int32_t column, int32_t row, float strength, uint32_t cue);
    virtual void SpreadLandingImpact(int32_t column, int32_t row, float strength);
    virtual void SpreadColumnShake(int32_t column, int32_t row, float amount) final;
    virtual void ResetShake() final;
    virtual bool IsShakeIdle() const final;
    virtual void StartShake(uint32_t strength) final;
    virtual void StartVerticalShake(int32_t amount) final;
    virtual void StartColumnShake(int32_t column, int32_t amount) final;
    virtual void StartImpactShake(int32_t amount) final;
    virtual void SetFallTick(float tick) final { fall_.SetTick(tick); }
    virtual float GetFallTick() const final { return fall_.GetTick(); }
    virtual uint8_t GetFallStepValue() const final { return fall_.GetStepValue(); }
    virtual float GetFallAcceleration() const final { return fall_.GetFreeFallAcceleration(); }
    virtual float GetFallStartSpeed() const final { return fall_.GetFreeFallStartSpeed(); }
    virtual void PlayCue(uint32_t cue) final;
    virtual uint32_t Random(uint32_t n) final;
    virtual void ReportEffect(Obj::GumoObjBase* obj) final;
    virtual uint8_t GetCapturedPlayerState(uint32_t playerIndex) const final;
    virtual void SetCapturedPlayerState(uint32_t playerIndex, uint8_t value) final;
    virtual uint32_t GetUserValue() const final { return userValue_; }
    virtual void SetUserValue(uint32_t value) final { userValue_ = value; }
    virtual const uint8_t* GetAllClearFlags() const final { return allClearFlags_; }
    virtual int32_t GetFloatCheckRow() const { return static_cast<int32_t>(kLowestCountedRow); }
    virtual void AddChainEffect(const ChainAttackRecord& record, uint32_t value);
    virtual void ReportChainStep(Vec2 position, uint32_t count);
    // A chain step for the cut-ins and voices: the step, the chain it is foreseen to reach and
    // the attack level of its voice (0: a chain voice).
    virtual void ReportEraseStep(uint32_t a, uint32_t b, uint32_t attackLevel);
    virtual void ReportSpecialCue() final;
    virtual void ReportWin();
    virtual void ReportLose() final;
    virtual void SetSuspended(bool on) { suspended_ = on ? 1 : 0; }
    virtual bool IsSuspended() const final { return suspended_ != 0; }
    virtual void EndTurn(bool requestNext);
    virtual void SetFallLevelFromRecord(const uint8_t* record);
    virtual void SetTurnHold(bool on) final { turn_.SetHeld(on); }
    virtual bool ResumeTurn() final;
    virtual bool IsTurnDone() const final;
    virtual bool HasPendingAction() const final { return false; }
    virtual void DisableAllClearSeed(bool on) final { noAllClearSeed_ = on ? 1 : 0; }
    virtual uint32_t CountCellsOfKind(uint32_t kind) const final;
    virtual Vec2* GetColumnItem(uint32_t kind) final;
    virtual void ReportEraseEffect(uint32_t targetSeat, uint32_t chain, uint32_t amount, bool direct);
    virtual void AdvanceLevelByErased();
    virtual void LevelUp();
    virtual uint8_t GetFallLevel() const final { return fall_.GetLevel(); }
    virtual void SetFallLevel(uint32_t level) final;
    virtual void ApplyFallLevel(uint32_t index);
    virtual uint8_t GetLevelCounter() const final { return fall_.GetIndex(); }
    virtual void SetSpeedUpLevel(uint32_t level) final;
    virtual void RecomputeSpeed() final;
    virtual uint8_t GetSpeedUpLevel() const final { return fall_.GetSpeedUpLevel(); }
    virtual void ExportCellCodes(uint32_t* codes, uint16_t* indexes, uint32_t* count) final;
    virtual uint8_t GetColumnObjectCount(int32_t column) const final {
        return IsPlayableColumn(column) ? scan_.GetShownCount(column) : 0;
    }
    virtual void DecrementColumnObjectCount(int32_t column) final;
    virtual Obj::GumoObjBase* const* GetColumnObjects(int32_t column) const final;
    virtual uint16_t GetFlyingOffCount() const final { return scan_.GetFlyingCount(); }
    virtual Obj::GumoObjBase* const* GetFlyingOffObjects() const final { return scan_.GetFlying(); }
    virtual void AddToColumnCount(Obj::GumoObjBase* obj) final;
    virtual uint32_t GetLookStepIndex() const final { return lookStepIndex_; }
    void SetLookStepIndex(uint32_t index) { lookStepIndex_ = index; }
    using EraseHook = void (*)(GumoFieldBase* field, Cell* cell, void* context);
    virtual void SetEraseHook(EraseHook hook, void* context) final;
    virtual bool CanAct() const final { return !suspended_ && turn_.IsControlActive(); }
    virtual bool ShouldRunPhases() const final;
    virtual bool IsEndReady() const { return endReady_ != 0; }
    virtual void BeginChain();
    virtual void ClearEndReady() final { endReady_ = 0; }
    virtual uint8_t GetLastChainLength() const final { return lastChain_; }
    virtual uint32_t GetChainCueDefault(uint32_t n) const { return GetChainCueHigh(n); }
    virtual uint16_t GetIdleAnimationCell() const final { return idleCell_; }
    virtual void AddToBudget(int32_t amount) final { budget_ += amount; }
    virtual int32_t GetBudget() const final { return budget_; }
    virtual uint32_t GetSimulatedValue() const final { return simulatorValue_; }
    virtual uint8_t GetDropFlag() const final { return dropFlag_; }
    virtual uint8_t GetRoundFlag() const final { return 0; }
    virtual void CountResult(bool flag) final;
    virtual void SetChainVoiceKind(uint32_t kind) final { chainVoiceKind_ = kind; }
    virtual uint32_t GetFrame() const final { return frame_; }
    virtual TaskBase* GetWorkTask(uint32_t index) const final { return index < 3 ? workTasks_[index] : nullptr; }
    virtual void RunWorkTask(uint32_t index) final;
    virtual void RunWorkTasks();
    virtual void CreateWorkTasks() final;
    virtual void SetEndReady(uint32_t units) final;
    virtual void SetPhaseHold(bool on) final { resolution_.SetHeld(on); }
    virtual void AbortStep() final;
    virtual bool IsStepAborted() const final { return stepGoesOn_ == 0; }
    virtual bool SyncPoint(uint32_t window);
    virtual bool SyncPoint2(uint32_t window, uint32_t value);
    virtual uint32_t GetEntertainmentLevel(uint32_t value, uint32_t* threshold, uint32_t* remainder);
    virtual void ClearForRestart();
    virtual bool IsAllClearPending() const { return allClearPending_ != 0; }
    virtual uint8_t GetMaxErasedPerPass() const final { return chainStats_.GetMostErasedInPass(); }
    virtual bool IsGoalReached() const final;
    virtual void ResetEntryAnimation() final;
    // No seat's field charges: every seat holds a field of this class, and its charge is fixed.
    static constexpr uint32_t kChargeValue = 0;
    static constexpr uint32_t kChargeWarningLevel = 30;
    static constexpr bool kFieldsCanCharge = kChargeValue >= kChargeWarningLevel;
    virtual uint32_t GetChargeValue() const final { return kChargeValue; }
    // Frames of fever time left (none in the base field), and whether they run short.
    virtual uint32_t GetRemainingTime() const { return 0; }
    virtual bool IsTimeShort() const { return false; }
    // The tutorial hears of a chain's start and end.
    virtual void NotifyChainStartTutorial();
    virtual void NotifyChainEndTutorial();
    // 0 blob field, 1 four-block field, 2 mixed field.
    virtual uint32_t GetFieldType() const { return 0; }
    // A value the projectiles of this field carry to their hit effect.
    virtual uint32_t GetFireValue() const final { return 0; }
    // Told when an attack of this field's player arrives at a target (the four-block
    // fields count it; the blob field does nothing).
    virtual void OnOwnAttackArrived() final {}
    virtual uint8_t* GetVisitedFlags() final { return visited_.data(); }
    virtual void ClearVisitedFlags() final;
    virtual Cell** GetGroupBuffer() final { return groupQueue_.data(); }
    virtual void OnFieldEvent(uint32_t kind, int32_t value);
    virtual void AddStepObserver(StepObserver* observer) final;
    virtual void RemoveStepObserver(StepObserver* observer);
    virtual void ConfirmSync();

    // --- Turn stages ----------------------------------------------------------------------
    virtual void BeginResolve();
    virtual void SetPhaseWait(uint32_t frames) final;
    virtual void TurnStageStart();
    virtual void TurnStageControl();
    virtual void TurnStageLanded() final;
    virtual void TurnStageResolve();
    virtual void RequestPiece();
    virtual void RunTurnStages();
    virtual bool IsStageDone(uint32_t stage) const final;
    virtual void RunChainSimulator() final;

    // --- Chain resolution ----------------------------------------------------------------
    virtual void RecordChainLength(uint8_t chain) final;
    virtual void EraseObjects(Cell* cell, uint32_t count) final;
    virtual void EraseCell(Cell* cell, float delay) final;
    virtual void EraseOjamaInCell(Cell* cell);
    virtual void RunPhases();
    virtual bool StepPhaseTimer();
    virtual void StartPhaseTimer(float duration);
    virtual void PhaseBegin() final;
    virtual void PhaseIdle() final;
    virtual void PhaseFallEnd();
    virtual void PhaseAllClearCheck();
    virtual void PhaseOjamaCheck();
    virtual void PhaseOjamaFall() final { resolution_.SetPhase(10); }
    virtual void PhaseSpecial();
    virtual bool PhaseTurnEndCheck();
    virtual void Phase6Hook() {}
    virtual void Phase7Hook() {}
    virtual bool CanDropOjama();
    virtual bool IsPhaseDone(uint32_t phase) const final;
    virtual void TurnEnd();
    virtual void OnChainEnd();
    virtual void ScoreChainStep();
    virtual void SendChainAttack();
    virtual uint32_t CollectGroup(Cell* start) final;
    virtual bool DropChainSeed();
    virtual void OnAllClear();
    virtual uint32_t GetChainScore() final;
    virtual void CountAllClear() final;
    virtual uint32_t GetChainCueHigh(uint32_t n) const final;
    virtual uint32_t GetChainCueLow(uint32_t n) const final;
    virtual uint32_t GetCycleCue(int32_t n) const final;

    // --- Object registry and grid scan ---------------------------------------------------
    virtual void InsertInColumn(uint8_t column, Obj::GumoObjBase* obj) final;
    virtual void RemoveFromColumn(uint8_t column, Obj::GumoObjBase* obj) final;
    virtual Obj::GumoObjBase* CreateObject(int32_t column, int32_t row, uint32_t kind);
    // The sizes of the objects CreateObject makes (and any other cell object the field makes).
    [[nodiscard]] virtual std::span<const std::size_t> CellObjectSizes() const;
    // The sizes of the rules' works a chain step of the field makes (its effect task, its
    // attacks, the chain's end, a one-entry attack list).
    [[nodiscard]] virtual std::span<const std::size_t> ChainStepWorkSizes() const;
    // Reserves the recycled blocks of a cell object of each size for every cell a column may
    // stack, and of the chain step works for as many as may be alive, once a field: called as
    // the match takes the field, so that nothing of the field's play asks a heap for memory.
    // The field's end releases them.
    void ReserveObjectBlocks();
    virtual Obj::GumoObjBase* SpawnObject(int32_t column, int32_t row, uint32_t kind, uint32_t state) final;
    virtual void BindCellObject(Cell* cell, Obj::GumoObjBase* obj);
    virtual void ClearCell(Cell* cell);
    // Puts back a cell's copy taken before a probe moved objects through it; a field that keeps
    // tallies of its cells updates them here.
    virtual void RestoreCell(Cell* cell, const Cell& saved);
    virtual void ResetCells();
    virtual void ScanGrid();
    virtual void ResolveObjInColumn(Obj::GumoObjBase* obj, bool bind);
    virtual void SettleObjInFreeCell(Obj::GumoObjBase* obj, bool bind) final;
    virtual void CountMarkedObjects() final;

    // --- Shakes, idle blink and watches --------------------------------------------------
    virtual void StepShakes() final;
    virtual void UpdateEntryAnimation();
    virtual void UpdateExitAnimation() final;
    virtual void UpdateLoseCountdown();
    virtual void UpdateIdleAnimation() final;
    virtual bool CheckOnlineReady();
    virtual void UpdateTargets() final;
    virtual bool IsInPlay() const final;
    virtual bool CanWinOnline() const final { return true; }
    virtual uint32_t GetPlayerGauge() const;
    virtual uint32_t AdjustChainAttack(uint32_t units) { return units; }
    virtual void SetWaitFrames4(uint32_t frames) final { waits_.SetFourth(frames); }
    virtual uint32_t GetWaitFrames4() const final { return waits_.GetFourth(); }
    virtual void ApplyTunables();
    virtual void AllocateWorkBuffers() final;
    virtual void ResetDeathColumns();
    virtual void ResetObject(Obj::GumoObjBase* obj) final;
    virtual void ResetShakeThunk() final { ResetShake(); }
    virtual void ClearTurnCounters();
    virtual void CountErasedObject() final { chainStats_.CountErasedObject(); }
    virtual float GetLoseFallHeight() const { return 15.0f; }
    // The rows of the layout height at rest, the rows the field shows; the entry, exit and
    // collapse animations turn the field about half of them.
    virtual float GetLayoutRows() const { return static_cast<float>(rowCount_ - 4); }
    virtual void DropStoredPattern();

    // Hooks that derived rule sets fill; the base does nothing. The two a step calls mark
    // themselves on their first call, so that a field without its own skips the call from then on.
    virtual void OnStepBeforePhases() { defaultStepHooks_ |= kDefaultBeforePhases; }
    virtual void OnStepAfterTurns() { defaultStepHooks_ |= kDefaultAfterTurns; }
    virtual void OnStepAfterScan() final {}
    virtual bool NeedsStepSync() const final { return false; }
    virtual void OnGridCleared() final {}
    virtual void OnReset() final {}
    virtual void OnPieceRequested() final {}

    // --- Non-virtual operations ----------------------------------------------------------
    void DumpSyncInfo(SyncTextWriter& writer, const SyncRecord& local, const SyncRecord& remote) const;
    void AddListener(GumoFieldListener* listener);
    void RemoveListener(GumoFieldListener* listener);
    void NotifyEvent(uint32_t kind, int32_t value);
    void NotifyFieldChanged();
    void HaltTurns();
    void ResumePlay();
    void CapturePlayerStates();
    uint32_t EstimateSettleFrame();
    bool IsLosingCellBlocked() const;
    // No field of the match plays on (every one is over, has won or has stopped).
    bool IsGameDecided() const;
    // A lost field's end: finished, and the scene told that its loss has been shown.
    void FinishLostField();
    Obj::GumoObjBase* GetLandedObject(uint32_t index) const { return index < 4 ? landed_[index] : nullptr; }
    bool HasLandedObjects() const;
    void ClearLandedObjects();
    void EraseRememberedObjects();
    // Lets the skill brain's once-per-piece move timings fire again (a skill changed the piece).
    void ClearSkillMoveFlags() { turn_.ClearMoveMarks(); }
    void RestartWithStoredPattern();
    void ScanGridThunk() { ScanGrid(); }
    void SpendBudget(uint32_t amount);
    void FillActionRecord(ActionRecord* record, uint8_t kind, uint32_t value) const;
    void FillActionRecordByte(ActionRecord* record, uint8_t value) const;
    void FillActionRecordPair(ActionRecord* record, uint8_t a, uint8_t b) const;
    void FillActionRecordValue(ActionRecord* record, uint8_t kind, uint32_t value) const;
    void LogAllClearAction();
    void LogRoundValueAction(uint32_t value);
    void LogRoundTotalAction(uint32_t value);
    int32_t RowFromPosition(float y) const { return firstVisibleRow_ + static_cast<int32_t>(y); }
    float PositionFromRow(int32_t row) const { return static_cast<float>(row - firstVisibleRow_); }
    uint32_t GetInnerRowCount() const { return rowCount_ - 2; }
    uint32_t GetLayoutKind() const { return layoutKind_; }
    int32_t GetFirstVisibleRow() const { return firstVisibleRow_; }
    int32_t GetLastVisibleRow() const { return lastVisibleRow_; }
    uint32_t GetInnerWidth() const { return columnCount_ - 2; }
    Obj::GumoObjBase* GetColumnHead(int32_t column) const;
    uint8_t GetColumnOrder(uint32_t index) const { return ojamaPlan_.GetColumnOrder(index); }
    uint32_t GetColumnOrderSize() const { return ojamaPlan_.OrderSize(); }
    uint8_t GetOrderPosition() const { return ojamaPlan_.GetPosition(); }
    void SetOrderPosition(uint8_t position) { ojamaPlan_.SetPosition(position); }
    uint8_t GetDropsInColumn(uint32_t column) const { return ojamaPlan_.GetDropsInColumn(column); }
    const uint8_t* GetSenderCounts() const { return ojamaPlan_.GetSenderCounts(); }
    uint8_t GetOjamaDroppedBefore() const { return ojamaPlan_.GetDroppedBefore(); }
    void IncrementActiveOjama() { scan_.CountActiveOjama(); }
    uint32_t GetActiveOjamaCount() const { return scan_.GetActiveOjama(); }
    uint32_t GetAllClearFactor() const { return allClearFactor_; }
    void SetAllClearFactor(uint32_t factor) { allClearFactor_ = factor; }
    uint32_t GetTotalErased() const { return chainStats_.GetTotalErased(); }
    uint32_t GetMultiColourPasses(uint32_t colours) const;
    uint32_t GetSecondStepColourCount(uint32_t colour) const;
    uint32_t GetBigChainCount(uint32_t index) const { return chainStats_.GetBigChainCount(index); }
    uint32_t GetChainHoldCount() const { return chainHoldCount_; }
    uint32_t GetSentThisChain() const { return sentThisChain_; }
    uint32_t GetAttackCarry() const { return attackCarry_; }
    uint32_t GetAllClears() const { return allClears_; }
    uint8_t GetAllClearBonus() const { return allClearBonus_; }
    uint8_t GetPassColours() const;
    uint8_t GetErasedThisPass() const { return chainStats_.GetPassErased(); }
    bool IsPhaseHold() const { return resolution_.IsHeld(); }
    float GetPhaseTimer() const { return resolution_.GetTimer(); }
    uint32_t GetStageWait() const { return turn_.GetWait(); }
    uint32_t GetControlWait() const { return waits_.GetControl(); }
    uint32_t GetSoundWait() const { return waits_.GetSound(); }
    uint32_t GetProjectileWait() const { return waits_.GetProjectile(); }
    uint32_t GetEffectWait() const { return waits_.GetEffect(); }
    float GetOjamaFallPower() const { return waits_.GetOjamaFallPower(); }
    uint8_t GetOjamaDropped() const { return ojamaPlan_.GetDropped(); }
    uint32_t GetControlStartFrame() const { return turn_.GetControlStartFrame(); }
    uint16_t GetMaxPerDrop() const { return ojamaPlan_.GetMaxPerDrop(); }
    uint32_t GetOjamaKind() const { return ojamaPlan_.GetKind(); }
    const ShakeRecord& GetHorizontalShake() const { return shakes_.Horizontal(); }
    const ShakeRecord& GetVerticalShake() const { return shakes_.Vertical(); }
    const ShakeRecord& GetColumnShake(int32_t column) const;
    float GetColumnShakeOffset(int32_t column) const;
    float GetCollapseSpeed(int32_t column) const { return collapse_.GetSpeed(column); }
    void SetPatternPending(bool on) { patternPending_ = on ? 1 : 0; }
    bool IsPatternPending() const { return patternPending_ != 0; }
    uint32_t* GetStoredPattern() { return storedPattern_; }
    bool IsTimeUp() const { return turn_.IsTimeUp(); }
    uint32_t GetTimeUpFrame() const { return turn_.GetTimeUpFrame(); }
    uint8_t GetCounterFlag() const { return counterFlag_; }
    uint32_t GetCounterWatch() const { return counterWatch_; }
    uint8_t GetAllClearLevelBonus() const { return allClearLevelBonus_; }
    void SetAllClearLevelBonus(uint8_t on) { allClearLevelBonus_ = on; }
    uint32_t GetResultCounter(uint32_t index) const { return index < 2 ? resultCounters_[index] : 0; }
    bool IsSyncWait() const { return turn_.IsSyncWait(); }
    bool IsSyncConfirmed() const { return turn_.IsSyncConfirmed(); }
    uint8_t GetBrainHint() const { return brainHint_; }
    void SetBrainHint(uint8_t value) { brainHint_ = value; }
    bool IsChargeWarningShown() const { return chargeWarningShown_ != 0; }
    void SetSyncPending(bool on) { syncPending_ = on ? 1 : 0; }
    uint32_t GetFallSpeedOfDroppedParts() const;
    float GetDroppedPartFallSpeed() const { return fall_.GetDroppedPartSpeed(); }
    float GetDroppedPartFallAccel() const { return fall_.GetDroppedPartAcceleration(); }
    void SetDroppedPartFall(float speed, float accel) { fall_.SetDroppedPartFall(speed, accel); }
    uint8_t GetAttackSentThisTurn() const { return firstOffsetDone_; }
    // Whether the chain had already attacked when its latest step attacked.
    uint8_t GetAttackStartedFlag() const { return attackStarted_; }
    uint8_t GetWatchedBestChain() const { return bestWatchChain_; }
    uint32_t GetHardDropCount() const { return hardDropCount_; }

protected:
    // The column's first object above those that stand where their last updates put them, each
    // resting on the cell below it (every object, or a run of them from the bottom, at rest
    // since the scan's last walk of the column): the test for unsupported objects starts there.
    [[nodiscard]] Obj::GumoObjBase* FirstNotStandingAsUpdated(int32_t column) const {
        const size_t at = static_cast<size_t>(column);
        const Obj::GumoObjBase* last = scan_.LastStandingAsUpdated(column, gridStamp_, columnLast_[at]);
        return last ? last->GetNextInColumn() : columnFirst_[at];
    }
    // Every write of a column's list head goes here, so the count of listed columns follows.
    void SetColumnHead(size_t column, Obj::GumoObjBase* obj);
    // Which of the field's two activities run from this step on: the resolution phases and
    // the piece's control.
    void SetActivities(bool phases, bool control) {
        resolution_.SetRunning(phases);
        turn_.SetControlActive(control);
    }
    // Time ran out at the player's frame given: the turn ends and neither activity runs.
    void StopAtTimeUp(uint32_t frame);
    const RuleBlock* Rules() const;
    uint8_t PlayerIndex() const;
    uint32_t PlayerFrame() const;
    bool IsGumoPlayer() const;
    bool HasThink() const;
    int32_t InnerWidth() const { return static_cast<int32_t>(columnCount_) - 2; }
    bool IsPlayableColumn(int32_t column) const { return column >= 1 && column <= InnerWidth(); }
    void DestroyObject(Obj::GumoObjBase* obj);
    void TellListenersLanding();
    void CollectWorkTasksForRestart();
    template <typename Tell>
    void TellEveryListenerOnce(Tell tell) {
        listeners_.TellEveryOnce(tell);
    }
    float TopOfCell(const Cell& cell, int32_t row) const;
    // The blob rules' support: the cell below holds something that is not falling, whose top
    // the object reaches. Inline, for the every-step walks of the rule sets that add to it.
    [[nodiscard]] bool RestsOnCellBelow(const Obj::GumoObjBase& obj) const;
    // ScanGrid's scan of every playable column, walking the objects each one lists.
    void ScanListedColumns();
    // ScanGrid's walk of one column that holds an object; floatCheckRow is the field's
    // GetFloatCheckRow, read once for the whole scan.
    void ScanColumn(int32_t column, int32_t floatCheckRow);
    // The cell an object's update rests it on, when it lies inside the grid (else null).
    [[nodiscard]] const Cell* CellBelowInGrid(const Obj::GumoObjBase& obj) const {
        const int32_t row = std::min<int32_t>(obj.GetRow(), static_cast<int32_t>(rowCount_) - 2) + 1;
        if (obj.GetRow() < 0 || static_cast<uint32_t>(obj.GetColumn()) >= columnCount_) return nullptr;
        return &cells_[static_cast<size_t>(obj.GetColumn()) + static_cast<size_t>(row) * columnCount_];
    }
    // What the scan's walk does with a resting object.
    enum class RestStep : uint8_t {
        kUpdate,  // its update runs
        kPass,    // it is passed over: its update would leave it as it is
        kFollow,  // its heights follow the object it rests on, which moved: all its update changes
    };
    // A resting object is passed over when its cell below still holds what it did and the
    // object there, if any, is the one walked just before it (previous) and was passed over
    // (passed: that object, else null) or stands where it stood. It follows that object when
    // only that one moved, in the column walked (the one that lists it).
    [[nodiscard]] RestStep StepAtRest(Obj::GumoObjBase& obj, const Obj::GumoObjBase* passed,
                                      const Obj::GumoObjBase* previous, int32_t column) const;
    // What the update of an object that rests (passed over or following) still does: the idle
    // blink, the garbage count and the glow's fade. Whether it faded a glow.
    bool StepResting(Obj::GumoObjBase& obj, int32_t floatCheckRow);
    // The kFollow step: the heights the object's update would give it on the object it rests
    // on, and the touch of its cell that the update's first write makes.
    void FollowRestedOn(Obj::GumoObjBase& obj);
    // After the scan's update of an object of a class whose update it runs itself: the object
    // rests when that update would leave it as it is, on a cell holding nothing or the object
    // walked just before it (previous), or over an empty cell, it is listed in its own column
    // and the step's shortcuts are on.
    void MarkRestAfterUpdate(Obj::GumoObjBase& obj, int32_t column, const Obj::GumoObjBase* previous,
                             bool shortcuts);
    void MoveColumnStampOn(uint32_t column) {
        if (column < columnStamps_.size()) ++columnStamps_[column];
        else NoteStackChanged();
    }
    // After a walk of the column that passed over a run of blobs objects from its bottom up to
    // top, shown of them shown, and then met one it does not pass over: the run is kept with
    // what it reads from outside the column, for the next walk to pass over while nothing
    // touches it.
    void KeepRestingRun(int32_t column, const Obj::GumoObjBase* top, uint8_t blobs, uint8_t shown, uint32_t ojamaBefore,
                        int32_t floatCheckRow);
    // The check behind a replayed run, for assertions: the walk would pass over each object of
    // it and show the objects the run counted.
    [[nodiscard]] bool WalkWouldPassOverRun(int32_t column, const GridScanTally::RestingRun& run);
    // After a walk of the column that passed over every object: whether the next walk would
    // pass over every object again while nothing touches the column (each rests on the cell
    // below in its own column, on the object walked before it or on none, with its squash at
    // rest at the current stamps), and what that walk reads from outside the column.
    [[nodiscard]] bool StaysAtRestWhileUntouched(int32_t column, GridScanTally::RestingColumn& record) const;
    // One object's part of StaysAtRestWhileUntouched: previous is the object walked before it.
    [[nodiscard]] bool RestsInColumnWhileUntouched(const Obj::GumoObjBase& obj, int32_t column,
                                                   const Obj::GumoObjBase* previous) const;
    // The end of a column's walk that passed over every object: the column's resting record is
    // kept when the next walk would pass over every object too.
    void KeepIfStaysAtRest(int32_t column, uint32_t ojamaBefore, int32_t floatCheckRow);
    // The check behind a replayed column, for assertions: the walk would pass over every object
    // of it, each update would leave its object as it is, and it shows the objects the record
    // counted.
    [[nodiscard]] bool WalkWouldPassOverWhole(int32_t column);
    // The check of a passed-over object: its base update leaves it as it is.
    static bool UpdateLeavesAsIs(Obj::GumoObjBase& obj);
    // The objects resting on the cell at column, row that weigh on it (none to three), when
    // the cells above it lie inside the grid; -1 when one lies outside (the rule set's GetCell
    // answers those).
    [[nodiscard]] int32_t CountStackedAboveInGrid(int32_t column, int32_t row) const;
    // The squash step's record of the object's squash in its cell at row: at rest, it holds
    // the current stamps (the field's and the column's); else none. Written field by field:
    // the step writes it into the object for every settled object each frame.
    void WriteSquashRest(Obj::GumoObjBase::SquashRest& rest, const Obj::GumoObjBase& obj, int32_t row, float squash,
                         bool atRest) const {
        rest.stamp = atRest ? stackStamp_ : 0;
        rest.columnStamp = atRest ? columnStamps_[static_cast<size_t>(obj.GetColumn())] : 0;
        rest.squash = squash;
        rest.column = static_cast<int8_t>(obj.GetColumn());
        rest.row = static_cast<int8_t>(row);
    }
    // StepShakes once something shakes.
    void StepMovingShakes();
    // UpdateTargets for a blob seat in a match of at most two seats: the opponent's charge warning.
    void UpdateChargeWarning(IManager& manager);
    // UpdateErasePreview for a seat that shows it.
    void PreviewPieceErases();
    // CheckOnlineReady while the relay is active.
    bool IsRelayStepReady(IManager& manager);

    // Geometry.
    Player::GumoPlayerBase* player_;
    uint32_t layoutKind_;
    uint32_t columnCount_;
    uint32_t rowCount_;
    int32_t firstColumn_ = 1;
    int32_t firstVisibleRow_ = 3;
    int32_t layoutValueA_ = 12;
    int32_t layoutValueB_ = 22;
    int32_t lastVisibleRow_;

    // The recycled blocks reserved for the field's objects and works, released with the field.
    std::span<const std::size_t> reservedObjectSizes_;
    std::size_t reservedObjectBlocks_ = 0;
    std::span<const std::size_t> reservedWorkSizes_;

    // Grid and column lists.
    std::vector<Cell> cells_;
    std::vector<Obj::GumoObjBase*> columnFirst_;
    std::vector<Obj::GumoObjBase*> columnLast_;
    // The playable columns whose list holds an object, kept as the heads change: the scan of
    // a grid that lists none (a four-block seat's) ends at it.
    int32_t listedInnerColumns_ = 0;
    GridScanTally scan_;
    uint32_t stackStamp_ = 1;
    // Moved on with the stack stamp but for the starts and ends of falls: the resting runs of
    // objects that do not follow their stacks read only this one.
    uint32_t gridStamp_ = 0;
    // Per column, moved on with every write of one of its cells that may change its weight
    // (see NoteColumnStackChanged).
    std::vector<uint32_t> columnStamps_;
    uint64_t objectStamp_ = 0;
    uint8_t stepShortcuts_ = 1;

    Vec2 positions_[7];
    uint8_t allClearFlags_[2] = {};
    std::vector<uint8_t> deathColumns_;
    uint8_t markMode_ = kMarkAnimated;
    uint8_t stepGoesOn_ = 0;
    uint8_t inStep_ = 0;
    static constexpr uint8_t kDefaultBeforePhases = 0x1;
    static constexpr uint8_t kDefaultAfterTurns = 0x2;
    uint8_t defaultStepHooks_ = 0;
    uint8_t chainCount_ = 0;
    uint8_t bestChain_ = 0;
    uint8_t chainsDone_ = 0;
    uint8_t allClearPending_ = 0;
    uint16_t allClearCount_ = 0;
    int32_t budget_ = 0;
    OjamaDropPlan ojamaPlan_;
    uint32_t frame_ = 0;
    uint32_t state_ = kStateCreated;
    FieldTurnStages turn_;
    FieldResolution resolution_;
    uint8_t suspended_ = 0;
    Vec2 layoutSize_;
    Vec2 scale_{1.0f, 1.0f};
    uint8_t visible_ = 1;
    Vec2 displayOffset_;
    std::vector<float> rowValues_;
    FieldShakes shakes_;
    FieldCollapse collapse_;
    uint8_t capturedStates_[4] = {};
    FieldFallSpeed fall_;
    uint32_t chainVoiceKind_ = 0;
    TaskBase* workTasks_[3] = {nullptr, nullptr, nullptr};
    FieldWaits waits_;
    FieldEntrySpin spin_;
    std::vector<uint8_t> visited_;
    std::vector<Cell*> groupQueue_;
    uint32_t lookStepIndex_ = 0;
    FieldListeners listeners_;
    static constexpr size_t kObserversReserved = 16;
    std::vector<StepObserver*> stepObservers_;
    Obj::GumoObjBase* landed_[4] = {};
    uint8_t syncPending_ = 0;
    uint32_t storedPattern_[200] = {};

    // Chain state.
    uint8_t lastChain_ = 0;
    uint8_t previousChain_ = 0;
    uint8_t allClearShown_ = 0;
    uint8_t allClearBonus_ = 0;
    uint32_t allClears_ = 0;
    ChainStatistics chainStats_;
    uint32_t chainHoldCount_ = 0;
    uint32_t sentThisChain_ = 0;
    EraseHook eraseHook_ = nullptr;
    void* eraseHookContext_ = nullptr;
    uint8_t patternPending_ = 0;
    uint8_t chainEndFlag_ = 0;
    uint8_t noAllClearSeed_ = 0;
    uint32_t attackCarry_ = 0;
    uint32_t counterWatch_ = 0;
    uint8_t counterFlag_ = 0;
    uint8_t endReady_ = 0;
    uint8_t allClearLevelBonus_ = 0;
    uint32_t allClearFactor_ = 30;
    uint8_t firstOffsetDone_ = 0;
    uint8_t attackStarted_ = 0;

    // Turn state.
    uint8_t predictedChain_ = 0;
    uint32_t simulatorValue_ = 0;
    uint8_t toppedOut_ = 0;
    uint8_t brainHint_ = 0;
    uint8_t dropFlag_ = 0;
    uint8_t bestWatchChain_ = 0;

    // Other.
    uint32_t dropCount_ = 0;
    uint32_t userValue_ = 0;
    uint32_t resultCounters_[2] = {};
    uint16_t idleCell_ = 160;
    uint8_t idleCounter_ = 0;
    uint8_t chargeWarningShown_ = 0;
    uint32_t hardDropCount_ = 0;
    // The display's warning task; the reference clears when the display goes first.
    TaskRef chargeWarning_;
};

inline bool GumoFieldBase::RestsOnCellBelow(const Obj::GumoObjBase& obj) const {
    static constexpr float kSupportGap = 0.1f;
    const int32_t row = obj.GetRow();
    if (row < 0) return false;
    const int32_t belowRow = std::min(row, static_cast<int32_t>(rowCount_) - 2) + 1;
    const Cell* below = FindCell(obj.GetColumn(), belowRow);
    if (!below || below->kind == kKindEmpty) return false;
    float top;
    if (below->object) {
        if (below->object->IsFalling()) return false;
        top = below->object->GetPosition().y;
    } else {
        top = PositionFromRow(belowRow);
    }
    return top - (obj.GetPosition().y + obj.GetScale().y) < kSupportGap;
}

// Defined here so that an object's update, which rests every settled object on the cell below
// each frame, inlines it.
[[gnu::always_inline]] inline void GumoFieldBase::UpdateObjEdges(Obj::GumoObjBase* obj) {
    if (obj->GetRow() < 0) return;
    const int32_t row = std::min<int32_t>(obj->GetRow(), static_cast<int32_t>(rowCount_) - 2);
    // The cell is found before anything else is read: only the lookup outside the grid calls
    // out, and nothing else has to live across that call.
    const Cell* below = FindCell(obj->GetColumn(), row + 1);
    const Vec2 scale = obj->GetScale();
    const Vec2 drawScale = obj->GetDrawScale();
    const float centre = static_cast<float>(obj->GetColumn() - firstColumn_) + 0.5f;
    Vec2 pos = obj->GetPosition();
    Vec2 draw = obj->GetDrawPosition();
    pos.x = centre - scale.x / 2.0f;
    draw.x = centre - drawScale.x / 2.0f;
    if (below && below->kind != kKindEmpty) {
        const Obj::GumoObjBase* under = below->object;
        if (!under) {
            const float cellTop = PositionFromRow(row + 1);
            pos.y = cellTop - scale.y;
            draw.y = cellTop - drawScale.y;
        } else if (under->IsFalling()) {
            // A falling object holds nothing up (nor does IsSupported count it): an object
            // that stays while one falls below it (one the fall test passes over, a block its
            // group holds, a piece part passing under a blob above the field) keeps its
            // heights instead of being dragged off its row, where it would hang between rows
            // once the fall has gone by.
        } else if (!under->IsErasing()) {
            pos.y = under->GetPosition().y - scale.y;
            draw.y = under->GetDrawPosition().y - drawScale.y;
        } else {
            pos.y = PositionFromRow(row + 1) - scale.y;
            draw.y = under->GetDrawPosition().y - obj->GetStackSquash();
        }
    }
    obj->SetPosition(pos.x, pos.y);
    obj->SetDrawPosition(draw.x, draw.y);
}

inline void GumoFieldBase::NoteFallStateChangedOf(const Obj::GumoObjBase& obj) {
    const uint32_t column = static_cast<uint8_t>(obj.GetColumn());
    if (column < columnCount_ && obj.GetKind() != kKindBigBlock && obj.IsGridBlobKept()) {
        NoteColumnTouched(static_cast<int32_t>(column));
        MoveColumnStampOn(column);
        return;
    }
    NoteFallStateChanged();
}

// A cell whose content weighs on the object below it: the squash under a stack counts them.
inline bool StacksOnBelow(const Cell& cell) {
    if (cell.kind == kKindEmpty || cell.kind == kKindWall) return false;
    return !(cell.object && cell.object->IsFalling());
}

}  // namespace Field

namespace Obj {

// Defined here so that the field's scan, which runs it for every listed object each frame,
// inlines it together with UpdateObjEdges.
[[gnu::always_inline]] inline bool GumoObjBase::RunBaseUpdate() {
    RefreshState();
    if (stepFn_) {
        if (stepFn_ == &GumoObjBase::StepIdleBlink) StepIdleBlink();
        else (this->*stepFn_)();
    }
    if (state_ == kObjGone) {
        field_->DiscardObject(this);  // may delete this object
        return false;
    }
    if (settled_) {
        StepLook();
        StepStack();
        field_->UpdateObjEdges(this);
        drawX_ += wobbleOffset_;
        return true;
    }
    if (state_ == kObjErasing) {
        drawX_ = x_;
        drawScaleX_ = scaleX_;
        drawScaleY_ = scaleY_;
        return true;
    }
    StepStack();
    drawX_ = x_;
    drawY_ = y_;
    drawScaleY_ = scaleY_ * stackSquash_;
    drawScaleX_ = std::max(2.0f - drawScaleY_, 1.0f);
    return true;
}

// Defined here so that the base update inlines it with the test whether the squash is at
// rest; the squash step itself is the object's (and the field's) to choose.
inline void GumoObjBase::StepStack() {
    if (stackStep_ == StackStep::kReset) ResetSquash();
    else if (stackStep_ == StackStep::kClassic) SetClassicSquash();
    else if (!field_->IsStackSquashAtRest(*this)) StepStackSquash();
}

inline void GumoObjBase::StepIdleBlink() { spriteCell_ = field_->GetIdleAnimationCell(); }

inline void GumoObjBase::StepAtRestIn(const Field::GumoFieldBase& field) {
    assert(BlinksAtRest());
    spriteCell_ = field.GetIdleAnimationCell();
}

inline bool GumoObjBase::IsAtUpdateRest() const {
    if (state_ != kObjIdle || prevState_ != kObjIdle || stateChanged_ || !settled_) return false;
    if (stepFn_ && stepFn_ != &GumoObjBase::StepIdleBlink) return false;
    if (lookStep_ == LookStep::kReset) {
        // The look resets the squash to 1 before the squash step: only the constant steps, or
        // a squash at rest at 1, stay where they are. A glow still fading is the pass over's to
        // fade.
        if (stackStep_ == StackStep::kStack && stackSquash_ != 1.0f) return false;
    } else if (lookStep_ == LookStep::kWobble) {
        // Nothing left to ease or wobble, and the draw scale already follows the squash.
        if (stretch_ != 1.0f || wobbleAmp_ > 0.0f || drawScaleY_ != scaleY_ * stackSquash_) return false;
    } else {
        return false;  // the squash look follows the field's speed
    }
    return stackStep_ != StackStep::kStack || field_->IsStackSquashAtRest(*this);
}

// Defined here, beside the base update, so that each garbage kind's update inlines both.
inline void OjamaBase::CountActiveOjamaIn(Field::GumoFieldBase& field, int32_t floatCheckRow) {
    if (!(IsSettled() && row_ < floatCheckRow)) field.IncrementActiveOjama();
}

inline void OjamaBase::CountActiveOjama(int32_t floatCheckRow) { CountActiveOjamaIn(*field_, floatCheckRow); }

inline bool OjamaBase::RunCountedUpdate(int32_t floatCheckRow) {
    CountActiveOjama(floatCheckRow);
    return RunBaseUpdate();
}

inline bool OjamaBase::RunCountedUpdate() {
    // Only a settled object compares its row with the field's.
    return RunCountedUpdate(IsSettled() ? field_->GetFloatCheckRow() : 0);
}

}  // namespace Obj
}  // namespace Gumo
