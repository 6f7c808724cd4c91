#pragma once
#include <cstddef>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "src/game/gumo/chain_helpers_interface.h"
#include "src/game/gumo/gumo_row_masks.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/trigger_search_cache.h"
#include "src/system/task_base.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace Score {
class IBase;
class Base;
}
namespace ChainSimulate {

// One cell of the simulator's copy of a field.
struct CompactCell {
    uint8_t kind;
    uint8_t flags;   // bits 0..3 links (1 below, 2 above, 4 right, 8 left); 0x10 was hard garbage
    uint16_t index;  // column + row x columns
};
static_assert(sizeof(CompactCell) == 4);
static_assert(offsetof(CompactCell, flags) == 1);
static_assert(offsetof(CompactCell, index) == 2);

// Whether any of `count` cells side by side holds a kind: two cells a word, the kind the low
// byte of each.
inline bool HoldsAnyKind(const CompactCell* cells, int32_t count) {
    static_assert(std::endian::native == std::endian::little, "the kind is read as a cell's low byte");
    static_assert(offsetof(CompactCell, kind) == 0);
    constexpr uint64_t kKindBytes = 0x000000FF000000FFull;
    uint64_t kinds = 0;
    int32_t c = 0;
    for (; c + 2 <= count; c += 2) {
        uint64_t pair;
        std::memcpy(&pair, cells + c, sizeof pair);
        kinds |= pair;
    }
    if (c < count) kinds |= cells[c].kind;
    return (kinds & kKindBytes) != 0;
}

// The cells of `count` side by side (at most 32) that hold a kind, a bit each: two cells a
// word, a kind that is not zero carrying into the bit above its byte.
inline uint32_t FilledColumns(const CompactCell* cells, int32_t count) {
    static_assert(std::endian::native == std::endian::little, "the kind is read as a cell's low byte");
    static_assert(offsetof(CompactCell, kind) == 0);
    constexpr uint64_t kKindBytes = 0x000000FF000000FFull;
    uint32_t filled = 0;
    int32_t c = 0;
    for (; c + 2 <= count; c += 2) {
        uint64_t pair;
        std::memcpy(&pair, cells + c, sizeof pair);
        const uint64_t carried = (pair & kKindBytes) + kKindBytes;
        filled |= static_cast<uint32_t>((carried >> 8 & 1u) | (carried >> 39 & 2u)) << c;
    }
    if (c < count && cells[c].kind != 0) filled |= 1u << c;
    return filled;
}

// Rows at least this wide are read eight cells a lane register; a narrower row is read faster a
// word at a time. The caller picks the reader once for all rows.
constexpr int32_t kWideRowCells = 8;

#if defined(__SSE2__)
// Eight cells side by side, a 16-bit lane each holding the kind alone.
inline __m128i KindsOfEight(const CompactCell* first) {
    static_assert(offsetof(CompactCell, kind) == 0);
    const __m128i kind = _mm_set1_epi32(0xFF);
    const __m128i left = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first)), kind);
    const __m128i right = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 4)), kind);
    return _mm_packs_epi32(left, right);
}

// The cells of eight side by side that hold no kind, a bit each.
inline uint32_t EmptyOfEight(const CompactCell* first) {
    const __m128i empty = _mm_cmpeq_epi16(KindsOfEight(first), _mm_setzero_si128());
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(empty, _mm_setzero_si128())));
}
#endif

#if defined(__SSE2__)
// The cells of two rows of eight side by side that hold a kind, a bit each: the first row's in
// the low byte, the second row's (`stride` cells on) above them. A kind saturates to a byte
// that is zero only for the empty kind.
inline uint32_t FilledOfTwoRowsOfEight(const CompactCell* first, int32_t stride) {
    const __m128i kinds = _mm_packs_epi16(KindsOfEight(first), KindsOfEight(first + stride));
    constexpr uint32_t kAllSixteen = 0xFFFFu;
    return ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(kinds, _mm_setzero_si128()))) & kAllSixteen;
}
#endif

