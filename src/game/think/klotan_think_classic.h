#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "src/game/klotan/klotan_playfield.h"
#include "src/game/rules/cast_cache.h"
#include "src/game/think/gumo_think_base.h"
#include "src/game/think/klotan_base_sums.h"
#include "src/game/think/klotan_search_field.h"

namespace Gumo::Operate {
class IOperate;
}
namespace Klotan {
class KlotanPiece;
namespace Operate {
class Base;
}
namespace Field {
class KlotanFieldClassic;
}
namespace Next {
class Normal;
}
namespace Think {

// One placement of the four-block brain.
struct KlotanCandidate {
    static constexpr int32_t kEmptyScore = -10000;
    static constexpr uint8_t kHoldFirst = 0x01;

    int32_t score = kEmptyScore;
    uint32_t spare = 0;
    uint8_t type = 0xFF;  // 0xFF none
    uint8_t bits = 0;     // bit 0 hold first, bits 2..5 rotation
    uint16_t column = 0;
    uint8_t spare2 = 0;
    uint8_t lines = 0;
    uint8_t slide = 0;
    uint8_t slideColumn = 0;
    uint8_t slideRow = 0;
    uint8_t steps[2] = {0, 0};  // 1 rotate right, 2 rotate left, 0 none
    uint8_t stepsTaken = 0;

    [[nodiscard]] int32_t Rotation() const { return (bits >> 2) & 0xF; }
    void SetRotation(int32_t rotation) { bits = static_cast<uint8_t>((bits & 0xC3) | ((rotation & 0xF) << 2)); }
    [[nodiscard]] bool HoldsFirst() const { return (bits & kHoldFirst) != 0; }
    [[nodiscard]] bool IsEmpty() const { return type == 0xFF; }
    void Clear() { *this = KlotanCandidate{}; }
};
static_assert(sizeof(KlotanCandidate) == 20);
static_assert(offsetof(KlotanCandidate, type) == 8);
static_assert(offsetof(KlotanCandidate, lines) == 13);
static_assert(offsetof(KlotanCandidate, stepsTaken) == 19);

// A cell pattern of a spin slot: where a piece can be dropped, shifted and turned into a
// gap that a straight drop cannot reach.
struct KlotanSpinPattern {
    int32_t type = -1;
    int32_t width = 0;
    int32_t height = 0;
    const char* grid = nullptr;  // width x height codes, top row first: 0 empty, 1 filled, 2 any, 3 any (one filled)
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    int32_t endX = 0;
    int32_t endY = 0;
    int8_t startShift = 0;
    uint8_t rotation = 0;
    uint8_t endRotation = 0;
    uint8_t steps[2] = {0, 0};
    bool mirrored = false;   // the grid as given
    bool mirrorable = false;
    bool disabled = false;

    [[nodiscard]] char Code(int32_t x, int32_t y) const;
    [[nodiscard]] KlotanSpinPattern Mirror() const;
};

// The spin patterns of a piece type (none for most types).
[[nodiscard]] const KlotanSpinPattern* GetSpinPatterns(int32_t type, size_t* count);

// A spin pattern's grid as bit masks per row, top row first (bit x for the grid's column x):
// the cells that must be empty, must be filled, and of which one must be filled.
struct KlotanSpinMasks {
    static constexpr int32_t kMaxRows = 8;
    uint64_t empty[kMaxRows] = {};
    uint64_t filled[kMaxRows] = {};
    uint64_t optional[kMaxRows] = {};
    bool hasOptional = false;

    explicit KlotanSpinMasks(const KlotanSpinPattern& pattern);
};

// One side (as given or mirrored) of a spin pattern the slot search tries, with its masks.
struct KlotanSpinSide {
    KlotanSpinPattern pattern;
    KlotanSpinMasks masks;
};

// The four-block game's computer player. It keeps the blob brain's interface, timing and
// random generator, but plans on its own copy of the four-block playfield: every column and
// rotation of the piece is dropped (and, at higher levels, slid under overhangs or spun into
// matching slots), the playfield left behind is scored, and the best placement is played;
// it also weighs swapping the piece with the held one.
class Classic : public Gumo::Think::Base {
public:
    static constexpr uint16_t kNoSoftDrop = 1u << 1;
    static constexpr uint16_t kConsiderHold = 1u << 2;
    static constexpr uint16_t kSpinSearch = 1u << 8;
    static constexpr uint16_t kSlides = 1u << 10;
    static constexpr uint16_t kHardDropFlag = 1u << 14;
    static constexpr uint32_t kRuleNoHardDrop = 1u << 18;
    static constexpr uint32_t kRuleNoHold = 1u << 19;
    static constexpr int32_t kQuadScore = 110000;
    static constexpr int32_t kQueueLength = 5;

