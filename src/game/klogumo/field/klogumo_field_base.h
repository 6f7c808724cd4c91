#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "src/game/gumo/action_record.h"
#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_types.h"

namespace Klotan {
class KlotanPieceInterface;
}

namespace KloGumo {
class KlotanPlayfield;
namespace Effect {
class BaseChainEffectTask;
}
namespace Obj {
class Klorimino;
}
}  // namespace KloGumo

namespace KloGumo::Field {

// The field of the mixed rules: one grid holding blobs, garbage and the blocks of landed
// four-block pieces. Every cell keeps a block value beside its kind (-1 empty, -2 in a row
// being cleared, 0..6 a four-block colour, 8 anything else), which the four-block piece model
// reads through the field's playfield adapter. Blob groups vanish as in the blob rules; rows
// filled with settled blocks (or hard garbage) are cleared as in the four-block rules.
class KloGumoFieldBase : public Gumo::Field::GumoFieldBase {
public:
    static constexpr uint32_t kLayoutKind = 1;
    static constexpr uint8_t kDeathRows = 4;
    static constexpr int32_t kMaxCrushRecords = 400;
    static constexpr uint32_t kSpeedLevelCount = 100;
    static constexpr int32_t kAdoptTopRow = 1;

    struct CrushRecord {
        int32_t kind;
        int32_t column;
    };

    KloGumoFieldBase(Gumo::Player::GumoPlayerBase* player, uint32_t width, uint32_t height);
    ~KloGumoFieldBase() override;