// HoldsAnyKind of a row of at least kWideRowCells cells.
inline bool WideRowHoldsAnyKind(const CompactCell* cells, int32_t count) {
#if defined(__SSE2__)
    constexpr uint32_t kAllEight = 0xFFu;
    int32_t c = 0;
    for (; c + kWideRowCells <= count; c += kWideRowCells) {
        if (EmptyOfEight(cells + c) != kAllEight) return true;
    }
    // The cells left are read with the eight that end the row, some read already.
    return c < count && EmptyOfEight(cells + count - kWideRowCells) != kAllEight;
#else
    return HoldsAnyKind(cells, count);
#endif
}

// FilledColumns of a row of at least kWideRowCells cells.
inline uint32_t WideRowFilledColumns(const CompactCell* cells, int32_t count) {
#if defined(__SSE2__)
    constexpr uint32_t kAllEight = 0xFFu;
    uint32_t filled = 0;
    int32_t c = 0;
    for (; c + kWideRowCells <= count; c += kWideRowCells) filled |= (~EmptyOfEight(cells + c) & kAllEight) << c;
    // The cells left are read with the eight that end the row, some read already.
    const int32_t last = count - kWideRowCells;
    if (c < count) filled |= (~EmptyOfEight(cells + last) & kAllEight) << last;
    return filled;
#else
    return FilledColumns(cells, count);
#endif
}

// The best trigger a search found: the group whose completion sets off the longest chain.
struct TriggerRecord {
    int32_t penalty;
    uint32_t attack;
    uint16_t groupSize;
    uint16_t startIndex;
    uint8_t chain;
    uint8_t empty;  // the chain clears the field
    uint8_t reserved[2];
};
static_assert(sizeof(TriggerRecord) == 16);
static_assert(offsetof(TriggerRecord, chain) == 12);

// A caller that has put off writing the simulator's cells (and its list of candidates): it
// keeps what it would have written, and writes it when the simulator asks.
class IOwedCells {
public:
    virtual void WriteOwedCells() = 0;

protected:
    ~IOwedCells() = default;
};

// A player's chain simulator: it keeps a compact copy of the player's field and runs
// gravity, group search and erasing on it with a private copy of the player's score, so it
// predicts what a field will do without touching the field or the score. Every buffer is
// sized to the field when the copy is made, so a simulation allocates nothing.
class GumoChainSimulateBase : public TaskBase::WorkClass, public ISimulator {
public:
    static constexpr uint8_t kLinkMask = 0x0F;
    static constexpr uint8_t kWasHard = 0x10;

    explicit GumoChainSimulateBase(Player::GumoPlayerBase* owner);
    ~GumoChainSimulateBase() override;

    // Final: gravity and the group searches compute it for every cell they visit.
    virtual int32_t GetCellIndex(int32_t column, int32_t row) const final { return column + row * columns_; }
    virtual void CopyField(Field::GumoFieldBase* field);
    uint8_t Simulate(uint8_t chain, uint32_t* attack, int32_t* penalty) override;
    virtual uint8_t WasAllClear() const { return empty_; }
    virtual uint32_t GetScore() const;
    virtual Score::IBase* GetSource() const;
    virtual uint8_t FindBestTriggerFromField(Field::GumoFieldBase* field, TriggerRecord* out);
    virtual uint8_t FindBestTriggerHere(TriggerRecord* out);
    virtual bool ApplyGravity(CompactCell* cells);
    // Whether gravity would move nothing in the cells (every cell rests on something).
    [[nodiscard]] virtual bool IsSettled(const CompactCell* cells) const;
    virtual void RelinkAll(CompactCell* cells);
    virtual void LoadCells(const CompactCell* source);
    void LoadFromField(Field::GumoFieldBase* field) override;
    virtual int32_t DropKind(int32_t column, int32_t startRow, uint8_t kind);
    virtual void ListAllColourCells();
    virtual CompactCell* GetCells() {
        BringOwedCells();
        return cells_.data();
    }
    virtual void WatchCell(int32_t column, int32_t row);
    virtual uint8_t WasWatchedCellErased() const { return watchErased_; }
    virtual uint8_t WasItemErased() const { return itemErased_; }
    virtual void FreeArrays();
    // What an erase does to a cell beside it; never asked about an empty cell or a blob,
    // which an erase leaves as they are.
    virtual void EraseSideEffect(CompactCell* cell);
    virtual void EraseGroup(uint32_t count);
    virtual void LinkCell(CompactCell* cell);
    virtual void UnlinkCell(CompactCell* cell);
    virtual int8_t CanExtend(const CompactCell* cell, int32_t depth) const;
    virtual uint8_t FindBestTrigger(int32_t depth, TriggerRecord* out);
    virtual void CopyCells(const void* source, size_t byteCount);
    virtual CompactCell* GetCellPtr(int32_t index);
    virtual int32_t GetColumnCount() const { return columns_; }
    virtual int32_t GetRowCount() const { return rows_; }
    virtual void SetCandidateCount(int32_t n);
    virtual void SetCandidate(int32_t i, uint16_t index);
    uint8_t GetMaxColours() const override;

