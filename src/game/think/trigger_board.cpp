#include "src/game/think/trigger_board.h"

#include <bit>

#include "src/game/gumo/gumo_types.h"

namespace Gumo::Think {
namespace {

using Simulator = ChainSimulate::GumoChainSimulateBase;

}  // namespace

uint32_t TriggerBoard::Count(Bits x) {
    // Without the instruction a portable build may lack.
    auto count = [](uint64_t bits) {
        bits = bits - ((bits >> 1) & 0x5555555555555555ull);
        bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
        bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
        return static_cast<uint32_t>((bits * 0x0101010101010101ull) >> 56);
    };
    return count(static_cast<uint64_t>(x)) + count(static_cast<uint64_t>(x >> 64));
}

TriggerBoard::Bits TriggerBoard::Flood(Bits seed, Bits allowed) {
    for (Bits next; (next = (seed | Neighbours(seed)) & allowed) != seed;) seed = next;
    return seed;
}

bool TriggerBoard::SetUp(int32_t columns, int32_t rows, int32_t floatCheckRow, int32_t minGroup) {
    ready_ = false;
    columns_ = columns;
    rows_ = rows;
    playing_ = columns - 2;
    bottom_ = rows - 2;
    minGroup_ = minGroup;
    topRow_ = floatCheckRow;
    // The bottom row stays below row 15, so no shift carries a cell into the next column.
    if (playing_ < 1 || playing_ > kMaxPlaying || rows > kColumnBits || bottom_ < kFirstPlayRow || minGroup < 2) return false;
    const int32_t topRow = floatCheckRow < 0 ? 0 : floatCheckRow;
    inside_ = play_ = region_ = aboveBottom_ = deepRows_ = 0;
    for (int32_t c = 0; c < playing_; ++c) {
        for (int32_t r = 0; r <= bottom_; ++r) {
            const Bits bit = Bit(c, r);
            inside_ |= bit;
            if (r >= kFirstPlayRow) play_ |= bit;
            if (r >= topRow) region_ |= bit;
            if (r < bottom_) aboveBottom_ |= bit;
            if (r + kDepth < rows_ - 1) deepRows_ |= bit;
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
    for (int32_t s = 0; s < 4; ++s) {
        const int32_t shift = 1 << s;
        shiftMasks_[s] = 0;
        for (int32_t c = 0; c < kMaxPlaying; ++c) {
            for (int32_t r = 0; r + shift < kColumnBits; ++r) shiftMasks_[s] |= Bit(c, r);
        }
    }
    ready_ = true;
    return true;
}

bool TriggerBoard::Load(const Cell* cells) {
    if (!ready_ || !cells) return false;
    saved_ = Planes{};
    for (int32_t r = 0; r <= bottom_; ++r) {
        // The walls beside the playing columns hold every cell that leans on them.
        if (cells[r * columns_].kind == kKindEmpty || cells[r * columns_ + columns_ - 1].kind == kKindEmpty) return false;
    }
    Bits links[4] = {0, 0, 0, 0};  // down, up, right, left
    for (int32_t c = 0; c < playing_; ++c) {
        const Cell* column = cells + c + 1;
        if (column[(rows_ - 1) * columns_].kind == kKindEmpty) return false;
        // A column a word at a time: by slot, 0 empty, 1..5 the colours, 6 garbage, 7 the rest.
        uint32_t slots[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        uint32_t columnLinks[4] = {0, 0, 0, 0};
        for (int32_t r = 0; r <= bottom_; ++r) {
            const Cell& cell = column[r * columns_];
            const uint32_t bit = 1u << r;
            uint32_t slot = 7;
            if (cell.kind <= kKindColorLast) slot = cell.kind;
            else if (cell.kind == kKindOjama && !(cell.flags & Simulator::kWasHard)) slot = 6;
            slots[slot] |= bit;
            const uint32_t colour = slot >= kKindColorFirst && slot <= kKindColorLast ? bit : 0;
            columnLinks[0] |= (cell.flags & kLinkDown) ? colour : 0;
            columnLinks[1] |= (cell.flags & kLinkUp) ? colour : 0;
            columnLinks[2] |= (cell.flags & kLinkRight) ? colour : 0;
            columnLinks[3] |= (cell.flags & kLinkLeft) ? colour : 0;
        }
        if (slots[7] != 0) return false;
        // A 64-bit shift into the word's half the column lies in.
        const int32_t shift = (c * kColumnBits) % 64;
        const int32_t half = c * kColumnBits / 64;
        auto place = [shift, half](Bits* plane, uint32_t bits) {
            const Bits word = static_cast<uint64_t>(bits) << shift;
            *plane |= half == 0 ? word : word << 64;
        };
        for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) place(&saved_.colour[kind], slots[kind]);
        place(&saved_.garbage, slots[6]);
        for (int32_t d = 0; d < 4; ++d) place(&links[d], columnLinks[d]);
    }
    Bits expected[4] = {0, 0, 0, 0};
    for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) {
        saved_.filled |= saved_.colour[kind];
        const Bits p = saved_.colour[kind] & play_;
        expected[0] |= p & (p >> 1);
        expected[1] |= p & (p << 1);
        expected[2] |= p & (p >> kColumnBits);
        expected[3] |= p & (p << kColumnBits);
    }
    saved_.filled |= saved_.garbage;
    for (int32_t d = 0; d < 4; ++d) {
        if (links[d] != expected[d]) return false;
    }
    // The search's trials start from cells where nothing falls.
    const Bits f = saved_.filled & region_;
    return (f & ~(f >> 1) & aboveBottom_) == 0;
}

int32_t TriggerBoard::KindAt(Bits cell) const {
    for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) {
        if (saved_.colour[kind] & cell) return kind;
    }
    return 0;
}

TriggerBoard::Bits TriggerBoard::Starts() const {
    const Bits filled = saved_.filled;
    const Bits empty = inside_ & ~filled;
    Bits colours = 0;
    for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) colours |= saved_.colour[kind];
    const Bits aboveEmpty = empty << 1;
    const Bits left = (filled << kColumnBits) | firstColumn_;
    const Bits right = (filled >> kColumnBits) | lastColumn_;
    // A side with nothing kDepth rows down holds too (the wall's cell is never empty).
    const Bits leftHolds = left | ((empty << kColumnBits) >> kDepth);
    const Bits rightHolds = right | ((empty >> kColumnBits) >> kDepth);
    const Bits blocked = (left & right) | (leftHolds & rightHolds & deepRows_);
    return colours & play_ & (aboveEmpty | ~blocked);
}

