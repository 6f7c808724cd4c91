#include "src/game/think/trigger_board.h"

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>

#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/paired_memo.h"

namespace Gumo::Think {
namespace {

using Simulator = ChainSimulate::GumoChainSimulateBase;

// The flood on the four columns of one half: a shift by a column carries no cell into the
// other half, and none of the rows reaches the next column. `seed` lies in `allowed`, which
// leaves every lane's row 15 out.
uint64_t FloodHalf(uint64_t seed, uint64_t allowed) {
    constexpr int32_t kColumn = 16;
    // Adding the seed to the allowed cells carries from each seed cell down through the run of
    // allowed rows below it and stops at the first row outside them (row 15 at the latest), so
    // the bits the sum changes are those runs: a seed at a group's top fills its column at once.
    auto down = [allowed](uint64_t cells) { return (cells + allowed) ^ allowed; };
    for (uint64_t next; (next = (seed | down(seed) | (seed >> 1) | (seed << kColumn) | (seed >> kColumn)) & allowed) != seed;) {
        seed = next;
    }
    return seed;
}

}  // namespace

[[gnu::always_inline]] inline TriggerBoard::Bits TriggerBoard::Flood(Bits seed, Bits allowed) {
    // Most groups lie in one half of the columns, where the flood takes half the work: it
    // goes on over the whole word only when the group meets an allowed cell of the other half
    // across the middle.
    static_assert(kColumnBits * kMaxPlaying == 128);
    constexpr int32_t kMiddle = 64 - kColumnBits;  // the last column of the low half
    const auto seedLow = static_cast<uint64_t>(seed);
    const auto seedHigh = static_cast<uint64_t>(seed >> 64);
    const auto allowedLow = static_cast<uint64_t>(allowed);
    const auto allowedHigh = static_cast<uint64_t>(allowed >> 64);
    uint64_t low = 0;
    uint64_t high = 0;
    if (seedHigh == 0) {
        low = FloodHalf(seedLow, allowedLow);
        high = (low >> kMiddle) & allowedHigh;
        if (high == 0) return low;
    } else if (seedLow == 0) {
        high = FloodHalf(seedHigh, allowedHigh);
        low = (high << kMiddle) & allowedLow;
        if (low == 0) return static_cast<Bits>(high) << 64;
    } else {
        const Bits first = (seed | Neighbours(seed)) & allowed;
        low = static_cast<uint64_t>(first);
        high = static_cast<uint64_t>(first >> 64);
    }
    // The group spans the middle: each half is flooded in turn from what the other reaches
    // across it, until neither grows.
    for (;;) {
        low = FloodHalf(low, allowedLow);
        high = FloodHalf(high | ((low >> kMiddle) & allowedHigh), allowedHigh);
        const uint64_t reached = (high << kMiddle) & allowedLow;
        if ((reached & ~low) == 0) break;
        low |= reached;
    }
    return (static_cast<Bits>(high) << 64) | low;
}

bool TriggerBoard::SetUp(int32_t columns, int32_t rows, int32_t floatCheckRow, int32_t minGroup) {
    ready_ = false;
    columns_ = columns;
    rows_ = rows;
    playing_ = columns - 2;
    bottom_ = rows - 2;
    minGroup_ = minGroup;
    topRow_ = floatCheckRow;
    chargedWeights_ = nullptr;
    ForgetKeptCharges();
    keptRowPairs_[0].row = keptRowPairs_[1].row = -1;
    watched_.known = false;
    // The bottom row stays below row 15, so no shift carries a cell into the next column.
    if (playing_ < 1 || playing_ > kMaxPlaying || rows > kColumnBits || bottom_ < kFirstPlayRow || minGroup < 2) return false;
    const int32_t topRow = floatCheckRow < 0 ? 0 : floatCheckRow;
    inside_ = play_ = region_ = aboveBottom_ = deepRows_ = reachRows_ = 0;
    for (int32_t c = 0; c < playing_; ++c) {
        for (int32_t r = 0; r <= bottom_; ++r) {
            const Bits bit = Bit(c, r);
            inside_ |= bit;
            if (r >= kFirstPlayRow) play_ |= bit;
            if (r >= topRow) region_ |= bit;
            if (r < bottom_) aboveBottom_ |= bit;
            if (r + kDepth < rows_ - 1) deepRows_ |= bit;
            if (r + kReachDepth <= bottom_) reachRows_ |= bit;
        }
    }
    firstColumn_ = Bit(0, 0);
    lastColumn_ = Bit(playing_ - 1, 0);
    for (int32_t r = 1; r <= bottom_; ++r) {
        firstColumn_ |= Bit(0, r);
        lastColumn_ |= Bit(playing_ - 1, r);
    }
    for (int32_t r = 0; r < kColumnBits; ++r) {
        rowMasks_[r] = 0;
        for (int32_t c = 0; c < playing_; ++c) rowMasks_[r] |= Bit(c, r);
    }
    for (int32_t bit = 0; bit < kColumnBits * kMaxPlaying; ++bit) {
        const Bits way = static_cast<Bits>(1) << bit;
        grownLinks_[bit] = (way << 1) | ((way >> 1) & play_) | (way << kColumnBits) | (way >> kColumnBits);
    }
    for (int32_t depth = 1; depth <= 3; ++depth) {
        diagonalRows_[depth] = 0;
        for (int32_t r = 1; r + depth <= bottom_; ++r) diagonalRows_[depth] |= rowMasks_[r];
    }
    SetUpDiagonals();
    for (int32_t s = 0; s < 4; ++s) {
        const int32_t shift = 1 << s;
        shiftMasks_[s] = 0;
        for (int32_t c = 0; c < kMaxPlaying; ++c) {
            for (int32_t r = 0; r + shift < kColumnBits; ++r) shiftMasks_[s] |= Bit(c, r);
        }
    }
    for (int32_t blobs = 0; blobs <= kBoardCells; ++blobs) remainders_[blobs] = static_cast<uint8_t>(blobs % minGroup);
    if (!memo_) memo_ = std::make_unique_for_overwrite<SearchMemo[]>(kMemoEntries);
    // Answers kept for boards of another shape or rules would be wrong for this one.
    ForgetSearches();
    ready_ = true;
    return true;
}

namespace {

// One step of the lanes' transpose: the blocks of `width` bits off the diagonal trade places
// with their mirror blocks. Constant bounds, so the compiler unrolls it.
template <int32_t width>
void TradeBlocks(uint64_t (&words)[16], uint64_t mask) {
    for (int32_t block = 0; block < 16; block += 2 * width) {
        for (int32_t i = block; i < block + width; ++i) {
            const uint64_t swap = ((words[i] >> width) ^ words[i + width]) & mask;
            words[i + width] ^= swap;
            words[i] ^= swap << width;
        }
    }
}

}  // namespace

void TriggerBoard::TransposeLanes(uint64_t (&words)[kColumnBits]) {
    static_assert(kColumnBits == 16);
    // Halves first, then quarters, eighths and single bits.
    TradeBlocks<8>(words, 0x00FF00FF00FF00FFull);
    TradeBlocks<4>(words, 0x0F0F0F0F0F0F0F0Full);
    TradeBlocks<2>(words, 0x3333333333333333ull);
    TradeBlocks<1>(words, 0x5555555555555555ull);
}

bool TriggerBoard::Load(const Cell* cells) {
    if (!ready_ || !cells) return false;
    BoardChanged();
    placing_ = false;
    for (int32_t r = 0; r <= bottom_; ++r) {
        // The walls beside the playing columns hold every cell that leans on them.
        if (cells[r * columns_].kind == kKindEmpty || cells[r * columns_ + columns_ - 1].kind == kKindEmpty) return false;
    }
    for (int32_t c = 0; c < playing_; ++c) {
        if (cells[(rows_ - 1) * columns_ + c + 1].kind == kKindEmpty) return false;
    }
    static_assert(std::endian::native == std::endian::little, "a cell's kind and flags are read as its low half");
    static_assert(offsetof(Cell, kind) == 0 && offsetof(Cell, flags) == 1);
    // Four columns a word: a row's kind and flags of four cells side by side, one 16-bit lane a
    // column, turned into one word a bit of the kind and flags, each lane a column's rows.
    // The cells past the playing columns (a wall, the next row's) and the rows below the bottom
    // are cut off by the inside rows afterwards.
    static_assert(kMaxPlaying == 8 && sizeof(Cell) == 4);
    uint64_t planes[2][kColumnBits]{};
    for (int32_t half = 0; half * 4 < playing_; ++half) {
        for (int32_t r = 0; r <= bottom_; ++r) {
            uint64_t pairs[2];
            std::memcpy(pairs, cells + r * columns_ + 1 + half * 4, sizeof pairs);
            auto squeeze = [](uint64_t pair) { return (pair & 0xFFFFu) | ((pair >> 16) & 0xFFFF0000u); };
            planes[half][r] = squeeze(pairs[0]) | (squeeze(pairs[1]) << 32);
        }
        TransposeLanes(planes[half]);
    }
    auto plane = [&planes](int32_t bit) { return static_cast<Bits>(planes[0][bit]) | (static_cast<Bits>(planes[1][bit]) << 64); };
    // The kind's bits 0..7, then the flags' bits.
    constexpr int32_t kFlagsBit = 8;
    static_assert(kKindColorFirst == 1 && kKindColorLast == 5 && kKindOjama == 6 && Simulator::kWasHard == 0x10);
    static_assert(kLinkDown == 1 && kLinkUp == 2 && kLinkRight == 4 && kLinkLeft == 8);
    const Bits b0 = plane(0) & inside_;
    const Bits b1 = plane(1) & inside_;
    const Bits b2 = plane(2) & inside_;
    // The kinds past garbage: 7, and any with a bit above the low three.
    Bits beyond = b0 & b1 & b2;
    for (int32_t bit = 3; bit < kFlagsBit; ++bit) beyond |= plane(bit);
    const Bits hard = plane(kFlagsBit + 4);
    Bits links[4];  // down, up, right, left
    for (int32_t d = 0; d < 4; ++d) links[d] = plane(kFlagsBit + d);
    saved_.colour[1] = b0 & ~b1 & ~b2;
    saved_.colour[2] = ~b0 & b1 & ~b2;
    saved_.colour[3] = b0 & b1 & ~b2;
    saved_.colour[4] = ~b0 & ~b1 & b2;
    saved_.colour[5] = b0 & ~b1 & b2;
    saved_.garbage = ~b0 & b1 & b2;
    Bits colours = 0;
    Bits expected[4] = {0, 0, 0, 0};
    for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) {
        colours |= saved_.colour[kind];
        const Bits p = saved_.colour[kind] & play_;
        expected[0] |= p & (p >> 1);
        expected[1] |= p & (p << 1);
        expected[2] |= p & (p >> kColumnBits);
        expected[3] |= p & (p << kColumnBits);
    }
    // Even a board refused holds the union of its planes there: the memory compares boards
    // without the filled plane.
    saved_.filled = colours | saved_.garbage;
    // Only colours and plain garbage: nothing past garbage (kinds 7 and up, whose low bits
    // say nothing), and no garbage that was hard.
    if ((beyond & inside_) != 0 || (hard & saved_.garbage) != 0) return false;
    // The links of the colours must be exactly those of their like neighbours in the play rows.
    for (int32_t d = 0; d < 4; ++d) {
        if ((links[d] & colours) != expected[d]) return false;
    }
    // The search's trials start from cells where nothing falls.
    const Bits f = saved_.filled & region_;
    return (f & ~(f >> 1) & aboveBottom_) == 0;
}

