#pragma once
#include <array>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "src/game/gumo/gumo_chain_simulate.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/think_interface.h"
#include "src/game/rules/operation_input.h"
#include "src/game/mode/think_params.h"
#include "src/game/think/think_candidate.h"
#include "src/game/think/trigger_board.h"
#include "src/system/task_base.h"

namespace Gumo {
struct RuleBlock;
namespace Field {
class GumoFieldBase;
}
namespace Player {
class GumoPlayerBase;
}
namespace Operate {
class GumoOperateBase;
}
namespace Think {
struct ConnectionTerms;

// The blob game's computer player. Once per player step it spends a small budget of search
// steps on the piece it will play next: every column and rotation is dropped into the
// player's chain simulator, the chain is simulated and the field left behind is scored; the
// best placement of each kind goes into a table from which the danger rules choose what to
// play. From the decision on it answers one operation byte per frame, moving and turning the
// falling piece towards the chosen placement and dropping it.
//
// A brain is a work of its player task and dies with it; everything it keeps (its random
// state included) is its own, so two matches in one process never see each other's brains.
class Base : public TaskBase::WorkClass,
             public IBase,
             public Klotan::Operate::IOperationBrain,
             private ChainSimulate::IOwedCells {
public:
    static constexpr uint32_t kCandidateCount = 27;
    static constexpr uint32_t kLastCandidate = kCandidateCount - 1;

    // ThinkParams flag bits.
    static constexpr uint16_t kNeverRotate = 1u << 0;
    static constexpr uint16_t kNoSoftDrop = 1u << 1;
    static constexpr uint16_t kCapChains = 1u << 2;
    static constexpr uint16_t kIgnoreGarbage = 1u << 3;
    static constexpr uint16_t kDiscardChains = 1u << 4;
    static constexpr uint16_t kChainPotential = 1u << 5;
    static constexpr uint16_t kScoreNoise = 1u << 6;
    static constexpr uint16_t kCheckAllClear = 1u << 9;
    static constexpr uint16_t kAllowTarget = 1u << 10;
    static constexpr uint16_t kTemplateMarked = 1u << 11;
    static constexpr uint16_t kFinisherCheck = 1u << 12;
    static constexpr uint16_t kDefaultTemplate = 1u << 13;
    static constexpr uint16_t kHardDrop = 1u << 14;
    static constexpr uint16_t kLookahead = 1u << 15;

    // Rule block flag bits the brain reads.
    static constexpr uint32_t kRuleAnswerGarbage = 1u << 0;
    static constexpr uint32_t kRuleSecondDanger = 1u << 1;
    static constexpr uint32_t kRuleHiddenRowTurns = 1u << 3;
    static constexpr uint32_t kRuleSlotOneWins = 1u << 4;
    static constexpr uint32_t kRuleQuickDrop = 1u << 8;

    // Operation bits.
    static constexpr uint8_t kOpLeft = 0x01;
    static constexpr uint8_t kOpRight = 0x02;
    static constexpr uint8_t kOpHardDrop = 0x04;
    static constexpr uint8_t kOpSoftDrop = 0x08;
    static constexpr uint8_t kOpTurnBack = 0x10;
    static constexpr uint8_t kOpTurnForward = 0x20;
    static constexpr uint8_t kOpHold = 0x40;

    // Search states.
    enum State : uint32_t { kIdle = 0, kBeginSearch = 1, kBeginPiece = 2, kSearching = 3, kEvaluate = 4 };

    Base(Player::GumoPlayerBase* player, const ThinkParams& params, uint32_t seed);
    ~Base() override;

    // --- Think::IBase, as the field and the player drive it ----------------------------
    void Update(uint32_t mode) override { BeginThink(mode); }
    void Start(uint32_t mode, Operate::IOperate* operate) override;
    void ResetCounters() override { Reset(); }
    void StepFrame() override { Run(); }
    bool IsDone() override { return IsBusy(); }
    bool IsDecisionReady() override { return decisionReady_ != 0; }
    void Finish() override { (void)Decide(); }
    bool IsThinking() override { return IsBusy(); }
    bool HasDecided() override { return decisionReady_ != 0; }
    void TakeDecision() override { (void)Decide(); }
    bool KeepsPlan() override { return atTarget_ != 0; }
    void AddWaitFrames(uint8_t chainLength) override;
    void SetTarget(uint8_t column, uint8_t row, uint8_t length) override;

    // --- The piece operation's questions -----------------------------------------------
    uint8_t GetOperation() override;
    bool WantsFastDrop() const override { return false; }

    // --- The brain's own operations -------------------------------------------------------
    // Starts a search when idle: mode 0 plans from the field, mode 1 first drops the decided
    // placement into the simulator, mode 2 keeps the simulator's cells.
    virtual void BeginThink(uint32_t mode);
    virtual void Reset();
    [[nodiscard]] virtual bool IsBusy() const { return state_ != kIdle || decisionReady_ != 0; }
    // Turns the finished search into the decision; false (and a new search) when none is ready.
    virtual bool Decide();
    // One budgeted portion of the search.
    virtual void Run();
    // This frame's operation byte for the piece the operate object controls.
    virtual uint8_t BuildOperation(Operate::GumoOperateBase* operate);

    // The brain's own generator: a value below `range`, or the raw 16 bits for range 0.
    uint32_t Random(uint16_t range);
    [[nodiscard]] const ThinkParams& GetParams() const { return params_; }
    void SetParams(const ThinkParams& params) { params_ = params; }
    [[nodiscard]] ThinkParams* GetLiveParams() { return &params_; }
    [[nodiscard]] const ThinkCandidate& GetChosen() const { return chosen_; }
    [[nodiscard]] const ThinkCandidate& GetCandidate(uint32_t index) const { return candidates_[index]; }
    void SetSkillPresetFlag(uint8_t on) { skillPresetFlag_ = on; }
    void SetSlowMoveA(uint8_t on) { slowMoveA_ = on; }
    void SetHinderedMoves(uint32_t kind, bool on) override {
        if (kind == 0) slowMoveA_ = on ? 1 : 0;
        else slowMoveB_ = on ? 1 : 0;
    }
    void SetSlowMoveB(uint8_t on) { slowMoveB_ = on; }

    // Read-outs for the tests and the tools.
    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] int32_t GetDanger() const { return danger_; }
    [[nodiscard]] uint32_t GetAttackTarget() const { return attackTarget_; }
    [[nodiscard]] uint32_t GetThinkCount() const { return thinkCount_; }
    [[nodiscard]] uint16_t GetHesitation() const { return hesitation_; }
    [[nodiscard]] uint16_t GetEmptyCells() const { return emptyCells_; }
    [[nodiscard]] uint16_t GetDeathColumnRoom() const { return deathColumnRoom_; }
    [[nodiscard]] uint32_t GetRandomState() const { return random_; }
    // The trigger searches the brain's own board answered, and those it left to the simulator.
    [[nodiscard]] uint32_t GetBoardSearches() const { return boardSearches_; }
    [[nodiscard]] uint32_t GetSimulatorSearches() const { return simulatorSearches_; }
    // The placements evaluated on the board alone.
    [[nodiscard]] uint32_t GetBoardPlacements() const { return boardPlacementCount_; }
    // Every trigger search and connection score on the simulator and the cells, as the brain
    // evaluated before it had its board: the reference the board's answers are held to.
    // The simulator's score then counts every chain in full too.
    void SetReferenceEvaluation(bool on) {
        referenceEvaluation_ = on ? 1 : 0;
        if (simulator_) simulator_->SetReferenceScoring(on);
    }
    // Whether a placement that erases nothing is tried and scored on the board alone, the
    // simulator only brought to what it would have left (on unless switched off).
    void SetBoardPlacements(bool on) { boardPlacements_ = on ? 1 : 0; }
    // Whether such a placement that sets off a chain plays its chain on the board too, its
    // erases counted by the simulator's score and the simulator's cells made from the board
    // only where they are read (on unless switched off).
    void SetBoardChains(bool on) { boardChains_ = on ? 1 : 0; }
    // The placements whose chain was played on the board.
    [[nodiscard]] uint32_t GetBoardChains() const { return boardChainCount_; }
    // The placements whose shape was left unscored, their slot keeping its candidate whatever
    // they scored.
    [[nodiscard]] uint32_t GetUnscoredShapes() const { return unscoredShapes_; }

protected:
    // The four-block brains start from here: no simulator, no params, no grids.
    Base(Player::GumoPlayerBase* player, uint32_t seed);

