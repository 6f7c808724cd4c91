// The mixed simulator's trigger search, whose trials run on row masks where the cells allow,
// against the search that simulated every trial cell by cell: on ten thousand seeded fields
// with four-block cells that hold their place, the best trigger, what the search leaves behind
// and a chain simulated after it must come out the same; and so must the best trigger of the
// search a computer player asks for, on those fields and on fields a pair dropped on them leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "src/game/klogumo/chain_simulate/klogumo_chain_simulate.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "src/game/klogumo/score/score_base.h"
#include "tests/src/game/gumo/support/reference_trigger_search.h"
#include "tests/src/game/gumo/support/seeded_cells.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using Gumo::ChainSimulate::CompactCell;
using KloGumo::ChainSimulate::KloGumoChainSimulate;

constexpr int32_t kMixedTriggerFieldCount = 10000;

// A placed pair drops from this row. Its second part lies beside or on the first: the turns
// give its column offset and which part drops first.
constexpr int32_t kPairDropRow = 2;
struct PairTurn {
    int32_t secondColumn;
    bool secondFirst;
};
constexpr PairTurn kPairTurns[] = {{0, false}, {1, false}, {0, true}, {1, true}};

struct MixedTriggerCase {
    const char* name;
    GumoTest::Filling filling;
};

class MixedTriggerSearchAgreesTest : public ::testing::TestWithParam<MixedTriggerCase> {};

// A seeded field of the mixed kinds without hard garbage (but, for one seed in five, hard
// garbage at the bottom, which the board declines), linked and settled by `maker`.
std::vector<CompactCell> SettledSeededField(KloGumoChainSimulate* maker, GumoTest::Filling filling, uint32_t seed) {
    const int32_t columns = maker->GetColumnCount();
    const int32_t rows = maker->GetRowCount();
    std::vector<CompactCell> base = GumoTest::MakeSeededCells(filling, seed, columns, rows, KloGumo::kKindBlockCell);
    for (CompactCell& cell : base) {
        if (cell.kind == Gumo::kKindHardOjama) cell.kind = Gumo::kKindOjama;
    }
    if (seed % 5 == 0) base[static_cast<size_t>((rows - 2) * columns + 1)].kind = Gumo::kKindHardOjama;
    maker->LoadCells(base.data());
    maker->RelinkAll(maker->GetCells());
    (void)maker->ApplyGravity(maker->GetCells());
    return {maker->GetCells(), maker->GetCells() + maker->GetCellCount()};
}

TEST_P(MixedTriggerSearchAgreesTest, EveryFieldFindsTheSameBestTrigger) {
    GumoTest::Match match(1);
    match[0].player->SetScore(new KloGumo::Score::Base(match[0].player));
    // Works of the player: freed with it.
    auto* fast = new KloGumoChainSimulate(match[0].player);
    auto* reference = new GumoTest::ReferenceTriggerSearch<KloGumoChainSimulate>(match[0].player);
    fast->SetErasingSize(4);
    reference->SetErasingSize(4);
    ASSERT_GT(fast->GetColumnCount(), 2);
    int32_t failures = 0;
    int32_t chains = 0;
    for (int32_t i = 0; i < kMixedTriggerFieldCount / 4 && failures < 5; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 6151u + static_cast<uint32_t>(GetParam().filling);
        const std::vector<CompactCell> field = GumoTest::PlainOrHard(
            GumoTest::MakeSeededCells(GetParam().filling, seed, fast->GetColumnCount(), fast->GetRowCount(),
                                      KloGumo::kKindBlockCell),
            seed);
        const std::string difference = GumoTest::CompareTriggerSearches(fast, reference, field, seed);
        if (!difference.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ": " << difference;
        }
        Gumo::ChainSimulate::TriggerRecord record{};
        fast->LoadCells(field.data());
        fast->RelinkAll(fast->GetCells());
        (void)fast->ApplyGravity(fast->GetCells());
        if (fast->FindBestTriggerHere(&record) >= 2) ++chains;
    }
    // The fields must hold chains for the comparison to mean anything.
    if (GetParam().filling != GumoTest::Filling::kEmpty) {
        EXPECT_GT(chains, kMixedTriggerFieldCount / 40);
    }
}

TEST_P(MixedTriggerSearchAgreesTest, BestOnlySearchFindsTheSameBestTriggerAsAPlayerAsksIt) {
    GumoTest::Match match(1);
    match[0].player->SetScore(new KloGumo::Score::Base(match[0].player));
    // Works of the player: freed with it.
    auto* bestOnly = new KloGumoChainSimulate(match[0].player);
    auto* reference = new GumoTest::ReferenceTriggerSearch<KloGumoChainSimulate>(match[0].player);
    bestOnly->SetErasingSize(4);
    reference->SetErasingSize(4);
    bestOnly->SetBestTriggerOnly(true);
    int32_t failures = 0;
    for (int32_t i = 0; i < kMixedTriggerFieldCount / 4 && failures < 5; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 6151u + static_cast<uint32_t>(GetParam().filling);
        const std::vector<CompactCell> field = GumoTest::PlainOrHard(
            GumoTest::MakeSeededCells(GetParam().filling, seed, bestOnly->GetColumnCount(), bestOnly->GetRowCount(),
                                      KloGumo::kKindBlockCell),
            seed);
        const std::string difference =
            GumoTest::CompareBestOnlySearches(bestOnly, reference, match[0].player->GetScore(), field, seed);
        if (!difference.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ": " << difference;
        }
    }
}

// A computer player scores a placement on the simulator's cells after asking for their best
// trigger: a search for the best trigger alone leaves the cells as it found them, whether the
// board plays its trials (some on the cells) or the cell search does (a field the board
// declines, or a watched cell).
TEST_P(MixedTriggerSearchAgreesTest, ABestOnlySearchLeavesItsCellsAsItFoundThem) {
    GumoTest::Match match(1);
    match[0].player->SetScore(new KloGumo::Score::Base(match[0].player));
    // Works of the player: freed with it.
    auto* maker = new KloGumoChainSimulate(match[0].player);
    auto* plain = new KloGumoChainSimulate(match[0].player);
    auto* watching = new KloGumoChainSimulate(match[0].player);
    maker->SetErasingSize(4);
    for (KloGumoChainSimulate* simulator : {plain, watching}) {
        simulator->SetErasingSize(4);
        simulator->SetBestTriggerOnly(true);
    }
    watching->WatchCell(1, watching->GetRowCount() - 2);
    int32_t failures = 0;
    int32_t chains = 0;
    for (int32_t i = 0; i < kMixedTriggerFieldCount / 4 && failures < 5; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 6151u + static_cast<uint32_t>(GetParam().filling);
        const std::vector<CompactCell> field = SettledSeededField(maker, GetParam().filling, seed);
        for (KloGumoChainSimulate* simulator : {plain, watching}) {
            simulator->LoadCells(field.data());
            Gumo::ChainSimulate::TriggerRecord record{};
            if (simulator->FindBestTriggerHere(&record) >= 1) ++chains;
            if (std::memcmp(simulator->HeldCells(), field.data(), field.size() * sizeof(CompactCell)) != 0) {
                ++failures;
                ADD_FAILURE() << "seed " << seed << (simulator == watching ? ", watching a cell" : "") << ": the cells changed";
            }
        }
    }
    // The searches must play trials for the comparison to mean anything.
    if (GetParam().filling != GumoTest::Filling::kEmpty) {
        EXPECT_GT(chains, kMixedTriggerFieldCount / 40);
    }
}

// The mixed simulator's best-only search as the blob simulator plays it, on cells and its
// own masks, without the mixed board.
class CellSearchOnly final : public KloGumoChainSimulate {
public:
    using KloGumoChainSimulate::KloGumoChainSimulate;
    uint8_t FindBestTriggerHere(Gumo::ChainSimulate::TriggerRecord* out) override {
        return GumoChainSimulateBase::FindBestTriggerHere(out);
    }
};

// Counts the trials the mixed board hands to the cells; plays none of them.
class CountingHost final : public KloGumo::ChainSimulate::MixedTriggerBoard::Host {
public:
    void ScoreChain(const KloGumo::ChainSimulate::MixedTriggerBoard::Chain&, uint32_t* attack, int32_t* penalty) override {
        *attack = 0;
        *penalty = 0;
    }
    uint8_t PlayOnCells(const KloGumo::ChainSimulate::MixedTriggerBoard::CellTrial&, uint32_t* attack, int32_t* penalty,
                        uint8_t* empty) override {
        ++cellTrials;
        *attack = 0;
        *penalty = 0;
        *empty = 0;
        return 1;
    }
    int32_t cellTrials = 0;
};