    // --- Grid -------------------------------------------------------------------------------
    // Coordinates outside the grid read the corner wall cell.
    Gumo::Field::Cell* GetCell(int32_t column, int32_t row) final { return GridCell(column, row); }
    using GumoFieldBase::GetCell;
    // The same cell without a virtual call, for the scans that visit the grid every step.
    [[nodiscard]] Gumo::Field::Cell* GridCell(int32_t column, int32_t row) {
        if (static_cast<uint32_t>(column) >= columnCount_ || static_cast<uint32_t>(row) >= rowCount_) return &cells_[0];
        return &cells_[static_cast<size_t>(column) + static_cast<size_t>(row) * columnCount_];
    }
    void BindCellObject(Gumo::Field::Cell* cell, Gumo::Obj::GumoObjBase* obj) final;
    void ClearCell(Gumo::Field::Cell* cell) final;
    void RestoreCell(Gumo::Field::Cell* cell, const Gumo::Field::Cell& saved) final;
    void ResetCells() override;
    void LinkWithNeighbours(Gumo::Obj::GumoObjBase* obj) override;
    void Unlink(Gumo::Obj::GumoObjBase* obj) override;
    // Changes with every write to the grid's cells or to the links between their objects,
    // except a piece part taken out of its cell and put back into it exactly as it was:
    // equal numbers mean the grid holds what it held.
    [[nodiscard]] uint64_t GridStamp() {
        // A part still out of its cell leaves the grid changed.
        if (liftedCount_ != 0) NoteGridChanged();
        return gridStamp_;
    }
    // How many cells of a grid row hold an object (walls included); the every-step scans skip
    // empty rows with it.
    [[nodiscard]] uint32_t GetRowObjectCount(int32_t row) const {
        return static_cast<uint32_t>(row) < rowCount_ ? rowObjectCounts_[static_cast<size_t>(row)] : 0;
    }
    // How many cells of a grid row hold a four-block cell object (not a piece part).
    [[nodiscard]] uint32_t GetRowBlockCount(int32_t row) const {
        return static_cast<uint32_t>(row) < rowCount_ ? rowBlockCounts_[static_cast<size_t>(row)] : 0;
    }
    Gumo::Obj::GumoObjBase* CreateObject(int32_t column, int32_t row, uint32_t kind) override;
    // The blob-like kinds and the four-block cells.
    [[nodiscard]] std::span<const std::size_t> CellObjectSizes() const override;
    // The mixed attacks in place of the blob ones.
    [[nodiscard]] std::span<const std::size_t> ChainStepWorkSizes() const override;
    void LoadPattern(const uint32_t* codes) override;
    uint32_t GetFieldType() const override { return 2; }
    bool IsToppedOut() const override;
    void ResetDeathColumns() override { deathRows_ = kDeathRows; }
    // The wider mixed fields mark their own losing columns (counted with the left wall as 0).
    void SetDeathColumns(int32_t first, int32_t last);
    // The rule records' per-drop garbage setting names what a drop is made of (6 plain
    // garbage, 7 hard garbage), as it does on the blob fields; how many units one drop takes
    // stays the mixed layout's own maximum. A value naming no garbage kind (a damaged or
    // foreign record) keeps plain garbage.
    void SetOjamaDropLimit(uint32_t setting) {
        const bool garbage = setting == Gumo::kKindOjama || setting == Gumo::kKindHardOjama;
        SetOjamaKind(garbage ? setting : Gumo::kKindOjama);
    }
    void ApplyFallLevel(uint32_t level) override;
    void LevelUp() override;
    // Only a player without a computer brain counts its erased blobs towards a level-up.
    void AdvanceLevelByErased() override;
    bool StartFallOfUnsupported(bool onlyAsk) final;
    // The worker tasks (chain effects and their attacks) step only with a step that goes on,
    // so a field whose steps wait for another machine delivers its attacks on the same frames
    // as the machine that plays it.
    void RunWorkTasks() override {
        if (!IsStepAborted()) GumoFieldBase::RunWorkTasks();
    }
    // A turn starts its piece by moving the next queue on; a topped-out field loses once it
    // is quiet (no object vanishing or moving, no shake, no row of blocks being cleared).
    void TurnStageStart() override;
    // The next turn starts unless the turn is held; the next queue moves on at the start.
    void RequestPiece() override;
    // A part of the landed piece enters the grid: a four-block part as a block cell with its
    // block value, any other as an object of its kind. A part that rests on something at
    // once above the adopting rows stays where it was spawned and is not answered.
    Gumo::Obj::GumoObjBase* DropPieceObject(Gumo::Obj::GumoObjBase* part, uint32_t index) override;
    // The row a landing piece part takes: `row`, or the first row above it whose cell no other
    // object of the grid holds.
    [[nodiscard]] int32_t FreeLandingRow(int32_t column, int32_t row) const;
    [[nodiscard]] int32_t GetAdoptTopRow() const { return kAdoptTopRow; }
    // The phase timer runs down by the normal speed (up towards its start value when the
    // speed is negative, as in a rewind).
    void StartPhaseTimer(float duration) override;
    bool StepPhaseTimer() override;
    float GetLoseFallHeight() const override { return static_cast<float>(rowCount_); }
    // A landing's impact passes down the column and sideways through links, but no further
    // than the first four-block cell below.
    void SpreadLandingImpact(int32_t column, int32_t row, float strength) override;
    // Objects stacked on a settled blob squash it; the stack ends at a four-block cell.
    void UpdateStackSquash(Gumo::Obj::GumoObjBase* obj) override;
    // A settled block cell rests on its group, not on what is below it.
    bool IsSupported(Gumo::Obj::GumoObjBase* obj) const final;
    // Places a moving object in its column; block cells crush blobs here (see the source).
    void ResolveObjInColumn(Gumo::Obj::GumoObjBase* obj, bool bind) final;
    uint8_t GetMaxChain() const { return bestCombo_; }

    // Clears the grid to its walls and floor and the turn's bookkeeping.
    void ResetGrid();
    [[nodiscard]] bool IsDeathCell(int32_t column, int32_t row) const;
    Obj::Klorimino* CreateBlockObject(int32_t column, int32_t row, uint32_t kind, int32_t value);
    Obj::Klorimino* SpawnBlockObject(int32_t column, int32_t row, uint32_t kind, uint32_t state, int32_t value);
    // Puts a four-block cell into the grid, replacing what stood there; in a wall column or
    // the floor only the cell's kind and value are written.
    Gumo::Obj::GumoObjBase* SetBlockCell(int32_t column, int32_t row, uint32_t kind, int32_t value, uint32_t state);
    [[nodiscard]] KlotanPlayfield* GetKlotanPlayfield() const { return playfield_.get(); }
    [[nodiscard]] int32_t GetBlockValueAt(int32_t column, int32_t row);