uint32_t TriggerBoard::CountWays(Bits pass, Bits empty, Bits* way) const {
    const Bits up = pass & (empty << 1);
    const Bits down = pass & (empty >> 1);
    const Bits left = pass & (empty << kColumnBits);
    const Bits right = pass & (empty >> kColumnBits);
    *way = (up >> 1) | (down << 1) | (left >> kColumnBits) | (right << kColumnBits);
    return Count(up) + Count(down) + Count(left) + Count(right);
}

TriggerBoard::Group TriggerBoard::GrowGroup(int32_t kind, Bits start, Bits* tried) const {
    const Bits like = saved_.colour[kind];
    // The trial's cells: the start emptied, the grown cells filled with the kind.
    Bits empty = (inside_ & ~saved_.filled) | start;
    Bits trialLike = like & ~start;
    Group group;
    // The start's links reach its like neighbours in the play rows, and theirs the rest.
    Bits pass = Flood(start, (like & play_ & ~*tried) | start);
    *tried |= pass;
    group.cells = pass;
    group.size = Count(pass);
    Bits way = 0;
    uint32_t ways = CountWays(pass, empty, &way);
    // A like neighbour's link to the emptied start is no way to grow.
    const Bits linkedToStart = Neighbours(start) & like & play_ & pass;
    ways -= Count(linkedToStart);
    way &= ~start;
    Bits linkedOutside = 0;
    while (ways == 1 && group.size < static_cast<uint32_t>(minGroup_)) {
        empty &= ~way;
        trialLike |= way;
        // The grown cell links to its like neighbours, upwards only into the play rows.
        const Bits up = (way >> 1) & play_;
        const Bits links = ((way << 1) | up | (way << kColumnBits) | (way >> kColumnBits)) & trialLike & inside_;
        const bool wasEmpty = (saved_.filled & way) == 0;
        if (wasEmpty) linkedOutside |= links;
        const Bits reached = links & ~*tried;
        const Bits collected = reached | Flood(reached & play_, like & play_ & ~*tried);
        *tried |= way | collected;
        group.cells |= way | collected;
        group.size += 1 + Count(collected);
        ways = CountWays(way | collected, empty, &way);
    }
    group.leavesLink = (linkedOutside & ~group.cells) != 0;
    return group;
}

bool TriggerBoard::CanLetColoursFall(Bits group) const {
    const Bits removed = group | (saved_.garbage & (group | Neighbours(group)));
    // The rows above some removed cell of the same column.
    Bits above = (removed >> 1) & shiftMasks_[0];
    above |= (above >> 1) & shiftMasks_[0];
    above |= (above >> 2) & shiftMasks_[1];
    above |= (above >> 4) & shiftMasks_[2];
    above |= (above >> 8) & shiftMasks_[3];
    const Bits colours = saved_.filled & ~saved_.garbage;
    return (colours & ~removed & region_ & above) != 0;
}

void TriggerBoard::Erase(Planes* board, int32_t kind, Bits cells) {
    const Bits garbage = board->garbage & (cells | Neighbours(cells));
    board->colour[kind] &= ~cells;
    board->garbage &= ~garbage;
    board->filled &= ~(cells | garbage);
}