int32_t TriggerBoard::KindIn(const Planes& board, Bits cell) {
    // The cell's half of each plane tells.
    const auto low = static_cast<uint64_t>(cell);
    if (low != 0) {
        for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) {
            if (static_cast<uint64_t>(board.colour[kind]) & low) return kind;
        }
        return 0;
    }
    const auto high = static_cast<uint64_t>(cell >> 64);
    for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) {
        if (static_cast<uint64_t>(board.colour[kind] >> 64) & high) return kind;
    }
    return 0;
}

TriggerBoard::Bits TriggerBoard::Starts() const {
    // The filled plane is the colours' and garbage's union.
    return saved_.filled & ~saved_.garbage & play_ & Reachable(kDepth, deepRows_);
}

TriggerBoard::Bits TriggerBoard::Reachable(int32_t depth, Bits deepRows) const {
    const Bits filled = saved_.filled;
    const Bits empty = inside_ & ~filled;
    const Bits aboveEmpty = empty << 1;
    const Bits left = (filled << kColumnBits) | firstColumn_;
    const Bits right = (filled >> kColumnBits) | lastColumn_;
    // A side with nothing `depth` rows down holds too (the wall's cell is never empty).
    const Bits leftHolds = left | ((empty << kColumnBits) >> depth);
    const Bits rightHolds = right | ((empty >> kColumnBits) >> depth);
    const Bits blocked = (left & right) | (leftHolds & rightHolds & deepRows);
    return aboveEmpty | ~blocked;
}

inline bool TriggerBoard::HasOneWay(Bits pass, Bits open, Bits* way) {
    // One way: a single open cell beside the pass cells, and beside only one of them.
    const Bits ways = NeighboursOfFew(pass) & open;
    if (!HasOneCell(ways)) return false;
    const Bits from = NeighboursOfFew(ways) & pass;
    if (HasTwoOrMore(from)) return false;
    *way = ways;
    return true;
}

TriggerBoard::Group TriggerBoard::GrowGroup(int32_t kind, Bits start, Bits emptyCells, Bits* tried) const {
    const Bits like = saved_.colour[kind];
    Group group;
    // The start's links reach its like neighbours in the play rows, and theirs the rest. What
    // the search has tried are whole groups of the play rows (and cells outside them), so an
    // untried cell's group holds none of them: the floods need not leave them out.
    const Bits likeInPlay = like & play_;
    Bits pass = Flood(start, likeInPlay);
    *tried |= pass;
    group.cells = pass;
    group.size = Count(pass);
    Bits way = 0;
    const uint32_t minGroup = static_cast<uint32_t>(minGroup_);
    // The start's like neighbours are linked to it, so the emptied start is no way for them: the
    // board's empty cells are. A full group grows no further, so its ways are not looked for.
    bool oneWay = group.size < minGroup && HasOneWay(pass, emptyCells, &way);
    // Most groups grow no way.
    if (!oneWay) return group;
    // The trial's cells: the start emptied, the grown cells filled with the kind.
    Bits empty = emptyCells | start;
    Bits trialLike = like & ~start;
    Bits linkedOutside = 0;
    while (oneWay) {
        empty &= ~way;
        trialLike |= way;
        // The grown cell links to its like neighbours (all inside), upwards only into the play rows.
        const Bits links = grownLinks_[BitOf(way)] & trialLike;
        const bool wasEmpty = (saved_.filled & way) == 0;
        if (wasEmpty) linkedOutside |= links;
        const Bits reached = links & ~*tried;
        // Most often the grown cell links only to cells of the group.
        const Bits collected = reached == 0 ? 0 : reached | Flood(reached & play_, likeInPlay);
        *tried |= way | collected;
        group.cells |= way | collected;
        group.size += 1 + Count(collected);
        // No cell linked to the start is left to pass: a link to it now is the grown start's.
        oneWay = group.size < minGroup && HasOneWay(way | collected, empty, &way);
    }
    group.linkedOutside = linkedOutside != 0 ? linkedOutside & ~group.cells : 0;
    return group;
}