    // --- Line clears ------------------------------------------------------------------------
    // The number of full rows; unless only testing, they are marked removed and reported in
    // runs of adjacent rows.
    uint32_t FindCompleteRows(bool onlyTest);
    // Counts the full rows into the turn; answers whether there were any.
    bool CountLineClear(bool onlyTest);
    // Closes up every removed row; the rows above move down by one.
    void CollapseClearedRows();
    // Asked once per run of adjacent cleared rows (topmost row, run length).
    virtual void RequestLineEraseEffect(int32_t row, uint32_t count);

    // The spin test of a just-locked T piece (model type 4) at the model's position.
    struct SpinResult {
        bool spin = false;
        bool mini = false;
    };
    [[nodiscard]] SpinResult DetectSpin(const Klotan::KlotanPieceInterface& piece, bool lastMoveRotation);

    // --- Resolution and attack ----------------------------------------------------------------
    void BeginChain() override;
    // Blob groups and full rows in one pass; answers whether anything was (or would be) cleared.
    bool FindErasable(bool onlyTest) final;
    void PhaseFallEnd() override;
    void OnChainEnd() override;
    void SendChainAttack() override;
    // The four-block piece just locked: its spin is judged now and scored with the clear.
    void NoteLockedPiece(const Klotan::KlotanPieceInterface& piece, bool lastMoveRotation);
    // Values a line clear, adds its points to the score and answers the garbage it sends.
    uint32_t ApplyLineClear();
    void ComputeLineClearAttack(uint32_t* scoreValue, uint32_t* attackValue, uint16_t rows, uint8_t spin,
                                uint8_t backToBack, uint16_t combo);
    [[nodiscard]] uint32_t HandicapPercent() const;
    // A chain effect's attack is due: it goes to the opponents, or against the player's own
    // pending garbage under the offset rule.
    void AddChainEffect(const Gumo::ChainAttackRecord& record, uint32_t frames) override;
    [[nodiscard]] bool WasOffsetAttack() const { return offsetAttack_ != 0; }
    // Cue and display requests of a clear; the mixed scene shows them.
    virtual void ShowBackToBack();
    virtual void ShowSpin(bool mini, uint32_t rows);
    // The chain-step display of the turn: made once per chain, updated while it goes on.
    void ReportChainStep(Gumo::Vec2 position, uint32_t count) override;
    void OnAllClear() override;
    void ScanGrid() override;
    void CountRotation(bool counterClockwise) override { ++rotationCounts_[counterClockwise ? 0 : 1]; }
    // The objects the player's last landed piece put into the grid: a sinking block group
    // does not crush them (they are compared by identity only, never read).
    void SetLandedObjects(Gumo::Obj::GumoObjBase* const* objects, uint32_t count);
    [[nodiscard]] bool IsLandedObject(const Gumo::Obj::GumoObjBase* obj) const;
    // Whether the piece's last successful move was a rotation (a spin needs it).
    void SetLastMoveRotation(bool rotation) { lastMoveRotation_ = rotation ? 1 : 0; }
    [[nodiscard]] bool WasLastMoveRotation() const { return lastMoveRotation_ != 0; }
    [[nodiscard]] int32_t GetRotationCount(bool counterClockwise) const { return rotationCounts_[counterClockwise ? 0 : 1]; }
    [[nodiscard]] int32_t GetMixedAllClearCount() const { return allClearCount_; }
    [[nodiscard]] uint8_t GetTurnChain() const { return turnChain_; }
    [[nodiscard]] bool IsBackToBackOpen() const { return backToBack_ != 0; }
    [[nodiscard]] int32_t GetBackToBackCount() const { return backToBackCount_; }
    [[nodiscard]] uint32_t GetLastAttack() const { return lastAttack_; }
    [[nodiscard]] bool HasSpin() const { return tSpin_ != 0; }
    [[nodiscard]] bool HasSpinMini() const { return tSpinMini_ != 0; }
    [[nodiscard]] const int32_t* GetChainLengthCounts() const { return chainLengthCounts_; }
    [[nodiscard]] int32_t GetCollapseCountdown() const { return collapseCountdown_; }
    // Erase steps in which exactly three (or four) blob colours vanished together.
    [[nodiscard]] int32_t GetMultiColourSteps(uint32_t colours) const {
        return colours == 3 ? threeColourSteps_ : colours == 4 ? fourColourSteps_ : 0;
    }

