#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "src/game/gumo/gumo_chain_simulate.h"
#include "src/game/gumo/gumo_row_masks.h"

namespace KloGumo::ChainSimulate {

// The mixed computer player's own model of a settled field for its trigger search: a row
// mask per column for each colour, the plain garbage, the kinds that hold their place (walls
// and four-block cells) and all filled cells. Every trial (which group a start cell grows
// into, whether its erase can let a colour fall, the chain it sets off) is a few word
// operations per column instead of a walk over cells, and the search answers the best trigger
// the cell search answers: the same trials in the same order, the same growth of a group by
// its one free side, the same gravity and erases.
//
// It takes only fields on which the cell search plays its trials on its own masks too:
// colours, plain garbage and held kinds, every colour linked to exactly its like neighbours
// in the play rows and nothing else linked, walls beside the playing columns and under them,
// nothing left to fall. On any other field it declines and the cell search answers. A trial
// whose grown cell links to a cell an earlier trial took goes to the cells, as it does in the
// cell search, and so does the score of every trial the cell search counts: the simulator
// serving the board plays them (Host).
class MixedTriggerBoard {
public:
    static constexpr int32_t kMaxColumns = 16;
    static constexpr int32_t kMaxRows = 64;
    static constexpr int32_t kMaxErases = 64;
    static constexpr int32_t kMaxGrown = 16;

    // An erase of a trial's chain after its own group, in order.
    struct Erase {
        uint8_t kind;
        uint8_t endsStep;  // the last erase of its chain step
        uint16_t size;
    };
    // A trial's chain on the board.
    struct Chain {
        uint8_t empty = 0;          // it leaves the region empty
        uint8_t endsWithReset = 0;  // it stopped at a step that erased nothing
        int32_t eraseCount = 0;
        Erase erases[kMaxErases];
    };
    // A trial the board cannot play: a grown cell links to a cell an earlier trial took, and
    // the cells carry that link into what falls in its place.
    struct CellTrial {
        uint8_t kind = 0;
        uint16_t startIndex = 0;
        int32_t grownCount = 0;
        uint16_t grown[kMaxGrown] = {};  // in the order the group grew
        int32_t size = 0;
        uint16_t cells[kMaxColumns * kMaxRows] = {};  // the group, grown cells included
    };
    // What the search asks of the simulator it serves: the score of its best trial on the
    // board (whose count leaves the score as the last count of the search), and the trials
    // only the cells can play.
    class Host {
    public:
        virtual void ScoreChain(const Chain& chain, uint32_t* attack, int32_t* penalty) = 0;
        // Answers the trial's chain, its attack, penalty and whether it left the region empty.
        virtual uint8_t PlayOnCells(const CellTrial& trial, uint32_t* attack, int32_t* penalty, uint8_t* empty) = 0;

    protected:
        ~Host() = default;
    };
    // The best trial: the first of the longest chain, as the cell search keeps it.
    struct Best {
        uint8_t chain = 0;
        uint8_t empty = 0;
        uint16_t groupSize = 0;
        uint16_t startIndex = 0;
        uint32_t attack = 0;
        int32_t penalty = 0;
        // The search's last count in the score was the best trial's chain (BestChain); false
        // also when it counted nothing.
        bool lastScoredBest = false;
    };