// The mixed board against the search it stands in for, both asked for the best trigger only:
// the same best trigger and the score left as the search left it (the field reads its most
// colours of a step), on the seeded fields, on those a pair dropped on them leaves, and on
// fields with a hidden row of blobs over them, where a grown cell may link to a cell an
// earlier trial took and only the cells can play that trial.
TEST_P(MixedTriggerSearchAgreesTest, TheMixedBoardFindsWhatTheCellSearchFinds) {
    GumoTest::Match match(1);
    match[0].player->SetScore(new KloGumo::Score::Base(match[0].player));
    // Works of the player: freed with it.
    auto* board = new KloGumoChainSimulate(match[0].player);
    auto* cells = new CellSearchOnly(match[0].player);
    for (KloGumoChainSimulate* simulator : {static_cast<KloGumoChainSimulate*>(board), static_cast<KloGumoChainSimulate*>(cells)}) {
        simulator->SetErasingSize(4);
        simulator->SetBestTriggerOnly(true);
    }
    const int32_t columns = board->GetColumnCount();
    const int32_t rows = board->GetRowCount();
    int32_t failures = 0;
    int32_t chains = 0;
    int32_t onBoard = 0;
    int32_t withCellTrials = 0;
    for (int32_t i = 0; i < kMixedTriggerFieldCount / 4 && failures < 5; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 7919u + static_cast<uint32_t>(GetParam().filling);
        // The board takes plain garbage only.
        std::vector<CompactCell> field =
            GumoTest::MakeSeededCells(GetParam().filling, seed, columns, rows, KloGumo::kKindBlockCell);
        for (CompactCell& cell : field) {
            if (cell.kind == Gumo::kKindHardOjama) cell.kind = Gumo::kKindOjama;
        }
        if (seed % 3 == 0) {
            // Blobs in the hidden row over the stack's columns.
            for (int32_t c = 1; c <= columns - 2; ++c) {
                if ((seed >> c) & 1u) field[static_cast<size_t>(2 * columns + c)].kind = static_cast<uint8_t>(1 + (seed + c) % 4);
            }
        }
        for (int32_t pair = 0; pair < 2; ++pair) {
            Gumo::ChainSimulate::TriggerRecord records[2];
            uint8_t found[2];
            uint8_t colours[2];
            KloGumoChainSimulate* both[2] = {board, cells};
            for (int32_t k = 0; k < 2; ++k) {
                both[k]->LoadCells(field.data());
                both[k]->RelinkAll(both[k]->GetCells());
                (void)both[k]->ApplyGravity(both[k]->GetCells());
                if (pair == 1) {
                    const int32_t column = 1 + static_cast<int32_t>(seed % static_cast<uint32_t>(columns - 2));
                    (void)both[k]->DropKind(column, 1, static_cast<uint8_t>(1 + (seed >> 4) % 4));
                    (void)both[k]->DropKind(column, 1, static_cast<uint8_t>(1 + (seed >> 6) % 4));
                    (void)both[k]->Simulate(0, nullptr, nullptr);
                }
                if (k == 0) {
                    KloGumo::ChainSimulate::MixedTriggerBoard probe;
                    KloGumo::ChainSimulate::MixedTriggerBoard::Best ignored;
                    CountingHost host;
                    if (probe.Load(board->GetCells(), columns, rows, 2) && probe.FindBest(2, 4, &host, &ignored)) ++onBoard;
                    if (host.cellTrials > 0) ++withCellTrials;
                }
                found[k] = both[k]->FindBestTriggerHere(&records[k]);
                colours[k] = both[k]->GetMaxColours();
            }
            const Gumo::ChainSimulate::TriggerRecord& x = records[0];
            const Gumo::ChainSimulate::TriggerRecord& y = records[1];
            const bool same = found[0] == found[1] && x.chain == y.chain && x.attack == y.attack && x.penalty == y.penalty &&
                              x.groupSize == y.groupSize && x.startIndex == y.startIndex && x.empty == y.empty &&
                              colours[0] == colours[1];
            if (found[0] >= 2) ++chains;
            if (same) continue;
            ++failures;
            ADD_FAILURE() << "seed " << seed << " pair " << pair << ": chain " << int{x.chain} << " vs " << int{y.chain}
                          << ", attack " << x.attack << " vs " << y.attack << ", start " << x.startIndex << " vs "
                          << y.startIndex << ", colours " << int{colours[0]} << " vs " << int{colours[1]};
        }
    }
    // Most searches must run on the board, and some of its trials on the cells.
    EXPECT_GT(onBoard, kMixedTriggerFieldCount / 4);
    if (GetParam().filling != GumoTest::Filling::kEmpty) {
        EXPECT_GT(chains, kMixedTriggerFieldCount / 40);
        EXPECT_GT(withCellTrials, 0);
    }
}

// Records what a search asks of its host: the chains it scores and the trials it hands to
// the cells, in order; plays none of them. Of counts with no trial for the cells between them
// only the last is kept: it alone leaves the score as it is.
class RecordingHost final : public KloGumo::ChainSimulate::MixedTriggerBoard::Host {
public:
    void ScoreChain(const KloGumo::ChainSimulate::MixedTriggerBoard::Chain& chain, uint32_t* attack, int32_t* penalty) override {
        if (lastCount_ >= 0) calls.resize(static_cast<size_t>(lastCount_));
        lastCount_ = static_cast<int32_t>(calls.size());
        calls.push_back(chain.eraseCount);
        uint32_t sum = chain.endsWithReset;
        for (int32_t i = 0; i < chain.eraseCount; ++i) {
            calls.push_back(chain.erases[i].kind << 24 | chain.erases[i].endsStep << 16 | chain.erases[i].size);
            sum = sum * 31u + static_cast<uint32_t>(calls.back());
        }
        *attack = sum;
        *penalty = -static_cast<int32_t>(sum >> 1);
    }
    uint8_t PlayOnCells(const KloGumo::ChainSimulate::MixedTriggerBoard::CellTrial& trial, uint32_t* attack, int32_t* penalty,
                        uint8_t* empty) override {
        lastCount_ = -1;
        calls.push_back(-1 - trial.startIndex);
        for (int32_t i = 0; i < trial.grownCount; ++i) calls.push_back(trial.grown[i]);
        for (int32_t i = 0; i < trial.size; ++i) calls.push_back(trial.cells[i]);
        *attack = 0;
        *penalty = 0;
        *empty = 0;
        return static_cast<uint8_t>(1 + trial.size % 3);
    }
    // The calls whose effect outlasts the search: a count leaves the score as that chain alone
    // leaves it, so nothing before the last count, when the search ended on one.
    [[nodiscard]] std::vector<int32_t> LeftBehind() const {
        return lastCount_ < 0 ? calls : std::vector<int32_t>(calls.begin() + lastCount_, calls.end());
    }
    std::vector<int32_t> calls;

private:
    int32_t lastCount_ = -1;  // where the count last recorded begins, while no trial followed it
};

// What a board answers for a field: whether it took it and searched it, and all it found.
std::string DescribeLoadedSearch(KloGumo::ChainSimulate::MixedTriggerBoard& board, int32_t minGroup = 4,
                                 bool leftBehindOnly = false) {
    RecordingHost host;
    KloGumo::ChainSimulate::MixedTriggerBoard::Best best;
    const bool searched = board.FindBest(2, minGroup, &host, &best);
    std::string text = "fingerprint " + std::to_string(board.Fingerprint()) + (searched ? " searched" : " refused") +
                       " chain " + std::to_string(best.chain) + " empty " + std::to_string(best.empty) + " size " +
                       std::to_string(best.groupSize) + " start " + std::to_string(best.startIndex) + " attack " +
                       std::to_string(best.attack) + " scored-best " + std::to_string(best.lastScoredBest) + " last-empty " +
                       std::to_string(board.LastTrialEmpty()) + " played " + std::to_string(board.PlayedATrial());
    const auto& chain = board.BestChain();
    for (int32_t i = 0; i < chain.eraseCount; ++i) text += " e" + std::to_string(chain.erases[i].kind) + "/" + std::to_string(chain.erases[i].size);
    for (int32_t call : leftBehindOnly ? host.LeftBehind() : host.calls) text += " " + std::to_string(call);
    return text;
}

std::string DescribeSearch(KloGumo::ChainSimulate::MixedTriggerBoard& board, const std::vector<CompactCell>& cells,
                           int32_t columns, int32_t rows, int32_t topRow, int32_t minGroup = 4, bool leftBehindOnly = false) {
    if (!board.Load(cells.data(), columns, rows, topRow)) return "declined";
    return DescribeLoadedSearch(board, minGroup, leftBehindOnly);
}