    // For a caller that reads only a search's best trigger: the search then skips the trials
    // that cannot beat the best found so far, and answers a board it searched lately from
    // what it found then. It answers the same best trigger; but the cells, the score and the
    // flags it leaves are not the last trial's.
    void SetBestTriggerOnly(bool on);
    // What Simulate leaves, from chain 0, on cells in which no group erases: the chain's start
    // reset and the score's step, without looking at the cells. The blob score owes its part
    // on the score, as AnswerTriggerUncounted owes a count.
    void SimulateNothingErased();

    // The best trigger a search elsewhere found on these cells, as a search here would answer
    // it: its chain's erases are counted by this simulator's score.
    void AnswerTrigger(const TriggerSearchCache::Answer& answer, TriggerRecord* best) { AnswerFromCache(answer, best); }
    // The same for a caller that reads no attack, which it answers as 0: the blob score of
    // this simulator (itself, not a derived one) then owes the chain's count, made only once
    // something reads the score or needs the count's traces, and dropped when a later chain's
    // count overwrites them (the score keeps no erased counts). Any other score counts now.
    // The caller makes the owed counts (MakeOwedCounts) before the owner's values the score
    // reads may change.
    void AnswerTriggerUncounted(const TriggerSearchCache::Answer& answer, TriggerRecord* best);
    // What AnswerTriggerUncounted leaves on this simulator and its score, for a caller that
    // reads nothing of the answer: its record (the erase penalty) is not worked out.
    void LeaveTriggerUncounted(const TriggerSearchCache::Answer& answer);
    // Makes the count the score owes, and what the score owes after it, as asked back then.
    void MakeOwedCounts() const {
        if (owed_.count || owed_.after != OwedAfter::kNothing) MakeOwedCount();
    }
    // What Simulate from chain 0 answers and counts for cells whose chain was played elsewhere:
    // `chain` holds the groups each step erased, all of them. The score counts them, and the
    // chain's flags are left as Simulate leaves them; the cells are the caller's to bring.
    // Either of `attack` and `penalty` may be null: a penalty not asked for is not worked out.
    uint8_t CountChain(const TriggerSearchCache::Answer& chain, uint32_t* attack, int32_t* penalty);
    // Whether the score counts every chain in full rather than answering one counted lately
    // from memory (the blob score's own only): the reference for tests.
    void SetReferenceScoring(bool on);
    // Whether a cell is watched for its erase, which only a simulation of the cells tells.
    [[nodiscard]] bool IsWatchingCell() const { return watchIndex_ < cells_.size(); }
    // The row from which gravity moves cells.
    int32_t GetFloatCheckRow() const { return topRow_; }

