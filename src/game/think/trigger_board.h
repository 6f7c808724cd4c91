#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "src/game/gumo/gumo_chain_simulate.h"
#include "src/game/gumo/trigger_search_cache.h"

namespace Gumo::Think {

// The blob brain's own copy of a settled field as bit masks, on which it searches the best
// trigger the simulator's search would find (depth 2, the brain's only search) and counts the
// brain's connection score. A board of up to 8 playing columns by 16 rows is one 128-bit word
// a plane: bit 16 x column + row, row 0 at the top, so a shift by 1 steps a row and a shift by
// 16 a column, and flood fills, gravity and erases are a few word operations for all columns
// at once.
//
// It holds only fields whose trials the simulator plays on its row masks: colours linked to
// exactly their like neighbours in the play rows, plain garbage, nothing that falls, walls
// and a floor round the playing area; Load refuses any other. A search answers false, and
// the caller asks the simulator, when a group of a trial's chain reaches a cell whose link
// to an erased grown cell the simulator's cells would follow. The trigger's chain comes back
// as the groups it erased, step by step, for the simulator's score to count (its attack
// depends on the score's state).
class TriggerBoard {
public:
    using Cell = ChainSimulate::CompactCell;
    using Answer = ChainSimulate::TriggerSearchCache::Answer;

    // False when fields of this shape do not fit the board (every Load then fails).
    bool SetUp(int32_t columns, int32_t rows, int32_t floatCheckRow, int32_t minGroup);
    [[nodiscard]] bool Fits(int32_t columns, int32_t rows, int32_t floatCheckRow, int32_t minGroup) const {
        return columns == columns_ && rows == rows_ && floatCheckRow == topRow_ && minGroup == minGroup_;
    }
    // Reads the cells (as the simulator keeps them); false when they break the board's terms.
    [[nodiscard]] bool Load(const Cell* cells);
    // The loaded board's best trigger; false when a trial needs the simulator's cells.
    [[nodiscard]] bool FindBestTrigger(Answer* best);
    // Searches and scores every board again rather than answering one seen lately from
    // memory, and plays every trial out: the same answers the slow way, for tests to compare
    // with.
    void SetReferenceSearch(bool on) { referenceSearch_ = on; }
    // Forgets the boards searched and scored lately.
    void ForgetSearches() {
        for (uint32_t i = 0; memo_ && i < kMemoEntries; ++i) memo_[i].used = memo_[i].latest = false;
        BoardChanged();
    }
    // The loaded board's part of the brain's connection score: each blob's like diagonals up
    // to three rows below it (`unit` a diagonal, half for a linked blob) when `diagonal`, less
    // for each group ((k >> 2) n^2 + k, k = (50 - w) 256 with w the weight of the group's first
    // cell in a row-by-row scan), over the rows from 1 to the bottom. `weights` holds a weight
    // a cell of the field. Answered from memory for a board scored lately with the weights
    // set last.
    [[nodiscard]] int64_t ConnectionScore(const uint8_t* weights, int32_t unit, bool diagonal) const;
    // Reads the weights (a weight a cell of the field, unchanged while the board is set up)
    // into the board's own order, so that the connection score charges a group without
    // turning its cell into a field index; false when the board is not set up. Set-up forgets
    // them, and both forget the boards the board remembers.
    bool SetWeights(const uint8_t* weights);
    // The chain the simulator's score counted last in the search just made when it was not
    // the best trigger's, else null: a trial whose grown group left a link behind is counted by
    // the simulator's search whether it wins or not, and the score's state after a search is
    // what its last count left.
    [[nodiscard]] const Answer* LastCounted() const { return lastCountedOther_ ? &lastCounted_ : nullptr; }