inline bool TriggerBoard::CanLetColoursFall(Bits removed, Bits standing) const {
    // The settled columns hold no hole below a cell, so what lies right above the removed cells
    // tells most often: nothing (nothing falls) or a colour (it falls).
    // (The shift carries the next column's top row into row 15, below every region.)
    const Bits onTop = standing & ~removed & (removed >> 1);
    if (onTop == 0) return false;
    if ((onTop & ~saved_.garbage) != 0) return true;
    // The rows above some removed cell of the same column (and the removed cells).
    Bits above = removed | ((removed >> 1) & shiftMasks_[0]);
    above |= (above >> 2) & shiftMasks_[1];
    above |= (above >> 4) & shiftMasks_[2];
    above |= (above >> 8) & shiftMasks_[3];
    const Bits colours = saved_.filled & ~saved_.garbage;
    return (colours & ~removed & region_ & above) != 0;
}

namespace {

// The cells of `filled` (which lie in `region`) with a hole of `region` anywhere below them in
// their column, on one half of the planes (`shift` its first bit); `masks` are the planes of
// the rows a shift up by 1, 2, 4 and 8 leaves in their column, read only when some cell falls.
// Inline: every settle asks it after each row its cells fall.
[[gnu::always_inline]] inline uint64_t CellsOverHoles(uint64_t filled, uint64_t region, const unsigned __int128 (&masks)[4], int32_t shift) {
    const uint64_t holes = region & ~filled;
    // The rows from a hole up to a filled cell above it are holes or filled, so some filled cell
    // lies right above a hole when any lies over one; most often none does.
    if ((filled & (holes >> 1)) == 0) return 0;
    auto mask = [&masks, shift](int32_t i) { return static_cast<uint64_t>(masks[i] >> shift); };
    // The holes and the rows above them (where no filled cell lies in the holes).
    uint64_t overHole = holes | ((holes >> 1) & mask(0));
    overHole |= (overHole >> 2) & mask(1);
    overHole |= (overHole >> 4) & mask(2);
    overHole |= (overHole >> 8) & mask(3);
    return filled & overHole;
}

}  // namespace

template <int32_t half>
void TriggerBoard::LoadHalf(const Planes& board, HalfPlanes& planes) {
    static_assert(kGravityPlanes == kKindColorLast + 2);
    static_assert(sizeof(Planes) == (kGravityPlanes + 1) * sizeof(Bits) && offsetof(Planes, colour) == 0);
    static_assert(std::endian::native == std::endian::little, "a plane's low half is its first word");
    const auto* words = reinterpret_cast<const unsigned char*>(&board) + sizeof(Bits) + half * sizeof(uint64_t);
    for (int32_t i = 0; i < kGravityPlanes; ++i) std::memcpy(&planes[i], words + i * sizeof(Bits), sizeof planes[i]);
}

template <int32_t half>
void TriggerBoard::StoreHalf(const HalfPlanes& planes, Planes* board) {
    auto* words = reinterpret_cast<unsigned char*>(board) + sizeof(Bits) + half * sizeof(uint64_t);
    for (int32_t i = 0; i < kGravityPlanes; ++i) std::memcpy(words + i * sizeof(Bits), &planes[i], sizeof planes[i]);
}

// Inline: each of its callers settles a half's words in registers.
template <int32_t half>
[[gnu::always_inline]] inline uint64_t TriggerBoard::SettleWords(HalfPlanes& planes, uint64_t falls) const {
    const auto region = static_cast<uint64_t>(region_ >> (64 * half));
    uint64_t& filled = planes[kGravityPlanes - 1];
    const uint64_t staying = filled & region & ~falls;
    while (falls != 0) {
        // Every cell with a hole anywhere below it in its column drops a row at once. Right below
        // a falling cell lies a hole or another falling cell, so a plane's falling cells added to
        // it move down a row, carrying into nothing else.
        for (uint64_t& plane : planes) plane += plane & falls;
        falls = CellsOverHoles(filled & region, region, shiftMasks_, 64 * half);
    }
    return filled & region & ~staying & ~planes[kGravityPlanes - 2];
}

template <int32_t half>
uint64_t TriggerBoard::EraseAndSettleHalf(Bits removed, Planes* board, uint64_t* falls) const {
    HalfPlanes planes;
    LoadHalf<half>(saved_, planes);
    const auto taken = static_cast<uint64_t>(removed >> (64 * half));
    uint64_t moved = 0;
    *falls = 0;
    // The saved board is settled: in a half the erase leaves as it was, nothing falls.
    if (taken != 0) {
        // The removed cells are the group's (of one colour) and garbage: off every plane, each
        // loses just its own.
        for (uint64_t& plane : planes) plane &= ~taken;
        const auto region = static_cast<uint64_t>(region_ >> (64 * half));
        *falls = CellsOverHoles(planes[kGravityPlanes - 1] & region, region, shiftMasks_, 64 * half);
        if (*falls != 0) moved = SettleWords<half>(planes, *falls);
    }
    StoreHalf<half>(planes, board);
    return moved;
}

void TriggerBoard::EraseAndSettle(Bits removed, Planes* board, Bits* fallen, Bits* stale) const {
    // The kinds' first plane is left unset: a trial reads only the colours' planes (every seed of
    // a step is a blob of some colour), garbage and the filled plane.
    uint64_t fallsLow = 0;
    uint64_t fallsHigh = 0;
    const uint64_t movedLow = EraseAndSettleHalf<0>(removed, board, &fallsLow);
    const uint64_t movedHigh = EraseAndSettleHalf<1>(removed, board, &fallsHigh);
    // Most trials leave no link behind: nothing is stale.
    if (*stale != 0) *stale &= ~((static_cast<Bits>(fallsHigh) << 64) | fallsLow);
    *fallen = ((static_cast<Bits>(movedHigh) << 64) | movedLow) & play_;
}

// Out of line: the trial's own registers stay as they are round it.
template <int32_t half>
[[gnu::noinline]] uint64_t TriggerBoard::EraseStepHalf(uint64_t taken, Planes* board, uint64_t* falls) const {
    const auto region = static_cast<uint64_t>(region_ >> (64 * half));
    const auto filled = static_cast<uint64_t>(board->filled >> (64 * half)) & ~taken;
    *falls = CellsOverHoles(filled & region, region, shiftMasks_, 64 * half);
    auto* words = reinterpret_cast<unsigned char*>(board) + sizeof(Bits) + half * sizeof(uint64_t);
    if (*falls == 0) {
        // Nothing falls: the cells come off the planes where they lie.
        for (int32_t i = 0; i < kGravityPlanes; ++i) {
            uint64_t word = 0;
            std::memcpy(&word, words + i * sizeof(Bits), sizeof word);
            word &= ~taken;
            std::memcpy(words + i * sizeof(Bits), &word, sizeof word);
        }
        return 0;
    }
    HalfPlanes planes;
    LoadHalf<half>(*board, planes);
    // The step's groups (each of one colour) and garbage: off every plane, each loses just its own.
    for (uint64_t& plane : planes) plane &= ~taken;
    const uint64_t moved = SettleWords<half>(planes, *falls);
    StoreHalf<half>(planes, board);
    return moved;
}

// Inline: a trial takes it after every step that erased something.
[[gnu::always_inline]] inline bool TriggerBoard::EraseAndSettleStep(Bits removed, Planes* board, Bits* fallen, Bits* stale,
                                                                    Bits* falling) const {
    uint64_t fallsLow = 0;
    uint64_t fallsHigh = 0;
    // A half the step leaves as it was stays settled.
    const auto takenLow = static_cast<uint64_t>(removed);
    const auto takenHigh = static_cast<uint64_t>(removed >> 64);
    const uint64_t movedLow = takenLow != 0 ? EraseStepHalf<0>(takenLow, board, &fallsLow) : 0;
    const uint64_t movedHigh = takenHigh != 0 ? EraseStepHalf<1>(takenHigh, board, &fallsHigh) : 0;
    *falling = (static_cast<Bits>(fallsHigh) << 64) | fallsLow;
    *stale &= ~*falling;
    const Bits moved = (static_cast<Bits>(movedHigh) << 64) | movedLow;
    *fallen = moved & play_;
    return moved != 0;
}