// A board reads again only the rows that differ from the field it read last: on runs of fields
// that differ by a pair dropped in each column in turn (as a computer player's placements
// leave them), with fields it declines among them, it must answer every field as a board that
// reads every row.
TEST_P(MixedTriggerSearchAgreesTest, ABoardReadingOnlyChangedRowsAnswersAsOneReadingAll) {
    GumoTest::Match match(1);
    // A work of the player: freed with it.
    auto* simulator = new KloGumoChainSimulate(match[0].player);
    simulator->SetErasingSize(4);
    const int32_t columns = simulator->GetColumnCount();
    const int32_t rows = simulator->GetRowCount();
    const int32_t topRow = simulator->GetFloatCheckRow();
    auto kept = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
    auto fresh = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
    int32_t failures = 0;
    int32_t searched = 0;
    int32_t declined = 0;
    for (int32_t i = 0; i < kMixedTriggerFieldCount / (4 * (columns - 2)) && failures < 5; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 4099u + static_cast<uint32_t>(GetParam().filling);
        const std::vector<CompactCell> settled = SettledSeededField(simulator, GetParam().filling, seed);
        // Last, the settled field with a blob linked only up recoloured and unlinked: its own
        // row is sound, the row above it links to a colour no longer there.
        std::vector<CompactCell> recoloured = settled;
        for (int32_t index = 4 * columns; index < (rows - 1) * columns; ++index) {
            CompactCell& cell = recoloured[static_cast<size_t>(index)];
            if (cell.flags != Gumo::kLinkUp) continue;
            for (uint8_t kind = Gumo::kKindColorFirst; kind <= Gumo::kKindColorLast; ++kind) {
                const bool alone = recoloured[static_cast<size_t>(index - 1)].kind != kind &&
                                   recoloured[static_cast<size_t>(index + 1)].kind != kind &&
                                   recoloured[static_cast<size_t>(index + columns)].kind != kind && kind != cell.kind;
                if (!alone) continue;
                cell.kind = kind;
                cell.flags = 0;
                break;
            }
            break;
        }
        for (int32_t column = 0; column <= columns - 1 && failures < 5; ++column) {
            std::vector<CompactCell> field = column == columns - 1 ? recoloured : settled;
            if (column > 0 && column < columns - 1) {
                simulator->LoadCells(settled.data());
                (void)simulator->DropKind(column, 1, static_cast<uint8_t>(1 + (seed >> column) % 4));
                (void)simulator->DropKind(column, 1, static_cast<uint8_t>(1 + (seed >> (column + 3)) % 4));
                (void)simulator->Simulate(0, nullptr, nullptr);
                field.assign(simulator->GetCells(), simulator->GetCells() + simulator->GetCellCount());
            }
            fresh->ForgetField();
            const std::string expected = DescribeSearch(*fresh, field, columns, rows, topRow);
            const std::string actual = DescribeSearch(*kept, field, columns, rows, topRow);
            if (expected == "declined") ++declined;
            else ++searched;
            if (actual == expected) continue;
            ++failures;
            ADD_FAILURE() << "seed " << seed << " column " << column << ":\n  " << actual << "\ninstead of\n  " << expected;
        }
    }
    EXPECT_GT(searched, 0);
    EXPECT_GT(declined, 0);
}

// The mixed simulator of the match's first player, erasing groups of four, and its field's shape.
struct MixedSimulator {
    KloGumoChainSimulate* simulator;
    int32_t columns;
    int32_t rows;
    int32_t topRow;
};
MixedSimulator MakeMixedSimulator(GumoTest::Match& match) {
    // A work of the player: freed with it.
    auto* simulator = new KloGumoChainSimulate(match[0].player);
    simulator->SetErasingSize(4);
    return {simulator, simulator->GetColumnCount(), simulator->GetRowCount(), simulator->GetFloatCheckRow()};
}

// A board told where a placement's field may differ from the one it kept (the rows around the
// landings of this placement and the last, both dropped on one field) compares only those rows:
// it must answer each placement as a board reading every row, also when it read another field
// in between, whose rows the hint does not name.
TEST_P(MixedTriggerSearchAgreesTest, ABoardToldWhereAPlacementMayDifferAnswersAsOneReadingAll) {
    GumoTest::Match match(1);
    const auto [simulator, columns, rows, topRow] = MakeMixedSimulator(match);
    auto near = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
    auto fresh = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
    constexpr uint64_t kRowAndBeside = 7;
    constexpr int32_t kReadBetweenEvery = 3;
    int32_t failures = 0;
    int32_t placements = 0;
    int32_t hinted = 0;
    for (int32_t i = 0; i < kMixedTriggerFieldCount / (4 * (columns - 2)) && failures < 5; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 5003u + static_cast<uint32_t>(GetParam().filling);
        const std::vector<CompactCell> other = SettledSeededField(simulator, GetParam().filling, seed + 1);
        const std::vector<CompactCell> settled = SettledSeededField(simulator, GetParam().filling, seed);
        bool lastPlaced = false;
        uint64_t lastRows = 0;
        uint64_t token = 0;
        for (int32_t column = 1; column <= columns - 2 && failures < 5; ++column) {
            simulator->LoadCells(settled.data());
            uint64_t placedRows = 0;
            for (int32_t part = 0; part < 2; ++part) {
                const int32_t row = simulator->DropKind(column, 1, static_cast<uint8_t>(1 + (seed >> (column + 2 * part)) % 4));
                if (row >= 0) placedRows |= kRowAndBeside << row >> 1;
            }
            const bool erased = simulator->Simulate(0, nullptr, nullptr) > 0;
            const std::vector<CompactCell> field(simulator->GetCells(), simulator->GetCells() + simulator->GetCellCount());
            if (column % kReadBetweenEvery == 0) (void)near->Load(other.data(), columns, rows, topRow);
            // A chain changes other rows too: its field is not told where it differs.
            const bool hint = lastPlaced && !erased;
            const bool loaded = hint ? near->LoadNear(field.data(), columns, rows, topRow, token, lastRows | placedRows)
                                     : near->Load(field.data(), columns, rows, topRow);
            ++placements;
            hinted += hint ? 1 : 0;
            lastPlaced = !erased;
            lastRows = placedRows;
            token = near->KeptToken();
            fresh->ForgetField();
            const std::string expected = DescribeSearch(*fresh, field, columns, rows, topRow);
            const std::string actual = loaded ? DescribeLoadedSearch(*near) : "declined";
            if (actual == expected) continue;
            ++failures;
            ADD_FAILURE() << "seed " << seed << " column " << column << ":\n  " << actual << "\ninstead of\n  " << expected;
        }
    }
    EXPECT_GT(hinted, placements / 2);
}

// A board told which cells a placement's parts landed in, and those of the placement it kept
// (both dropped on one field), moves their masks without reading a row: on every pair of each
// column, turned four ways, it must answer each placement as a board reading every row, also
// after reading another field or a chain's field in between (which it then compares), and a
// board reading the same field again afterwards must find it unchanged.
TEST_P(MixedTriggerSearchAgreesTest, ABoardToldAPlacementsCellsAnswersAsOneReadingAll) {
    using PlacedCells = KloGumo::ChainSimulate::MixedTriggerBoard::PlacedCells;
    GumoTest::Match match(1);
    const auto [simulator, columns, rows, topRow] = MakeMixedSimulator(match);
    auto placed = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
    auto fresh = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
    constexpr int32_t kReadBetweenEvery = 7;
    int32_t failures = 0;
    int32_t moved = 0;
    int32_t placements = 0;
    for (int32_t i = 0; i < kMixedTriggerFieldCount / (8 * (columns - 2)) && failures < 5; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 6007u + static_cast<uint32_t>(GetParam().filling);
        const std::vector<CompactCell> other = SettledSeededField(simulator, GetParam().filling, seed + 1);
        const std::vector<CompactCell> settled = SettledSeededField(simulator, GetParam().filling, seed);
        PlacedCells last;
        bool lastPlaced = false;
        uint64_t token = 0;
        int32_t step = 0;
        for (int32_t column = 1; column <= columns - 2 && failures < 5; ++column) {
            for (const PairTurn& turn : kPairTurns) {
                if (column + turn.secondColumn > columns - 2) continue;
                simulator->LoadCells(settled.data());
                const uint8_t kinds[2] = {static_cast<uint8_t>(1 + (seed >> column) % 4),
                                          static_cast<uint8_t>(1 + (seed >> (column + 5)) % 4)};
                const int32_t order[2] = {turn.secondFirst ? 1 : 0, turn.secondFirst ? 0 : 1};
                for (int32_t part : order) (void)simulator->DropKind(column + part * turn.secondColumn, kPairDropRow, kinds[part]);
                const bool erased = simulator->Simulate(0, nullptr, nullptr) > 0;
                const std::vector<CompactCell> field(simulator->GetCells(), simulator->GetCells() + simulator->GetCellCount());
                PlacedCells parts;
                parts.count = simulator->GetCandidateCount();
                const bool listed = !erased && parts.count == 2;
                for (int32_t p = 0; listed && p < parts.count; ++p) {
                    parts.index[p] = simulator->GetCandidate(p);
                    parts.kind[p] = field[parts.index[p]].kind;
                }
                if (++step % kReadBetweenEvery == 0) (void)placed->Load(other.data(), columns, rows, topRow);
                const bool told = lastPlaced && listed;
                moved += told && token == placed->KeptToken() ? 1 : 0;
                const bool loaded = told ? placed->LoadPlacement(field.data(), columns, rows, topRow, token, last, parts)
                                         : placed->Load(field.data(), columns, rows, topRow);
                ++placements;
                lastPlaced = listed;
                last = parts;
                token = placed->KeptToken();
                fresh->ForgetField();
                const std::string expected = DescribeSearch(*fresh, field, columns, rows, topRow);
                const std::string actual = loaded ? DescribeLoadedSearch(*placed) : "declined";
                const bool sameAgain = placed->Load(field.data(), columns, rows, topRow) == loaded && placed->KeptToken() == token;
                if (actual == expected && sameAgain) continue;
                ++failures;
                ADD_FAILURE() << "seed " << seed << " column " << column << " turn " << turn.secondColumn << turn.secondFirst
                              << (sameAgain ? "" : " (read again as changed)") << ":\n  " << actual << "\ninstead of\n  "
                              << expected;
            }
        }
    }
    EXPECT_GT(moved, placements / 3);
}