    // Reads a field's cells (column + row x columns); false when they break the model's terms.
    // Only the rows that differ from the field it read last are read again; the same field
    // again is answered without reading it.
    [[nodiscard]] bool Load(const Gumo::ChainSimulate::CompactCell* cells, int32_t columns, int32_t rows, int32_t topRow);
    // Load of a field that differs from the field the board kept when KeptToken answered
    // `token` only in `rows` (a bit per row): while the board keeps that field, only those rows
    // are compared.
    [[nodiscard]] bool LoadNear(const Gumo::ChainSimulate::CompactCell* cells, int32_t columns, int32_t rows, int32_t topRow,
                                uint64_t token, uint64_t mayDiffer);
    // The cells a piece's parts landed in (column + row x columns), each a colour of the play
    // rows, dropped one by one onto a field and linked to their like neighbours there.
    static constexpr int32_t kMaxPlacedCells = 4;
    struct PlacedCells {
        int32_t count = 0;
        uint16_t index[kMaxPlacedCells] = {};
        uint8_t kind[kMaxPlacedCells] = {};
    };
    // Load of the field `next` leaves on a field the board kept, when KeptToken answered
    // `token`, with `last` dropped on it: the parts' mask bits are moved from the one's cells to
    // the other's and the rows round them kept, without reading a row. A board that no longer
    // keeps that field compares the rows round both, as LoadNear does.
    [[nodiscard]] bool LoadPlacement(const Gumo::ChainSimulate::CompactCell* cells, int32_t columns, int32_t rows, int32_t topRow,
                                     uint64_t token, const PlacedCells& last, const PlacedCells& next);
    // Changes whenever the cells the board keeps of the field read last change.
    [[nodiscard]] uint64_t KeptToken() const { return keptToken_; }
    // Whether the board took the field read last: what a Reload of the same cells answers.
    [[nodiscard]] bool HoldsField() const { return fieldKept_; }
    // Load of a field that is most likely the one read last: the whole field is compared first.
    [[nodiscard]] bool Reload(const Gumo::ChainSimulate::CompactCell* cells, int32_t columns, int32_t rows, int32_t topRow);
    // Makes the next Load read every row.
    void ForgetField() {
        ++keptToken_;
        fieldKept_ = false;
        boardMemo_ = nullptr;
        cellsKept_ = false;
    }
    // The loaded field's masks, a column per playing column; bit r of a slot is row r.
    [[nodiscard]] const Gumo::ChainSimulate::RowMasks::Column* LoadedColumns() const { return saved_; }
    [[nodiscard]] int32_t PlayingColumns() const { return playing_; }
    // The loaded field's first row from the region's top that holds a cell (the floor row when
    // none does): what a walk over its cells' rows answers.
    [[nodiscard]] int32_t HighestFilledRow() const;
    // A sum of the loaded field's masks, equal for equal fields.
    [[nodiscard]] uint64_t Fingerprint() const;
    // The best trigger of the loaded field for a group of `minGroup` cells, start cells judged
    // `depth` rows down; false when the board cannot search it (the host may have been called).
    // A board searched lately is answered from memory, leaving all a search leaves: the host
    // counts the best trial's chain again.
    [[nodiscard]] bool FindBest(int32_t depth, int32_t minGroup, Host* host, Best* best);
    // The region's emptiness after the last trial the search played out.
    [[nodiscard]] uint8_t LastTrialEmpty() const { return lastTrialEmpty_; }
    // The best trial's chain when it was played on the board.
    [[nodiscard]] const Chain& BestChain() const { return bestChain_; }
    // Whether the search played any trial out.
    [[nodiscard]] bool PlayedATrial() const { return playedTrial_; }
    // Plays out every trial it plays, rather than answering one whose erase lets no colour
    // fall as its erase alone, has the host count every trial that beats the best rather
    // than only the last best, and searches every board again rather than answering one from
    // memory: the same answers the slow way, for tests to compare with.
    void SetReferenceSearch(bool on) { referenceSearch_ = on; }
    // Forgets the boards searched and scored lately.
    void ForgetSearches() const;
    // The memory of boards searched and scored lately. Boards searching for simulators of the
    // same rules may share one: players with the same pieces often meet the same boards.
    class SearchMemory;
    // Takes `*memory` as this board's memory, making it first when it is null.
    void ShareSearches(std::shared_ptr<SearchMemory>* memory);
    // A score a caller counts from the loaded board's masks alone (equal for equal boards),
    // under a key of its own terms: the score kept for the board with that key, when there is
    // one (never for a reference search).
    [[nodiscard]] bool RememberedScore(uint64_t key, int64_t* score) const;
    void KeepScore(uint64_t key, int64_t score) const;
    // A number for the `count` weights a caller scores with, the same for the same weights on
    // every board sharing the memory, for the caller's keys.
    [[nodiscard]] uint32_t WeightsId(const uint8_t* weights, size_t count) const;

private:
    static constexpr int32_t kRowsCompared = 8;
    static constexpr int32_t kFilledSlot = Gumo::ChainSimulate::RowMasks::kFilledSlot;
    static constexpr int32_t kGarbageSlot = Gumo::ChainSimulate::RowMasks::kGarbageSlot;
    static constexpr int32_t kHeldSlot = Gumo::ChainSimulate::RowMasks::kHeldSlot;
    static constexpr int32_t kFirstPlayRow = Gumo::ChainSimulate::RowMasks::kFirstPlayRow;
    using Masks = uint64_t[kMaxColumns];
    using Column = Gumo::ChainSimulate::RowMasks::Column;

