#pragma once
// Seeded simulator fields for the tests that hold a chain simulator against a reference
// one: the same cells go into both, and every answer and cell that comes out is compared.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "src/game/gumo/gumo_chain_simulate.h"
#include "src/game/gumo/gumo_types.h"

namespace GumoTest {

enum class Filling { kEmpty, kMiddle, kCrowded, kGarbage };

// Walls at the sides and the floor, columns of the filling's heights with four colours,
// garbage (hard now and then), a share of gaps that leave cells floating, some cells in the
// hidden rows, and, when `fixedKind` is not 0, cells of that kind (which never fall) here and
// there.
inline std::vector<Gumo::ChainSimulate::CompactCell> MakeSeededCells(Filling filling, uint32_t seed, int32_t columns,
                                                                      int32_t rows, uint8_t fixedKind) {
    using Gumo::ChainSimulate::CompactCell;
    std::mt19937 random(seed);
    std::vector<CompactCell> cells(static_cast<size_t>(columns * rows));
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = CompactCell{0, 0, static_cast<uint16_t>(i)};
    auto at = [&](int32_t c, int32_t r) -> CompactCell& { return cells[static_cast<size_t>(c + r * columns)]; };
    for (int32_t r = 0; r < rows; ++r) {
        at(0, r).kind = Gumo::kKindWall;
        at(columns - 1, r).kind = Gumo::kKindWall;
    }
    for (int32_t c = 0; c < columns; ++c) at(c, rows - 1).kind = Gumo::kKindWall;
    const int32_t playRows = rows - 4;  // rows 3 .. rows - 2
    int32_t low = 0;
    int32_t high = 2;
    switch (filling) {
        case Filling::kEmpty: break;
        case Filling::kMiddle: low = 2, high = playRows / 2; break;
        case Filling::kCrowded: low = playRows / 2, high = playRows + 1; break;
        case Filling::kGarbage: low = 3, high = playRows - 2; break;
    }
    for (int32_t c = 1; c <= columns - 2; ++c) {
        const int32_t height = low + static_cast<int32_t>(random() % static_cast<uint32_t>(high - low + 1));
        for (int32_t k = 0; k < height && rows - 2 - k >= 1; ++k) {
            const uint32_t roll = random() % 100;
            uint8_t kind = static_cast<uint8_t>(1 + random() % 4);
            if (roll < 10) kind = Gumo::kKindEmpty;  // a gap: what is above it floats
            else if (filling == Filling::kGarbage && (roll < 40 || k < 2)) kind = Gumo::kKindOjama;
            else if (roll < 12) kind = Gumo::kKindHardOjama;
            else if (roll < 16 && fixedKind != 0) kind = fixedKind;
            at(c, rows - 2 - k).kind = kind;
        }
    }
    return cells;
}

// Loads the field into both simulators and links it, lets it fall, searches its best
// trigger, then drops a pair onto the settled field and simulates the chain. Answers what
// differed, empty when nothing did.
inline std::string CompareSimulators(Gumo::ChainSimulate::GumoChainSimulateBase* a,
                                     Gumo::ChainSimulate::GumoChainSimulateBase* b,
                                     const std::vector<Gumo::ChainSimulate::CompactCell>& field, uint32_t seed) {
    using Gumo::ChainSimulate::CompactCell;
    using Gumo::ChainSimulate::GumoChainSimulateBase;
    using Gumo::ChainSimulate::TriggerRecord;
    const size_t count = a->GetCellCount();
    auto sameCells = [&]() {
        const CompactCell* x = a->GetCells();
        const CompactCell* y = b->GetCells();
        for (size_t i = 0; i < count; ++i) {
            if (x[i].kind != y[i].kind || x[i].flags != y[i].flags || x[i].index != y[i].index) return false;
        }
        return true;
    };
    auto sameCandidates = [&]() {
        if (a->GetCandidateCount() != b->GetCandidateCount()) return false;
        for (int32_t i = 0; i < a->GetCandidateCount(); ++i) {
            if (a->GetCandidate(i) != b->GetCandidate(i)) return false;
        }
        return true;
    };
    GumoChainSimulateBase* both[2] = {a, b};
    bool moved[2];
    for (int32_t k = 0; k < 2; ++k) {
        both[k]->LoadCells(field.data());
        both[k]->RelinkAll(both[k]->GetCells());
        moved[k] = both[k]->ApplyGravity(both[k]->GetCells());
    }
    if (moved[0] != moved[1] || a->WasAllClear() != b->WasAllClear()) return "the fall's answers";
    if (!sameCandidates()) return "the fall's candidates";
    if (!sameCells()) return "the fallen cells";
    TriggerRecord triggers[2];
    uint8_t chains[2];
    uint32_t attacks[2];
    int32_t penalties[2];
    const int32_t columns = a->GetColumnCount();
    for (int32_t k = 0; k < 2; ++k) {
        const std::vector<CompactCell> settled(both[k]->GetCells(), both[k]->GetCells() + count);
        (void)both[k]->FindBestTriggerHere(&triggers[k]);
        both[k]->LoadCells(settled.data());
        const int32_t column = 1 + static_cast<int32_t>(seed % static_cast<uint32_t>(columns - 2));
        (void)both[k]->DropKind(column, 1, static_cast<uint8_t>(1 + seed % 4));
        (void)both[k]->DropKind(column, 1, static_cast<uint8_t>(1 + (seed >> 3) % 4));
        chains[k] = both[k]->Simulate(0, &attacks[k], &penalties[k]);
    }
    const TriggerRecord& x = triggers[0];
    const TriggerRecord& y = triggers[1];
    if (x.chain != y.chain || x.attack != y.attack || x.penalty != y.penalty || x.groupSize != y.groupSize ||
        x.startIndex != y.startIndex || x.empty != y.empty) {
        return "the best trigger: chain " + std::to_string(x.chain) + " vs " + std::to_string(y.chain);
    }
    if (chains[0] != chains[1] || attacks[0] != attacks[1] || penalties[0] != penalties[1]) {
        return "the dropped pair's chain: " + std::to_string(chains[0]) + " vs " + std::to_string(chains[1]);
    }
    if (!sameCells()) return "the cells after the chain";
    return {};
}

}  // namespace GumoTest