// The board's shortcuts (a trial whose erase lets no colour fall answered as its erase alone,
// the best trial counted once) against the board playing every trial out and counting every
// best: on the seeded fields and on those a pair dropped on them leaves, the same best
// trigger, chain, refusals and host calls in the same order.
TEST_P(MixedTriggerSearchAgreesTest, TheBoardsShortcutsAnswerAsPlayingEveryTrialOut) {
    GumoTest::Match match(1);
    const auto [simulator, columns, rows, topRow] = MakeMixedSimulator(match);
    auto fast = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
    auto reference = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
    reference->SetReferenceSearch(true);
    int32_t failures = 0;
    int32_t searched = 0;
    for (int32_t i = 0; i < kMixedTriggerFieldCount / 4 && failures < 5; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 5261u + static_cast<uint32_t>(GetParam().filling);
        std::vector<CompactCell> field = GumoTest::MakeSeededCells(GetParam().filling, seed, columns, rows, KloGumo::kKindBlockCell);
        for (CompactCell& cell : field) {
            if (cell.kind == Gumo::kKindHardOjama) cell.kind = Gumo::kKindOjama;
        }
        simulator->LoadCells(field.data());
        simulator->RelinkAll(simulator->GetCells());
        (void)simulator->ApplyGravity(simulator->GetCells());
        if (seed % 2 == 1) {
            const int32_t column = 1 + static_cast<int32_t>(seed % static_cast<uint32_t>(columns - 2));
            (void)simulator->DropKind(column, 1, static_cast<uint8_t>(1 + (seed >> 4) % 4));
            (void)simulator->DropKind(column, 1, static_cast<uint8_t>(1 + (seed >> 6) % 4));
            (void)simulator->Simulate(0, nullptr, nullptr);
        }
        field.assign(simulator->GetCells(), simulator->GetCells() + simulator->GetCellCount());
        const std::string expected = DescribeSearch(*reference, field, columns, rows, topRow);
        const std::string actual = DescribeSearch(*fast, field, columns, rows, topRow);
        if (expected != "declined") ++searched;
        if (actual == expected) continue;
        ++failures;
        ADD_FAILURE() << "seed " << seed << ":\n  " << actual << "\ninstead of\n  " << expected;
    }
    EXPECT_GT(searched, kMixedTriggerFieldCount / 8);
}

// Everything a best-only search answers and leaves behind that a player reads next.
std::string DescribeBestOnlySearch(KloGumoChainSimulate* simulator) {
    Gumo::ChainSimulate::TriggerRecord record{};
    const uint8_t found = simulator->FindBestTriggerHere(&record);
    std::string text = "found " + std::to_string(found) + " chain " + std::to_string(record.chain) + " attack " +
                       std::to_string(record.attack) + " penalty " + std::to_string(record.penalty) + " size " +
                       std::to_string(record.groupSize) + " start " + std::to_string(record.startIndex) + " empty " +
                       std::to_string(record.empty) + " score " + std::to_string(simulator->GetScore()) + " colours " +
                       std::to_string(simulator->GetMaxColours()) + " all-clear " + std::to_string(simulator->WasAllClear()) +
                       " candidates";
    for (int32_t i = 0; i < simulator->GetCandidateCount(); ++i) text += " " + std::to_string(simulator->GetCandidate(i));
    const CompactCell* cells = simulator->GetCells();
    uint64_t hash = 0;
    for (size_t i = 0; i < simulator->GetCellCount(); ++i) {
        hash = hash * 1099511628211ull + (uint64_t{cells[i].kind} << 24 | uint64_t{cells[i].flags} << 16 | cells[i].index);
    }
    return text + " cells " + std::to_string(hash);
}

// Two simulators that search for the best trigger only, one to read its fields ahead and one
// not, and a third that makes their fields; works of the match's player, freed with it.
struct ReadAheadSimulators {
    KloGumoChainSimulate* alone;
    KloGumoChainSimulate* ahead;
    KloGumoChainSimulate* maker;  // its score aside
};
ReadAheadSimulators MakeReadAheadSimulators(GumoTest::Match& match) {
    match[0].player->SetScore(new KloGumo::Score::Base(match[0].player));
    const ReadAheadSimulators made{new KloGumoChainSimulate(match[0].player), new KloGumoChainSimulate(match[0].player),
                                   new KloGumoChainSimulate(match[0].player)};
    made.maker->SetErasingSize(4);
    for (KloGumoChainSimulate* simulator : {made.alone, made.ahead}) {
        simulator->SetErasingSize(4);
        simulator->SetBestTriggerOnly(true);
    }
    return made;
}

// A brain reads the field into the board ahead of the search (to score it on the masks): on
// runs of fields that differ by a pair dropped in each column in turn, with fields the board
// declines among them, the search must answer and leave all a search without the early read
// answers and leaves.
TEST_P(MixedTriggerSearchAgreesTest, ASearchOfAFieldReadAheadAnswersAsOneReadingItItself) {
    GumoTest::Match match(1);
    const auto [alone, ahead, maker] = MakeReadAheadSimulators(match);
    const int32_t columns = alone->GetColumnCount();
    int32_t failures = 0;
    int32_t readAhead = 0;
    int32_t declined = 0;
    for (int32_t i = 0; i < kMixedTriggerFieldCount / (4 * (columns - 2)) && failures < 5; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 3571u + static_cast<uint32_t>(GetParam().filling);
        const std::vector<CompactCell> settled = SettledSeededField(maker, GetParam().filling, seed);
        for (int32_t column = 0; column < columns - 1 && failures < 5; ++column) {
            std::vector<CompactCell> field = settled;
            if (column > 0) {
                maker->LoadCells(settled.data());
                (void)maker->DropKind(column, 1, static_cast<uint8_t>(1 + (seed >> column) % 4));
                (void)maker->DropKind(column, 1, static_cast<uint8_t>(1 + (seed >> (column + 3)) % 4));
                (void)maker->Simulate(0, nullptr, nullptr);
                field.assign(maker->GetCells(), maker->GetCells() + maker->GetCellCount());
            }
            (ahead->LoadBoardAhead(field.data()) ? readAhead : declined)++;
            alone->LoadCells(field.data());
            ahead->LoadCells(field.data());
            const std::string expected = DescribeBestOnlySearch(alone);
            const std::string actual = DescribeBestOnlySearch(ahead);
            if (actual == expected) continue;
            ++failures;
            ADD_FAILURE() << "seed " << seed << " column " << column << ":\n  " << actual << "\ninstead of\n  " << expected;
        }
    }
    EXPECT_GT(readAhead, 0);
    EXPECT_GT(declined, 0);
}

// A brain reads each placement's own cells ahead of the search as a computer player does: one
// that erased nothing moved from the placement read before it, one that set off a chain on a
// board of its own, which leaves the placements' board for the next placement to move from.
// On every pair of each column, turned four ways, the search must answer and leave all a
// search without the early read answers and leaves.
TEST_P(MixedTriggerSearchAgreesTest, ASearchOfAPlacementOrAChainReadAheadAnswersAsOneReadingItItself) {
    using PlacedCells = KloGumo::ChainSimulate::MixedTriggerBoard::PlacedCells;
    GumoTest::Match match(1);
    const auto [alone, ahead, maker] = MakeReadAheadSimulators(match);
    const int32_t columns = alone->GetColumnCount();
    int32_t failures = 0;
    int32_t chains = 0;
    int32_t movedAfterAChain = 0;
    for (int32_t i = 0; i < kMixedTriggerFieldCount / (8 * (columns - 2)) && failures < 5; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 7919u + static_cast<uint32_t>(GetParam().filling);
        const std::vector<CompactCell> settled = SettledSeededField(maker, GetParam().filling, seed);
        PlacedCells last;
        bool lastPlaced = false;
        bool chainSince = false;
        uint64_t token = 0;
        for (int32_t column = 1; column <= columns - 2 && failures < 5; ++column) {
            for (const PairTurn& turn : kPairTurns) {
                if (column + turn.secondColumn > columns - 2) continue;
                const uint8_t kinds[2] = {static_cast<uint8_t>(1 + (seed >> column) % 4),
                                          static_cast<uint8_t>(1 + (seed >> (column + 5)) % 4)};
                const int32_t order[2] = {turn.secondFirst ? 1 : 0, turn.secondFirst ? 0 : 1};
                bool erased = false;
                for (KloGumoChainSimulate* simulator : {alone, ahead}) {
                    simulator->LoadCells(settled.data());
                    for (int32_t part : order) (void)simulator->DropKind(column + part * turn.secondColumn, kPairDropRow, kinds[part]);
                    erased = simulator->Simulate(0, nullptr, nullptr) > 0;
                }
                PlacedCells parts;
                parts.count = ahead->GetCandidateCount();
                const bool listed = !erased && parts.count == 2;
                for (int32_t p = 0; listed && p < parts.count; ++p) {
                    parts.index[p] = ahead->GetCandidate(p);
                    parts.kind[p] = ahead->GetCells()[parts.index[p]].kind;
                }
                if (!listed) {
                    (void)ahead->LoadBoardAheadAside(ahead->GetCells());
                    chains += erased ? 1 : 0;
                    chainSince = chainSince || erased;
                } else {
                    movedAfterAChain += lastPlaced && chainSince && token == ahead->KeptBoardToken() ? 1 : 0;
                    (void)(lastPlaced ? ahead->LoadBoardAheadPlaced(ahead->GetCells(), token, last, parts)
                                      : ahead->LoadBoardAhead(ahead->GetCells()));
                    lastPlaced = true;
                    chainSince = false;
                    last = parts;
                    token = ahead->KeptBoardToken();
                }
                const std::string expected = DescribeBestOnlySearch(alone);
                const std::string actual = DescribeBestOnlySearch(ahead);
                if (actual == expected) continue;
                ++failures;
                ADD_FAILURE() << "seed " << seed << " column " << column << " turn " << turn.secondColumn << turn.secondFirst
                              << ":\n  " << actual << "\ninstead of\n  " << expected;
            }
        }
    }
    if (GetParam().filling != GumoTest::Filling::kEmpty) {
        EXPECT_GT(movedAfterAChain, 0) << chains << " chains";
    }
}