    Classic(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::KlotanThinkParams& level, uint32_t seed);
    ~Classic() override;

    // The brain drives itself from the piece operation: a newly dealt piece takes the
    // decision (planning it at once when none fits) and starts planning the next one.
    uint8_t GetOperation() override;
    const void* GetThinkRecord() const final { return &decision_; }
    bool IsResultFinal() override;

    // The rules' begin of a plan; the one right after they took a decision may owe its first
    // step (see OwedStep).
    void Update(uint32_t mode) override;
    void BeginThink(uint32_t mode) override;
    void Reset() final;
    bool Decide() override;
    void Run() final;
    // A new frame: from here the live playfield may be a new object again (see BeginThink).
    void StepFrame() final {
        liveHeldThisFrame_ = false;
        Run();
    }

    // Scores the trial field (the work playfield with a placement whose lowest block is at
    // row `lowest`); clears its full rows.
    [[nodiscard]] virtual int32_t EvaluatePlayfield(int32_t lowest, bool spin);
    // Scores the work playfield as it stands, through a trial copy of it.
    [[nodiscard]] int32_t ScoreWorkPlayfield(int32_t lowest, bool spin);
    // Scores a playfield as it stands, through a trial copy of it.
    [[nodiscard]] int32_t ScorePlayfield(const KlotanPlayfield& playfield, int32_t lowest, bool spin);
    // Evaluates every reachable column and rotation of a piece type on the live playfield.
    KlotanCandidate EvaluateAll(int32_t type);
    [[nodiscard]] bool IsQuadReady() const final { return quadReady_ != 0; }
    [[nodiscard]] bool HasSpinSlot() const final;
    [[nodiscard]] bool IsHoldEnabled() const { return (level_.flags & kConsiderHold) != 0; }
    void SetHoldEnabled(bool on);
    [[nodiscard]] int32_t GetHeldType() const { return heldType_; }
    [[nodiscard]] const KlotanCandidate& GetDecision() const { return decision_; }
    [[nodiscard]] const Gumo::Think::KlotanThinkParams& GetLevel() const { return level_; }
    [[nodiscard]] KlotanPlayfield& Work() { return *work_; }
    [[nodiscard]] int32_t Top() const { return top_; }
    // Whether the piece can be steered from the spawn row to the column in the rotation.
    [[nodiscard]] bool CanReach(const KlotanPlayfield& playfield, int32_t type, int32_t column, int32_t rotation) const;
    // Removes full rows from a playfield (rows above move down); answers their count.
    static int32_t RemoveFullRows(KlotanPlayfield* playfield);
    [[nodiscard]] static int32_t RotationCount(int32_t type);
    // Finds a spin slot for the type on a playfield; fills target and pattern when found.
    [[nodiscard]] bool FindSpinSlot(int32_t type, const KlotanPlayfield& playfield, int32_t target[2],
                                    KlotanSpinPattern* pattern) const;

protected:
    void SetupThink();
    void AssessDanger() override;
    [[nodiscard]] Field::KlotanFieldClassic* KlotanField() const;
    // The playfield the brain plans against (the four-block field's own model here).
    [[nodiscard]] virtual const KlotanPlayfield* LivePlayfield() const;
    [[nodiscard]] KlotanPiece* FallingPiece() const;
    void CopyPlayfield(const KlotanPlayfield& from, KlotanPlayfield* to) const;
    // Copies the live playfield into the work playfield, unless this frame's copy still holds.
    void CopyLiveIntoWork(const KlotanPlayfield& live);
    // Copies the work playfield into the planned one.
    void CopyWorkIntoPlanned();
    // The row a placement's piece starts falling from on a search field whose highest used
    // row is given: the top, or the lowest row above every used row from which it lands where
    // it would from the top.
    [[nodiscard]] int32_t DropStartRow(const KlotanSearchField& field, int32_t usedRow, const KlotanShapeOffsets& shape,
                                       int32_t column) const;
    // The row a piece dropped straight down from the top locks at on a search field, given
    // its columns' highest blocking cells and its highest used row.
    [[nodiscard]] int32_t DropLandingRowOn(const KlotanSearchField& field, const int32_t* blockedTops, int32_t usedRow,
                                           const KlotanShapeOffsets& shape, int32_t column) const;
    // The row a placement's piece dropped straight down locks at on the work playfield.
    [[nodiscard]] int32_t DropLandingRow(const KlotanShapeOffsets& shape, int32_t column) const;
    // DropLandingRow of the shape for every column of the search base, by column: a slide
    // reads the landing rows of the columns it passes.
    [[nodiscard]] const int32_t* BaseLandingRows(const KlotanShapeOffsets& shape) const;
    // Brings the search's copy of the work playfield up to date with it. Asked for every
    // placement tried, while the work playfield mostly stays as it was.
    void SyncSearchBase() {
        if (!baseLoaded_ || work_->GetCellChangeCount() != baseChanges_) LoadSearchBase();
    }
    void LoadSearchBase();
    [[nodiscard]] bool PlayfieldsEqual(const KlotanPlayfield& a, const KlotanPlayfield& b) const;
    virtual void ReadPieceQueue();
    void SelectKlotanPiece();
    void EvaluateColumn(int32_t column, KlotanCandidate* record);
    void EvaluatePlacementAt(int32_t type, int32_t column, int32_t rotation, KlotanCandidate* record);
    // EvaluatePlacementAt for a placement the piece can be steered to.
    void EvaluateReachedPlacement(int32_t type, int32_t column, int32_t rotation, KlotanCandidate* record);
    // The rotations of the piece type that can be steered to the column, bit r for rotation r.
    [[nodiscard]] uint32_t ReachableRotations(int32_t type, int32_t column) const;
    // Whether ReachableRotations answers the kept reach for every column.
    [[nodiscard]] bool SameReach(int32_t type, const uint32_t* reach) const;
    // ReachableRotations on the playfield, the reach test's copy up to date with it where the
    // answer is kept.
    [[nodiscard]] uint32_t RotationsReaching(const KlotanPlayfield& playfield, int32_t type, int32_t column,
                                             bool kept) const {
        // Asked for every column of every pass: the kept answer is read inline, the rotations
        // are tried out of line.
        if (kept && rotationStamps_[KeptRotationsEntry(type, column)] == reachAnswerStamp_) {
            return reachableRotations_[KeptRotationsEntry(type, column)];
        }
        return TryRotationsReaching(playfield, type, column, kept);
    }
    [[nodiscard]] static size_t KeptRotationsEntry(int32_t type, int32_t column) {
        return static_cast<size_t>(type * KlotanSearchField::kMaxWidth + column);
    }
    [[gnu::noinline]] uint32_t TryRotationsReaching(const KlotanPlayfield& playfield, int32_t type, int32_t column,
                                                    bool kept) const;
    [[nodiscard]] static bool IsKeptReach(int32_t type, int32_t column) {
        return type >= 0 && type < KlotanShapeTable::kTypes && column >= 0 && column < KlotanSearchField::kMaxWidth;
    }
    // The piece the hold comparison would search after the current one's pass, -1 for none.
    [[nodiscard]] int32_t HoldAlternative() const;
    // Takes the last finished plan's outcome for the search just begun when it was planned
    // from the same inputs; false when it was not.
    [[nodiscard]] bool ReuseKeptPlan();
    // Whether the playfield holds the cells the search field holds (removed cells counted).
    [[nodiscard]] static bool SameCells(const KlotanPlayfield& playfield, const KlotanSearchField& field);
    // The rows-cleared count read into a candidate: noted when the plan reads one it did not
    // score itself.
    [[nodiscard]] int32_t LinesForRecord();
    // Scores the search base with the placement's shape at the position: from the base's
    // sums where they hold it, else on the trial field through EvaluatePlayfield.
    [[nodiscard]] int32_t ScorePlacement(const KlotanShapeOffsets& shape, int32_t column, int32_t row, int32_t type);
    // Whether EvaluatePlayfield reads more of the trial field than the sums hold, so that
    // every placement is scored on it.
    [[nodiscard]] virtual bool ScoresOnTrialField() const { return false; }
    // Whether a slide of the shape at `row` could find a spot the straight drops miss.
    [[nodiscard]] bool SlideMayScore(const KlotanShapeOffsets& shape, int32_t row) const;
    // Slides the placement's piece from where its straight drop in the column locks, at `row`.
    void TrySlides(int32_t type, int32_t column, int32_t rotation, int32_t row, KlotanCandidate* record);
    void EvaluateSpinTarget();
    // Whether a standing straight piece steered into some column of the playfield (dropped, or
    // slid from where it drops) clears four rows, tried column by column as the search would
    // try them; leaves the row count of the last placement tried inside the playfield's top
    // as the search's last count, as scoring them would.
    [[nodiscard]] bool FindQuad(const KlotanPlayfield& live);
    // Whether the shape can be steered to the column on the reach test's copy.
    [[nodiscard]] bool ReachesColumn(const KlotanShapeOffsets& shape, int32_t column) const;
    // Brings the reach test's copy up to date with the playfield. Asked for every column the
    // search tries, while the playfield mostly stays as it was: that answer is found inline.
    void SyncReachField(const KlotanPlayfield& playfield) const {
        if (!reachLoaded_ || reachSource_ != &playfield || reachChanges_ != playfield.GetCellChangeCount()) {
            LoadReachField(playfield);
        }
    }
    [[gnu::noinline]] void LoadReachField(const KlotanPlayfield& playfield) const;
    // The reach test's copy's cells, column by column as a playfield holds them, for a
    // playfield to be compared with the copy a column at a time.
    void KeepReachCells(const KlotanPlayfield& playfield) const;
    [[nodiscard]] bool HoldsReachCells(const KlotanPlayfield& playfield) const;
    // Whether the search base is up to date with the work playfield and that holds the
    // playfield's cells.
    [[nodiscard]] bool BaseHoldsCells(const KlotanPlayfield& playfield) const;
    // Row bits of a search field, bit c + 1 for column c; outside counts as filled.
    [[nodiscard]] uint64_t SpinRowBits(const KlotanSearchField& field, int32_t row) const;
    [[nodiscard]] bool HasSpinPatterns(int32_t type) const;
    // Finds a spin slot on a search field holding the playfield.
    [[nodiscard]] bool FindSpinSlotOn(const KlotanSearchField& field, int32_t type, const KlotanPlayfield& playfield,
                                      int32_t target[2], KlotanSpinPattern* pattern) const;
    // Whether a piece dropped onto the slot's target and turned by the pattern ends where
    // the pattern says, on the playfield the search field holds.
    [[nodiscard]] bool SpinEndsOnTarget(const KlotanSearchField& field, const KlotanPlayfield& playfield, int32_t type,
                                        const int32_t target[2], const KlotanSpinPattern& pattern) const;
    // Every enabled side of every spin pattern, in the order the slot search tries them.
    void PrepareSpinPatterns();
    [[nodiscard]] bool CanSpinInto(const KlotanPlayfield& playfield, int32_t type, const int32_t target[2],
                                   const KlotanSpinPattern& pattern, KlotanPlayfield* lockInto, int32_t* lowest) const;
    virtual void ConsiderHold();
    // (Re)allocates the work playfields for the current width, height and top.
    void AllocatePlayfields();
    void PlaceChosenIntoWork();
    void RunToDecision();
    // Run's steps, once it has found a plan under way or a step owed.
    [[gnu::noinline]] void RunSteps();
    // Plans the falling piece at once, as the piece operation does when no plan fits it,
    // taking the kept plan or its passes where they hold; true when the whole plan was taken.
    bool PlanAtOnce();
    [[nodiscard]] uint32_t PieceKey();
    // The live playfield's top row, -1 for none (or no playfield).
    [[nodiscard]] int32_t LiveTopRow();
    // FindQuad, answered again without the search for the cells it last tested.
    [[nodiscard]] bool FindQuadOnce(const KlotanPlayfield& live);
    // The piece is the falling one GetOperation read: planning never changes the live field.
    uint8_t BuildKlotanOperation(const KlotanPiece* piece);