template <int32_t half>
uint64_t TriggerBoard::LinkedInHalf(const Planes& board, uint64_t cells) const {
    constexpr int32_t kMiddle = 64 - kColumnBits;
    auto word = [](Bits plane, int32_t which) { return static_cast<uint64_t>(plane >> (64 * which)); };
    const uint64_t play = word(play_, half);
    assert((cells & ~play) == 0);  // fallen cells: the colours below are masked only for their neighbours
    // Only the half's column beside the middle has neighbours in the other half.
    constexpr uint64_t kLane = (uint64_t{1} << kColumnBits) - 1;
    constexpr uint64_t kBesideMiddle = half == 0 ? kLane << kMiddle : kLane;
    const bool acrossMiddle = (cells & kBesideMiddle) != 0;
    uint64_t linked = 0;
    for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) {
        const Bits colour = board.colour[kind];
        // The cells lie in the play rows.
        const uint64_t cellsOfKind = word(colour, half) & cells;
        if (cellsOfKind == 0) continue;
        const uint64_t mine = word(colour, half) & play;
        uint64_t beside = (mine << 1) | (mine >> 1) | (mine << kColumnBits) | (mine >> kColumnBits);
        if (acrossMiddle) {
            const uint64_t other = word(colour, 1 - half) & word(play_, 1 - half);
            beside |= half == 0 ? other << kMiddle : other >> kMiddle;
        }
        linked |= cellsOfKind & beside;
    }
    return linked;
}

// Inline: every step of a chain looks for its seeds first.
[[gnu::always_inline]] inline TriggerBoard::Bits TriggerBoard::LinkedAmong(const Planes& board, Bits cells) const {
    // Each half of the columns on its own words, which take a row's shift for less than the
    // whole word's: that half of each plane and its column next to the middle tell, and the
    // cells often lie in one half. The rows a half's shift by a row loses (0 and 15) are no
    // play rows.
    const auto cellsLow = static_cast<uint64_t>(cells);
    const auto cellsHigh = static_cast<uint64_t>(cells >> 64);
    if (cellsHigh == 0) return LinkedInHalf<0>(board, cellsLow);
    if (cellsLow == 0) return static_cast<Bits>(LinkedInHalf<1>(board, cellsHigh)) << 64;
    return LinkedInHalf<0>(board, cellsLow) | (static_cast<Bits>(LinkedInHalf<1>(board, cellsHigh)) << 64);
}

template <typename OnErase>
TriggerBoard::StepOutcome TriggerBoard::FindFallenErases(const Planes& board, Bits fallen, Bits stale, Bits* removed,
                                                        OnErase onErase) const {
    Bits taken = 0;
    // A fallen blob without a like neighbour joins no group. The step's erases take whole
    // groups of one kind, so they leave every other fallen blob's like neighbours as they are.
    for (Bits seeds = LinkedAmong(board, fallen); seeds != 0;) {
        const Bits seed = Lowest(seeds);
        // Every seed is a blob of some colour.
        const int32_t slot = KindIn(board, seed);
        const Bits cells = Flood(seed, board.colour[slot] & play_);
        if (stale != 0 && (cells & stale) != 0) return StepOutcome::kRefused;
        seeds &= ~cells;
        const uint32_t count = Count(cells);
        if (count < static_cast<uint32_t>(minGroup_)) continue;
        if (!onErase(slot, count)) return StepOutcome::kRefused;
        taken |= cells;
    }
    // The garbage beside any of the step's groups, found once for them all.
    *removed = taken | (taken != 0 && board.garbage != 0 ? board.garbage & NeighboursOfFew(taken) : 0);
    // Every group erased holds a blob.
    return taken != 0 ? StepOutcome::kErased : StepOutcome::kNothingErased;
}

bool TriggerBoard::PlayTrial(Bits removed, Bits stale, Trial* trial) const {
    Planes board;
    Bits fallen = 0;
    EraseAndSettle(removed, &board, &fallen, &stale);
    trial->chain = 1;
    trial->eraseCount = 0;
    trial->endsWithReset = 0;
    auto note = [trial](int32_t slot, uint32_t count) {
        if (trial->eraseCount < kMaxErases) {
            trial->erases[trial->eraseCount] = {static_cast<uint8_t>(slot), 0, static_cast<uint16_t>(count)};
        }
        ++trial->eraseCount;
        return true;
    };
    for (;;) {
        Bits erased = 0;
        const StepOutcome step = FindFallenErases(board, fallen, stale, &erased, note);
        if (step == StepOutcome::kRefused) return false;
        if (step == StepOutcome::kNothingErased) {
            trial->endsWithReset = 1;
            break;
        }
        if (trial->chain < 255) ++trial->chain;
        if (trial->eraseCount <= kMaxErases) trial->erases[trial->eraseCount - 1].endsStep = 1;
        // The board is settled after every step: the holes are the erased cells.
        Bits falling = 0;
        if (!EraseAndSettleStep(erased, &board, &fallen, &stale, &falling)) break;
    }
    trial->empty = (board.filled & region_) == 0 ? 1 : 0;
    return true;
}

bool TriggerBoard::PlayPlacementChain(Answer* chain) {
    ClearAnswer(chain);
    Planes board = saved_;
    // A placement leaves no link to a cell taken away: nothing is stale.
    Bits stale = 0;
    Bits settledFrom = 0;
    Bits falling = 0;
    uint32_t eraseCount = 0;
    uint8_t steps = 0;
    // The first step's groups are those of the dropped blobs that came to rest in the play rows.
    Bits fallen = dropped_ & play_;
    Bits changed = dropped_;
    auto note = [chain, &eraseCount](int32_t slot, uint32_t count) {
        if (eraseCount == ChainSimulate::TriggerSearchCache::kErases) return false;
        chain->erases[eraseCount++] = {static_cast<uint8_t>(slot), 0, static_cast<uint16_t>(count)};
        return true;
    };
    for (;;) {
        // Erases only take cells away: what a step erased is what it left empty.
        Bits erased = 0;
        const StepOutcome step = FindFallenErases(board, fallen, stale, &erased, note);
        if (step == StepOutcome::kRefused) return false;
        changed |= erased;
        if (step == StepOutcome::kNothingErased) {
            chain->endsWithReset = 1;
            break;
        }
        if (steps < 255) ++steps;
        chain->erases[eraseCount - 1].endsStep = 1;
        settledFrom = board.filled & ~erased & region_;
        const bool moved = EraseAndSettleStep(erased, &board, &fallen, &stale, &falling);
        changed |= falling | (board.filled & region_ & ~(settledFrom & ~falling));
        if (!moved) break;
    }
    if (steps == 0) return false;
    chain->chain = steps;
    chain->eraseCount = static_cast<uint8_t>(eraseCount);
    chain->empty = (board.filled & region_) == 0 ? 1 : 0;
    saved_ = board;
    placing_ = false;
    BoardChanged();
    chainSettledFrom_ = settledFrom;
    chainFalling_ = falling;
    chainChanged_ = changed;
    return true;
}

TriggerBoard::Bits TriggerBoard::Removed(Bits group) const {
    if (saved_.garbage == 0) return group;
    return group | (saved_.garbage & (group | NeighboursOfFew(group)));
}

void TriggerBoard::EraseAlone(Bits removed, Trial* trial) const {
    trial->chain = 1;
    trial->eraseCount = 0;
    trial->endsWithReset = 1;
    // Only garbage may fall after it, which leaves the board as empty or not as it is.
    trial->empty = (saved_.filled & ~removed & region_) == 0 ? 1 : 0;
}

