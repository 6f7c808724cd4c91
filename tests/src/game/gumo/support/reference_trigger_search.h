#pragma once
// The trigger search as it was before its trials ran on row masks: every trial copies the
// cells, erases its group, lets the cells fall and simulates the chain cell by cell. Kept only
// as the reference the faster search is held against.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "src/game/gumo/gumo_chain_simulate.h"
#include "src/game/gumo/gumo_score_interface.h"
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

// What differs between two searches' best triggers and the chains they answered; empty when
// nothing does.
inline std::string DescribeTriggerDifference(const Gumo::ChainSimulate::TriggerRecord& x,
                                             const Gumo::ChainSimulate::TriggerRecord& y, uint8_t chainX, uint8_t chainY) {
    if (chainX == chainY && x.chain == y.chain && x.attack == y.attack && x.penalty == y.penalty &&
        x.groupSize == y.groupSize && x.startIndex == y.startIndex && x.empty == y.empty) {
        return {};
    }
    return "the best trigger: chain " + std::to_string(x.chain) + " vs " + std::to_string(y.chain) + ", attack " +
           std::to_string(x.attack) + " vs " + std::to_string(y.attack) + ", penalty " + std::to_string(x.penalty) +
           " vs " + std::to_string(y.penalty) + ", start " + std::to_string(x.startIndex) + " vs " +
           std::to_string(y.startIndex) + ", group " + std::to_string(x.groupSize) + " vs " +
           std::to_string(y.groupSize) + ", empty " + std::to_string(x.empty) + " vs " + std::to_string(y.empty);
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
    const std::string difference = DescribeTriggerDifference(records[0], records[1], chains[0], chains[1]);
    if (!difference.empty()) return difference;
    if (fast->WasAllClear() != reference->WasAllClear() || fast->WasItemErased() != reference->WasItemErased() ||
        fast->WasWatchedCellErased() != reference->WasWatchedCellErased()) {
        return "what the last trial left";
    }
    return CompareSimulators(fast, reference, field, seed);
}

// The search as a computer player asks it (SetBestTriggerOnly on `bestOnly`) against the
// reference, as a player's searches come: the field and the fields a pair dropped on one of
// its columns leaves, searched twice, the second time with another attack pool in the
// player's score (`ownerScore`), which an answer the search kept must count again. Answers
// what differed, empty when nothing did.
inline std::string CompareBestOnlySearches(Gumo::ChainSimulate::GumoChainSimulateBase* bestOnly,
                                           Gumo::ChainSimulate::GumoChainSimulateBase* reference,
                                           Gumo::Score::IBase* ownerScore,
                                           const std::vector<Gumo::ChainSimulate::CompactCell>& field, uint32_t seed) {
    constexpr uint32_t kPools[2] = {0, 9973};
    constexpr int32_t kDroppedPairs = 2;
    const int32_t playing = reference->GetColumnCount() - 2;
    std::vector<std::vector<Gumo::ChainSimulate::CompactCell>> boards{field};
    for (int32_t k = 0; k < kDroppedPairs && playing > 0; ++k) {
        const uint32_t mix = seed * 2654435761u + static_cast<uint32_t>(k) * 40503u;
        reference->LoadCells(field.data());
        const int32_t column = 1 + static_cast<int32_t>(mix % static_cast<uint32_t>(playing));
        (void)reference->DropKind(column, 1, static_cast<uint8_t>(Gumo::kKindColorFirst + (mix >> 8) % 4));
        (void)reference->DropKind(column, 1, static_cast<uint8_t>(Gumo::kKindColorFirst + (mix >> 16) % 4));
        const Gumo::ChainSimulate::CompactCell* cells = reference->GetCells();
        boards.emplace_back(cells, cells + reference->GetCellCount());
    }
    for (const uint32_t pool : kPools) {
        if (ownerScore) ownerScore->SetAttackPool(pool);
        for (size_t b = 0; b < boards.size(); ++b) {
            Gumo::ChainSimulate::GumoChainSimulateBase* both[2] = {bestOnly, reference};
            Gumo::ChainSimulate::TriggerRecord records[2];
            uint8_t chains[2];
            for (int32_t k = 0; k < 2; ++k) {
                both[k]->LoadCells(boards[b].data());
                both[k]->RelinkAll(both[k]->GetCells());
                (void)both[k]->ApplyGravity(both[k]->GetCells());
                chains[k] = both[k]->FindBestTriggerHere(&records[k]);
            }
            const std::string difference = DescribeTriggerDifference(records[0], records[1], chains[0], chains[1]);
            if (!difference.empty()) {
                return "board " + std::to_string(b) + ", pool " + std::to_string(pool) + ": " + difference;
            }
        }
    }
    if (ownerScore) ownerScore->SetAttackPool(0);
    return {};
}

}  // namespace GumoTest