    // The candidates as they stand: a reader that did not write the cells last reads them
    // after GetCells.
    int32_t GetCandidateCount() const { return candidateCount_; }
    uint16_t GetCandidate(int32_t i) const { return candidates_[static_cast<size_t>(i)]; }
    // The cells as they stand, for a caller that wrote or loaded them last.
    [[nodiscard]] const CompactCell* HeldCells() const { return cells_.data(); }
    // The cells and candidates `owner` has put off writing: it writes them when they are read
    // through GetCells or GetCellPtr, simulated or searched here, and they are forgotten when
    // the cells are loaded whole (from cells or the field) or freed. Only writing asks the
    // owner back, so an owner that dies with the owed cells forgotten leaves nothing behind.
    // The calls that change the cells in part (drops, links, gravity, the candidates' list)
    // are a caller's that has the cells already, loaded or read through GetCells.
    void OweCells(IOwedCells* owner) { owedCells_ = owner; }
    [[nodiscard]] bool OwesCellsOf(const IOwedCells* owner) const { return owedCells_ == owner; }
    int32_t GetMinGroup() const { return minGroup_; }
    size_t GetCellCount() const { return cells_.size(); }

protected:
    static constexpr int32_t kMaxPlayingColumns = 256;
    // Fields up to this size settle a row of cells at a time.
    static constexpr int32_t kMaskColumns = 32;
    static constexpr int32_t kMaskRows = 64;

    bool InPlayRow(int32_t index) const { return index > 3 * columns_; }
    // Gravity over a copy of the field: every cell from the float check row down that has room
    // below falls onto what holds it, except the kinds `isFixed` names, which hold their
    // place. Fallen blobs are relinked and listed as candidates, from the bottom row up and
    // left to right in a row. Only the columns where something falls are walked cell by cell
    // beyond the used rows, which are found a row of cells at a time: the result is that of
    // a walk over every cell in that order.
    // While a trigger search tries its triggers on a settled copy, only the columns an erase
    // touched can have room below a cell: gravity then walks those alone.
    template <typename IsFixed>
    bool Settle(CompactCell* cells, IsFixed isFixed);
    template <typename IsFixed>
    [[nodiscard]] bool HasNoFall(const CompactCell* cells, IsFixed isFixed) const;
    void MarkColumnsTouched(int32_t index) {
        const int32_t column = index % columns_;
        // Only the playing columns' marks are read: a playing column marks both sides outright.
        if (column >= 1 && column + 1 < columns_) {
            touched_[static_cast<size_t>(column - 1)] = 1;
            touched_[static_cast<size_t>(column)] = 1;
            touched_[static_cast<size_t>(column + 1)] = 1;
            return;
        }
        for (int32_t c = std::max(column - 1, 1); c <= column + 1 && c < columns_ - 1; ++c) touched_[c] = 1;
    }
    void MarkAllColumnsTouched() { std::fill(touched_.begin(), touched_.end(), 1); }
    // The highest row from the float check row down holding anything in a playing column;
    // rows_ - 1 when those rows are all empty.
    [[nodiscard]] int32_t HighestUsedRow(const CompactCell* cells) const;
    int32_t Neighbour(int32_t index, uint8_t direction) const;
    // The group of the cell through its link bits, breadth-first into the queue from
    // position `from` on, marking `visited`; answers the queue's new length.
    uint32_t CollectLinked(uint32_t from, uint32_t length, uint8_t* visited);
    int8_t CanExtendIn(const CompactCell* cells, int32_t index, int32_t depth) const;
    void ClearAllGarbage();
    // What a chain's simulation clears and resets before its first step.
    virtual void BeginChain();
    // BeginChain's part on the simulation's own flags, and its part on the score.
    void ResetChainFlags() {
        relink_ = 0;
        watchErased_ = 0;
        itemErased_ = 0;
        clearAllGarbage_ = 0;
    }
    void BeginScoreChain() const;
    // The kinds gravity leaves in place.
    [[nodiscard]] virtual bool HoldsPlace(uint8_t kind) const { return kind == kKindWall; }