bool TriggerBoard::Keep(const Trial& trial, const Group& group, Bits start, Answer* best) const {
    if (trial.eraseCount > ChainSimulate::TriggerSearchCache::kErases) return false;
    // Only the erases the count names are read.
    best->groupSize = static_cast<uint16_t>(group.size);
    best->startIndex = static_cast<uint16_t>(IndexOf(start));
    best->chain = trial.chain;
    best->empty = trial.empty;
    best->endsWithReset = trial.endsWithReset;
    best->eraseCount = static_cast<uint8_t>(trial.eraseCount);
    for (uint32_t i = 0; i < trial.eraseCount; ++i) best->erases[i] = trial.erases[i];
    return true;
}

int32_t TriggerBoard::BitOf(Bits cell) {
    const uint64_t low = static_cast<uint64_t>(cell);
    return low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<uint64_t>(cell >> 64));
}

uint32_t TriggerBoard::RowsOf(Bits cells) {
    // The columns folded into one.
    const uint64_t folded64 = static_cast<uint64_t>(cells) | static_cast<uint64_t>(cells >> 64);
    return static_cast<uint32_t>((folded64 | (folded64 >> 32)) | ((folded64 | (folded64 >> 32)) >> 16)) & 0xFFFFu;
}

TriggerBoard::Bits TriggerBoard::FirstInScan(Bits group) const {
    // The group is never empty: the bit past the rows only spares the count its test for none.
    constexpr uint32_t kPastRows = 1u << kColumnBits;
    return Lowest(group & rowMasks_[std::countr_zero(RowsOf(group) | kPastRows)]);
}

bool TriggerBoard::SetWeights(const uint8_t* weights) {
    chargedWeights_ = nullptr;
    ForgetSearches();
    ForgetKeptCharges();
    if (!ready_ || !weights) return false;
    for (int32_t c = 0; c < playing_; ++c) {
        for (int32_t r = 0; r <= bottom_; ++r) {
            const int32_t bit = c * kColumnBits + r;
            const int32_t k = (50 - weights[IndexOfBit(bit)]) * 256;
            groupCharges_[bit] = k;
            for (int32_t n = 1; n <= kSmallGroupSizes; ++n) smallGroupCharges_[n - 1][bit] = GroupCharge(k, static_cast<uint32_t>(n));
        }
    }
    chargedWeights_ = weights;
    return true;
}

namespace {

// Calls `visit` with the bit of each cell, lowest bit first.
template <typename Visit>
void ForEachBit(unsigned __int128 cells, Visit visit) {
    for (int32_t half = 0; half < 2; ++half) {
        for (uint64_t left = static_cast<uint64_t>(cells >> (64 * half)); left != 0; left &= left - 1) {
            visit(64 * half + std::countr_zero(left));
        }
    }
}

}  // namespace

TriggerBoard::LikeSides TriggerBoard::LikeSidesIn(const Planes& board) const {
    LikeSides sides;
    for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) {
        const Bits p = board.colour[kind] & play_;
        if (p == 0) continue;
        sides.up |= p & (p << 1);
        sides.left |= p & (p << kColumnBits);
    }
    // Each like pair marks its lower blob's upper side and its upper blob's lower side, and
    // likewise across.
    sides.down = sides.up >> 1;
    sides.right = sides.left >> kColumnBits;
    return sides;
}

TriggerBoard::SmallGroups TriggerBoard::FindSmallGroups(const LikeSides& sides) {
    // Each blob's count of like neighbours, added up in bit slices: exactly one, exactly two.
    const Bits verticalSum = sides.up ^ sides.down;
    const Bits verticalCarry = sides.up & sides.down;
    const Bits sideSum = sides.left ^ sides.right;
    const Bits sideCarry = sides.left & sides.right;
    const Bits odd = verticalSum ^ sideSum;
    const Bits one = odd & ~(verticalCarry | sideCarry | (verticalSum & sideSum));
    const Bits two = ~odd & ((verticalCarry ^ sideCarry) | (verticalSum & sideSum));
    SmallGroups groups;
    // Two blobs that have no like neighbour but each other.
    const Bits verticalTops = one & sides.down & (one >> 1);
    const Bits horizontalLefts = one & sides.right & (one >> kColumnBits);
    groups.pairFirsts = verticalTops | horizontalLefts;
    // A blob between two like neighbours that have no other.
    const Bits middles = two & (~sides.down | (one >> 1)) & (~sides.up | (one << 1)) & (~sides.right | (one >> kColumnBits)) &
                         (~sides.left | (one << kColumnBits));
    // The scan meets a group of three at its upper blob, else at its left one, else at the middle.
    const Bits belowFirst = middles & sides.up;
    const Bits rightOfFirst = middles & ~sides.up & sides.left;
    groups.tripleFirsts = (belowFirst >> 1) | (rightOfFirst >> kColumnBits) | (middles & ~sides.up & ~sides.left);
    groups.cells = verticalTops | (verticalTops << 1) | horizontalLefts | (horizontalLefts << kColumnBits) | middles |
                   belowFirst >> 1 | ((middles & sides.down) << 1) | ((middles & sides.left) >> kColumnBits) |
                   ((middles & sides.right) << kColumnBits);
    return groups;
}

uint32_t TriggerBoard::CountWeighted(Bits ones, Bits twos, Bits fours, Bits eights) {
#if defined(__POPCNT__)
    auto count = [](Bits x) { return std::popcount(static_cast<uint64_t>(x)) + std::popcount(static_cast<uint64_t>(x >> 64)); };
    return static_cast<uint32_t>(count(ones) + 2 * count(twos) + 4 * count(fours) + 8 * count(eights));
#else
    // Each byte's count of bits, for the four masks at once: at most 8 + 16 + 32 + 64 a byte
    // of a half, 240 for both, so that only the sum over the bytes needs wider lanes.
    auto byteCounts = [](uint64_t x) {
        x = x - ((x >> 1) & 0x5555555555555555ull);
        x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
        return (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    };
    auto half = [&](int32_t shift) {
        return byteCounts(static_cast<uint64_t>(ones >> shift)) + 2 * byteCounts(static_cast<uint64_t>(twos >> shift)) +
               4 * byteCounts(static_cast<uint64_t>(fours >> shift)) + 8 * byteCounts(static_cast<uint64_t>(eights >> shift));
    };
    const uint64_t bytes = half(0) + half(64);
    const uint64_t lanes = (bytes & 0x00FF00FF00FF00FFull) + ((bytes >> 8) & 0x00FF00FF00FF00FFull);
    return static_cast<uint32_t>((lanes * 0x0001000100010001ull) >> 48);
#endif
}

// Out of line: set-up is rare, and its callers stay small enough to be inlined.
[[gnu::noinline]] void TriggerBoard::SetUpDiagonals() {
    for (Bits& cells : upperDiagonals_) cells = 0;
    for (int32_t bit = 0; bit < kBoardCells; ++bit) {
        const Bits blob = static_cast<Bits>(1) << bit;
        lowerDiagonals_[bit] = 0;
        for (int32_t depth = 1; depth <= 3; ++depth) {
            if ((blob & diagonalRows_[depth]) == 0) continue;
            // `depth` rows down, one column left and one right, where those lie in the word.
            if (bit - kColumnBits + depth >= 0) lowerDiagonals_[bit] |= blob >> (kColumnBits - depth);
            if (bit + kColumnBits + depth < kBoardCells) lowerDiagonals_[bit] |= blob << (kColumnBits + depth);
        }
        ForEachBit(lowerDiagonals_[bit], [&](int32_t below) { upperDiagonals_[below] |= blob; });
    }
}

int64_t TriggerBoard::DiagonalScore(const Planes& board, Bits linked, int32_t unit) const {
    // By depth and side, the blobs with a like blob `depth` rows down one column left, and one
    // column right (a blob is of one kind: the kinds' cells never meet).
    Bits diagonals[6] = {};
    for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) {
        const Bits p = board.colour[kind];
        if (p == 0) continue;
        for (int32_t depth = 1; depth <= 3; ++depth) {
            diagonals[2 * depth - 2] |= p & (p << (kColumnBits - depth));
            diagonals[2 * depth - 1] |= p & (p >> (kColumnBits + depth));
        }
    }
    for (int32_t depth = 1; depth <= 3; ++depth) {
        diagonals[2 * depth - 2] &= diagonalRows_[depth];
        diagonals[2 * depth - 1] &= diagonalRows_[depth];
    }
    // Each blob's count of diagonals (up to six) in three bit slices, so that six counts of
    // bits cover the twelve masks.
    auto add = [](Bits a, Bits b, Bits c, Bits* carry) {
        *carry = (a & b) | (c & (a ^ b));
        return a ^ b ^ c;
    };
    Bits firstCarry = 0;
    Bits secondCarry = 0;
    const Bits firstSum = add(diagonals[0], diagonals[1], diagonals[2], &firstCarry);
    const Bits secondSum = add(diagonals[3], diagonals[4], diagonals[5], &secondCarry);
    const Bits ones = firstSum ^ secondSum;
    Bits fours = 0;
    const Bits twos = add(firstCarry, secondCarry, firstSum & secondSum, &fours);
    if (unit % 2 == 0) {
        // A diagonal of a blob without a link counts twice a linked blob's, so one count of
        // bits, the unlinked blobs' slices a place higher, covers both.
        const Bits lone = ~linked;
        const int64_t halves =
            CountWeighted(ones & linked, (twos & linked) | (ones & lone), (fours & linked) | (twos & lone), fours & lone);
        return halves * (unit / 2);
    }
    auto total = [&](Bits blobs) { return CountWeighted(ones & blobs, twos & blobs, fours & blobs, 0); };
    const int64_t whole = total(~linked);  // diagonals of blobs without a link
    const int64_t half = total(linked);    // and of linked ones
    return whole * unit + half * (unit / 2);
}

