#include <bit>

#include "src/game/gumo/gumo_types.h"
#include "src/game/think/trigger_board.h"

namespace Gumo::Think {
namespace {

constexpr uint32_t kChainLaneMask = 0xFFFFu;

}  // namespace

void TriggerBoard::StoreChainCells(Cell* cells) const {
    static_assert(kLinkDown == 1 && kLinkUp == 2 && kLinkRight == 4 && kLinkLeft == 8);
    // A cell the chain left as it was keeps its links unless a neighbour changed.
    const Bits written = (chainChanged_ | NeighboursOfFew(chainChanged_)) & inside_;
    for (int32_t half = 0; half < 2; ++half) {
        for (uint64_t left = static_cast<uint64_t>(written >> (64 * half)); left != 0; left &= left - 1) {
            const int32_t bitIndex = 64 * half + std::countr_zero(left);
            const Bits bit = static_cast<Bits>(1) << bitIndex;
            Cell& cell = cells[IndexOfBit(bitIndex)];
            cell.flags = 0;
            if (!(saved_.filled & bit)) {
                cell.kind = kKindEmpty;
                continue;
            }
            const int32_t kind = KindAt(bit);
            if (kind == 0) {
                cell.kind = kKindOjama;
                continue;
            }
            cell.kind = static_cast<uint8_t>(kind);
            if (!(play_ & bit)) continue;
            const Bits like = saved_.colour[kind] & play_;
            cell.flags = static_cast<uint8_t>(((like & (bit << 1)) != 0 ? kLinkDown : 0) | ((like & (bit >> 1)) != 0 ? kLinkUp : 0) |
                                              ((like & (bit << kColumnBits)) != 0 ? kLinkRight : 0) |
                                              ((like & (bit >> kColumnBits)) != 0 ? kLinkLeft : 0));
        }
    }
}

uint32_t TriggerBoard::ListLastLandings(uint16_t (&indexes)[kBoardCells]) const {
    // A column's cells keep their order as they fall: its k-th falling cell from the bottom
    // comes to rest in its k-th cell from the bottom that no cell staying put holds.
    uint32_t falls[kMaxPlaying];
    uint32_t landings[kMaxPlaying];
    const Bits staying = chainSettledFrom_ & ~chainFalling_;
    const Bits landed = saved_.filled & region_ & ~staying;
    auto lane = [](Bits cells, int32_t column) {
        return static_cast<uint32_t>(static_cast<uint64_t>(cells >> (column * kColumnBits)) & kChainLaneMask);
    };
    for (int32_t c = 0; c < playing_; ++c) {
        falls[c] = lane(chainFalling_, c);
        landings[c] = lane(landed, c);
    }
    const Bits colours = saved_.filled & ~saved_.garbage & play_;
    uint32_t count = 0;
    for (int32_t r = bottom_; r >= 0; --r) {
        for (int32_t c = 0; c < playing_; ++c) {
            if (!(falls[c] >> r & 1u) || landings[c] == 0) continue;
            const int32_t row = 31 - std::countl_zero(landings[c]);
            landings[c] &= ~(1u << row);
            const int32_t bit = c * kColumnBits + row;
            if ((colours >> bit) & 1u) indexes[count++] = static_cast<uint16_t>(IndexOfBit(bit));
        }
    }
    return count;
}

void TriggerBoard::ReadRowPair(int32_t row, uint32_t (&columns)[2]) const {
    // A placement's board is the kept board and the blobs dropped since: the kept board's rows,
    // read once, and those blobs that lie in them.
    if (!placing_) {
        GatherRowPair(saved_.filled, row, columns);
        return;
    }
    KeptRowPair& kept = keptRowPairs_[placedSlot_];
    if (kept.row != row) {
        GatherRowPair(kept_[placedSlot_].filled, row, kept.columns);
        kept.row = row;
    }
    columns[0] = kept.columns[0];
    columns[1] = kept.columns[1];
    const Bits dropped = dropped_ & (rowMasks_[row] | rowMasks_[row + 1]);
    if (dropped == 0) return;
    uint32_t placed[2];
    GatherRowPair(dropped, row, placed);
    columns[0] |= placed[0];
    columns[1] |= placed[1];
}

void TriggerBoard::GatherRowPair(Bits cells, int32_t row, uint32_t (&columns)[2]) const {
    // Four columns a half of the word: each column's two cells brought to its first bits,
    // then every 16th bit pair gathered.
    static_assert(kColumnBits == 16 && kMaxPlaying == 8);
    constexpr uint64_t kColumnStarts = 0x0001000100010001ull;
    const uint32_t walls = 1u | (1u << (columns_ - 1));
    for (int32_t k = 0; k < 2; ++k) {
        auto gather = [row, k](uint64_t half) {
            const uint64_t lanes = (half >> (row + k)) & kColumnStarts;
            return static_cast<uint32_t>((lanes | (lanes >> 15) | (lanes >> 30) | (lanes >> 45)) & 0xFu);
        };
        const uint32_t playing = gather(static_cast<uint64_t>(cells)) | (gather(static_cast<uint64_t>(cells >> 64)) << 4);
        columns[k] = walls | (playing << 1);
    }
}

}  // namespace Gumo::Think