    // Fields kept on the board for placements to be tried on, in two slots. Load's terms hold
    // for a kept field; false (and the slot left as it was) when they do not.
    [[nodiscard]] bool KeepField(const Cell* cells, uint32_t slot);
    // Keeps the board as it is now (a kept field with blobs dropped on it) in `slot`.
    void KeepPlaced(uint32_t slot);
    // Starts a placement on the field kept in `slot`: the board holds it again, no blob dropped.
    void BeginPlacement(uint32_t slot);
    // Drops a blob of colour `kind` (1..5) into the cells' column from `startRow` down as the
    // simulator drops a kind: the row it comes to rest in, or -1 when the start cell is taken.
    // The blob links to its like neighbours in the play rows, as the simulator's does.
    int32_t DropBlob(int32_t column, int32_t startRow, int32_t kind);
    // The same for a column of the playing area and a colour, which the caller has made sure
    // of: a piece's parts are checked once by the brain, not again for every blob.
    int32_t DropColourInPlay(int32_t column, int32_t startRow, int32_t kind);
    // Whether the cell (a column and row of the cells) holds anything; every cell off the
    // playing area does, the walls and the floor included.
    [[nodiscard]] bool IsFilled(int32_t column, int32_t row) const {
        if (column < 1 || column > playing_ || row < 0 || row > bottom_) return true;
        // Read from the column's half of the word, as a drop reads its lane.
        const int32_t bit = (column - 1) * kColumnBits + row;
        const auto half = static_cast<uint64_t>(bit < 64 ? saved_.filled : saved_.filled >> 64);
        return ((half >> (bit & 63)) & 1u) != 0;
    }
    // Whether any of the columns (a bit a column of the cells) holds anything in the row, as
    // IsFilled answers for each. Inline, with the cells of the columns and row asked last: a
    // search asks about the same losing cells for every placement.
    [[nodiscard]] bool IsAnyFilled(uint32_t columns, int32_t row) const {
        if (!watched_.known || watched_.columns != columns || watched_.row != row) WatchCells(columns, row);
        return watched_.offBoard || (saved_.filled & watched_.cells) != 0;
    }
    // Whether a blob dropped since the placement began belongs to a group that erases.
    [[nodiscard]] bool PlacementErases() const;
    // The size of the group of the colour at the cell (whose row is at least 1), when some cell
    // of it has room above or a side a piece can come down; 0 when none has, or the cell holds
    // no colour.
    [[nodiscard]] uint32_t ReachableGroupSize(int32_t column, int32_t row) const;

private:
    using Bits = unsigned __int128;
    static constexpr int32_t kColumnBits = 16;
    static constexpr int32_t kMaxPlaying = 8;
    static constexpr int32_t kFirstPlayRow = 3;
    // The rows below a cell that the brain's search looks down to see whether a side holds.
    static constexpr int32_t kDepth = 2;
    // The rows below a cell of the key group that its reach looks down.
    static constexpr int32_t kReachDepth = 3;
    static constexpr int32_t kMaxErases = 64;

    struct Planes {
        Bits colour[6];  // by kind, 1..5
        Bits garbage;
        Bits filled;
    };
    struct Group {
        Bits cells = 0;
        uint32_t size = 0;       // as the simulator's queue counts it: a cell grown twice twice
        // The like cells outside the group a grown cell linked to: their links to the grown
        // cell outlive its erase.
        Bits linkedOutside = 0;
    };
    struct Trial {
        uint8_t chain = 1;
        uint8_t empty = 0;
        uint8_t endsWithReset = 0;
        uint32_t eraseCount = 0;
        ChainSimulate::TriggerSearchCache::Erase erases[kMaxErases];
    };