    // The trigger search's trials on a board of row masks: a mask per column for each colour,
    // the garbage and the kinds that hold their place. It answers what gravity and the
    // simulation of the cells would, provided the cells hold only colours, plain garbage and
    // kinds that hold their place, and every colour in the play rows is linked to exactly its
    // like neighbours there (those in the hidden rows to none); otherwise the cells are
    // simulated. The trial's cells are left as its erase left them.
    static constexpr int32_t kFilledSlot = RowMasks::kFilledSlot;
    static constexpr int32_t kGarbageSlot = RowMasks::kGarbageSlot;
    static constexpr int32_t kHeldSlot = RowMasks::kHeldSlot;
    using MaskColumn = RowMasks::Column;
    [[nodiscard]] int32_t MaskSlotOf(uint8_t kind, uint8_t flags) const;
    // Reads the saved cells into the saved board; false when they break the board's terms.
    // From the float check row down, the rows above `highestUsedRow` are known to be empty.
    // Also sets savedMaskSettled_: whether gravity on the board would move nothing.
    bool LoadSavedMasks(int32_t highestUsedRow);
    // Whether every playing column has something under its bottom row.
    [[nodiscard]] bool HasFloor(const CompactCell* cells) const;
    // The trial's chain from its erased group (queue_[0 .. size), on the board as `erased`
    // from column `low` to `high`) on, or false (and nothing changed) when the erase left a
    // link the board cannot hold. Unless `scoring`, the score is left alone and the attack and
    // penalty are not counted.
    bool PredictTrialOnMasks(uint8_t kind, uint32_t size, const uint64_t* erased, int32_t low, int32_t high, uint8_t* chain,
                             uint32_t* attack, int32_t* penalty, bool scoring);
    // The trial's group (queue_[0 .. size)) as a row mask per playing column and the span of
    // its columns; false when a cell of it lies off the board.
    bool GroupOnMasks(uint32_t size, uint64_t* erased, int32_t* low, int32_t* high) const;
    // Whether erasing the trial's group (as GroupOnMasks gave it) and the plain garbage beside
    // it lets a colour of the settled saved board fall.
    [[nodiscard]] bool CanLetColoursFall(const uint64_t* erased, int32_t low, int32_t high) const;
    // Gravity on the board: answers whether a colour moved, sets empty_ and the fallen colours
    // that landed in the play rows.
    bool SettleMasks(uint64_t* fallen);
    void AddCandidate(uint16_t index);
    void SyncScoreWithOwner() const;
    // Counts an erased group of `size` cells of a kind in the step's score and charges its
    // shape penalty: each cell beyond the smallest group costs more.
    void ScoreErasedGroup(uint32_t kind, uint32_t size, int32_t* penalty);
    // Ends a step that erased something: one more chain step (at most 255), its score and
    // attack, and the penalty for the colours it took.
    void EndChainStep(uint8_t* chain, uint32_t* sent, int32_t* penalty);