int64_t TriggerBoard::PlacedDiagonalScore(Bits linked, int32_t unit) const {
    const Planes& kept = kept_[placedSlot_];
    const Bits keptLinked = keptLinked_[placedSlot_];
    KeptDiagonals& known = keptDiagonals_[placedSlot_];
    if (!known.counted || known.unit != unit) known = {DiagonalScore(kept, keptLinked, unit), unit, true};
    // Dropped blobs only add blobs and links: the score gains the diagonals that have a dropped
    // blob at either end, each weighed by its upper blob, and the kept blobs they link count
    // their kept diagonals at half the unit from now on.
    const int32_t half = unit / 2;
    int64_t score = known.score;
    Bits newlyLinked = linked & ~keptLinked & ~dropped_;
    for (Bits left = dropped_; left != 0;) {
        const Bits blob = Lowest(left);
        left &= ~blob;
        const int32_t bit = BitOf(blob);
        const int32_t kind = KindAt(blob);
        const Bits like = saved_.colour[kind];
        // Its own diagonals, and those of the kept blobs above whose diagonal it is (a pair of
        // dropped blobs is counted from its upper one).
        if (const Bits below = lowerDiagonals_[bit] & like; below != 0) {
            score += static_cast<int64_t>(Count(below)) * ((blob & linked) != 0 ? half : unit);
        }
        if (const Bits above = upperDiagonals_[bit] & like & ~dropped_; above != 0) {
            score += static_cast<int64_t>(Count(above & ~linked)) * unit + static_cast<int64_t>(Count(above & linked)) * half;
        }
        if (newlyLinked == 0) continue;
        Bits relinked = newlyLinked & grownLinks_[bit] & like;
        newlyLinked &= ~relinked;
        for (; relinked != 0;) {
            const Bits keptBlob = Lowest(relinked);
            relinked &= ~keptBlob;
            score -= static_cast<int64_t>(Count(lowerDiagonals_[BitOf(keptBlob)] & kept.colour[kind])) * (unit - half);
        }
    }
    return score;
}

int64_t TriggerBoard::ConnectionScore(const uint8_t* weights, int32_t unit, bool diagonal) const {
    // Only the weights set last are known to stay as they are between two scores.
    if (!ready_ || referenceSearch_ || weights == nullptr || weights != chargedWeights_) {
        return CountConnectionScore(weights, unit, diagonal);
    }
    SearchMemo& memo = MemoOfBoard();
    if (!memo.scored || memo.connectionUnit != unit || memo.connectionDiagonal != diagonal) {
        memo.connections = CountChargedConnectionScore(unit, diagonal);
        memo.connectionUnit = unit;
        memo.connectionDiagonal = diagonal;
        memo.scored = true;
    }
    return memo.connections;
}

// Inline: a board that is not a kept one and its drops is scored this way.
[[gnu::always_inline]] inline int64_t TriggerBoard::CountConnectionScore(const uint8_t* weights, int32_t unit, bool diagonal) const {
    const LikeSides sides = LikeSidesInPlay();
    const Bits linked = sides.up | sides.down | sides.left | sides.right;
    const int64_t diagonals = diagonal ? DiagonalScore(saved_, linked, unit) : 0;
    return diagonals - GroupsCharge(saved_, sides, weights);
}

int64_t TriggerBoard::CountChargedConnectionScore(int32_t unit, bool diagonal) const {
    int64_t charge = 0;
    Bits linked = 0;
    if (PlacedGroupsCharge(&charge, &linked)) return diagonal ? PlacedDiagonalScore(linked, unit) - charge : -charge;
    return CountConnectionScore(chargedWeights_, unit, diagonal);
}

// Inline: its callers count a board's charge in full, once a score or once a kept board.
[[gnu::always_inline]] inline int64_t TriggerBoard::GroupsCharge(const Planes& board, const LikeSides& sides, const uint8_t* weights) const {
    const Bits scanned = inside_ & ~rowMasks_[0];
    const Bits linked = sides.up | sides.down | sides.left | sides.right;
    int64_t result = 0;
    const bool charged = chargedWeights_ == weights;
    auto charge = [&](int32_t firstBit, uint32_t n) {
        const int32_t k = charged ? groupCharges_[firstBit] : (50 - weights[IndexOfBit(firstBit)]) * 256;
        result += GroupCharge(k, n);
    };
    // The charges of the groups of one to three blobs, looked up when the weights are the set ones.
    auto chargeAll = [&](Bits firsts, uint32_t n) {
        if (charged) {
            const int64_t* charges = smallGroupCharges_[n - 1];
            ForEachBit(firsts, [&](int32_t bit) { result += charges[bit]; });
        } else {
            ForEachBit(firsts, [&](int32_t bit) { charge(bit, n); });
        }
    };
    // A blob without a link is a group of its own.
    chargeAll(board.filled & ~board.garbage & scanned & ~linked, 1);
    // Groups of two and three are told by their blobs' like neighbours; only larger ones are flooded.
    const SmallGroups small = FindSmallGroups(sides);
    chargeAll(small.pairFirsts, 2);
    chargeAll(small.tripleFirsts, 3);
    for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) {
        const Bits like = board.colour[kind] & play_;
        for (Bits left = linked & like & ~small.cells; left != 0;) {
            const Bits group = Flood(Lowest(left), like);
            left &= ~group;
            charge(BitOf(FirstInScan(group)), Count(group));
        }
    }
    return result;
}

// Inline: a placement's charge counts each group its blobs touch.
[[gnu::always_inline]] inline int64_t TriggerBoard::ChargeOf(Bits group) const {
    const uint32_t n = Count(group);
    const Bits first = FirstInScan(group);
    const int32_t bit = BitOf(first);
    if (n > static_cast<uint32_t>(kSmallGroupSizes)) return GroupCharge(groupCharges_[bit], n);
    if (n == 1 && (first & rowMasks_[0]) != 0) return 0;
    return smallGroupCharges_[n - 1][bit];
}