// A call that writes a simulator's cells between reading its own cells ahead of the search and
// the search, on the field `settled` (the simulator holds it) with `other` another settled field;
// a simulator that `readsAhead` reads the cells ahead again where the call needs a field read
// before it.
struct OwnCellsWrite {
    const char* name;
    void (*write)(KloGumoChainSimulate* simulator, bool readsAhead, const std::vector<CompactCell>& settled,
                  const std::vector<CompactCell>& other, uint32_t seed);
};

// Fields the board declines until the write: links taken off, a blob left to fall.
std::vector<CompactCell> WithoutLinks(const std::vector<CompactCell>& settled) {
    std::vector<CompactCell> cells = settled;
    for (CompactCell& cell : cells) cell.flags &= static_cast<uint8_t>(~Gumo::ChainSimulate::GumoChainSimulateBase::kLinkMask);
    return cells;
}
std::vector<CompactCell> WithAFloatingBlob(KloGumoChainSimulate* simulator, const std::vector<CompactCell>& settled, uint32_t seed) {
    std::vector<CompactCell> cells = settled;
    const int32_t columns = simulator->GetColumnCount();
    cells[static_cast<size_t>(3 * columns + 1 + static_cast<int32_t>(seed % static_cast<uint32_t>(columns - 2)))].kind =
        static_cast<uint8_t>(1 + seed % 4);
    return cells;
}

// A simulator that read its own cells ahead of the search does not compare them again while
// no call has written them since: after each call of the table (made between the read and the
// search, on runs of seeded fields), the search must answer and leave all a simulator that
// made the same call without the read answers and leaves.
TEST_P(MixedTriggerSearchAgreesTest, ASearchOfItsOwnCellsReadAheadSeesEveryWriteSince) {
    const OwnCellsWrite writes[] = {
        {"nothing written", [](KloGumoChainSimulate*, bool, const std::vector<CompactCell>&, const std::vector<CompactCell>&, uint32_t) {}},
        {"another field loaded",
         [](KloGumoChainSimulate* simulator, bool, const std::vector<CompactCell>&, const std::vector<CompactCell>& other, uint32_t) {
             simulator->LoadCells(other.data());
         }},
        {"another field copied in",
         [](KloGumoChainSimulate* simulator, bool, const std::vector<CompactCell>&, const std::vector<CompactCell>& other, uint32_t) {
             simulator->CopyCells(other.data(), other.size() * sizeof(CompactCell));
         }},
        {"a pair dropped",
         [](KloGumoChainSimulate* simulator, bool, const std::vector<CompactCell>&, const std::vector<CompactCell>&, uint32_t seed) {
             const int32_t column = 1 + static_cast<int32_t>(seed % static_cast<uint32_t>(simulator->GetColumnCount() - 2));
             (void)simulator->DropKind(column, 1, static_cast<uint8_t>(1 + (seed >> 3) % 4));
             (void)simulator->DropKind(column, 1, static_cast<uint8_t>(1 + (seed >> 5) % 4));
         }},
        {"a pair dropped and its chain simulated",
         [](KloGumoChainSimulate* simulator, bool, const std::vector<CompactCell>&, const std::vector<CompactCell>&, uint32_t seed) {
             const int32_t column = 1 + static_cast<int32_t>((seed >> 2) % static_cast<uint32_t>(simulator->GetColumnCount() - 2));
             (void)simulator->DropKind(column, 1, static_cast<uint8_t>(1 + (seed >> 4) % 4));
             (void)simulator->DropKind(column, 1, static_cast<uint8_t>(1 + (seed >> 4) % 4));
             (void)simulator->Simulate(0, nullptr, nullptr);
         }},
        {"a cell search played",
         [](KloGumoChainSimulate* simulator, bool, const std::vector<CompactCell>&, const std::vector<CompactCell>&, uint32_t) {
             Gumo::ChainSimulate::TriggerRecord record{};
             (void)simulator->FindBestTrigger(2, &record);
         }},
        {"cells read without links, then linked",
         [](KloGumoChainSimulate* simulator, bool readsAhead, const std::vector<CompactCell>& settled, const std::vector<CompactCell>&, uint32_t) {
             const std::vector<CompactCell> unlinked = WithoutLinks(settled);
             simulator->LoadCells(unlinked.data());
             if (readsAhead) (void)simulator->LoadBoardAhead(simulator->GetCells());
             simulator->RelinkAll(simulator->GetCells());
         }},
        {"cells read with a blob to fall, then settled",
         [](KloGumoChainSimulate* simulator, bool readsAhead, const std::vector<CompactCell>& settled, const std::vector<CompactCell>&, uint32_t seed) {
             const std::vector<CompactCell> floating = WithAFloatingBlob(simulator, settled, seed);
             simulator->LoadCells(floating.data());
             if (readsAhead) (void)simulator->LoadBoardAhead(simulator->GetCells());
             (void)simulator->ApplyGravity(simulator->GetCells());
         }},
    };
    GumoTest::Match match(1);
    const auto [alone, ahead, maker] = MakeReadAheadSimulators(match);
    int32_t failures = 0;
    for (const OwnCellsWrite& write : writes) {
        SCOPED_TRACE(write.name);
        for (int32_t i = 0; i < kMixedTriggerFieldCount / 50 && failures < 5; ++i) {
            const uint32_t seed = static_cast<uint32_t>(i) * 7919u + static_cast<uint32_t>(GetParam().filling);
            const std::vector<CompactCell> settled = SettledSeededField(maker, GetParam().filling, seed);
            const std::vector<CompactCell> other = SettledSeededField(maker, GetParam().filling, seed + 1);
            alone->LoadCells(settled.data());
            ahead->LoadCells(settled.data());
            (void)ahead->LoadBoardAhead(ahead->GetCells());
            write.write(alone, false, settled, other, seed);
            write.write(ahead, true, settled, other, seed);
            const std::string expected = DescribeBestOnlySearch(alone);
            const std::string actual = DescribeBestOnlySearch(ahead);
            if (actual == expected) continue;
            ++failures;
            ADD_FAILURE() << "seed " << seed << ":\n  " << actual << "\ninstead of\n  " << expected;
        }
    }
}