    Gumo::Think::KlotanThinkParams level_{};
    int32_t width_ = 10;
    int32_t height_ = 40;
    int32_t top_ = 20;
    std::unique_ptr<KlotanPlayfield> work_;
    std::unique_ptr<KlotanPlayfield> saved_;    // the work playfield with a spin tried on it
    std::unique_ptr<KlotanPlayfield> planned_;  // the playfield the pre-planned piece expects
    // The work and planned playfields' change counts as of the last copy of one into the other.
    uint64_t plannedFromChanges_ = 0;
    uint64_t plannedChanges_ = 0;
    bool plannedHeld_ = false;
    // A plan begun this frame already read the live playfield: within a frame it stays the
    // same object, so what was kept by its change count holds, and the work playfield holds
    // its cells while neither change count moved since the copy.
    bool liveHeldThisFrame_ = false;
    const KlotanPlayfield* workCopiedFrom_ = nullptr;
    uint64_t workCopiedFromChanges_ = 0;
    uint64_t workCopiedChanges_ = 0;
    KlotanCandidate decision_;
    KlotanCandidate best_;
    KlotanCandidate savedBest_;
    int32_t queue_[kQueueLength] = {-1, -1, -1, -1, -1};
    int32_t queueIndex_ = 0;
    int32_t pieceType_ = -1;
    int32_t klotanRotation_ = 0;
    int32_t klotanRotationCount_ = 1;
    int32_t klotanColumn_ = 0;
    uint8_t holdPending_ = 0;
    uint8_t holdUsed_ = 0;
    int32_t heldType_ = -1;
    uint8_t holdCompared_ = 0;
    uint8_t spinHeld_ = 0;
    int32_t spinTarget_[2] = {0, 0};
    KlotanSpinPattern spinPattern_;
    uint8_t quadReady_ = 0;
    int32_t lastLines_ = 0;
    int32_t softDrops_ = 0;
    uint8_t spinSearch_ = 0;
    // The piece the decision was taken for, and the piece the ready plan is for.
    uint32_t decidedKey_ = 0xFFFFFFFF;
    int32_t plannedType_ = -1;
    uint8_t holdAllowedForPiece_ = 1;
    KlotanShapeTable shapes_;
    // The search's bit-mask copy of the work playfield (as of the work playfield's change
    // count beside it), and the trial field each placement is written into and scored on.
    KlotanSearchField base_;
    KlotanSearchField trial_;
    // The search base's sums, kept with it.
    KlotanBaseSums baseSums_;
    uint64_t baseChanges_ = 0;
    bool baseLoaded_ = false;
    // Every column's highest blocking cell in the search base, -1 for none, and its highest
    // used row.
    int32_t baseColumnTops_[KlotanSearchField::kMaxWidth] = {};
    int32_t baseUsedRow_ = -1;
    // The landing rows found on the search base, by shape and column: an entry holds while
    // its stamp is the base's (the slides ask again for the columns next to every drop).
    static constexpr int32_t kShapeColumns = KlotanShapeTable::kTypes * KlotanShapeTable::kRotations *
                                               KlotanSearchField::kMaxWidth;
    uint32_t baseStamp_ = 1;
    uint32_t lastBaseStamp_ = 1;
    // The base searched before the present one, with its sums, tops and stamp: the work
    // playfield most often goes back to it (the piece operation plans its piece again on the
    // playfield that the plan made ahead was for, then begins the next plan again).
    struct SpareBase {
        KlotanSearchField field;
        KlotanBaseSums sums;
        int32_t columnTops[KlotanSearchField::kMaxWidth] = {};
        int32_t usedRow = -1;
        uint32_t stamp = 0;
        bool held = false;
    };
    SpareBase spare_;
    // Trades the search base with the spare one.
    void SwapSpareBase();
    // FindSpinSlotOn for the search base and the work playfield it holds, into the spin
    // target and pattern; the answers for the bases searched lately are kept.
    [[nodiscard]] bool FindSpinSlotOnBase(int32_t type);
    struct SpinAnswer {
        uint32_t stamp = 0;  // the base's stamp (none is 0)
        int32_t type = -1;
        bool found = false;
        int32_t target[2] = {0, 0};
        KlotanSpinPattern pattern;
    };
    SpinAnswer spinAnswers_[2];
    uint8_t nextSpinAnswer_ = 0;
    mutable int32_t landingRows_[kShapeColumns] = {};
    mutable uint32_t landingStamps_[kShapeColumns] = {};
    // The base's stamp as of which a shape's entries are all found, by shape.
    mutable uint32_t landingShapeStamps_[KlotanShapeTable::kTypes * KlotanShapeTable::kRotations] = {};
    // The player's field as last seen, and it as a four-block field (null when it is not one).
    mutable Gumo::Field::GumoFieldBase* fieldSeen_ = nullptr;
    mutable Field::KlotanFieldClassic* klotanField_ = nullptr;
    // The player's next queue as a four-block one, cast again only when the queue changes.
    Gumo::CastCache<const Next::Normal> nextCast_;
    // The player's piece operation as last seen, and it as a four-block one (null when not).
    const Gumo::Operate::IOperate* operateSeen_ = nullptr;
    const Operate::Base* klotanOperate_ = nullptr;
    // The live playfield's top row as of its change count, asked every frame for the danger;
    // forgotten at every search start, when the playfield may be a new object.
    const KlotanPlayfield* topSource_ = nullptr;
    uint64_t topChanges_ = 0;
    int32_t topRow_ = -1;
    bool topKnown_ = false;
    // The quad test's answer (and the row count it left, when it left one) for the reach
    // test's copy as of its stamp.
    uint32_t quadStamp_ = 0;
    uint16_t quadSlides_ = 0;
    int32_t quadLines_ = 0;
    bool quadLinesSet_ = false;
    bool quadAnswer_ = false;
    bool quadKnown_ = false;
    // The spin slot search's bit-mask copy of the playfield it searches.
    mutable KlotanSearchField spinField_;
    std::vector<KlotanSpinSide> spinSides_;
    // The spin slot search's row bits, from KlotanSpinMasks::kMaxRows rows below the floor.
    mutable std::vector<uint64_t> spinRows_;
    // The reach test's bit-mask copy of the playfield it was last asked about, as of that
    // playfield's change count.
    mutable KlotanSearchField reachField_;
    mutable int32_t reachColumnTops_[KlotanSearchField::kMaxWidth] = {};
    // The copy's stamp, moved on with every new copy.
    mutable uint32_t reachStamp_ = 1;
    // The reach answers found on the copy, by shape and column: an entry holds while its
    // stamp is the answers' stamp, which moves on when the rows the answers read change.
    mutable uint32_t reachAnswerStamp_ = 1;
    mutable bool reachable_[kShapeColumns] = {};
    mutable uint32_t reachStamps_[kShapeColumns] = {};
    // Those rows, from the row under the top plus the lowest block offset of any shape to
    // it plus the highest, as the answers read them.
    static constexpr int32_t kReachRows = 8;
    int32_t reachRowLow_ = 0;
    int32_t reachRowHigh_ = 0;
    mutable uint32_t reachRows_[kReachRows] = {};
    mutable bool reachRowsHeld_ = false;
    // The rotations that reach each column, by piece type and column, as of the answers' stamp.
    static constexpr int32_t kTypeColumns = KlotanShapeTable::kTypes * KlotanSearchField::kMaxWidth;
    mutable uint32_t reachableRotations_[kTypeColumns] = {};
    mutable uint32_t rotationStamps_[kTypeColumns] = {};
    mutable int32_t reachUsedRow_ = -1;
    mutable const KlotanPlayfield* reachSource_ = nullptr;
    mutable uint64_t reachChanges_ = 0;
    mutable bool reachLoaded_ = false;
    mutable bool reachHeld_ = false;  // the reach test's copy holds a playfield's cells
    mutable std::vector<int32_t> reachCells_;
    mutable bool reachCellsHeld_ = false;
    // The piece of the placement being scored.
    int32_t evalType_ = -1;
    int32_t evalRotation_ = 0;
    int32_t evalColumn_ = 0;
    // A plan's inputs as its search read them, and its outcome. The piece operation plans its
    // piece again at once when the plan made ahead is not ready for it, which it seldom is (the
    // rules take that plan as the piece locks and begin the next one); the plan it makes then
    // is most often the one taken, on the same playfield for the same piece: it is taken again
    // instead, when every input it would read is the same.
    // What a plan's scoring (or one pass's) read besides the playfield, pieces and reach,
    // and what it left.
    struct ScoringRecord {
        bool readsEarlierLines = false;  // a candidate took a row count from before it
        bool readsDanger = false;        // some placement had cells in the danger rows
        bool oneDanger = true;           // every step was scored at the same danger
        int32_t danger = 0;
        uint32_t linesMark = 0;  // the row counts scoring had left when it began
        KlotanCandidate best;
        int32_t lastLines = 0;
        int32_t evalType = -1;
        int32_t evalRotation = 0;
        int32_t evalColumn = 0;
    };
    // One pass of a plan (the piece's, or the hold comparison's alternative's), spin slot
    // included.
    struct PassRecord {
        bool valid = false;
        uint8_t spinHeld = 0;  // the pass tried a spin slot
        int32_t type = -1;
        ScoringRecord scoring;
    };
    struct PlanRecord {
        bool valid = false;
        int32_t type = -1;
        int32_t alternative = -1;  // the piece the hold comparison searched, -1 for none
        int32_t keptType = -1;     // the piece kept when the alternative is not better
        uint8_t holdUsed = 0;
        uint16_t flags = 0;
        uint8_t comType = 0;
        uint8_t minLines = 0;
        uint8_t skillPreset = 0;
        int32_t pass = 0;
        uint32_t reach[2][KlotanSearchField::kMaxWidth] = {};
        PassRecord passes[2];
        ScoringRecord scoring;
        // The rest of the outcome.
        KlotanCandidate savedBest;
        int32_t pieceType = -1;
        int32_t rotationCount = 1;
        int32_t stepCounter = 0;
        uint8_t holdPending = 0;
        uint8_t spinHeld = 0;
        uint8_t spinFound = 0;  // the plan's piece had a spin slot
        int32_t spinTarget[2] = {0, 0};
        KlotanSpinPattern spinPattern;
    };
    void StartScoringRecord(ScoringRecord* record) const;
    void KeepScoring(ScoringRecord* record) const;
    void TakeScoring(const ScoringRecord& record);
    // Whether the record's scoring read nothing from before it and scored something.
    [[nodiscard]] bool StandsAlone(const ScoringRecord& record) const {
        return !record.readsEarlierLines && linesWrites_ != record.linesMark;
    }
    // Whether the record's scoring holds at the danger now: it met no danger rows, or met
    // them at this danger only.
    [[nodiscard]] bool HoldsAtDanger(const ScoringRecord& record) const {
        return !record.readsDanger || (record.oneDanger && record.danger == danger_);
    }
    // Notes a row count read into a candidate, and a placement meeting the danger rows.
    void NoteLinesRead();
    void NoteDangerRead();
    void StartPlanRecord();
    void StartPassRecord();
    void NoteStepDanger();
    void FinishPassRecord();
    void FinishPlanRecord();
    // Takes a pass of the kept plan for the pass about to begin when it read the same inputs;
    // only while the piece operation plans at once, where the steps' frames are not counted.
    [[nodiscard]] bool TakeKeptPass();
    bool passReuse_ = false;
    bool passTaken_ = false;
    // The first step of the plan the rules begin right after taking a decision, with the
    // placement of the decided piece into the work playfield it begins with: the piece
    // operation plans its new piece at once on the frame after, which ends that plan and
    // begins it again. The step waits until then and is dropped when the plan ends, where
    // nothing it leaves is read again (the row count it leaves is written over by the quad
    // test's kept answer for the same cells); anything else that reads the plan first takes
    // the step as it was due, with the reach and the settings of its frame.
    struct OwedStep {
        bool placement = false;  // the decided placement into the work and planned playfields
        bool owed = false;
        uint32_t reach = 0;  // the reach of the step's column on its frame
        const KlotanPlayfield* live = nullptr;
        uint64_t liveChanges = 0;
        Gumo::Think::KlotanThinkParams level{};
        uint8_t skillPreset = 0;
        uint8_t reference = 0;
    };
    [[nodiscard]] bool MayOweFirstStep() const;
    void OweFirstStep();
    // Takes the owed step, if any, as it was due.
    void SettleOwedStep() {
        if (owedStep_.placement || owedStep_.owed) TakeOwedStep();
    }
    void TakeOwedStep();
    // As the piece operation's plan at once begins: drops the owed step where that is exact.
    void EndOwedStep();
    OwedStep owedStep_;
    bool begunByRules_ = false;
    bool placementMayWait_ = false;
    bool owedReachTaken_ = false;  // the column being evaluated reads the owed step's reach
    PlanRecord planRecord_;
    PlanRecord keptPlan_;
    KlotanSearchField keptBase_;  // the kept plan's search base
    uint32_t linesWrites_ = 0;                    // counts the row counts scoring has left
};

}  // namespace Think
}  // namespace Klotan