int64_t TriggerBoard::FullGroupsCharge(const Planes& board, Bits* linked) const {
    const LikeSides sides = LikeSidesIn(board);
    *linked = sides.up | sides.down | sides.left | sides.right;
    return GroupsCharge(board, sides, chargedWeights_);
}

// Inline: every placement's score counts it, and a kept placement once more.
[[gnu::always_inline]] inline bool TriggerBoard::PlacedGroupsCharge(int64_t* charge, Bits* linked) const {
    if (!placing_) return false;
    const Planes& kept = kept_[placedSlot_];
    if (!keptGroupsCharged_[placedSlot_]) {
        keptGroupsCharge_[placedSlot_] = FullGroupsCharge(kept, &keptLinked_[placedSlot_]);
        keptGroupsCharged_[placedSlot_] = true;
    }
    int64_t result = keptGroupsCharge_[placedSlot_];
    // Dropped blobs only add links.
    Bits links = keptLinked_[placedSlot_];
    Bits placedGroups = 0;
    Bits keptGroups = 0;
    for (Bits left = dropped_; left != 0;) {
        const Bits blob = Lowest(left);
        left &= ~blob;
        // A blob in the hidden rows links to nothing.
        if ((blob & play_) == 0) {
            result += ChargeOf(blob);
            continue;
        }
        const int32_t bit = BitOf(blob);
        const int32_t kind = KindAt(blob);
        const Bits like = saved_.colour[kind] & play_;
        // The link table leaves out only neighbours above the play rows, where no like blob lies.
        const Bits likeBeside = grownLinks_[bit] & like;
        // Alone, it touches no group kept either.
        if (likeBeside == 0) {
            result += smallGroupCharges_[0][bit];
            continue;
        }
        links |= blob | likeBeside;
        if ((blob & placedGroups) == 0) {
            const Bits group = Flood(blob, like);
            placedGroups |= group;
            result += ChargeOf(group);
        }
        const Bits keptLike = kept.colour[kind] & play_;
        for (Bits touched = likeBeside & keptLike & ~keptGroups; touched != 0;) {
            const Bits group = Flood(Lowest(touched), keptLike);
            keptGroups |= group;
            touched &= ~group;
            result -= ChargeOf(group);
        }
    }
    *charge = result;
    *linked = links;
    return true;
}

// Out of line: the lookup's compare then reads the board where it lies, rather than the
// lookup keeping the hashed words in registers all through it.
[[gnu::noinline]] uint64_t TriggerBoard::MemoHash(const Planes& board) {
    static_assert(sizeof(Planes) == 8 * sizeof(Bits), "planes hashed as plain words");
    // The filled plane is the others' union, and the kinds' first plane stays empty.
    uint64_t hash = 0;
    auto mix = [&hash](Bits plane) {
        constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
        hash = (hash ^ static_cast<uint64_t>(plane)) * kMultiplier;
        hash = (hash ^ static_cast<uint64_t>(plane >> 64)) * kMultiplier;
    };
    for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) mix(board.colour[kind]);
    mix(board.garbage);
    return hash;
}

TriggerBoard::SearchMemo& TriggerBoard::MemoOfBoard() const {
    if (boardMemo_) return *boardMemo_;
    assert(saved_.colour[0] == 0 && saved_.filled == (saved_.colour[1] | saved_.colour[2] | saved_.colour[3] | saved_.colour[4] |
                                                      saved_.colour[5] | saved_.garbage));
    // Plane by plane in place: a board with the same hash is most often the same board, and a
    // call out would cost more than the compares.
    auto holdsBoard = [this](uint32_t index) {
        const MemoBoard& board = memo_[index].board;
        for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) {
            if (board.colour[kind - 1] != saved_.colour[kind]) return false;
        }
        return board.garbage == saved_.garbage;
    };
    const ChainSimulate::PairedMemoSlot slot = ChainSimulate::FindInPair<kMemoEntries>(memo_.get(), MemoHash(saved_), holdsBoard);
    SearchMemo& memo = memo_[slot.index];
    boardMemo_ = &memo;
    if (slot.held) return memo;
    static_assert(offsetof(Planes, garbage) == offsetof(Planes, colour) + sizeof(Bits) * (kKindColorLast + 1) &&
                      sizeof(MemoBoard) == sizeof(Bits) * (kKindColorLast + 1),
                  "the colours' planes and garbage's lie together as in the memory's board");
    std::memcpy(&memo.board, &saved_.colour[kKindColorFirst], sizeof memo.board);
    memo.searched = false;
    memo.scored = false;
    return memo;
}

bool TriggerBoard::FindBestTrigger(Answer* best) {
    using Cache = ChainSimulate::TriggerSearchCache;
    if (!ready_ || referenceSearch_) return Search(best);
    SearchMemo& memo = MemoOfBoard();
    if (memo.searched) {
        Cache::CopyCounted(memo.best.data(), best);
        lastCountedOther_ = memo.lastCountedOther;
        if (lastCountedOther_) Cache::CopyCounted(memo.lastCounted.data(), &lastCounted_);
        return memo.answered;
    }
    memo.answered = Search(best);
    Cache::CopyCounted(best, memo.best.data());
    // The chain counted last is read only when it was not the best trigger's.
    memo.lastCountedOther = lastCountedOther_;
    if (lastCountedOther_) Cache::CopyCounted(&lastCounted_, memo.lastCounted.data());
    memo.searched = true;
    return memo.answered;
}

void TriggerBoard::ClearAnswer(Answer* answer) {
    answer->groupSize = 0;
    answer->startIndex = 0;
    answer->chain = 0;
    answer->empty = 0;
    answer->endsWithReset = 0;
    answer->eraseCount = 0;
}

bool TriggerBoard::Search(Answer* best) {
    ClearAnswer(best);
    lastCountedOther_ = false;
    if (!ready_) return false;
    const Bits starts = Starts();
    Bits tried = 0;
    Trial trial;
    const Bits empty = inside_ & ~saved_.filled;
    const Bits standing = saved_.filled & region_;
    CountColours();
    // The starts in a scan row by row from the top, each row from the left (a row's cells
    // lie in the order of their bits); a start some grown group took in is tried already.
    for (Bits left; (left = starts & ~tried) != 0;) {
        if (!TryStart(FirstInScan(left), empty, standing, &tried, &trial, best)) return false;
    }
    return true;
}

void TriggerBoard::CountColours() {
    int32_t blobs = 0;
    int32_t leftOver = 0;
    for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) {
        const Bits colour = saved_.colour[kind];
        const auto count =
            static_cast<uint32_t>(std::popcount(static_cast<uint64_t>(colour)) + std::popcount(static_cast<uint64_t>(colour >> 64)));
        blobs += static_cast<int32_t>(count);
        groupRemainders_[kind] = remainders_[count];
        leftOver += remainders_[count];
    }
    groupCells_ = referenceSearch_ ? kUnbounded : blobs - leftOver;
    BoundBest(0);
}

bool TriggerBoard::TryStart(Bits start, Bits empty, Bits standing, Bits* tried, Trial* trialSpace, Answer* best) {
    Trial& trial = *trialSpace;
    const int32_t kind = KindAt(start);
    const Group group = GrowGroup(kind, start, empty, tried);
    const Bits removed = Removed(group.cells);
    // The simulator plays a trial that left a link behind on its cells, counting its chain.
    const bool counted = group.linkedOutside != 0;
    // On a settled board only a colour that falls sets off a second step.
    if (!CanLetColoursFall(removed, standing)) {
        if (best->chain >= 1) return true;
        EraseAlone(removed, &trial);
    } else if (!counted && static_cast<int32_t>(Count(group.cells & saved_.colour[kind])) > groupRemainders_[kind] + spareCells_) {
        // A trial nobody counts matters only when it beats the best (and nothing of it is
        // refused: only a link left behind is).
        return true;
    } else if (!PlayTrial(removed, group.linkedOutside, &trial)) {
        return false;
    }
    if (trial.chain <= best->chain) {
        if (counted) {
            if (!Keep(trial, group, start, &lastCounted_)) return false;
            lastCountedOther_ = true;
        }
        return true;
    }
    if (!Keep(trial, group, start, best)) return false;
    lastCountedOther_ = false;
    BoundBest(trial.chain);
    return true;
}