    // How a read finds the rows that differ from the kept ones.
    struct Compare {
        bool likelySame = false;  // the whole field is compared first
        bool onlyNear = false;    // no row but those of `near` may differ
        uint64_t near = 0;
    };
    [[nodiscard]] bool ReadField(const Gumo::ChainSimulate::CompactCell* cells, int32_t columns, int32_t rows, int32_t topRow,
                                 const Compare& compare);
    // Whether every part lies in a playing column's play rows as a colour.
    [[nodiscard]] bool FitsPlayRows(const PlacedCells& parts) const;
    // The rows of the parts and those above and below them, a bit per row.
    [[nodiscard]] uint64_t RowsAround(const PlacedCells& parts) const;
    // Sets (or clears) the parts' bits in the saved masks; answers their columns, a bit each.
    uint32_t MarkPlaced(const PlacedCells& parts, bool filled);
    // Whether the kept field's masks are those a fresh read of `cells` makes, and the kept cells
    // are `cells` (debug builds; true otherwise).
    [[nodiscard]] bool KeepsAsRead(const Gumo::ChainSimulate::CompactCell* cells) const;
    // Brings the kept field's sums of `columns` (a bit per column) to their masks.
    void SumColumns(uint32_t columns);
    // Keeps whether the board took the field a read answered; answers it.
    bool KeepRead(bool taken);
    // Sets the masks of the field's shape that every read shares.
    void TakeShape(int32_t columns, int32_t rows, int32_t topRow);
    // Keeps the rows of the cells that differ from the kept ones (every row unless
    // `sameShape`); answers them as a bit per row.
    uint64_t KeepChangedRows(const Gumo::ChainSimulate::CompactCell* cells, bool sameShape, const Compare& compare);
    // A column's part of Fingerprint.
    [[nodiscard]] static uint64_t ColumnPrint(const Column& column);
    template <typename Print>
    [[nodiscard]] uint64_t MixColumnPrints(Print print) const;
    // Fingerprint of the field a read kept, from the columns' parts it left.
    [[nodiscard]] uint64_t KeptFingerprint() const;
    [[nodiscard]] bool HasPlainFloor(const Gumo::ChainSimulate::CompactCell* cells) const;
    // Reads a row of the field into the masks (whose bits of the row are clear); false when it
    // breaks the model's terms.
    [[nodiscard]] bool ReadRow(const Gumo::ChainSimulate::CompactCell* cells, int32_t row);
    // Whether the row's wall cells are walls linked to nothing.
    [[nodiscard]] bool HasPlainWalls(const Gumo::ChainSimulate::CompactCell* line) const;
    // Whether the field's rows are read a lane a cell (eight playing columns, where the build has
    // the lanes).
    [[nodiscard]] bool ReadsRowsByLanes() const;
    // Keeps the row of `line` (rows read a lane a cell) when it differs from the kept one, noting
    // the columns whose cell changed its slot; answers whether it differed.
    bool KeepLaneRowIfChanged(const Gumo::ChainSimulate::CompactCell* line, int32_t row);
    // ReadRow of a row of the kept masks (ReadsRowsByLanes), whose bits of the row are left as
    // they were: only the columns KeepLaneRowIfChanged noted are written.
    [[nodiscard]] bool UpdateRow(const Gumo::ChainSimulate::CompactCell* cells, int32_t row);
    // Debug builds: whether the masks are those a board reading the whole field makes.
    [[nodiscard]] bool ReadsAsAFreshBoard(const Gumo::ChainSimulate::CompactCell* cells) const;
    // The links the colour at playing column `c` of the row's cells must have.
    [[nodiscard]] uint8_t LikeLinks(const Gumo::ChainSimulate::CompactCell* line, int32_t c, int32_t row) const;
    // Whether every colour of a row read before links to exactly its like neighbours.
    [[nodiscard]] bool ColoursLinkToTheirLike(const Gumo::ChainSimulate::CompactCell* cells, int32_t row) const;
#if defined(__SSE2__)
    // A row of eight playing columns is read a lane a cell: ReadRow of the row `line` points to.
    [[nodiscard]] bool ReadEightColumnRow(const Gumo::ChainSimulate::CompactCell* line, int32_t row);
    // The row's eight cells `cells` (EightCells' lanes) checked against the model's terms: false
    // when one breaks them, else their slots a byte a column, the columns filled and the row's
    // colours noted.
    [[nodiscard]] bool ClassifyEightColumnRow(const Gumo::ChainSimulate::CompactCell* line, int32_t row, __m128i cells,
                                              uint64_t* slotBytes, uint32_t* filledColumns);
    // ReadEightColumnRow into masks holding the row already, but for the cells of `changedColumns`.
    [[nodiscard]] bool UpdateEightColumnRow(const Gumo::ChainSimulate::CompactCell* line, int32_t row, uint32_t changedColumns);
    // LikeLinks of the row's eight cells of kinds `kinds`, a 16-bit lane each.
    [[nodiscard]] __m128i LikeLinksOfEight(const Gumo::ChainSimulate::CompactCell* line, int32_t row, __m128i kinds) const;
    // A bit per column whose cell (of `cells`, EightCells' lanes) holds the links it must: its
    // like links for a colour, none for any other; sets *colour to the lanes holding a colour.
    [[nodiscard]] uint32_t ColoursOfEightLinkedToTheirLike(const Gumo::ChainSimulate::CompactCell* line, int32_t row,
                                                           __m128i cells, __m128i* colour) const;
#endif
    // The playing columns on either side of `column`, as a bit per column.
    [[nodiscard]] uint32_t ColumnsBeside(int32_t column) const;
    // Marks the start cells a group may grow from, judged `depth` rows down, in extendable_;
    // answers the play rows holding a colour that may start one.
    uint64_t FindExtendable(int32_t depth);
    // Spreads the cells of `reached` (from *from to *to, the seed's column among them; zero in
    // every other column and one beyond each side) across the columns beside them through the
    // cells `allowed(column)` holds.
    template <typename Allowed>
    void SpreadAcrossColumns(Allowed allowed, int32_t column, uint64_t* reached, int32_t* from, int32_t* to) const;
    // Takes the first fallen colour of the trial's column out of `fallen` with the group it
    // joins in the play rows: its size (0 for a cell with no like neighbour there), its slot and
    // its cells (from *low to *high, into `group` zero round them and one column beyond each side).
    uint32_t TakeFallenGroup(int32_t column, uint64_t* fallen, int32_t* slot, uint64_t* group, int32_t* low, int32_t* high) const;
    // Takes the untried cells of the colour in the play rows joined to the seed cell into the
    // group (and the pass's fresh cells), marking them tried and widening the group's columns;
    // answers their count.
    uint32_t TakeSaved(int32_t slot, int32_t column, uint64_t seed, Masks group, Masks fresh, int32_t* low, int32_t* high);
    // Grows the start cell's group as the cell search does, into `group` (zero outside its
    // columns low to high; the caller keeps it zero one column beyond each side, as the trials'
    // erases read it); false when a grown cell links to a cell of an earlier trial.
    bool GrowGroup(int32_t slot, int32_t column, int32_t row, int32_t minGroup, Masks group, uint32_t* size, int32_t* low,
                   int32_t* high);
    [[nodiscard]] bool CanLetColoursFall(const Masks group, int32_t low, int32_t high) const;
    // The columns an erase of a group in the columns `low` to `high` may take cells from: its
    // own and those beside it that hold plain garbage, a bit per column.
    [[nodiscard]] uint32_t ColumnsErasedFrom(int32_t low, int32_t high) const;
    // Erases the trial's group and the plain garbage beside it from the trial's board; answers
    // the columns it took cells from, a bit per column: the settled board's others cannot fall.
    uint32_t EraseTrialGroup(int32_t slot, const Masks group, int32_t low, int32_t high);
    // Zeroes flooded_ again after a group of the columns `low` to `high` was taken into it.
    void ClearFlooded(int32_t low, int32_t high);
    // Erases a fallen group TakeFallenGroup found and the plain garbage beside it; answers the
    // columns it took cells from.
    uint32_t EraseFallenGroup(int32_t slot, const uint64_t* group, int32_t low, int32_t high);
    // The trial's chain after its group's erase; records its erases into `trial`.
    uint8_t PlayTrial(int32_t slot, const Masks group, int32_t low, int32_t high, int32_t minGroup, Chain* trial);
    // The trial of a group whose erase lets no colour fall: its chain ends with it.
    uint8_t EraseAlone(const Masks group, int32_t low, int32_t high, Chain* trial);
    // The trial for the cells: its group's cells and its grown cells in order.
    void FillCellTrial(int32_t slot, int32_t column, int32_t row, const Masks group);
    // Gravity on the trial's board, in the columns `touched` names (a bit per column); sets
    // *fallenColumns to the columns a colour landed in and their `fallen` masks (the others'
    // are left as they are, zero).
    bool Settle(Masks fallen, uint32_t touched, uint32_t* fallenColumns);
    // Gravity in one trial column as RowMasks::SettleColumn leaves it, a run of cells at a time:
    // each run of cells over an empty one drops onto what lies below it, every slot at once.
    bool SettleColumnByRuns(Column& column, uint64_t filled, uint64_t* fallen) const;
    static void CopyChain(const Chain& from, Chain* to);
    // The bytes of a chain up to its last erase.
    static size_t UsedChainBytes(const Chain& chain);
    // Whether the trial's board holds the saved board's masks in every playing column but `columns`.
    [[nodiscard]] bool TrialBoardMatchesSavedOutside(uint32_t columns) const;
    // Whether the trial's board holds nothing in the region.
    [[nodiscard]] uint8_t TrialRegionEmpty() const;
    // The search itself, without the memory of boards searched lately.
    bool Search(int32_t depth, int32_t minGroup, Host* host, Best* best);