    using Cell = ChainSimulate::CompactCell;
    struct KeyGroup {
        uint8_t flag = 0;
        uint8_t column = 0;
        uint8_t row = 0;
        uint8_t length = 0;
    };

    // --- Set-up -------------------------------------------------------------------------------
    void SetUp();
    void BuildTemplate();
    [[nodiscard]] uint32_t RuleFlags() const;
    [[nodiscard]] bool HasRule(uint32_t bit) const { return (RuleFlags() & bit) != 0; }
    [[nodiscard]] bool HasFlag(uint16_t bit) const { return (params_.flags & bit) != 0; }
    [[nodiscard]] int8_t Character() const;
    // The player's operation object as the blob controller, or null when it is another kind.
    [[nodiscard]] Operate::GumoOperateBase* OperateObject();

    // --- Search -------------------------------------------------------------------------------
    virtual void BeginSearch();
    virtual void BeginPiece();
    [[nodiscard]] bool IsStepBudgetSpent();
    // The search's steps until the budget is spent or the decision is ready.
    void RunSearch();
    virtual void SelectPiece(uint32_t index);
    // Advances the rotation code; true when this code is to be skipped (or the codes are
    // used up, which the caller sees from rotation_ > rotationCount_).
    bool NextRotation();
    [[nodiscard]] bool IsPathClear(const Cell* cells, int32_t targetColumn) const;
    // The same, answered again for the column asked last: a column's rotations share its path.
    // What else the answer reads (the phase's cells, the spawn cell, the piece) stays until
    // ForgetPath.
    [[nodiscard]] bool IsKnownPathClear(const Cell* cells, int32_t targetColumn);
    void ForgetPath() { pathSeen_.known = false; }
    // Drops the piece under evaluation at column_ and rotation_; on the board when `boardAllowed`
    // and the board holds the search field and nothing erases, else in the simulator.
    bool PlaceCandidate(bool boardAllowed);
    bool PlaceInSimulator(const Cell* cells);
    bool PlaceOnBoard(const Cell* cells);
    // Plays the chain of the placement just dropped on the board there; false when it is to be
    // simulated on the cells.
    bool PlayChainOnBoard();
    // Whether every cell of the playing area holds no flag but a colour's links, as the cells
    // the board writes back do.
    [[nodiscard]] bool HoldsOnlyLinks(const Cell* cells) const;
    // Drops the piece's parts through `drop` (column, start row, kind: the landing row or -1),
    // asking `filled` whether a cell holds anything; false when the placement cannot be made.
    template <typename Drop, typename Filled>
    bool DropParts(Drop drop, Filled filled);
    // Brings the simulator to what the cells' path would have left in it since the last
    // placement on the board.
    void SyncSimulator();
    // The same, asked by the simulator, which the brain left owing it at the end of a portion.
    void WriteOwedCells() override { SyncSimulator(); }
    // Leaves the cells' path of the portion's last placement on the board owed to the simulator:
    // most often the next portion's first placement begins another, and nothing reads the
    // simulator in between.
    void OweSimulatorCells();
    // Forgets the path's cells when the simulator no longer owes them (it was loaded whole).
    void ForgetUnowedCells();
    void PayQuietSimulation();
    // The placement's field as ScoreShape scores it, off the board.
    [[nodiscard]] const Cell* ScoredCells() const { return scoredHeld_ ? simulator_->HeldCells() : scoredCells_.data(); }
    // The placement's field: on the board where it was placed there, else `cells`.
    [[nodiscard]] bool IsPlacedCellFilled(const Cell* cells, int32_t column, int32_t row) const {
        return boardPlaced_ ? triggerBoard_.IsFilled(column, row) : Occupied(cells, column, row);
    }
    void EvaluatePlacement();
    // Whether the placement leaves anything in a losing column's losing row; off the board,
    // where the row is read at once, `losingRowFilled` is the simulator's row as
    // LosingRowFilled reads it.
    bool IsDeathColumnBlocked(uint32_t losingRowFilled);
    // Whether a row of the cells is read a row at a time, a bit a column, rather than a cell at
    // a time (as the reference evaluation reads them).
    [[nodiscard]] bool ReadsRowsOfCells(int32_t row) const {
        return !referenceEvaluation_ && row >= 0 && row < rows_ && columns_ < 32;
    }
    // The cells of the losing row that hold anything, a bit a column (the walls' bits set),
    // where the row is read at once; else 0.
    [[nodiscard]] uint32_t LosingRowFilled(const Cell* cells) const;
    void SetChainAttack(uint32_t record, uint32_t attack);
    // `losingRowFilled`: LosingRowFilled of the placement's cells, off the board.
    void ScoreShape(uint32_t record, uint32_t losingRowFilled);
    // The penalties of the placement's losing columns and top rows: on the board where it lies
    // there, else in its cells, whose losing row LosingRowFilled has read as `losingRowFilled`.
    [[nodiscard]] int32_t BoardShapePenalty();
    [[nodiscard]] int32_t CellsShapePenalty(const Cell* cells, uint32_t losingRowFilled);
    // The top rows' penalties, scanned a cell at a time (on the board where the placement lies
    // there, else in `cells`).
    [[nodiscard]] int32_t ScannedTopRowPenalty(const Cell* cells) const;
    // The penalties of blocked cells in the two top rows, read a bit a column (the walls' bits
    // set), as ScoreShape's scan over the cells counts them.
    [[nodiscard]] int32_t TopRowPenalty(uint32_t top, uint32_t second) const;
    // The same, answered again for the rows and losing columns of the placement scored before:
    // a think's placements mostly leave the top rows as they were.
    [[nodiscard]] int32_t KnownTopRowPenalty(uint32_t top, uint32_t second) {
        TopRowsSeen& seen = topRowsSeen_;
        if (!seen.known || seen.top != top || seen.second != second || seen.deathColumns != deathColumns_ ||
            seen.columns != columns_) {
            seen = {top, second, deathColumns_, columns_, TopRowPenalty(top, second), true};
        }
        return seen.penalty;
    }
    [[nodiscard]] int32_t ScoreConnections();
    // A rule set's brain may score the scored cells' connections on its simulator's own model
    // of them, read ahead of the trigger search of the same cells; false leaves them to the cells.
    [[nodiscard]] virtual bool ScoreConnectionsOnModel(const ConnectionTerms& /*terms*/, int64_t* /*sum*/) { return false; }
    // The diagonal neighbours of a blob's colour up to three rows below it, each worth `unit`
    // (half of it for a blob linked to another).
    [[nodiscard]] int64_t ScoreDiagonals(const Cell* cells, int32_t column, int32_t row, int32_t unit) const;
    [[nodiscard]] int32_t ScoreChainPotential(ThinkCandidate* record);
    // The best trigger of the scored cells: on the brain's board where it can answer, else
    // on the simulator. Asked only by ScoreShape's score, after which nothing has written the
    // simulator's cells since they were copied into the scored cells. The board's answer
    // counts the trigger's attack only when `attackWanted` (else it is 0), the score's count
    // then owed until the portion of the search ends.
    uint8_t FindBestTrigger(ChainSimulate::TriggerRecord* trigger, bool attackWanted);
    // Reads the scored cells into the board; false when the board cannot hold them.
    bool LoadBoard();
    // Sets the board up for the field's shape; false when the board is not to be used.
    bool PrepareBoard();
    // Keeps the search field on the board for the placements of the first piece.
    void KeepSearchField();
    [[nodiscard]] uint32_t CountReachableGroup(int32_t column, int32_t row);
    [[nodiscard]] bool IsChainTooBig() const;
    // The candidate slot the placement under evaluation goes to, by its chain, and the record
    // of it that is stored there.
    [[nodiscard]] uint32_t CandidateSlot(uint32_t* record) const;
    // Whether StoreCandidate, for the placement under evaluation, leaves its slot as it is
    // whatever the placement's shape scores: it is thrown away, or its chain sends less than
    // that of the valid placement its slot holds.
    [[nodiscard]] bool SlotKeepsItsCandidate() const;
    void StoreCandidate(bool force);
    void FillCandidate(ThinkCandidate* slot, const ThinkCandidate& work, uint32_t code, uint16_t cell);
    bool FindTemplatePlacement();
    bool TryTemplatePlacement();
    void BeginLookahead();
    void EndLookahead();
    void CountColumnSpace();
    // Counts the search field's room (in the search's first phase) for the look-ahead's ends
    // to take: the look-ahead leaves the search field as it was.
    void KeepSearchFieldSpace();
    [[nodiscard]] virtual uint32_t GetPlayableCellCount() const;
    // The colours of the piece under evaluation for its rotation code (the one-colour quad
    // piece steps through the palette by code).
    [[nodiscard]] uint32_t PartColour(uint32_t part) const {
        const Next::Piece& source = pieces_[pieceIndex_];
        if (!IsOneColourQuad(source) || rotation_ <= 1) return source.colour[part & 3];
        return SteppedQuadColour();
    }
    // The one-colour quad's colour for a code past the first.
    [[nodiscard]] uint32_t SteppedQuadColour() const;
    [[nodiscard]] uint32_t CurrentCode() const;
    [[nodiscard]] bool IsOneColourQuad(const Next::Piece& piece) const { return piece.word == 0x400; }