    Player::GumoPlayerBase* owner_;
    Score::IBase* score_ = nullptr;
    // The score when it is the blob rules' own, which counts a chain's steps in one call.
    Score::Base* plainScore_ = nullptr;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    int32_t topRow_ = 2;
    int32_t minGroup_ = 4;
    uint8_t empty_ = 0;
    uint8_t relink_ = 0;
    std::vector<uint16_t> candidates_;
    int32_t candidateCount_ = 0;
    std::vector<CompactCell> cells_;
    // A count of the calls that wrote cells_, for a derived simulator that keeps a copy of
    // them: every writer here counts itself, and a derived writer that does not call one of
    // them counts too. Writes through a cell pointer are not counted.
    uint64_t cellWrites_ = 0;
    void NoteCellsWritten() { ++cellWrites_; }
    // Asked where the cells are read: GetCells and GetCellPtr, simulations and searches.
    void BringOwedCells() const {
        if (owedCells_ != nullptr) [[unlikely]] WriteOwedCells();
    }
    // Out of line: the hot callers keep only the test for none.
    [[gnu::cold, gnu::noinline]] void WriteOwedCells() const;
    // Asked where the cells are written whole.
    void ForgetOwedCells() { owedCells_ = nullptr; }
    mutable IOwedCells* owedCells_ = nullptr;
    uint16_t watchIndex_ = 0xFFFF;
    uint8_t watchErased_ = 0;
    uint8_t itemErased_ = 0;
    uint8_t clearAllGarbage_ = 0;
    std::vector<uint8_t> visited_;
    std::vector<uint16_t> queue_;
    // Columns an erase emptied cells in since the last gravity; read only while settledCopy_.
    std::vector<uint8_t> touched_;
    uint8_t settledCopy_ = 0;
    // While settledCopy_: no row above this one holds anything (a trial only takes cells
    // away and lets the rest fall), so the search for the highest used row starts here.
    int32_t settledTopRow_ = 0;
    // Scratch of the trigger search: the cells as loaded and the cells already tried.
    std::vector<CompactCell> savedCells_;
    std::vector<uint8_t> triedCells_;
    // Scratch of the export of the objects above the grid.
    std::vector<uint32_t> exportCodes_;
    std::vector<uint16_t> exportIndexes_;
    // The trigger search's boards: the saved cells' and a trial's.
    MaskColumn savedMasks_[kMaskColumns]{};
    MaskColumn masks_[kMaskColumns]{};
    int32_t groupLow_ = 0;
    int32_t groupHigh_ = 0;
    uint8_t savedMaskSettled_ = 0;
    // Row masks of the board's rows: the play rows, the rows gravity moves (from the float
    // check row down) and the rows above the bottom one.
    void SetMaskRows();
    uint64_t playRows_ = 0;
    uint64_t regionRows_ = 0;
    uint64_t aboveBottomRows_ = 0;
    uint8_t bestOnly_ = 0;
    // What the best-only searches found lately, and the groups the running trial's chain
    // erased (valid after PredictTrialOnMasks answered true while bestOnly_).
    TriggerSearchCache searchCache_;
    TriggerSearchCache::Answer trialAnswer_;
    uint32_t trialEraseCount_ = 0;
    // Answers the cached best trigger, its attack and penalty counted again by the score.
    void AnswerFromCache(const TriggerSearchCache::Answer& answer, TriggerRecord* best);
    void NoteTrialErase(uint32_t kind, uint32_t size);
    // Counts a chain's erases in the score as its simulation from `firstChain` would have;
    // answers its attack and shape penalty (when asked for) and the chain it comes to. A
    // trial's chain starts at 1, its trigger's own erase uncounted.
    uint8_t ScoreErases(const TriggerSearchCache::Answer& answer, uint32_t* attack, int32_t* penalty, uint8_t firstChain = 1);
    // The shape penalty ScoreErases charges the blob score's count of the chain.
    [[nodiscard]] int32_t ErasePenalty(const TriggerSearchCache::Answer& answer) const;

    // What the score was asked after the owed count (or with none owed) and owes too: a
    // chain begun (its game reset and synced with the owner), and its step reset as well. A
    // later one of these changes nothing an earlier one did not, so the most asked stands for
    // them all.
    enum class OwedAfter : uint8_t { kNothing, kChainBegun, kStepReset };
    struct OwedCount {
        bool count = false;
        OwedAfter after = OwedAfter::kNothing;
        // A trial's chain, counted from chain 1, with at least one erase.
        TriggerSearchCache::Answer answer;
    };
    // Made on the owner's values as they stand when the owing caller makes them.
    mutable OwedCount owed_;
    // Whether the score may owe: it is the blob score, and only this class's calls reach it
    // (a derived simulator may reach it in calls of its own, which make nothing owed first).
    // Asked of the object itself the first time, after its construction (no constructor asks
    // it, so the type is the object's own), and kept: the score and the type stay for its life.
    [[nodiscard]] bool MayOwe() const {
        if (mayOwe_ == MayOweAnswer::kUnknown) {
            const bool may = plainScore_ && typeid(*this) == typeid(GumoChainSimulateBase);
            mayOwe_ = may ? MayOweAnswer::kYes : MayOweAnswer::kNo;
        }
        return mayOwe_ == MayOweAnswer::kYes;
    }
    enum class MayOweAnswer : uint8_t { kUnknown, kYes, kNo };
    mutable MayOweAnswer mayOwe_ = MayOweAnswer::kUnknown;
    void MakeOwedCount() const;
    // Owes the count of an answer with a chain, as AnswerTriggerUncounted does.
    void OweTrigger(const TriggerSearchCache::Answer& answer);
    // Before the blob score counts a chain with at least one step, whose count overwrites all
    // that is owed (the score keeps no erased counts the owed count would have added to).
    void DropOwedForCount();
    // Owes what BeginChain and, with `stepReset`, a reset of the score's step do.
    void OweChainBegin(bool stepReset) {
        ResetChainFlags();
        owed_.after = std::max(owed_.after, stepReset ? OwedAfter::kStepReset : OwedAfter::kChainBegun);
    }
};