    static Bits Bit(int32_t column, int32_t row) { return static_cast<Bits>(1) << (column * kColumnBits + row); }
    static Bits Neighbours(Bits x) { return (x << 1) | (x >> 1) | (x << kColumnBits) | (x >> kColumnBits); }
    // The same for a few cells (a group, a way), which often lie in one half of the columns,
    // where 64-bit shifts do. It may differ in row 15, below every board's bottom. Inline: every
    // erased group looks for the garbage beside it.
    [[gnu::always_inline]] static Bits NeighboursOfFew(Bits x) {
        const auto low = static_cast<uint64_t>(x);
        const auto high = static_cast<uint64_t>(x >> 64);
        constexpr int32_t kMiddle = 64 - kColumnBits;
        if (high == 0) {
            const uint64_t beside = (low << 1) | (low >> 1) | (low << kColumnBits) | (low >> kColumnBits);
            return static_cast<Bits>(beside) | (static_cast<Bits>(low >> kMiddle) << 64);
        }
        if (low == 0) {
            const uint64_t beside = (high << 1) | (high >> 1) | (high << kColumnBits) | (high >> kColumnBits);
            return static_cast<Bits>(high << kMiddle) | (static_cast<Bits>(beside) << 64);
        }
        return Neighbours(x);
    }
    // Inline: every group grown and every fallen group counts its cells.
    static uint32_t Count(Bits x) {
        const auto high = static_cast<uint64_t>(x >> 64);
        return ChainSimulate::RowMasks::CountBits(static_cast<uint64_t>(x)) +
               (high != 0 ? ChainSimulate::RowMasks::CountBits(high) : 0);
    }
    // The bits of `ones`, twice those of `twos`, four times those of `fours` and eight times
    // those of `eights`.
    static uint32_t CountWeighted(Bits ones, Bits twos, Bits fours, Bits eights);
    // On the word's halves: two cells in one, or a cell in each.
    static bool HasTwoOrMore(Bits x) {
        const auto low = static_cast<uint64_t>(x);
        const auto high = static_cast<uint64_t>(x >> 64);
        return (low & (low - 1)) != 0 || (high & (high - 1)) != 0 || (low != 0 && high != 0);
    }
    // Whether the set holds exactly one cell: where the processor counts bits, a count of both
    // halves.
    static bool HasOneCell(Bits x) {
#if defined(__POPCNT__)
        return std::popcount(static_cast<uint64_t>(x)) + std::popcount(static_cast<uint64_t>(x >> 64)) == 1;
#else
        return x != 0 && !HasTwoOrMore(x);
#endif
    }
    // On the word's halves: most sets have a cell in the low one.
    static Bits Lowest(Bits x) {
        const auto low = static_cast<uint64_t>(x);
        if (low != 0) return low & (~low + 1);
        const auto high = static_cast<uint64_t>(x >> 64);
        return static_cast<Bits>(high & (~high + 1)) << 64;
    }
    // The cells of `allowed` joined to `seed` (which lies in it). Inline: the connection score
    // floods every group larger than three.
    static Bits Flood(Bits seed, Bits allowed);