    // --- Danger and choice --------------------------------------------------------------------
    // Objects the field holds off its grid that will fall back onto it: a rule set's brain
    // drops them into the loaded search field here (through the simulator).
    virtual void AddPendingObjects() {}
    virtual void AssessDanger();
    // The player's garbage: due on its current gauge, and pending on both gauges.
    virtual void ReadGarbage(uint32_t* due, uint32_t* pending) const;
    void CheckSpaceDanger();
    void CheckDeathColumnDanger();
    [[nodiscard]] uint32_t GetChainThreshold();
    [[nodiscard]] uint32_t FindBestChainFrom(uint32_t length) const;
    [[nodiscard]] uint32_t LastValidFrom(uint32_t start) const;
    [[nodiscard]] uint32_t ChainScanStart() const;
    [[nodiscard]] uint32_t ChooseCandidate();
    [[nodiscard]] virtual bool AreOpponentsNearDefeat() const;
    [[nodiscard]] bool IsFeverChainKind() const;
    void RollHoldBack();

    // --- Timing -------------------------------------------------------------------------------
    [[nodiscard]] virtual uint16_t GetMoveInterval() const;
    [[nodiscard]] virtual uint16_t GetDropDelay() const;
    [[nodiscard]] uint16_t ScaleByDanger(uint32_t frames) const;