template <typename IsFixed>
bool GumoChainSimulateBase::Settle(CompactCell* cells, IsFixed isFixed) {
    candidateCount_ = 0;
    empty_ = 1;
    if (!cells || columns_ < 3 || rows_ < 3) return false;
    const int32_t playing = std::min(columns_ - 2, kMaxPlayingColumns);
    const int32_t bottom = rows_ - 2;
    const int32_t highest = HighestUsedRow(cells);
    if (highest > bottom) {
        if (cells == cells_.data()) std::fill(touched_.begin(), touched_.end(), 0);
        return false;
    }
    empty_ = 0;
    // Each column is walked up from the bottom to its first cell with room below: what lies
    // under it stays, and a column without one is left alone.
    int32_t landing[kMaxPlayingColumns];
    int32_t firstFall[kMaxPlayingColumns];
    int32_t falling[kMaxPlayingColumns];
    int32_t fallingCount = 0;
    int32_t lowestFall = -1;
    const bool onlyTouched = settledCopy_ != 0 && cells == cells_.data();
    if (playing <= kMaskColumns && rows_ <= kMaskRows) {
        uint32_t candidates = playing == 32 ? ~0u : (1u << playing) - 1u;
        if (onlyTouched) {
            uint32_t touched = 0;
            for (int32_t c = 0; c < playing; ++c) touched |= static_cast<uint32_t>(touched_[static_cast<size_t>(c + 1)] != 0) << c;
            candidates &= touched;
        }
        // A row of cells a word: which hold something and which hold their place. A cell
        // falls where it holds something movable over an empty cell; a column's first such
        // cell from the bottom is where its walk starts. Only the columns that may hold a
        // fall are read: the other bits stay clear and are never looked at.
        uint32_t filled[kMaskRows];
        const int32_t lastRead = candidates != 0 ? bottom + 1 : highest - 1;
        // The rows holding a cell over an empty one, a bit a row, when the read lists them:
        // the walk up from the bottom has no other row to look at.
        uint64_t rowsWithStarts = 0;
        bool startsListed = false;
        if (playing < kWideRowCells) {
            for (int32_t row = highest; row <= lastRead; ++row) {
                filled[row] = FilledColumns(cells + GetCellIndex(1, row), playing) & candidates;
            }
#if defined(__SSE2__)
        } else if (playing == kWideRowCells) {
            // Rows of exactly eight are read two a register.
            int32_t row = highest;
            for (; row < lastRead; row += 2) {
                const uint32_t pair = FilledOfTwoRowsOfEight(cells + GetCellIndex(1, row), columns_);
                filled[row] = pair & candidates;
                filled[row + 1] = (pair >> kWideRowCells) & candidates;
            }
            if (row == lastRead) filled[row] = WideRowFilledColumns(cells + GetCellIndex(1, row), playing) & candidates;
            // Most rows hold no cell over an empty one.
            for (row = highest; candidates != 0 && row <= bottom; ++row) {
                rowsWithStarts |= static_cast<uint64_t>((filled[row] & ~filled[row + 1]) != 0) << row;
            }
            startsListed = true;
#endif
        } else {
            for (int32_t row = highest; row <= lastRead; ++row) {
                filled[row] = WideRowFilledColumns(cells + GetCellIndex(1, row), playing) & candidates;
            }
        }
        uint32_t found = 0;
        const auto takeStarts = [&](int32_t row) {
            uint32_t starts = filled[row] & ~filled[row + 1] & candidates & ~found;
            // Only a cell over an empty one is asked whether it holds its place.
            const CompactCell* first = cells + GetCellIndex(1, row);
            for (uint32_t left = starts; left != 0; left &= left - 1) {
                const int32_t c = std::countr_zero(left);
                if (isFixed(first[c].kind)) starts &= ~(1u << c);
            }
            found |= starts;
            for (; starts != 0; starts &= starts - 1) {
                const int32_t bit = std::countr_zero(starts);
                // It lands on the highest cell under it, or on the floor.
                int32_t landRow = bottom;
                for (int32_t below = row + 2; below <= bottom; ++below) {
                    if (filled[below] & (1u << bit)) {
                        landRow = below - 1;
                        break;
                    }
                }
                landing[bit] = GetCellIndex(bit + 1, landRow);
                firstFall[bit] = row;
                lowestFall = std::max(lowestFall, row);
            }
        };
        if (startsListed) {
            for (uint64_t left = rowsWithStarts; left != 0 && found != candidates;) {
                const int32_t row = RowMasks::LowestRowOf(left);
                left &= ~(1ull << row);
                takeStarts(row);
            }
        } else {
            for (int32_t row = bottom; row >= highest && found != candidates; --row) takeStarts(row);
        }
        for (uint32_t left = found; left != 0; left &= left - 1) falling[fallingCount++] = std::countr_zero(left) + 1;
    } else {
        for (int32_t column = 1; column <= playing; ++column) {
            if (onlyTouched && !touched_[static_cast<size_t>(column)]) continue;
            int32_t land = GetCellIndex(column, bottom);
            for (int32_t row = bottom, index = land; row >= highest; --row, index -= columns_) {
                const uint8_t kind = cells[index].kind;
                if (kind == kKindEmpty) continue;
                if (isFixed(kind) || cells[index + columns_].kind != kKindEmpty) {
                    land = index - columns_;
                    continue;
                }
                landing[column - 1] = land;
                firstFall[column - 1] = row;
                falling[fallingCount++] = column;
                lowestFall = std::max(lowestFall, row);
                break;
            }
        }
    }
    if (cells == cells_.data()) std::fill(touched_.begin(), touched_.end(), 0);
    bool colourMoved = false;
    for (int32_t row = lowestFall; fallingCount > 0 && row >= highest; --row) {
        for (int32_t f = 0; f < fallingCount; ++f) {
            const int32_t column = falling[f];
            if (row > firstFall[column - 1]) continue;
            const int32_t index = GetCellIndex(column, row);
            CompactCell& cell = cells[index];
            if (cell.kind == kKindEmpty) continue;
            int32_t& land = landing[column - 1];
            if (isFixed(cell.kind) || cells[index + columns_].kind != kKindEmpty) {
                land = index - columns_;
                continue;
            }
            const uint8_t kind = cell.kind;
            const bool colour = kind >= kKindColorFirst && kind <= kKindColorLast;
            if (colour) UnlinkCell(&cell);
            CompactCell& target = cells[land];
            target.kind = kind;
            target.flags = static_cast<uint8_t>(cell.flags & kWasHard);
            cell.kind = kKindEmpty;
            cell.flags = 0;
            if (colour) {
                colourMoved = true;
                if (InPlayRow(land)) {
                    LinkCell(&target);
                    AddCandidate(static_cast<uint16_t>(land));
                }
            }
            land -= columns_;
        }
    }
    return colourMoved;
}

template <typename IsFixed>
bool GumoChainSimulateBase::HasNoFall(const CompactCell* cells, IsFixed isFixed) const {
    if (!cells || columns_ < 3 || rows_ < 3) return true;
    const int32_t playing = std::min(columns_ - 2, kMaxPlayingColumns);
    const int32_t bottom = rows_ - 2;
    const int32_t highest = HighestUsedRow(cells);
    for (int32_t column = 1; column <= playing; ++column) {
        for (int32_t row = bottom, index = GetCellIndex(column, bottom); row >= highest; --row, index -= columns_) {
            const uint8_t kind = cells[index].kind;
            if (kind != kKindEmpty && !isFixed(kind) && cells[index + columns_].kind == kKindEmpty) return false;
        }
    }
    return true;
}

}  // namespace ChainSimulate
}  // namespace Gumo