    // Once per player frame, every sinking block group of the grid (bottom row up) takes its
    // fall step; answers whether any group is still falling.
    bool ScanBlockObjects(bool queryOnly);
    // A block cell's group started sinking: the next block scans visit the grid again.
    void NoteBlockGroupFalling() { blockStepsPossible_ = 1; }
    // False only while no block cell bound in the grid has a fall step to take.
    [[nodiscard]] bool IsBlockScanNeeded() const { return blockStepsPossible_ != 0; }
    // The four-block model of the player's current piece, or null for a blob piece.
    [[nodiscard]] const Klotan::KlotanPieceInterface* GetCurrentBlockPiece() const;
    // A four-block piece landed without a hard drop: the drop effect of the current piece.
    virtual void RequestBlockDropEffect();
    // A hard-dropped group came down by rows: the drop effect of the current piece.
    virtual void RequestHardDropEffect(int32_t rows);
    // Fills an action-log record of the mixed modes (kinds 23 to 28) and copies the turn's
    // lines, clears and chain into the reported values.
    void FillActionRecordMixed(Gumo::ActionRecord* record, uint8_t kind);
    // The bit mask of the blob colours that vanished in the turn (bit i for colour i + 1).
    [[nodiscard]] uint8_t ErasedColourMask() const;
    // A blob crushed by a block: its pop effect and, once per match, the crush cue.
    virtual void RequestCrushEffect(Gumo::Obj::GumoObjBase* victim, uint32_t cue, uint16_t crushWait);

    // --- Crushed objects --------------------------------------------------------------------
    void RecordCrushed(Gumo::Obj::GumoObjBase* obj);
    void RecordCrushedPair(const CrushRecord& record);
    void RecordCrushedFront(Gumo::Obj::GumoObjBase* obj);
    // Drops every crushed object back into its column, the last crushed first.
    virtual bool DropQueuedObjects();
    // The phase machine's hooks after the all-clear check: crushed objects come back, and the
    // turn flow's end goes on to the garbage check.
    void Phase6Hook() override { DropQueuedObjects(); }
    void Phase7Hook() override { resolution_.SetPhase(8); }
    [[nodiscard]] int32_t GetCrushedCount() const { return crushedCount_; }
    [[nodiscard]] const CrushRecord& GetCrushed(int32_t i) const { return crushed_[i]; }
    [[nodiscard]] int32_t GetCrushCount() const { return crushCount_; }