bool TriggerBoard::KeepField(const Cell* cells, uint32_t slot) {
    if (slot >= 2 || !Load(cells)) return false;
    kept_[slot] = saved_;
    keptGroupsCharged_[slot] = false;
    keptDiagonals_[slot].counted = false;
    keptRowPairs_[slot].row = -1;
    return true;
}

void TriggerBoard::KeepPlaced(uint32_t slot) {
    if (slot >= 2) return;
    // The placement's groups' charge follows from its kept board's as its score's does, far
    // cheaper than counting the new kept board's groups again.
    int64_t charge = 0;
    Bits linked = 0;
    const bool charged = chargedWeights_ != nullptr && keptGroupsCharged_[placedSlot_] && PlacedGroupsCharge(&charge, &linked);
    // And its diagonals', by the unit its kept board's were counted for last.
    KeptDiagonals diagonals{};
    if (charged && keptDiagonals_[placedSlot_].counted) {
        const int32_t unit = keptDiagonals_[placedSlot_].unit;
        diagonals = {PlacedDiagonalScore(linked, unit), unit, true};
    }
    kept_[slot] = saved_;
    keptGroupsCharged_[slot] = charged;
    keptDiagonals_[slot] = diagonals;
    if (charged) {
        keptGroupsCharge_[slot] = charge;
        keptLinked_[slot] = linked;
        assert(charge == FullGroupsCharge(kept_[slot], &linked) && linked == keptLinked_[slot]);
        assert(!diagonals.counted || diagonals.score == DiagonalScore(kept_[slot], linked, diagonals.unit));
    }
    keptRowPairs_[slot].row = -1;
    // The kept board holds the dropped blobs now.
    if (slot == placedSlot_) placing_ = false;
}

void TriggerBoard::BeginPlacement(uint32_t slot) {
    placedSlot_ = slot < 2 ? slot : 0;
    placing_ = true;
    saved_ = kept_[placedSlot_];
    dropped_ = 0;
    BoardChanged();
}

int32_t TriggerBoard::DropBlob(int32_t column, int32_t startRow, int32_t kind) {
    if (column < 1 || column > playing_) return -1;
    if (kind < static_cast<int32_t>(kKindColorFirst) || kind > static_cast<int32_t>(kKindColorLast)) return -1;
    return DropColourInPlay(column, startRow, kind);
}

int32_t TriggerBoard::DropColourInPlay(int32_t column, int32_t startRow, int32_t kind) {
    assert(column >= 1 && column <= playing_ && kind >= static_cast<int32_t>(kKindColorFirst) &&
           kind <= static_cast<int32_t>(kKindColorLast));
    if (startRow < 0 || startRow > bottom_) return -1;
    // The column's cells as the low bits of a lane, row 0 first, read from its half of the word.
    const int32_t firstBit = (column - 1) * kColumnBits;
    const uint64_t half = static_cast<uint64_t>(firstBit < 64 ? saved_.filled : saved_.filled >> 64);
    const auto lane = static_cast<uint32_t>((half >> (firstBit & 63)) & 0xFFFFu);
    if ((lane >> startRow) & 1u) return -1;
    const uint32_t below = lane >> (startRow + 1);
    // Nothing below rests on the floor.
    const int32_t row = below != 0 ? startRow + std::countr_zero(below) : bottom_;
    const uint64_t one = uint64_t{1} << ((firstBit & 63) + row);
    const Bits bit = firstBit < 64 ? static_cast<Bits>(one) : static_cast<Bits>(one) << 64;
    saved_.colour[kind] |= bit;
    saved_.filled |= bit;
    dropped_ |= bit;
    BoardChanged();
    return row;
}

bool TriggerBoard::PlacementErases() const {
    for (Bits left = dropped_ & play_; left != 0;) {
        const Bits blob = Lowest(left);
        const Bits like = saved_.colour[KindAt(blob)] & play_;
        // A blob without a like neighbour is a group of one, too small to erase (the link table
        // leaves out only neighbours above the play rows, where no like blob lies).
        if ((grownLinks_[BitOf(blob)] & like) == 0) {
            left &= ~blob;
            continue;
        }
        const Bits group = Flood(blob, like);
        if (Count(group) >= static_cast<uint32_t>(minGroup_)) return true;
        left &= ~group;
    }
    return false;
}

void TriggerBoard::WatchCells(uint32_t columns, int32_t row) const {
    watched_ = {0, columns, row, false, true};
    for (uint32_t left = columns; left != 0; left &= left - 1) {
        const int32_t column = std::countr_zero(left);
        if (column < 1 || column > playing_ || row < 0 || row > bottom_) watched_.offBoard = true;
        else watched_.cells |= LaneBit(column, row);
    }
}

uint32_t TriggerBoard::ReachableGroupSize(int32_t column, int32_t row) const {
    if (column < 1 || column > playing_ || row < 1 || row > bottom_) return 0;
    const Bits start = LaneBit(column, row);
    const int32_t kind = KindAt(start);
    if (kind == 0) return 0;
    // A blob in the hidden rows links to nothing.
    const Bits group = (start & play_) ? Flood(start, saved_.colour[kind] & play_) : start;
    return CanReach(group) ? Count(group) : 0;
}

bool TriggerBoard::CanReach(Bits group) const {
    // Most groups have room above a cell: the sides need not be looked at.
    const Bits empty = inside_ & ~saved_.filled;
    if ((group & (empty << 1)) != 0) return true;
    // Reachable's sides worked out on the group's half of the columns alone, when it lies in one.
    static_assert(kColumnBits + kReachDepth < 64);
    constexpr int32_t kAcross = 64 - kColumnBits;  // a half's cells beside the other's
    constexpr int32_t kDown = kColumnBits + kReachDepth;
    const auto low = [](Bits bits) { return static_cast<uint64_t>(bits); };
    const auto high = [](Bits bits) { return static_cast<uint64_t>(bits >> 64); };
    const uint64_t filledLow = low(saved_.filled);
    const uint64_t filledHigh = high(saved_.filled);
    const uint64_t emptyLow = low(empty);
    const uint64_t emptyHigh = high(empty);
    if (high(group) == 0) {
        const uint64_t left = (filledLow << kColumnBits) | low(firstColumn_);
        const uint64_t right = (filledLow >> kColumnBits) | (filledHigh << kAcross) | low(lastColumn_);
        const uint64_t leftHolds = left | (emptyLow << (kColumnBits - kReachDepth));
        const uint64_t rightHolds = right | (emptyLow >> kDown) | (emptyHigh << (64 - kDown));
        const uint64_t blocked = (left & right) | (leftHolds & rightHolds & low(reachRows_));
        return (low(group) & ~blocked) != 0;
    }
    if (low(group) == 0) {
        const uint64_t left = (filledHigh << kColumnBits) | (filledLow >> kAcross) | high(firstColumn_);
        const uint64_t right = (filledHigh >> kColumnBits) | high(lastColumn_);
        const uint64_t leftHolds = left | (((emptyHigh << kColumnBits) | (emptyLow >> kAcross)) >> kReachDepth);
        const uint64_t rightHolds = right | (emptyHigh >> kDown);
        const uint64_t blocked = (left & right) | (leftHolds & rightHolds & high(reachRows_));
        return (high(group) & ~blocked) != 0;
    }
    return (group & Reachable(kReachDepth, reachRows_)) != 0;
}

}  // namespace Gumo::Think