    // Turns each 16-bit lane's 16 by 16 bit matrix about its diagonal: bit j of word i to bit i
    // of word j.
    static void TransposeLanes(uint64_t (&words)[kColumnBits]);
    [[nodiscard]] Bits Starts() const;
    // The cells a piece can reach: those with room above, and those with an open side, which
    // in the rows of `deepRows` must also have something `depth` rows down.
    [[nodiscard]] Bits Reachable(int32_t depth, Bits deepRows) const;
    // Whether a piece can reach a cell of the group (Reachable at the key group's depth).
    [[nodiscard]] bool CanReach(Bits group) const;
    // The colour of a single cell on the planes, 0 when it holds none.
    [[nodiscard]] static int32_t KindIn(const Planes& board, Bits cell);
    [[nodiscard]] int32_t KindAt(Bits cell) const { return KindIn(saved_, cell); }
    // The bit of a single cell.
    [[nodiscard]] static int32_t BitOf(Bits cell);
    [[nodiscard]] int32_t IndexOf(Bits cell) const { return IndexOfBit(BitOf(cell)); }
    // The field index of the cell at a bit.
    [[nodiscard]] int32_t IndexOfBit(int32_t bit) const { return bit / kColumnBits + 1 + (bit % kColumnBits) * columns_; }
    // The rows that hold any of the cells, a bit a row.
    [[nodiscard]] static uint32_t RowsOf(Bits cells);
    // The group's first cell in a scan row by row from the top, each row from the left.
    [[nodiscard]] Bits FirstInScan(Bits group) const;
    // The group a trial at `start` erases, `empty` the board's empty cells.
    Group GrowGroup(int32_t kind, Bits start, Bits empty, Bits* tried) const;
    // Whether the group can grow exactly one way: a single pass cell with a single `open`
    // neighbour; `way` is that neighbour.
    [[nodiscard]] static bool HasOneWay(Bits pass, Bits open, Bits* way);
    // The group and the plain garbage beside it: the cells its erase takes.
    [[nodiscard]] Bits Removed(Bits group) const;
    // `standing` holds the saved board's filled cells of the gravity rows.
    [[nodiscard]] bool CanLetColoursFall(Bits removed, Bits standing) const;
    // The trial of a group whose erase (taking `removed`) lets no colour fall: its chain ends with it.
    void EraseAlone(Bits removed, Trial* trial) const;
    // The trial of the group whose erase takes `removed`. False when a group of the chain would
    // reach a cell in `stale` that has not fallen since: its leftover link would carry the group
    // into whatever lies where the link points, which only the simulator's cells follow.
    bool PlayTrial(Bits removed, Bits stale, Trial* trial) const;
    enum class StepOutcome : uint8_t { kNothingErased, kErased, kRefused };
    // One step of a chain: the groups of the fallen blobs that reach the minimum size, each
    // told to `onErase(kind, size)` first, and the plain garbage beside them, into `removed`;
    // the board is left as it is (a step's groups are whole groups of a kind, so taking one
    // away leaves the others as they are). Refused when a group reaches a cell of `stale` or
    // `onErase` answers false.
    template <typename OnErase>
    StepOutcome FindFallenErases(const Planes& board, Bits fallen, Bits stale, Bits* removed, OnErase onErase) const;
    // The planes gravity moves: the colours, garbage, filled last.
    static constexpr int32_t kGravityPlanes = 7;
    using HalfPlanes = uint64_t[kGravityPlanes];
    template <int32_t half>
    static void LoadHalf(const Planes& board, HalfPlanes& planes);
    template <int32_t half>
    static void StoreHalf(const HalfPlanes& planes, Planes* board);
    // Gravity on one half's words (0 the low one), `falls` (not empty) holding the cells that
    // fall: the colours that moved.
    template <int32_t half>
    uint64_t SettleWords(HalfPlanes& planes, uint64_t falls) const;
    // Gravity after an erase: the colours that landed in the play rows go into `fallen`; a cell
    // of `stale` that falls loses its links, the leftover one too, and leaves the set.
    // A trial's first step: the saved board less the cells of `removed`, settled, into `board`,
    // without copying the saved board first; the kinds' first plane is left as it was.
    void EraseAndSettle(Bits removed, Planes* board, Bits* fallen, Bits* stale) const;
    // Its half (0 the low one): the colours that moved, and the cells that fell into `falls`.
    template <int32_t half>
    uint64_t EraseAndSettleHalf(Bits removed, Planes* board, uint64_t* falls) const;
    // A later step on the settled board, whose holes are then the cells of `removed`: the board
    // less them, settled. Whether a colour moved; the cells that had a hole below them at first
    // go into `falling`.
    bool EraseAndSettleStep(Bits removed, Planes* board, Bits* fallen, Bits* stale, Bits* falling) const;
    // Its half (0 the low one), `taken` the half's removed cells (not none), as EraseAndSettleHalf.
    template <int32_t half>
    uint64_t EraseStepHalf(uint64_t taken, Planes* board, uint64_t* falls) const;
    // The blobs of `cells` (which lie in the play rows) with a like neighbour there.
    [[nodiscard]] Bits LinkedAmong(const Planes& board, Bits cells) const;
    // The same for cells of one half of the columns (0 the low one), on that half's words.
    template <int32_t half>
    [[nodiscard]] uint64_t LinkedInHalf(const Planes& board, uint64_t cells) const;
    bool Keep(const Trial& trial, const Group& group, Bits start, Answer* best) const;
    // Clears an answer's count and fields: only the erases the count names are read, so the
    // rest is left as it is.
    static void ClearAnswer(Answer* answer);
    // The search itself, without the memory of boards searched lately.
    bool Search(Answer* best);
    // Counts the board's blobs by colour for the search about to be made, before any best.
    void CountColours();
    // Every step after the trigger's own erases a group of at least the minimum size m of one
    // colour, and no blob is erased twice: with G the groups the board's blobs could make, a
    // trial that takes g of the n blobs of its colour reaches at most 1 + G - n / m + (n - g) / m
    // steps. It beats a best of `chain` steps only while g is at most n % m + (G - chain) m.
    void BoundBest(uint32_t chain) { spareCells_ = groupCells_ - static_cast<int32_t>(chain) * minGroup_; }
    int32_t groupCells_ = 0;           // G m, or kUnbounded when every trial is played out
    static constexpr int32_t kUnbounded = 1 << 20;
    int32_t groupRemainders_[kKindColorLast + 1]{};  // by colour, n % m
    int32_t spareCells_ = 0;           // (G - chain) m for the best so far
    // By count of blobs, its remainder by m: the search counts a board's colours without a division.
    uint8_t remainders_[kColumnBits * kMaxPlaying + 1]{};
    // The trial of one start in the search (`trial` its room); false when the search must
    // leave the trial to the simulator.
    bool TryStart(Bits start, Bits empty, Bits standing, Bits* tried, Trial* trial, Answer* best);
    // The connection score itself, without the memory of boards scored lately.
    [[nodiscard]] int64_t CountConnectionScore(const uint8_t* weights, int32_t unit, bool diagonal) const;