// A board remembers the boards it searched lately: on runs of fields that come back among
// others (a pair dropped in one order, then the other, the field without it, a field the board
// declines, a search for smaller groups), each with a hidden row of blobs over it for some seeds
// so that trials go to the cells, it must answer and leave behind all a board searching every
// field afresh answers and leaves, the host's calls whose effect outlasts the search included.
TEST_P(MixedTriggerSearchAgreesTest, ABoardAnswersBoardsSearchedLatelyAsSearchingThemAgain) {
    GumoTest::Match match(1);
    const auto [simulator, columns, rows, topRow] = MakeMixedSimulator(match);
    auto remembering = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
    auto fresh = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
    constexpr int32_t kSmallGroup = 3;
    std::set<std::pair<std::string, int32_t>> seen;
    int32_t failures = 0;
    int32_t seenAgain = 0;
    for (int32_t i = 0; i < kMixedTriggerFieldCount / 20 && failures < 5; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 6007u + static_cast<uint32_t>(GetParam().filling);
        std::vector<CompactCell> settled = SettledSeededField(simulator, GetParam().filling, seed);
        if (seed % 3 == 0) {
            for (int32_t c = 1; c <= columns - 2; ++c) {
                if ((seed >> c) & 1u) settled[static_cast<size_t>(2 * columns + c)].kind = static_cast<uint8_t>(1 + (seed + c) % 4);
            }
            simulator->LoadCells(settled.data());
            simulator->RelinkAll(simulator->GetCells());
            (void)simulator->ApplyGravity(simulator->GetCells());
            settled.assign(simulator->GetCells(), simulator->GetCells() + simulator->GetCellCount());
        }
        const int32_t column = 1 + static_cast<int32_t>(seed % static_cast<uint32_t>(columns - 2));
        const auto placed = [&](uint8_t first, uint8_t second) {
            simulator->LoadCells(settled.data());
            (void)simulator->DropKind(column, 1, first);
            (void)simulator->DropKind(column, 1, second);
            (void)simulator->Simulate(0, nullptr, nullptr);
            return std::vector<CompactCell>(simulator->GetCells(), simulator->GetCells() + simulator->GetCellCount());
        };
        const auto a = static_cast<uint8_t>(1 + (seed >> 4) % 4);
        const auto b = static_cast<uint8_t>(1 + (seed >> 6) % 4);
        std::vector<CompactCell> declined = settled;
        declined[static_cast<size_t>((rows - 2) * columns + 1)].kind = Gumo::kKindHardOjama;
        const std::vector<CompactCell> ab = placed(a, b);
        const std::vector<CompactCell> ba = placed(b, a);
        const std::pair<const std::vector<CompactCell>*, int32_t> runs[] = {
            {&ab, 4}, {&ba, 4}, {&settled, 4}, {&declined, 4}, {&ab, 4}, {&settled, kSmallGroup}, {&ba, 4}, {&settled, 4}};
        for (const auto& [field, minGroup] : runs) {
            fresh->ForgetSearches();
            fresh->ForgetField();
            const std::string expected = DescribeSearch(*fresh, *field, columns, rows, topRow, minGroup, true);
            const std::string actual = DescribeSearch(*remembering, *field, columns, rows, topRow, minGroup, true);
            const std::string cells(reinterpret_cast<const char*>(field->data()), field->size() * sizeof(CompactCell));
            if (expected != "declined" && !seen.insert({cells, minGroup}).second) ++seenAgain;
            if (actual == expected) continue;
            ++failures;
            ADD_FAILURE() << "seed " << seed << " min group " << minGroup << ":\n  " << actual << "\ninstead of\n  " << expected;
        }
    }
    EXPECT_GT(seenAgain, kMixedTriggerFieldCount / 20);
}

// Boards sharing a memory answer a board either of them searched lately as searching it
// afresh, whichever searched it first: on runs of fields that come back, each searched by one
// board of the pair in turn, with a board forgetting the memory for both now and then.
TEST_P(MixedTriggerSearchAgreesTest, BoardsSharingAMemoryAnswerEachOthersBoardsAsSearchingThemAgain) {
    GumoTest::Match match(1);
    const auto [simulator, columns, rows, topRow] = MakeMixedSimulator(match);
    std::shared_ptr<KloGumo::ChainSimulate::MixedTriggerBoard::SearchMemory> memory;
    KloGumo::ChainSimulate::MixedTriggerBoard boards[2];
    boards[0].ShareSearches(&memory);
    boards[1].ShareSearches(&memory);
    // A board searching afresh for each: a search that plays no trial leaves what the searches
    // before it left.
    KloGumo::ChainSimulate::MixedTriggerBoard fresh[2];
    int32_t failures = 0;
    for (int32_t i = 0; i < kMixedTriggerFieldCount / 20 && failures < 5; ++i) {
        const uint32_t seed = static_cast<uint32_t>(i) * 7919u + static_cast<uint32_t>(GetParam().filling);
        const std::vector<CompactCell> settled = SettledSeededField(simulator, GetParam().filling, seed);
        simulator->LoadCells(settled.data());
        (void)simulator->DropKind(1 + static_cast<int32_t>(seed % static_cast<uint32_t>(columns - 2)), 1, 1);
        (void)simulator->Simulate(0, nullptr, nullptr);
        const std::vector<CompactCell> placed(simulator->GetCells(), simulator->GetCells() + simulator->GetCellCount());
        const std::pair<const std::vector<CompactCell>*, int32_t> runs[] = {
            {&settled, 0}, {&settled, 1}, {&placed, 1}, {&settled, 0}, {&placed, 0}, {&placed, 1}};
        for (const auto& [field, searcher] : runs) {
            if (seed % 7 == 0 && field == &placed) boards[1 - searcher].ForgetSearches();
            fresh[searcher].ForgetSearches();
            fresh[searcher].ForgetField();
            const std::string expected = DescribeSearch(fresh[searcher], *field, columns, rows, topRow, 4, true);
            const std::string actual = DescribeSearch(boards[searcher], *field, columns, rows, topRow, 4, true);
            if (actual == expected) continue;
            ++failures;
            ADD_FAILURE() << "seed " << seed << " board " << searcher << ":\n  " << actual << "\ninstead of\n  " << expected;
        }
    }
}

// A score one board kept is answered to a board sharing its memory, and forgotten for both
// when either forgets; and a board whose entry another took over for a board of its own since
// answers no score of that other board for its own, though it did not read its field again.
TEST(MixedTriggerBoardTest, BoardsSharingAMemoryAnswerOnlyTheScoresKeptForTheirBoard) {
    GumoTest::Match match(1);
    const auto [simulator, columns, rows, topRow] = MakeMixedSimulator(match);
    const std::vector<CompactCell> field = SettledSeededField(simulator, GumoTest::Filling::kMiddle, 33);
    constexpr uint64_t kKey = 11;
    constexpr int64_t kScore = -321;
    constexpr int64_t kOtherScore = 654;
    std::shared_ptr<KloGumo::ChainSimulate::MixedTriggerBoard::SearchMemory> memory;
    KloGumo::ChainSimulate::MixedTriggerBoard first;
    KloGumo::ChainSimulate::MixedTriggerBoard second;
    first.ShareSearches(&memory);
    second.ShareSearches(&memory);
    ASSERT_TRUE(first.Load(field.data(), columns, rows, topRow));
    ASSERT_TRUE(second.Load(field.data(), columns, rows, topRow));
    first.KeepScore(kKey, kScore);
    int64_t score = 0;
    EXPECT_TRUE(second.RememberedScore(kKey, &score));
    EXPECT_EQ(score, kScore);
    second.ForgetSearches();
    EXPECT_FALSE(first.RememberedScore(kKey, &score));
    first.KeepScore(kKey, kScore);
    // Enough other boards, each scored under the same key, that every entry is taken over.
    constexpr uint32_t kOtherFields = 4 * 1024;
    for (uint32_t seed = 1000; seed < 1000 + kOtherFields; ++seed) {
        const std::vector<CompactCell> other = SettledSeededField(simulator, GumoTest::Filling::kMiddle, seed);
        const bool same = std::memcmp(other.data(), field.data(), field.size() * sizeof(CompactCell)) == 0;
        if (same || !second.Load(other.data(), columns, rows, topRow)) continue;
        second.KeepScore(kKey, kOtherScore);
    }
    ASSERT_TRUE(first.Load(field.data(), columns, rows, topRow));
    score = kScore;
    if (first.RememberedScore(kKey, &score)) {
        EXPECT_EQ(score, kScore);
    }
}

// Weights get one number on every board sharing a memory when they are equal, wherever they
// lie, and another when any weight or their count differs.
TEST(MixedTriggerBoardTest, EqualWeightsGetOneNumberOnBoardsSharingAMemory) {
    std::shared_ptr<KloGumo::ChainSimulate::MixedTriggerBoard::SearchMemory> memory;
    KloGumo::ChainSimulate::MixedTriggerBoard first;
    KloGumo::ChainSimulate::MixedTriggerBoard second;
    first.ShareSearches(&memory);
    second.ShareSearches(&memory);
    const std::vector<uint8_t> weights = {0, 3, 3, 8, 13, 22};
    const std::vector<uint8_t> copy = weights;
    const std::vector<uint8_t> oneDiffers = {0, 3, 3, 8, 13, 21};
    const std::vector<uint8_t> longer = {0, 3, 3, 8, 13, 22, 0};
    const uint32_t id = first.WeightsId(weights.data(), weights.size());
    EXPECT_EQ(second.WeightsId(copy.data(), copy.size()), id);
    EXPECT_EQ(first.WeightsId(weights.data(), weights.size()), id);
    struct Other {
        const char* name;
        const std::vector<uint8_t>* weights;
    };
    const Other others[] = {{"one weight differs", &oneDiffers}, {"one weight more", &longer}};
    for (const Other& other : others) {
        EXPECT_NE(second.WeightsId(other.weights->data(), other.weights->size()), id) << other.name;
    }
    EXPECT_NE(second.WeightsId(oneDiffers.data(), oneDiffers.size()), second.WeightsId(longer.data(), longer.size()));
    // A board of its own memory numbers them afresh.
    KloGumo::ChainSimulate::MixedTriggerBoard alone;
    EXPECT_EQ(alone.WeightsId(oneDiffers.data(), oneDiffers.size()), 0u);
}