    // --- Cells --------------------------------------------------------------------------------
    [[nodiscard]] int32_t Index(int32_t column, int32_t row) const { return column + row * columns_; }
    [[nodiscard]] static bool IsColour(uint8_t kind) { return kind >= 1 && kind <= 5; }
    [[nodiscard]] bool Occupied(const Cell* cells, int32_t column, int32_t row) const;
    [[nodiscard]] bool IsDeathColumn(int32_t column) const {
        return column >= 0 && column < 32 && (deathColumns_ & (1u << column)) != 0;
    }
    void ReadDeathColumns();
    // The losing columns among the playing ones, a bit each (columns from 32 on have none).
    [[nodiscard]] uint32_t PlayingDeathColumns() const {
        if (columns_ < 3) return 0;
        const uint32_t pastPlaying = columns_ - 1 >= 32 ? 0u : ~0u << (columns_ - 1);
        return deathColumns_ & ~1u & ~pastPlaying;
    }
    [[nodiscard]] const Cell* SearchCells() const;
    // Floods the group of a cell through its link bits into groupBuffer_; answers its size.
    uint32_t FloodGroup(const Cell* cells, int32_t start);

    Player::GumoPlayerBase* player_;
    Field::GumoFieldBase* field_;
    ChainSimulate::GumoChainSimulateBase* simulator_ = nullptr;
    const RuleBlock* ruleBlock_ = nullptr;
    uint32_t playerIndex_ = 0;
    uint32_t deathColumns_ = 0;  // bit per column of the field
    ThinkParams params_{};
    std::vector<uint8_t> templateWeights_;
    std::vector<uint8_t> templateMarks_;
    std::vector<Cell> workCells_;
    std::vector<Cell> lookaheadCells_;
    std::vector<Cell> scoredCells_;  // the placement's field as ScoreShape reads it
    std::vector<uint8_t> visited_;
    std::vector<uint16_t> groupBuffer_;
    TriggerBoard triggerBoard_;
    // The simulator is the blob rules' own, whose searches the board plays exactly.
    uint8_t boardSimulator_ = 0;
    // The last OperateObject answer and the object (address and type) it was made for.
    const Operate::IOperate* operateSeen_ = nullptr;
    const std::type_info* operateSeenType_ = nullptr;
    Operate::GumoOperateBase* operateCast_ = nullptr;
    uint8_t referenceEvaluation_ = 0;
    uint8_t boardLoaded_ = 0;  // the board holds the scored cells
    uint32_t boardSearches_ = 0;
    uint32_t simulatorSearches_ = 0;
    uint8_t boardPlacements_ = 1;
    uint32_t boardPlacementCount_ = 0;
    // Bit per search phase (the first piece, the look-ahead's second): the board keeps the
    // phase's search field.
    uint8_t boardFields_ = 0;
    uint8_t boardPlaced_ = 0;  // the placement under evaluation lies on the board alone
    // The simulator's best trigger search leaves its cells as it found them: its cells serve as
    // the scored cells of a placement it simulated, rather than a copy of them.
    uint8_t scoresHeldCells_ = 0;
    uint8_t scoredHeld_ = 0;  // the scored cells are the simulator's cells (set by ScoreShape)
    uint8_t boardChains_ = 1;
    uint32_t boardChainCount_ = 0;
    uint32_t unscoredShapes_ = 0;
    // The search field's cells hold no flag the board's cells would not: a chain played on the
    // board leaves the simulator's cells as the board writes them.
    uint8_t plainSearchField_ = 0;
    // The placement under evaluation set off a chain, played on the board: its erases.
    uint8_t boardChained_ = 0;
    TriggerBoard::Answer placedChain_{};
    // The board's answer to the trigger search, a member so that no search clears one anew.
    TriggerBoard::Answer boardTrigger_{};
    // What the cells' path would have done to the simulator since: the search field loaded,
    // these drops made, and (`searched`) the placement's cells loaded again for a search.
    struct PendingDrop {
        int8_t column;
        int8_t row;
        uint8_t kind;
    };
    struct PendingCells {
        const Cell* field = nullptr;
        uint8_t active = 0;
        uint8_t searched = 0;
        uint8_t chained = 0;  // and the chain simulated, which the board played
        uint8_t owed = 0;     // left owed to the simulator by a portion's end
        uint8_t dropCount = 0;
        PendingDrop drops[4]{};
    };
    PendingCells pending_{};
    // A simulation that erased nothing was skipped: its resets of the chain and the score's
    // step are owed to the simulator until a count that makes them again.
    uint8_t quietSimulationOwed_ = 0;
    // The top rows' penalty scored last, with what it was worked out from.
    struct TopRowsSeen {
        uint32_t top = 0;
        uint32_t second = 0;
        uint32_t deathColumns = 0;
        int32_t columns = 0;
        int32_t penalty = 0;
        bool known = false;
    };
    TopRowsSeen topRowsSeen_{};
    // The path of the column asked last since the phase's cells, the spawn cell or the piece
    // last changed.
    struct PathSeen {
        int32_t column = 0;
        bool clear = false;
        bool known = false;
    };
    PathSeen pathSeen_{};
    // The parts of each piece searched by rotation code, in the order they go into the field:
    // worked out once a search for a piece and code rather than for every placement. The
    // one-colour quad, whose colours step by code, is not kept here.
    struct PartDrop {
        int8_t columnOffset = 0;
        uint8_t colour = 0;
        uint8_t first = 0;  // the part whose landing cell names the placement
    };
    struct PieceDrops {
        std::array<std::array<PartDrop, 4>, 4> byRotation{};
        uint8_t count = 0;
        uint8_t knownRotations = 0;  // a bit a rotation code less one
    };
    std::array<PieceDrops, 2> pieceDrops_{};
    // Forgets the pieces' parts when a piece may have changed.
    void ForgetPieceDrops() { pieceDrops_[0].knownRotations = pieceDrops_[1].knownRotations = 0; }
    // The parts of the piece under evaluation at its rotation code, or null when they are not
    // kept (the one-colour quad). Inline: every placement asks.
    const PieceDrops* KnownPieceDrops() {
        PieceDrops& drops = pieceDrops_[pieceIndex_ & 1];
        const uint32_t rotation = static_cast<uint32_t>(rotation_ - 1) & 3;
        return pieceIndex_ < 2 && ((drops.knownRotations >> rotation) & 1) != 0 ? &drops : KeepPieceDrops(rotation);
    }
    const PieceDrops* KeepPieceDrops(uint32_t rotation);
    // The parts of the piece under evaluation at a rotation index, in the order they go into
    // the field, with their colours at its code: how many.
    uint8_t ReadPartDrops(uint32_t rotation, std::array<PartDrop, 4>* drops) const;
    static constexpr std::array<ThinkCandidate, 3> kClearedRecords{};
    std::array<ThinkCandidate, 3> evalRecords_{};
    std::array<ThinkCandidate, kCandidateCount> candidates_{};
    ThinkCandidate chosen_{};
    Next::Piece pieces_[3]{};
    uint32_t pieceIndex_ = 0;  // the record piece 2 was copied from
    uint32_t state_ = kIdle;
    uint32_t thinkCount_ = 0;
    uint8_t decisionReady_ = 0;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    int32_t column_ = 0;
    int32_t lastColumn_ = 0;
    int32_t placeX_ = 0;
    int32_t placeY_ = 0;
    int32_t rotation_ = 0;
    int32_t rotationCount_ = 0;
    int32_t savedColumn_ = 0;
    int32_t savedPlaceX_ = 0;
    int32_t savedPlaceY_ = 0;
    int32_t savedRotation_ = 0;
    int32_t savedCode_ = 0;
    int32_t stepCounter_ = 0;
    int32_t stepBudget_ = 1;
    uint32_t colourCount_ = 4;
    int32_t chainCount_ = 0;
    uint32_t chainAttack_ = 0;
    uint8_t lastPotential_ = 0;
    uint8_t allClear_ = 0;
    uint8_t discard_ = 0;
    uint8_t presetMode_ = 0;
    uint8_t holdBack_ = 0;
    uint8_t holdBackLevel_ = 0;
    uint8_t decisionsSinceTarget_ = 0;
    uint32_t garbageDue_ = 0;
    uint32_t garbagePending_ = 0;
    uint32_t attackTarget_ = 0;
    uint16_t framesWaited_ = 0;
    uint16_t framesSinceMove_ = 0;
    uint16_t rotateCooldown_ = 0;
    uint16_t hesitation_ = 0;
    int32_t spawnColumn_ = 3;
    int32_t spawnRow_ = 3;
    int32_t danger_ = 0;
    uint16_t blobCount_ = 0;
    uint16_t emptyCells_ = 0;
    uint16_t deathColumnRoom_ = 0;
    // The search field's room as CountColumnSpace counts it, once counted in this search.
    struct ColumnSpace {
        uint16_t blobs = 0;
        uint16_t empty = 0;
        uint16_t deathColumnRoom = 0;
    };
    ColumnSpace searchFieldSpace_{};
    uint8_t atTarget_ = 0;
    uint8_t finisher_ = 0;
    uint8_t lookahead_ = 0;
    uint8_t lookaheadPhase_ = 0;
    uint8_t searchFieldSpaceKnown_ = 0;  // searchFieldSpace_ holds this search's count
    KeyGroup keyGroup_;
    uint8_t blobVsKlotan_ = 0;
    uint8_t allClearPending_ = 0;
    uint8_t itemChainTrait_ = 0;
    uint8_t itemChainSeen_ = 0;
    uint8_t slowMoveA_ = 0;
    uint8_t slowMoveB_ = 0;
    uint32_t comType_ = 0;
    uint8_t partnerFlag_ = 0;
    uint32_t random_ = 0;
    uint8_t skillPresetFlag_ = 0;
    // Three- and four-part pieces aim one column in from the walls.
    uint8_t wideTargetCorrection_ = 1;
    // The template comes from the fixed default table whatever the character.
    uint8_t defaultTemplateOnly_ = 0;
    // The lowest row in which a losing column's cell ends the game: a placement that leaves
    // anything there is thrown away, and one reaching the row below it is marked down.
    int32_t losingRow_ = 3;
};

}  // namespace Think
}  // namespace Gumo