bool TriggerBoard::Settle(Planes* board, Bits* fallen) const {
    Bits moved = 0;  // the colours that fell, where they are now
    for (;;) {
        const Bits filled = board->filled & region_;
        const Bits holes = region_ & ~filled;
        // Every cell with a hole anywhere below it in its column drops a row at once.
        Bits overHole = (holes >> 1) & shiftMasks_[0];
        overHole |= (overHole >> 1) & shiftMasks_[0];
        overHole |= (overHole >> 2) & shiftMasks_[1];
        overHole |= (overHole >> 4) & shiftMasks_[2];
        overHole |= (overHole >> 8) & shiftMasks_[3];
        const Bits falling = filled & overHole;
        if (falling == 0) break;
        auto drop = [falling](Bits& plane) { plane = (plane & ~falling) | ((plane & falling) << 1); };
        moved |= falling & ~board->garbage;
        for (int32_t kind = kKindColorFirst; kind <= static_cast<int32_t>(kKindColorLast); ++kind) {
            if (board->colour[kind] & falling) drop(board->colour[kind]);
        }
        if (board->garbage & falling) drop(board->garbage);
        drop(board->filled);
        drop(moved);
    }
    *fallen = moved & play_;
    return moved != 0;
}

void TriggerBoard::PlayTrial(int32_t kind, Bits group, Trial* trial) const {
    Planes board = saved_;
    Erase(&board, kind, group);
    Bits fallen = 0;
    (void)Settle(&board, &fallen);
    trial->chain = 1;
    trial->eraseCount = 0;
    trial->endsWithReset = 0;
    for (;;) {
        bool erasedAny = false;
        while (fallen != 0) {
            const Bits seed = Lowest(fallen);
            int32_t slot = kKindColorFirst;
            while (slot < static_cast<int32_t>(kKindColorLast) && !(board.colour[slot] & seed)) ++slot;
            const Bits plane = board.colour[slot] & play_;
            if (!(Neighbours(seed) & plane)) {
                fallen &= ~seed;
                continue;
            }
            const Bits cells = Flood(seed, plane);
            fallen &= ~cells;
            const uint32_t count = Count(cells);
            if (count < static_cast<uint32_t>(minGroup_)) continue;
            if (trial->eraseCount < kMaxErases) {
                trial->erases[trial->eraseCount] = {static_cast<uint8_t>(slot), 0, static_cast<uint16_t>(count)};
            }
            ++trial->eraseCount;
            Erase(&board, slot, cells);
            erasedAny = true;
        }
        if (!erasedAny) {
            trial->endsWithReset = 1;
            break;
        }
        if (trial->chain < 255) ++trial->chain;
        if (trial->eraseCount <= kMaxErases) trial->erases[trial->eraseCount - 1].endsStep = 1;
        if (!Settle(&board, &fallen)) break;
    }
    trial->empty = (board.filled & region_) == 0 ? 1 : 0;
}

bool TriggerBoard::Keep(const Trial& trial, const Group& group, Bits start, Answer* best) const {
    if (trial.eraseCount > ChainSimulate::TriggerSearchCache::kErases) return false;
    const uint64_t low = static_cast<uint64_t>(start);
    const int32_t bit = low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<uint64_t>(start >> 64));
    const int32_t column = bit / kColumnBits + 1;
    const int32_t row = bit % kColumnBits;
    *best = Answer{};
    best->groupSize = static_cast<uint16_t>(group.size);
    best->startIndex = static_cast<uint16_t>(column + row * columns_);
    best->chain = trial.chain;
    best->empty = trial.empty;
    best->endsWithReset = trial.endsWithReset;
    best->eraseCount = static_cast<uint8_t>(trial.eraseCount);
    for (uint32_t i = 0; i < trial.eraseCount; ++i) best->erases[i] = trial.erases[i];
    return true;
}

bool TriggerBoard::FindBestTrigger(Answer* best) {
    *best = Answer{};
    if (!ready_) return false;
    const Bits starts = Starts();
    Bits tried = 0;
    const Bits colours = saved_.filled & ~saved_.garbage;
    // Each step after the trigger's own erases at least a smallest group: no trial goes past this.
    const uint32_t longest = 1 + (Count(colours) > 0 ? (Count(colours) - 1) / static_cast<uint32_t>(minGroup_) : 0);
    Trial trial;
    for (int32_t row = kFirstPlayRow; row <= bottom_; ++row) {
        for (Bits left = starts & rowMasks_[row] & ~tried; left != 0; left &= ~tried) {
            const Bits start = Lowest(left);
            left &= ~start;
            const int32_t kind = KindAt(start);
            const Group group = GrowGroup(kind, start, &tried);
            // On a settled board only a colour that falls sets off a second step.
            if (best->chain >= 1 && !CanLetColoursFall(group.cells)) continue;
            if (group.leavesLink) return false;
            PlayTrial(kind, group.cells, &trial);
            if (trial.chain <= best->chain) continue;
            if (!Keep(trial, group, start, best)) return false;
            if (best->chain >= longest) return true;
        }
    }
    return true;
}

}  // namespace Gumo::Think