// A board keeps the scores of two callers' keys: both are answered, and a third key takes the
// place of the one answered or kept less lately.
TEST(MixedTriggerBoardTest, ABoardKeepsTwoKeysScoresAndReplacesTheOneUsedLessLately) {
    GumoTest::Match match(1);
    const auto [simulator, columns, rows, topRow] = MakeMixedSimulator(match);
    const std::vector<CompactCell> field = SettledSeededField(simulator, GumoTest::Filling::kMiddle, 44);
    KloGumo::ChainSimulate::MixedTriggerBoard board;
    ASSERT_TRUE(board.Load(field.data(), columns, rows, topRow));
    board.KeepScore(1, 10);
    board.KeepScore(2, 20);
    int64_t score = 0;
    EXPECT_TRUE(board.RememberedScore(1, &score));
    EXPECT_EQ(score, 10);
    EXPECT_TRUE(board.RememberedScore(2, &score));
    EXPECT_EQ(score, 20);
    // Key 1 was used less lately than key 2: key 3 takes its place.
    board.KeepScore(3, 30);
    EXPECT_FALSE(board.RememberedScore(1, &score));
    EXPECT_TRUE(board.RememberedScore(2, &score));
    EXPECT_EQ(score, 20);
    EXPECT_TRUE(board.RememberedScore(3, &score));
    EXPECT_EQ(score, 30);
    // A key kept again keeps its place.
    board.KeepScore(2, 21);
    EXPECT_TRUE(board.RememberedScore(2, &score));
    EXPECT_EQ(score, 21);
    EXPECT_TRUE(board.RememberedScore(3, &score));
    EXPECT_EQ(score, 30);
}

// A caller's score kept for a board is answered for that board under that key alone: not
// under another key, not for another board loaded since (until the board comes back), not
// after the memory is forgotten or the board refused, and never for a reference search.
TEST(MixedTriggerBoardTest, AScoreKeptForABoardIsAnsweredForThatBoardAndKeyOnly) {
    GumoTest::Match match(1);
    const auto [simulator, columns, rows, topRow] = MakeMixedSimulator(match);
    const std::vector<CompactCell> first = SettledSeededField(simulator, GumoTest::Filling::kMiddle, 21);
    std::vector<CompactCell> second = first;
    simulator->LoadCells(first.data());
    (void)simulator->DropKind(1, 1, 1);
    (void)simulator->DropKind(1, 1, 2);
    (void)simulator->Simulate(0, nullptr, nullptr);
    second.assign(simulator->GetCells(), simulator->GetCells() + simulator->GetCellCount());
    constexpr uint64_t kKey = 7;
    constexpr int64_t kScore = -12345;
    auto board = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
    ASSERT_TRUE(board->Load(first.data(), columns, rows, topRow));
    int64_t score = 0;
    EXPECT_FALSE(board->RememberedScore(kKey, &score));
    board->KeepScore(kKey, kScore);
    EXPECT_TRUE(board->RememberedScore(kKey, &score));
    EXPECT_EQ(score, kScore);
    EXPECT_FALSE(board->RememberedScore(kKey + 1, &score));
    ASSERT_TRUE(board->Load(second.data(), columns, rows, topRow));
    EXPECT_FALSE(board->RememberedScore(kKey, &score));
    ASSERT_TRUE(board->Load(first.data(), columns, rows, topRow));
    score = 0;
    EXPECT_TRUE(board->RememberedScore(kKey, &score));
    EXPECT_EQ(score, kScore);
    EXPECT_FALSE(board->Load(nullptr, columns, rows, topRow));
    EXPECT_FALSE(board->RememberedScore(kKey, &score));
    ASSERT_TRUE(board->Load(first.data(), columns, rows, topRow));
    board->ForgetSearches();
    EXPECT_FALSE(board->RememberedScore(kKey, &score));
    board->KeepScore(kKey, kScore);
    board->SetReferenceSearch(true);
    EXPECT_FALSE(board->RememberedScore(kKey, &score));
}

// A load refused before it read anything (no cells, a shape the board cannot hold) must not
// leave the next load of the field read last answering from what it kept.
TEST(MixedTriggerBoardTest, ALoadRefusedUnreadLeavesTheNextLoadReadingTheField) {
    GumoTest::Match match(1);
    const auto [simulator, columns, rows, topRow] = MakeMixedSimulator(match);
    std::vector<CompactCell> field = GumoTest::MakeSeededCells(GumoTest::Filling::kMiddle, 11, columns, rows, 0);
    for (CompactCell& cell : field) {
        if (cell.kind == Gumo::kKindHardOjama) cell.kind = Gumo::kKindOjama;
    }
    simulator->LoadCells(field.data());
    simulator->RelinkAll(simulator->GetCells());
    (void)simulator->ApplyGravity(simulator->GetCells());
    field.assign(simulator->GetCells(), simulator->GetCells() + simulator->GetCellCount());
    auto fresh = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
    const std::string expected = DescribeSearch(*fresh, field, columns, rows, topRow);
    ASSERT_NE(expected, "declined");
    auto board = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
    ASSERT_TRUE(board->Load(field.data(), columns, rows, topRow));
    EXPECT_FALSE(board->Load(nullptr, columns, rows, topRow));
    EXPECT_EQ(DescribeSearch(*board, field, columns, rows, topRow), expected);
    EXPECT_FALSE(board->Load(field.data(), columns, KloGumo::ChainSimulate::MixedTriggerBoard::kMaxRows + 1, topRow));
    EXPECT_EQ(DescribeSearch(*board, field, columns, rows, topRow), expected);
}

// A settled field set by hand: walls beside and under the playing columns, a stack a column
// read from the floor up ('1'..'5' colours, 'g' plain garbage), every
// colour linked to exactly its like neighbours of the play rows.
std::vector<CompactCell> HandField(int32_t columns, int32_t rows, const std::vector<std::string>& stacks) {
    constexpr int32_t kFirstPlayRow = 3;
    std::vector<CompactCell> cells(static_cast<size_t>(columns * rows));
    for (int32_t i = 0; i < columns * rows; ++i) cells[static_cast<size_t>(i)].index = static_cast<uint16_t>(i);
    const auto at = [&](int32_t column, int32_t row) -> CompactCell& { return cells[static_cast<size_t>(row * columns + column)]; };
    constexpr auto kWall = static_cast<uint8_t>(Gumo::kKindWall);
    for (int32_t row = 0; row < rows; ++row) at(0, row).kind = at(columns - 1, row).kind = kWall;
    for (int32_t column = 0; column < columns; ++column) at(column, rows - 1).kind = kWall;
    for (size_t s = 0; s < stacks.size(); ++s) {
        for (size_t h = 0; h < stacks[s].size(); ++h) {
            const char mark = stacks[s][h];
            CompactCell& cell = at(static_cast<int32_t>(s) + 1, rows - 2 - static_cast<int32_t>(h));
            cell.kind = static_cast<uint8_t>(mark == 'g' ? Gumo::kKindOjama : mark - '0');
        }
    }
    for (int32_t row = kFirstPlayRow; row <= rows - 2; ++row) {
        for (int32_t column = 1; column <= columns - 2; ++column) {
            CompactCell& cell = at(column, row);
            if (!Gumo::IsColorKind(cell.kind)) continue;
            if (row < rows - 2 && at(column, row + 1).kind == cell.kind) cell.flags |= Gumo::kLinkDown;
            if (row > kFirstPlayRow && at(column, row - 1).kind == cell.kind) cell.flags |= Gumo::kLinkUp;
            if (at(column + 1, row).kind == cell.kind) cell.flags |= Gumo::kLinkRight;
            if (at(column - 1, row).kind == cell.kind) cell.flags |= Gumo::kLinkLeft;
        }
    }
    return cells;
}

struct HandFieldChange {
    const char* name;
    int32_t column;  // playing column, from 0
    int32_t height;  // cells above the floor's row, from 0
    int32_t kind;    // the new kind, or -1 to keep it
    uint8_t setFlags;
    uint8_t clearFlags;
    bool taken;
};

// The board reads a field only on its terms: the table's changes to a field it takes, on a
// board reading it afresh and on one that read the field before the change (only the changed
// rows read again, the rows beside them checked again), with eight playing columns and six.
TEST(MixedTriggerBoardTest, AFieldIsTakenOnlyOnTheBoardsTerms) {
    constexpr int32_t kRows = 21;
    constexpr int32_t kTopRow = 2;
    constexpr int32_t kHiddenHeight = kRows - 2 - 2;  // a cell of row 2, above the play rows
    const HandFieldChange changes[] = {
        {"nothing changed", 0, 0, -1, 0, 0, true},
        {"a link on an empty cell", 2, 3, -1, Gumo::kLinkDown, 0, false},
        {"a link on plain garbage", 3, 0, -1, Gumo::kLinkUp, 0, false},
        {"plain garbage marked hard", 3, 0, -1, Gumo::ChainSimulate::GumoChainSimulateBase::kWasHard, 0, false},
        {"hard garbage", 3, 0, Gumo::kKindHardOjama, 0, 0, false},
        {"a kind the board does not model", 3, 0, 8, 0, 0, false},
        {"a four-block cell for the garbage", 3, 0, KloGumo::kKindBlockCell + 2, 0, 0, true},
        {"a wall for the garbage", 3, 0, Gumo::kKindWall, 0, 0, true},
        {"a colour without its link up", 0, 0, -1, 0, Gumo::kLinkUp, false},
        {"a colour without its link right", 0, 1, -1, 0, Gumo::kLinkRight, false},
        {"a colour linked left to a wall", 0, 1, -1, Gumo::kLinkLeft, 0, false},
        {"a colour linked to an unlike cell", 2, 0, -1, Gumo::kLinkRight, 0, false},
        // The cell above still links down to it: only the row beside the changed one tells.
        {"a colour's like neighbour turned another colour", 0, 0, 4, 0, Gumo::kLinkUp | Gumo::kLinkRight, false},
        {"a colour above the play rows linked", 4, kHiddenHeight, -1, Gumo::kLinkDown, 0, false},
        {"a colour above the play rows", 4, kHiddenHeight, 2, 0, 0, true},
    };
    for (const int32_t playing : {8, 6}) {
        const int32_t columns = playing + 2;
        // Column 4 reaches up into the hidden rows, its top two cells alike.
        const std::vector<CompactCell> field =
            HandField(columns, kRows, {"113", "21", "2", "g1", "121212121212121233", "5"});
        for (const HandFieldChange& change : changes) {
            SCOPED_TRACE(std::string(change.name) + ", playing columns " + std::to_string(playing));
            std::vector<CompactCell> changed = field;
            CompactCell& cell = changed[static_cast<size_t>((kRows - 2 - change.height) * columns + change.column + 1)];
            if (change.kind >= 0) cell.kind = static_cast<uint8_t>(change.kind);
            cell.flags = static_cast<uint8_t>((cell.flags | change.setFlags) & ~change.clearFlags);
            auto fresh = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
            EXPECT_EQ(fresh->Load(changed.data(), columns, kRows, kTopRow), change.taken);
            auto reading = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
            ASSERT_TRUE(reading->Load(field.data(), columns, kRows, kTopRow));
            EXPECT_EQ(reading->Load(changed.data(), columns, kRows, kTopRow), change.taken);
            EXPECT_TRUE(reading->Load(field.data(), columns, kRows, kTopRow));
        }
    }
}