    // What tells a board from every other: its colours' planes and its garbage's (the kinds'
    // first plane stays empty and the filled one is the others' union).
    struct MemoBoard {
        Bits colour[kKindColorLast];  // kinds 1..5
        Bits garbage;
    };
    // A board seen lately: what its search left (the best trigger, the chain counted last and
    // whether it answered) and its connection score, once each is known. A brain's placements
    // often leave the same board (a pair of one colour turned over, two pieces dropped in
    // either order), and both depend on the board alone (and the score on the weights set).
    // Plain bytes, so that making the table writes nothing and set-up clears only the marks
    // of use.
    struct SearchMemo {
        uint64_t hash;
        MemoBoard board;
        std::array<std::byte, sizeof(Answer)> best;
        std::array<std::byte, sizeof(Answer)> lastCounted;
        int64_t connections;
        int32_t connectionUnit;
        bool connectionDiagonal;
        bool used;
        bool latest;  // of its pair, the entry used last
        bool searched;
        bool scored;
        bool answered;
        bool lastCountedOther;
    };
    static_assert(std::is_trivially_copyable_v<Answer> && std::is_trivially_default_constructible_v<SearchMemo>);
    // Enough for the boards of a decision's look-ahead to meet again.
    static constexpr uint32_t kMemoEntries = 1024;
    [[nodiscard]] static uint64_t MemoHash(const Planes& board);
    // The memory's entry for the board as it is now, taken over (nothing known of it yet) when
    // it holds another board. The memory is a cache: the const scoring keeps what it counted
    // there.
    [[nodiscard]] SearchMemo& MemoOfBoard() const;
    // Every change of the board is followed by this, so that its entry is looked up again.
    void BoardChanged() { boardMemo_ = nullptr; }