    // --- Turn counters ----------------------------------------------------------------------
    void ClearTurnCounters() override;
    [[nodiscard]] uint8_t GetTurnLines() const { return turnLines_; }
    [[nodiscard]] uint8_t GetTurnClears() const { return turnClears_; }
    [[nodiscard]] uint8_t GetLinesCleared() const { return linesCleared_; }
    [[nodiscard]] int32_t GetLineClearPoints() const { return lineClearPoints_; }
    [[nodiscard]] int32_t GetFourLineClearCount() const { return fourLineClearCount_; }
    [[nodiscard]] bool IsBlockClearing() const { return blockClearing_ != 0; }
    [[nodiscard]] float GetBlockFallSpeed() const { return blockFallSpeed_; }
    [[nodiscard]] Gumo::Vec2 GetLineEffectPosition() const { return lineEffectPosition_; }

protected:
    // How many copies of a crushed object's record go into the list (garbage may come back
    // several times, or never).
    uint32_t CrushCopies(int32_t kind) const;
    // The effects, cue and record of a blob crushed while an object is placed in its column.
    void CrushInColumn(const Gumo::Obj::GumoObjBase* moving, Gumo::Obj::GumoObjBase* victim);
    // The first object of its column that a moving blob, with its bottom at the height and in
    // the row given, is pushed against in turn from the bottom: the top of the run standing at
    // the bottom while each object below that top lies wholly under the blob and in a lower
    // row (pushing against them would change nothing), else the column's head. Only objects
    // at rest stand in the run: the moving blob is never among them.
    [[nodiscard]] Gumo::Obj::GumoObjBase* FirstPushingObject(const Gumo::Obj::GumoObjBase& moving, float bottom,
                                                             int32_t row);
    bool IsRowFull(int32_t row);
    void MoveRowDown(int32_t row);
    // Writes a cell's block value, noting a removed-row mark for the grid scan.
    void WriteBlockValue(Gumo::Field::Cell* cell, int32_t value);
    // The same, left to the caller to count as a grid change.
    void StoreBlockValue(Gumo::Field::Cell* cell, int32_t value);
    void NoteGridChanged() {
        ++gridStamp_;
        liftedCount_ = 0;
    }
    // A piece part leaving its cell is remembered instead of counted as a change, so that
    // putting it back as it was is none either.
    void NoteCellCleared(const Gumo::Field::Cell& cell);
    [[nodiscard]] bool RestoresLiftedCell(const Gumo::Field::Cell& cell);
    // Whether a grid scan since the last call found no grid object busy or erasing.
    bool TakeRestScan() {
        const bool rest = restScanned_ != 0;
        restScanned_ = 0;
        return rest;
    }
    // Keeps the cell's block mark and its row's block tally in step with what it now holds.
    void NoteCellHoldsBlock(const Gumo::Field::Cell* cell, bool isBlock);
    void CountRowObjectGained(uint8_t row) {
        if (++rowObjectCounts_[row] == static_cast<uint32_t>(InnerWidth())) ++rowsAtWidth_;
    }
    void CountRowObjectLost(uint8_t row) {
        if (rowObjectCounts_[row]-- == static_cast<uint32_t>(InnerWidth())) --rowsAtWidth_;
    }
    // Bit i: grid row first + i holds an object other than a four-block cell (end - first is
    // at most kRowsPerMask).
    static constexpr size_t kRowsPerMask = 64;
    [[nodiscard]] uint64_t RowsHoldingNonBlocks(size_t first, size_t end) const;
    // The testing pass of FindErasable: whether a group of the erase size is linked. It
    // starts from the same cells in the same order and follows the same links as the erasing
    // pass, but stamps the cells it visits with the pass's number instead of clearing marks,
    // and stops at the first group large enough.
    [[nodiscard]] bool HasErasableGroup();
    // Whether the cell starts a group of the erase size (read from the rules at the first
    // linked cell, into eraseSize); a started group's cells are stamped.
    static constexpr uint32_t kEraseSizeUnread = UINT32_MAX;
    bool StartsErasableGroup(Gumo::Field::Cell* cell, uint32_t stamp, uint32_t* eraseSize);
    // The cells linked to start, counted as the group collection counts them, up to limit.
    uint32_t CountLinkedUpTo(Gumo::Field::Cell* start, uint32_t limit, uint32_t stamp);