// A kept board's trials leave their board changed only in the columns they erased from: a next
// field that differs in another column (here a column the first field's trials never reached,
// which the second field's chain falls against) must be searched as a board reading it afresh,
// with eight playing columns and six.
TEST(MixedTriggerBoardTest, AFieldChangedOnlyInAColumnNoTrialReachedIsSearchedAsReadAfresh) {
    constexpr int32_t kRows = 21;
    constexpr int32_t kTopRow = 2;
    for (const int32_t playing : {8, 6}) {
        SCOPED_TRACE("playing columns " + std::to_string(playing));
        const int32_t columns = playing + 2;
        // Erasing the 1s drops the 2 onto the floor: beside the column of 2s it sets off a chain.
        const std::vector<CompactCell> before = HandField(columns, kRows, {"", "1112", ""});
        const std::vector<CompactCell> after = HandField(columns, kRows, {"", "1112", "222"});
        auto fresh = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
        const std::string expected = DescribeSearch(*fresh, after, columns, kRows, kTopRow);
        ASSERT_NE(expected.find(" chain 2 "), std::string::npos) << expected;
        auto kept = std::make_unique<KloGumo::ChainSimulate::MixedTriggerBoard>();
        ASSERT_NE(DescribeSearch(*kept, before, columns, kRows, kTopRow).find(" chain 1 "), std::string::npos);
        EXPECT_EQ(DescribeSearch(*kept, after, columns, kRows, kTopRow), expected);
    }
}

// One cell of a kept board's field changed, its neighbours' links as the simulator leaves them:
// the board that changes only the cells whose kind changed must take or decline the field as a
// board reading it afresh, and hold the same masks and answer the same search.
struct ChangedCellCase {
    const char* name;
    // Changes the top colour cell at `index` of `cells`; answers whether the field is relinked.
    bool (*change)(std::vector<CompactCell>& cells, int32_t index, int32_t columns);
};
class KeptBoardChangedCellTest : public ::testing::TestWithParam<ChangedCellCase> {
protected:
    void ExpectChangedCellTakenAsAfresh(KloGumoChainSimulate* simulator, int32_t columns, int32_t rows, int32_t topRow);
};

TEST_P(KeptBoardChangedCellTest, TakesTheFieldAsABoardReadingItAfresh) {
    // Rows of six playing columns are read a cell at a time, rows of eight a lane a cell.
    for (const uint32_t width : {6u, 8u}) {
        GumoTest::Match match(1, width);
        const auto [simulator, columns, rows, topRow] = MakeMixedSimulator(match);
        ASSERT_EQ(columns, static_cast<int32_t>(width) + 2);
        ExpectChangedCellTakenAsAfresh(simulator, columns, rows, topRow);
    }
}

void KeptBoardChangedCellTest::ExpectChangedCellTakenAsAfresh(KloGumoChainSimulate* simulator, int32_t columns, int32_t rows,
                                                              int32_t topRow) {
    int32_t compared = 0;
    for (uint32_t seed = 70; seed < 130; ++seed) {
        const std::vector<CompactCell> settled = SettledSeededField(simulator, GumoTest::Filling::kMiddle, seed);
        KloGumo::ChainSimulate::MixedTriggerBoard kept;
        if (!kept.Load(settled.data(), columns, rows, topRow)) continue;
        // The top cell of the column of the seed: nothing stands on it.
        const int32_t column = 1 + static_cast<int32_t>(seed % static_cast<uint32_t>(columns - 2));
        int32_t top = Gumo::ChainSimulate::RowMasks::kFirstPlayRow + 1;
        while (top < rows - 1 && settled[static_cast<size_t>(top * columns + column)].kind == Gumo::kKindEmpty) ++top;
        const int32_t index = top * columns + column;
        if (top >= rows - 1 || !Gumo::IsColorKind(settled[static_cast<size_t>(index)].kind)) continue;
        std::vector<CompactCell> field = settled;
        if (GetParam().change(field, index, columns)) {
            simulator->LoadCells(field.data());
            simulator->RelinkAll(simulator->GetCells());
            field.assign(simulator->GetCells(), simulator->GetCells() + simulator->GetCellCount());
        }
        KloGumo::ChainSimulate::MixedTriggerBoard fresh;
        const bool freshTakes = fresh.Load(field.data(), columns, rows, topRow);
        ASSERT_EQ(kept.Load(field.data(), columns, rows, topRow), freshTakes) << "columns " << columns << " seed " << seed;
        ++compared;
        if (!freshTakes) continue;
        for (int32_t c = 0; c < columns - 2; ++c) {
            const auto& own = kept.LoadedColumns()[c];
            const auto& other = fresh.LoadedColumns()[c];
            EXPECT_TRUE(std::equal(std::begin(own.slots), std::end(own.slots), std::begin(other.slots)))
                << "columns " << columns << " seed " << seed << " column " << c;
        }
        EXPECT_EQ(DescribeLoadedSearch(kept), DescribeLoadedSearch(fresh)) << "columns " << columns << " seed " << seed;
    }
    EXPECT_GT(compared, 20);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptBoardChangedCellTest,
    ::testing::Values(
        ChangedCellCase{"Recoloured",
                        [](std::vector<CompactCell>& cells, int32_t index, int32_t) {
                            CompactCell& cell = cells[static_cast<size_t>(index)];
                            cell.kind = static_cast<uint8_t>(cell.kind % Gumo::kKindColorLast + 1);
                            return true;
                        }},
        ChangedCellCase{"Emptied",
                        [](std::vector<CompactCell>& cells, int32_t index, int32_t) {
                            cells[static_cast<size_t>(index)].kind = Gumo::kKindEmpty;
                            cells[static_cast<size_t>(index)].flags = 0;
                            return true;
                        }},
        ChangedCellCase{"TurnedGarbage",
                        [](std::vector<CompactCell>& cells, int32_t index, int32_t) {
                            cells[static_cast<size_t>(index)].kind = Gumo::kKindOjama;
                            cells[static_cast<size_t>(index)].flags = 0;
                            return true;
                        }},
        ChangedCellCase{"TurnedHeld",
                        [](std::vector<CompactCell>& cells, int32_t index, int32_t) {
                            cells[static_cast<size_t>(index)].kind = KloGumo::kKindBlockCell;
                            cells[static_cast<size_t>(index)].flags = 0;
                            return true;
                        }},
        // Its kind kept, a link up to the empty cell above it: the field breaks the board's terms.
        ChangedCellCase{"LinkedToNothing",
                        [](std::vector<CompactCell>& cells, int32_t index, int32_t) {
                            cells[static_cast<size_t>(index)].flags |= Gumo::kLinkUp;
                            return false;
                        }},
        // The wall beside its row linked: the field breaks the board's terms too.
        ChangedCellCase{"WallLinked",
                        [](std::vector<CompactCell>& cells, int32_t index, int32_t columns) {
                            cells[static_cast<size_t>(index - index % columns)].flags |= Gumo::kLinkRight;
                            return false;
                        }}),
    [](const ::testing::TestParamInfo<ChangedCellCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Fillings, MixedTriggerSearchAgreesTest,
                         ::testing::Values(MixedTriggerCase{"Empty", GumoTest::Filling::kEmpty},
                                           MixedTriggerCase{"Middle", GumoTest::Filling::kMiddle},
                                           MixedTriggerCase{"Crowded", GumoTest::Filling::kCrowded},
                                           MixedTriggerCase{"Garbage", GumoTest::Filling::kGarbage}),
                         [](const ::testing::TestParamInfo<MixedTriggerCase>& info) { return info.param.name; });

}  // namespace