    // A board seen lately: all its search left (its best trigger, the best trial's chain, which
    // the host counted last, the emptiness its last trial left and whether it played one) and
    // the scores callers counted of it, once each is known. A brain's placements often leave
    // the same board (a pair of one colour turned over, two pieces dropped in either order), and
    // a search whose last count is the best trial's chain on the board leaves what the board
    // alone decides: a trial on the cells before that count leaves nothing the count does not
    // overwrite. Plain bytes, so that making the table writes nothing.
    static constexpr int32_t kScoreSlots = 2;
    struct SearchMemo {
        uint64_t hash;
        int32_t depth;
        int32_t minGroup;
        std::array<std::byte, sizeof(Best)> best;
        std::array<std::byte, sizeof(Chain)> chain;
        // Two callers' scores, each under its key: the brains of two players sharing the memory.
        int64_t scores[kScoreSlots];
        uint64_t scoreKeys[kScoreSlots];
        uint8_t scoredSlots;    // a bit per slot holding a score
        uint8_t lastScoreSlot;  // the slot kept or read last
        uint8_t lastTrialEmpty;
        bool playedTrial;
        bool used;
        bool latest;  // of its pair, the entry used last
        bool searched;
    };
    static_assert(std::is_trivially_copyable_v<Best> && std::is_trivially_copyable_v<Chain> &&
                  std::is_trivially_default_constructible_v<SearchMemo>);
    // Enough for the boards of a decision's look-ahead to meet again.
    static constexpr uint32_t kMemoEntries = 1024;
    // Sizes the memory for the loaded board's shape, forgetting what it held, unless it fits.
    void SizeMemo() const;
    // The board's memory, made on first use when the board shares none.
    [[nodiscard]] SearchMemory& Memory() const;
    // The masks of the memory's entry `entry`.
    [[nodiscard]] Column* MemoBoard(uint32_t entry) const;
    // The memory's entry of the loaded board, taken over (nothing known of it yet) when it
    // holds another board. The memory is a cache: a const caller keeps its score there.
    [[nodiscard]] SearchMemo& MemoOfBoard() const;
    void KeepSearch(SearchMemo& memo, int32_t depth, int32_t minGroup, const Best& best) const;