    std::unique_ptr<KlotanPlayfield> playfield_;
    uint8_t deathRows_ = kDeathRows;
    uint8_t fallStarted_ = 0;
    uint8_t blockClearing_ = 0;
    float blockFallSpeed_ = 0.0f;
    uint8_t linesCleared_ = 0;
    uint8_t turnLines_ = 0;
    uint8_t turnClears_ = 0;
    uint8_t turnChain_ = 0;
    uint8_t bestCombo_ = 0;
    int32_t collapseCountdown_ = 0;
    int32_t lineClearPoints_ = 0;
    int32_t fourLineClearCount_ = 0;
    int32_t ojamaEraseCount_ = 0;
    int32_t backToBackCount_ = 0;
    int32_t allClearCount_ = 0;
    int32_t chainLengthCounts_[5] = {};
    int32_t rotationCounts_[2] = {};
    uint8_t erasedColors_[5] = {};
    int32_t threeColourSteps_ = 0;
    int32_t fourColourSteps_ = 0;
    CrushRecord crushed_[kMaxCrushRecords] = {};
    int32_t crushedCount_ = 0;
    int32_t crushCount_ = 0;
    Gumo::Vec2 lineEffectPosition_;
    uint8_t blobErased_ = 0;
    uint8_t backToBack_ = 0;
    uint8_t tSpin_ = 0;
    uint8_t tSpinMini_ = 0;
    uint8_t erasableFound_ = 0;
    uint8_t reportedLines_ = 0;
    uint8_t reportedClears_ = 0;
    uint8_t reportedChain_ = 0;
    uint8_t mixFlags_[3] = {};
    uint32_t lastAttack_ = 0;
    uint8_t offsetAttack_ = 0;
    uint8_t lastMoveRotation_ = 0;
    static constexpr uint32_t kMaxLandedObjects = 4;
    const Gumo::Obj::GumoObjBase* landedObjects_[kMaxLandedObjects] = {};
    Effect::BaseChainEffectTask* chainEffectTask_ = nullptr;
    // The effect interface's clear displays, made on first use and kept.
    Gumo::Effect::Base::ClearDisplay* backToBackDisplay_ = nullptr;
    Gumo::Effect::Base::ClearDisplay* spinDisplay_ = nullptr;
    int32_t blockScanFrame_ = -1;
    uint8_t blockScanResult_ = 0;
    // The row counts carry this many zero entries past the last row, so that the group
    // search can compare them eight rows at a time.
    static constexpr size_t kRowCountPadding = 7;
    // Objects bound per grid row, kept by BindCellObject, ClearCell and ResetCells.
    std::vector<uint16_t> rowObjectCounts_;
    // Rows holding at least as many objects as the field is wide: only they can be full.
    uint32_t rowsAtWidth_ = 0;
    // Four-block cells bound per grid row, and whether each cell's bound object is one; kept
    // at the same places as the object counts (an object's kind never turns into or out of a
    // block cell).
    std::vector<uint16_t> rowBlockCounts_;
    std::vector<uint8_t> cellHoldsBlock_;
    // The testing group search's visit stamps per cell, and the number of its last pass.
    std::vector<uint32_t> groupStamps_;
    uint32_t groupStamp_ = 0;
    // Set whenever a cell is marked as in a removed row; the grid scan looks for marked
    // block cells only then, and lowers it once a scan finds none.
    uint8_t removedMarksPossible_ = 0;
    // The grid's change count, and the piece parts taken out of their cells since it last
    // changed (with what the cells held).
    struct LiftedCell {
        uint16_t index;
        uint32_t kind;
        uint32_t attribute;
        const Gumo::Obj::GumoObjBase* object;
    };
    static constexpr uint32_t kMaxLiftedCells = 4;
    uint64_t gridStamp_ = 0;
    LiftedCell lifted_[kMaxLiftedCells] = {};
    uint32_t liftedCount_ = 0;
    uint8_t restScanned_ = 0;
    // Raised when a block's group starts sinking or a block still stepping is bound; a block
    // scan lowers it when every block it stepped is quiet (nothing else wakes a block).
    uint8_t blockStepsPossible_ = 0;
};

// The four-block fall speed in cells per frame at a speed level (levels above 99 read 99).
[[nodiscard]] float BlockFallSpeed(uint32_t speedLevel);

}  // namespace KloGumo::Field