    // The blobs of the play rows with a like neighbour on that side.
    struct LikeSides {
        Bits up = 0;
        Bits down = 0;
        Bits left = 0;
        Bits right = 0;
    };
    // The linked groups of two and three blobs: their first cells in the scan and all their cells.
    struct SmallGroups {
        Bits pairFirsts = 0;
        Bits tripleFirsts = 0;
        Bits cells = 0;
    };
    [[nodiscard]] LikeSides LikeSidesInPlay() const { return LikeSidesIn(saved_); }
    [[nodiscard]] LikeSides LikeSidesIn(const Planes& board) const;
    // The connection score by the weights set last, the groups' charge worked out from the
    // kept board's when the board is that one and the blobs dropped since.
    [[nodiscard]] int64_t CountChargedConnectionScore(int32_t unit, bool diagonal) const;
    // What the groups of `board` take off the score, by the weights given.
    [[nodiscard]] int64_t GroupsCharge(const Planes& board, const LikeSides& sides, const uint8_t* weights) const;
    // The groups' charge of the board as the kept board's, less that of the kept groups the
    // dropped blobs touch and plus that of the groups they lie in, and the board's blobs with a
    // like neighbour in the play rows as the kept board's and those the dropped blobs link;
    // false when the board is not the kept board and those blobs alone.
    bool PlacedGroupsCharge(int64_t* charge, Bits* linked) const;
    // A board's groups' charge by the weights set last, counted in full, and its blobs with a
    // like neighbour in the play rows into `linked`.
    [[nodiscard]] int64_t FullGroupsCharge(const Planes& board, Bits* linked) const;
    // A group's charge by the weights set last: a blob alone outside the scanned rows has none.
    [[nodiscard]] int64_t ChargeOf(Bits group) const;
    [[nodiscard]] static SmallGroups FindSmallGroups(const LikeSides& sides);
    // The like diagonals of the board's blobs, `linked` its blobs with a like neighbour in the
    // play rows.
    [[nodiscard]] int64_t DiagonalScore(const Planes& board, Bits linked, int32_t unit) const;
    // The same for the board as its kept board and the blobs dropped since, worked out from the
    // kept board's. `linked` as for the whole board.
    [[nodiscard]] int64_t PlacedDiagonalScore(Bits linked, int32_t unit) const;

    bool ready_ = false;
    bool referenceSearch_ = false;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    int32_t playing_ = 0;
    int32_t bottom_ = 0;
    int32_t minGroup_ = 4;
    int32_t topRow_ = -1;
    Bits inside_ = 0;       // rows 0 to the bottom of the playing columns
    Bits play_ = 0;         // the play rows
    Bits region_ = 0;       // the rows gravity moves, from the float check row down
    Bits aboveBottom_ = 0;  // the rows above the bottom one
    Bits firstColumn_ = 0;
    Bits lastColumn_ = 0;
    Bits deepRows_ = 0;     // the rows a side's cell kDepth rows down lies in the playing rows for
    Bits reachRows_ = 0;    // and kReachDepth rows down
    Bits rowMasks_[16]{};
    // By bit, the cells a blob grown there links to: its neighbours, upwards only into the play rows.
    Bits grownLinks_[kColumnBits * kMaxPlaying]{};
    Bits diagonalRows_[4]{};  // by depth 1..3: the rows 1 to the bottom less that depth
    // By bit, the cells whose like blob counts as a diagonal of a blob there, and the cells of
    // the blobs for which a blob there counts as one.
    Bits lowerDiagonals_[kColumnBits * kMaxPlaying]{};
    Bits upperDiagonals_[kColumnBits * kMaxPlaying]{};
    void SetUpDiagonals();
    // By bit, the charge factor (50 - w) 256 of a group whose first cell lies there, for the
    // weights set last.
    int32_t groupCharges_[kColumnBits * kMaxPlaying]{};
    // By size (1 to kSmallGroupSizes) and bit, the whole charge of such a group, for the same weights.
    static constexpr int32_t kSmallGroupSizes = 3;
    int64_t smallGroupCharges_[kSmallGroupSizes][kColumnBits * kMaxPlaying]{};
    [[nodiscard]] static int64_t GroupCharge(int32_t k, uint32_t n) { return static_cast<int64_t>(k >> 2) * n * n + k; }
    const uint8_t* chargedWeights_ = nullptr;
    Bits shiftMasks_[4]{};  // the rows a shift up by 1, 2, 4 and 8 leaves in their own column
    Planes saved_{};
    Answer lastCounted_{};
    bool lastCountedOther_ = false;
    Planes kept_[2]{};
    std::unique_ptr<SearchMemo[]> memo_;  // kMemoEntries in pairs by MemoHash, made at set-up
    mutable SearchMemo* boardMemo_ = nullptr;  // the board's entry, once looked up since it changed
    Bits dropped_ = 0;  // the blobs dropped since the placement began
    uint32_t placedSlot_ = 0;  // the kept board the placement began from
    bool placing_ = false;     // the board is that kept board and the blobs dropped since
    // By kept board, its groups' charge by the weights set last, once counted.
    mutable int64_t keptGroupsCharge_[2]{};
    mutable Bits keptLinked_[2]{};  // and its blobs with a like neighbour in the play rows
    mutable bool keptGroupsCharged_[2]{};
    // By kept board, its diagonal score by the unit it was counted for, once counted.
    struct KeptDiagonals {
        int64_t score = 0;
        int32_t unit = 0;
        bool counted = false;
    };
    mutable KeptDiagonals keptDiagonals_[2]{};
    void ForgetKeptCharges() {
        keptGroupsCharged_[0] = keptGroupsCharged_[1] = false;
        keptDiagonals_[0].counted = keptDiagonals_[1].counted = false;
    }
    [[nodiscard]] Bits LaneBit(int32_t column, int32_t row) const { return Bit(column - 1, row); }
    // The cells IsAnyFilled asked about last, and whether one of them lies off the playing area.
    struct WatchedCells {
        Bits cells = 0;
        uint32_t columns = 0;
        int32_t row = 0;
        bool offBoard = false;
        bool known = false;
    };
    mutable WatchedCells watched_{};
    void WatchCells(uint32_t columns, int32_t row) const;