    int32_t columns_ = 0;  // of the field, walls included
    int32_t rows_ = 0;
    int32_t topRow_ = 0;
    int32_t playing_ = 0;
    uint32_t playingColumns_ = 0;  // a bit per playing column
    int32_t bottom_ = 0;
    uint64_t playRows_ = 0;
    uint64_t regionRows_ = 0;
    uint64_t aboveBottomRows_ = 0;
    uint32_t besideColumns_[kMaxColumns] = {};  // ColumnsBeside of each column, for the field's shape
    Column saved_[kMaxColumns]{};
    Column trial_[kMaxColumns]{};
    // The columns in which trial_ may differ from saved_: the ones the trials erased from since
    // each was copied and the ones a read changed since, all of them once a read starts afresh.
    static constexpr uint32_t kAllColumns = (1u << kMaxColumns) - 1u;
    uint32_t trialChanged_ = kAllColumns;
    Masks empty_{};  // the saved empty cells of rows 0 to the bottom one
    Masks colours_{};  // the saved colours: the filled cells neither garbage nor held
    uint32_t garbageColumns_ = 0;  // the saved playing columns holding plain garbage, a bit per column
    uint64_t columnPrints_[kMaxColumns] = {};  // each column's part of Fingerprint, as a read that kept the field left it
    uint32_t filledColumnsRead_ = 0;  // by ReadField: the columns with a filled cell in the rows read, before or after
    Masks tried_{};
    Masks trialFallen_{};  // PlayTrial's fallen colours: zero between trials
    // TakeSaved's spread, a column beyond each side included: zero between its calls.
    uint64_t reached_[kMaxColumns + 2] = {};
    // PlayTrial's fallen groups, laid out as reached_: zero between its groups.
    uint64_t flooded_[kMaxColumns + 2] = {};
    Masks extendable_{};
    uint32_t colourColumns_[kMaxRows] = {};  // by row: the columns holding a colour
    uint32_t changedSlotColumns_[kMaxRows] = {};  // by row: the columns whose slot its last change changed
    uint8_t colourSlots_[kMaxRows][kMaxColumns] = {};  // by row and column: the slot of a colour there
    Chain trialChain_{};
    Chain bestChain_{};
    CellTrial cellTrial_{};
    int32_t grownCount_ = 0;
    bool grownOverflow_ = false;
    uint16_t grown_[kMaxGrown] = {};
    uint8_t lastTrialEmpty_ = 0;
    bool playedTrial_ = false;
    bool cellTrialPlayed_ = false;  // the running search had the host play a trial on the cells
    bool referenceSearch_ = false;
    mutable std::shared_ptr<SearchMemory> memory_;  // made on first use
    // The loaded board's entry, once looked up since it changed, while the memory's count of
    // changes is the one it was looked up at: a board sharing the memory may take it over.
    mutable SearchMemo* boardMemo_ = nullptr;
    mutable uint64_t boardMemoChanges_ = 0;
    // The masks hold the field read last.
    bool fieldKept_ = false;
    // kept_ holds the cells of the field read last, taken or declined.
    bool cellsKept_ = false;
    uint64_t keptToken_ = 0;
    Gumo::ChainSimulate::CompactCell kept_[kMaxRows * (kMaxColumns + 2)] = {};
#ifndef NDEBUG
    // The board ReadsAsAFreshBoard reads the whole field into, made once: the checks run on
    // frames whose allocations are counted.
    mutable std::shared_ptr<MixedTriggerBoard> freshBoard_;
#endif
};

}  // namespace KloGumo::ChainSimulate
