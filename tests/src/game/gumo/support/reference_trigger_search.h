#pragma once
// The trigger search as it was before its trials ran on row masks: every trial copies the
// cells, erases its group, lets the cells fall and simulates the chain cell by cell. Kept only
// as the reference the faster search is held against.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "src/game/gumo/gumo_chain_simulate.h"
#include "src/game/gumo/gumo_types.h"
#include "tests/src/game/gumo/support/seeded_cells.h"

namespace GumoTest {

template <typename Simulator>
class ReferenceTriggerSearch final : public Simulator {
public:
    using Simulator::Simulator;
    using Cell = Gumo::ChainSimulate::CompactCell;
    using Record = Gumo::ChainSimulate::TriggerRecord;

    uint8_t FindBestTrigger(int32_t depth, Record* out) override {
        static constexpr uint8_t kDirections[4] = {Gumo::kLinkDown, Gumo::kLinkUp, Gumo::kLinkRight, Gumo::kLinkLeft};
        Record best{};
        if (this->cells_.empty() || this->savedCells_.size() != this->cells_.size()) {
            if (out) *out = best;
            return 0;
        }
        std::fill(this->triedCells_.begin(), this->triedCells_.end(), 0);
        const uint8_t savedSettled = this->IsSettled(this->savedCells_.data()) ? 1 : 0;
        this->settledTopRow_ = this->HighestUsedRow(this->savedCells_.data());
        for (int32_t row = 3; row <= this->rows_ - 2; ++row) {
            for (int32_t column = 1; column <= this->columns_ - 2; ++column) {
                const int32_t start = this->GetCellIndex(column, row);
                const uint8_t kind = this->savedCells_[static_cast<size_t>(start)].kind;
                if (!Gumo::IsColorKind(kind) || this->triedCells_[static_cast<size_t>(start)]) continue;
                if (this->CanExtendIn(this->savedCells_.data(), start, depth) <= 0) continue;
                std::copy(this->savedCells_.begin(), this->savedCells_.end(), this->cells_.begin());
                std::fill(this->touched_.begin(), this->touched_.end(), 0);
                this->settledCopy_ = savedSettled;
                this->triedCells_[static_cast<size_t>(start)] = 1;
                this->queue_[0] = static_cast<uint16_t>(start);
                this->cells_[static_cast<size_t>(start)].kind = Gumo::kKindEmpty;
                uint32_t size = 1;
                uint32_t passStart = 0;
                for (;;) {
                    size = this->CollectLinked(passStart, size, this->triedCells_.data());
                    uint32_t ways = 0;
                    int32_t way = -1;
                    for (uint32_t i = passStart; i < size; ++i) {
                        const Cell& cell = this->cells_[this->queue_[i]];
                        for (uint8_t direction : kDirections) {
                            if (cell.flags & direction) continue;
                            const int32_t n = this->Neighbour(cell.index, direction);
                            if (n < 0 || this->cells_[static_cast<size_t>(n)].kind != Gumo::kKindEmpty) continue;
                            ++ways;
                            way = n;
                        }
                    }
                    if (ways != 1 || size >= static_cast<uint32_t>(this->minGroup_) || size >= this->queue_.size()) break;
                    Cell& grown = this->cells_[static_cast<size_t>(way)];
                    grown.kind = kind;
                    this->LinkCell(&grown);
                    this->triedCells_[static_cast<size_t>(way)] = 1;
                    passStart = size;
                    this->queue_[size++] = static_cast<uint16_t>(way);
                }
                this->EraseGroup(size);
                if (this->clearAllGarbage_) this->ClearAllGarbage();
                this->SetCandidateCount(1);
                this->SetCandidate(0, static_cast<uint16_t>(start));
                this->ApplyGravity(this->cells_.data());
                uint32_t attack = 0;
                int32_t penalty = 0;
                const uint8_t chain = this->Simulate(1, &attack, &penalty);
                this->settledCopy_ = 0;
                if (chain > best.chain) {
                    best.penalty = penalty;
                    best.attack = attack;
                    best.groupSize = static_cast<uint16_t>(size);
                    best.startIndex = static_cast<uint16_t>(start);
                    best.chain = chain;
                    best.empty = this->empty_;
                }
            }
        }
        if (out) *out = best;
        return best.chain;
    }
};

// Seeded fields for the trigger search: half of them with their hard garbage made plain, so
// that both the cells' and the masks' trials are taken.
inline std::vector<Gumo::ChainSimulate::CompactCell> PlainOrHard(std::vector<Gumo::ChainSimulate::CompactCell> cells,
                                                                  uint32_t seed) {
    if (seed % 2 == 0) {
        for (auto& cell : cells) {
            if (cell.kind == Gumo::kKindHardOjama) cell.kind = Gumo::kKindOjama;
        }
    }
    return cells;
}

// Links and settles the field in both simulators, searches its best trigger in each and
// compares what the searches answer and leave for the next question; then drops a pair and
// compares the chain (CompareSimulators). Answers what differed, empty when nothing did.
inline std::string CompareTriggerSearches(Gumo::ChainSimulate::GumoChainSimulateBase* fast,
                                          Gumo::ChainSimulate::GumoChainSimulateBase* reference,
                                          const std::vector<Gumo::ChainSimulate::CompactCell>& field, uint32_t seed) {
    Gumo::ChainSimulate::GumoChainSimulateBase* both[2] = {fast, reference};
    Gumo::ChainSimulate::TriggerRecord records[2];
    uint8_t chains[2];
    for (int32_t k = 0; k < 2; ++k) {
        both[k]->LoadCells(field.data());
        both[k]->RelinkAll(both[k]->GetCells());
        (void)both[k]->ApplyGravity(both[k]->GetCells());
        chains[k] = both[k]->FindBestTriggerHere(&records[k]);
    }
    const auto& x = records[0];
    const auto& y = records[1];
    if (chains[0] != chains[1] || x.chain != y.chain || x.attack != y.attack || x.penalty != y.penalty ||
        x.groupSize != y.groupSize || x.startIndex != y.startIndex || x.empty != y.empty) {
        return "the best trigger: chain " + std::to_string(x.chain) + " vs " + std::to_string(y.chain) + ", attack " +
               std::to_string(x.attack) + " vs " + std::to_string(y.attack) + ", start " + std::to_string(x.startIndex) +
               " vs " + std::to_string(y.startIndex);
    }
    if (fast->WasAllClear() != reference->WasAllClear() || fast->WasItemErased() != reference->WasItemErased() ||
        fast->WasWatchedCellErased() != reference->WasWatchedCellErased()) {
        return "what the last trial left";
    }
    return CompareSimulators(fast, reference, field, seed);
}

}  // namespace GumoTest