    // --- A placement's own chain, played on the board ------------------------------------------
public:
    static constexpr int32_t kBoardCells = kColumnBits * kMaxPlaying;
    // Plays the chain of the blobs dropped since the placement began as the simulator's
    // simulation from chain 0 plays it on its cells, and leaves the board as the chain leaves
    // the field: `chain` holds the groups each step erased, the chain's length, whether it
    // clears the field and whether it ended on a step that erased nothing. False, and the
    // board as it was, when nothing erases or the chain erases more groups than an answer holds.
    [[nodiscard]] bool PlayPlacementChain(Answer* chain);
    // Writes what the last chain changed into `cells`, which hold the field it started from
    // (the field kept, as Load read it): the cells the chain filled, emptied or moved and
    // their neighbours, as the simulator's cells hold a field the board can (a colour linked to
    // exactly its like neighbours in the play rows, no other flag).
    void StoreChainCells(Cell* cells) const;
    // The colours the last chain's last gravity brought to rest in the play rows, in the order
    // the simulator's gravity lists them (by the row they fell from, from the bottom up, each
    // row from the left): their field indexes into `indexes`. Answers how many.
    uint32_t ListLastLandings(uint16_t (&indexes)[kBoardCells]) const;
    // Rows `row` and `row + 1` (both of the playing area), a bit per column of the cells
    // whose cell holds anything, the walls' bits set.
    void ReadRowPair(int32_t row, uint32_t (&columns)[2]) const;

private:
    // The same for the cells of a set, the walls' bits set.
    void GatherRowPair(Bits cells, int32_t row, uint32_t (&columns)[2]) const;
    // By kept board, its row pair read last (row -1 when none is known).
    struct KeptRowPair {
        int32_t row = -1;
        uint32_t columns[2]{};
    };
    mutable KeptRowPair keptRowPairs_[2]{};

    // The last chain's last gravity: the filled cells of its rows before it, and those that fell.
    Bits chainSettledFrom_ = 0;
    Bits chainFalling_ = 0;
    Bits chainChanged_ = 0;  // the cells the last chain filled, emptied or moved into
};

}  // namespace Gumo::Think
