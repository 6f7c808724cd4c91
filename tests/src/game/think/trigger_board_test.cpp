// The blob brain's own trigger board against the simulator's trigger search it stands in
// for, and whole decisions of the brain with the board against the brain searching on the
// simulator alone: on seeded fields (empty, middle, crowded, with garbage) of every blob rule
// set the brain plays, the best trigger (chain, attack, penalty, group, start, all clear) and
// every placement stored, chosen and scored must agree; with the placements that erase nothing
// tried on the board alone, the simulator's cells and score must also be as the placements
// made in the simulator leave them between the portions of a search.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "src/game/gumo/gumo_chain_simulate.h"
#include "src/game/gumo/gumo_score.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/rules/game_kind.h"
#include "src/game/think/gumo_think_base.h"
#include "src/game/think/trigger_board.h"
#include "tests/src/game/gumo/support/seeded_cells.h"
#include "tests/src/game/think/probe_match.h"

namespace {

using Gumo::ChainSimulate::CompactCell;
using Gumo::ChainSimulate::GumoChainSimulateBase;
using Gumo::ChainSimulate::TriggerRecord;
using Gumo::Think::ThinkCandidate;

constexpr uint32_t kFieldCount = 10000;

// How the brain evaluates: every search on the simulator and the cells; the trigger searches
// on the board but every placement in the simulator; the placements erasing nothing on the
// board alone; and those setting off a chain too, the chain played on the board.
enum class Evaluation { kReference, kCellPlacements, kQuietBoardPlacements, kBoardPlacements };

// A brain whose search runs on fields the test gives it, with the board or without.
class DecisionProbe final : public Gumo::Think::Base {
public:
    using Base::Base;

    struct Outcome {
        std::array<ThinkCandidate, kCandidateCount> table;
        ThinkCandidate chosen;
        uint32_t random;
        KeyGroup key;
        // The simulator (cells and score) as each portion of the search left it.
        std::vector<uint64_t> simulatorAfterPortions;
    };

    [[nodiscard]] size_t CellCount() const { return workCells_.size(); }
    [[nodiscard]] bool CanLookAhead() const { return !lookaheadCells_.empty(); }

    Outcome Search(const std::vector<Cell>& cells, uint32_t seed, bool lookahead, Evaluation evaluation) {
        SetReferenceEvaluation(evaluation == Evaluation::kReference);
        SetBoardPlacements(evaluation == Evaluation::kQuietBoardPlacements || evaluation == Evaluation::kBoardPlacements);
        SetBoardChains(evaluation == Evaluation::kBoardPlacements);
        // The last search's cells the simulator is owed are written before its field is replaced.
        SyncSimulator();
        std::copy(cells.begin(), cells.end(), workCells_.begin());
        std::mt19937 random(seed);
        for (Gumo::Next::Piece& piece : pieces_) piece = SeededPiece(random);
        random_ = seed;
        keyGroup_ = {};
        if (random() % 3 == 0) keyGroup_ = {1, static_cast<uint8_t>(1 + random() % 6), static_cast<uint8_t>(3 + random() % 10), 4};
        lastPotential_ = static_cast<uint8_t>(random() % 8);
        // What the last decision left that this one reads.
        allClearPending_ = random() % 5 == 0 ? 1 : 0;
        hesitation_ = 0;
        decisionsSinceTarget_ = 0;
        // Most searches count the chains a placement leaves ready; the others leave the blobs
        // a placement's chain brought down listed in the simulator.
        if (seed % 4 == 3) params_.flags &= static_cast<uint16_t>(~kChainPotential);
        else params_.flags |= kChainPotential;
        if (lookahead) params_.flags |= kLookahead;
        else params_.flags &= static_cast<uint16_t>(~kLookahead);
        for (ThinkCandidate& candidate : candidates_) candidate.Clear();
        CountColumnSpace();
        AssessDanger();
        lookahead_ = lookahead && CanLookAhead() ? 1 : 0;
        stepBudget_ = !lookahead_ ? 1 : (blobCount_ > 11 ? 24 : 12);
        state_ = kBeginSearch;
        decisionReady_ = 0;
        Outcome outcome{};
        for (uint32_t portion = 0; !decisionReady_; ++portion) {
            Run();
            if (poolChange_ == PoolChange::kBeforeRead) ChangeOwnerPool(portion);
            outcome.simulatorAfterPortions.push_back(SimulatorDigest());
            if (poolChange_ == PoolChange::kAfterRead) ChangeOwnerPool(portion);
        }
        std::copy(candidates_.begin(), candidates_.end(), outcome.table.begin());
        (void)Decide();
        outcome.chosen = chosen_;
        outcome.random = random_;
        outcome.key = keyGroup_;
        return outcome;
    }

    struct Drop {
        int32_t column;
        int32_t startRow;
        uint8_t kind;
    };
    struct Penalties {
        int32_t onBoard;
        int32_t inCells;
    };
    // The penalties of the losing columns (below `losingRow`) and top rows of `cells` with the
    // blobs dropped on them: read on the board as a placement's, and in the simulator's cells a
    // cell at a time. False when the board does not keep the field.
    bool ShapePenalties(const std::vector<Cell>& cells, const std::vector<Drop>& drops, uint32_t deathColumns,
                        int32_t losingRow, Penalties* penalties) {
        SetReferenceEvaluation(false);
        if (!PrepareBoard() || !triggerBoard_.KeepField(cells.data(), 0)) return false;
        triggerBoard_.BeginPlacement(0);
        simulator_->LoadCells(cells.data());
        for (const Drop& drop : drops) {
            (void)triggerBoard_.DropBlob(drop.column, drop.startRow, drop.kind);
            (void)simulator_->DropKind(drop.column, drop.startRow, drop.kind);
        }
        const uint32_t keptDeathColumns = deathColumns_;
        const int32_t keptLosingRow = losingRow_;
        deathColumns_ = deathColumns;
        losingRow_ = losingRow;
        boardPlaced_ = 1;
        penalties->onBoard = BoardShapePenalty();
        boardPlaced_ = 0;
        SetReferenceEvaluation(true);
        penalties->inCells = CellsShapePenalty(simulator_->GetCells(), LosingRowFilled(simulator_->GetCells()));
        SetReferenceEvaluation(false);
        deathColumns_ = keptDeathColumns;
        losingRow_ = keptLosingRow;
        return true;
    }

    struct Reach {
        uint32_t onBoard;
        uint32_t inCells;
    };
    // For every cell of `cells` (row by row), the size of its group that a piece can still
    // reach: read on the board loaded with the cells, and in the cells a cell at a time. False
    // when the board does not take the field.
    bool ReachableSizes(const std::vector<Cell>& cells, std::vector<Reach>* reaches) {
        SetReferenceEvaluation(false);
        if (!PrepareBoard() || !triggerBoard_.Load(cells.data())) return false;
        scoredCells_ = cells;
        reaches->clear();
        for (int32_t row = 0; row < rows_; ++row) {
            for (int32_t column = 0; column < columns_; ++column) {
                Reach reach{};
                boardPlaced_ = 1;
                reach.onBoard = CountReachableGroup(column, row);
                boardPlaced_ = 0;
                reach.inCells = CountReachableGroup(column, row);
                reaches->push_back(reach);
            }
        }
        return true;
    }

    // After each portion of a search the owner's score takes a new attack pool, which the
    // simulator's score starts each count from: before the simulator is read, or after.
    enum class PoolChange { kNone, kBeforeRead, kAfterRead };
    void ChangeOwnerPoolBetweenPortions(PoolChange change) { poolChange_ = change; }

private:
    void ChangeOwnerPool(uint32_t portion) {
        if (Gumo::Score::IBase* score = player_->GetScore()) score->SetAttackPool(37 * portion + 11);
    }

    PoolChange poolChange_ = PoolChange::kNone;

    // Mostly pairs, now and then a three-part piece or a one-colour quad.
    static Gumo::Next::Piece SeededPiece(std::mt19937& random) {
        Gumo::Next::Piece piece{};
        const uint32_t shape = random() % 8;
        const uint32_t parts = shape == 0 ? 3 : (shape == 1 ? 4 : 2);
        piece.word = static_cast<uint16_t>(parts << 8);
        const uint8_t first = static_cast<uint8_t>(1 + random() % 4);
        for (uint32_t part = 0; part < 4; ++part) {
            piece.colour[part] = parts == 4 ? first : static_cast<uint8_t>(1 + random() % 4);
        }
        return piece;
    }

    uint64_t SimulatorDigest() const {
        uint64_t digest = 1469598103934665603ull;
        auto mix = [&digest](uint64_t value) { digest = (digest ^ value) * 1099511628211ull; };
        const CompactCell* cells = simulator_->GetCells();
        for (size_t i = 0; i < simulator_->GetCellCount(); ++i) mix(cells[i].kind | (cells[i].flags << 8) | (cells[i].index << 16));
        mix(static_cast<uint64_t>(simulator_->GetCandidateCount()));
        for (int32_t i = 0; i < simulator_->GetCandidateCount(); ++i) mix(simulator_->GetCandidate(i));
        mix(simulator_->WasAllClear() | (simulator_->WasItemErased() << 8) | (simulator_->WasWatchedCellErased() << 16));
        if (const Gumo::Score::IBase* score = simulator_->GetSource()) {
            mix(score->GetScore());
            mix(score->GetAttackPool());
            mix(score->GetStepErased() | (static_cast<uint64_t>(score->GetMaxGroup()) << 16) |
                (static_cast<uint64_t>(score->GetTotalErased()) << 32));
            mix(score->GetColourCount() | (static_cast<uint64_t>(score->GetMaxColours()) << 16) |
                (static_cast<uint64_t>(score->GetStepColours()) << 32) | (static_cast<uint64_t>(score->GetGameColours()) << 48));
            mix(score->GetBonusPercent() | (static_cast<uint64_t>(score->GetLastStepScore()) << 8));
            for (uint32_t colour = 0; colour < 5; ++colour) mix(score->GetColourErased(colour));
        }
        return digest;
    }
};

bool SameCandidate(const ThinkCandidate& a, const ThinkCandidate& b) {
    return a.shapeScore == b.shapeScore && a.attack == b.attack && a.flags == b.flags && a.cell == b.cell &&
           a.chains == b.chains && a.potential == b.potential;
}

// A seeded field linked and settled as the simulator leaves a placement's field, now and
// then with a link left to a blob taken away since (which the board must refuse).
std::vector<CompactCell> SettledField(GumoChainSimulateBase* simulator, uint32_t seed) {
    const auto filling = static_cast<GumoTest::Filling>(seed % 4);
    simulator->LoadCells(
        GumoTest::MakeSeededCells(filling, seed, simulator->GetColumnCount(), simulator->GetRowCount(), 0).data());
    simulator->RelinkAll(simulator->GetCells());
    (void)simulator->ApplyGravity(simulator->GetCells());
    std::vector<CompactCell> cells(simulator->GetCells(), simulator->GetCells() + simulator->GetCellCount());
    std::mt19937 random(seed ^ 0x5A5Au);
    if (random() % 16 == 0) {
        for (CompactCell& cell : cells) {
            if (Gumo::IsColorKind(cell.kind) && (cell.flags & 0x0F) && random() % 4 == 0) {
                cell.kind = Gumo::kKindEmpty;
                cell.flags = 0;
                break;
            }
        }
    }
    return cells;
}

std::string Describe(const TriggerRecord& r) {
    return "chain " + std::to_string(r.chain) + " attack " + std::to_string(r.attack) + " penalty " +
           std::to_string(r.penalty) + " group " + std::to_string(r.groupSize) + " start " + std::to_string(r.startIndex) +
           " empty " + std::to_string(r.empty);
}

struct RuleCase {
    const char* name;
    int32_t gameKind;
    bool fitsBoard;
};

class TriggerBoardTest : public ::testing::TestWithParam<RuleCase> {};

// Only the rule set whose field is too big for the board's words may fail to set a board up: a
// set-up that fails for another rule set (or succeeds for that one) fails the test, and a field
// that rightly does not fit leaves nothing more to test.
#define SKIP_WHERE_THE_FIELD_RIGHTLY_DOES_NOT_FIT(setUp)                                              \
    do {                                                                                              \
        const bool fieldFits = (setUp);                                                               \
        ASSERT_EQ(fieldFits, GetParam().fitsBoard) << "the board's set-up for this rule set's field"; \
        if (!fieldFits) GTEST_SKIP() << "the field does not fit the board";                           \
    } while (false)

TEST_P(TriggerBoardTest, FindsTheSimulatorsBestTriggerOnSeededFields) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    Gumo::Player::GumoPlayerBase* player = match.FirstPlayer();
    ASSERT_NE(player, nullptr);
    // Works of the player: freed with it. One searches, the other counts the board's answers.
    auto* reference = new GumoChainSimulateBase(player);
    auto* scorer = new GumoChainSimulateBase(player);
    reference->SetBestTriggerOnly(true);
    Gumo::Think::TriggerBoard board;
    const bool fits = board.SetUp(reference->GetColumnCount(), reference->GetRowCount(), reference->GetFloatCheckRow(),
                                  reference->GetMinGroup());
    // A field wider or taller than a board's word is left to the simulator.
    ASSERT_EQ(fits, GetParam().fitsBoard) << reference->GetColumnCount() << " x " << reference->GetRowCount();
    if (!fits) {
        EXPECT_FALSE(board.Load(SettledField(reference, 0).data()));
        return;
    }
    uint32_t answered = 0;
    uint32_t longChains = 0;
    for (uint32_t seed = 0; seed < kFieldCount; ++seed) {
        const std::vector<CompactCell> cells = SettledField(reference, seed);
        reference->LoadCells(cells.data());
        TriggerRecord expected{};
        (void)reference->FindBestTriggerHere(&expected);
        Gumo::Think::TriggerBoard::Answer answer;
        if (!board.Load(cells.data()) || !board.FindBestTrigger(&answer)) continue;
        ++answered;
        if (expected.chain >= 3) ++longChains;
        TriggerRecord found{};
        scorer->AnswerTrigger(answer, &found);
        ASSERT_EQ(Describe(found), Describe(expected)) << "seed " << seed;
    }
    // The fields the board refuses are those with hard garbage or a stale link.
    EXPECT_GT(answered, kFieldCount / 3);
    EXPECT_GT(longChains, 10u);
}

std::string Describe(const Gumo::Think::TriggerBoard::Answer& a) {
    std::string text = "chain " + std::to_string(a.chain) + " group " + std::to_string(a.groupSize) + " start " +
                       std::to_string(a.startIndex) + " empty " + std::to_string(a.empty) + " reset " +
                       std::to_string(a.endsWithReset) + " erases";
    for (uint32_t i = 0; i < a.eraseCount; ++i) {
        text += " " + std::to_string(a.erases[i].kind) + "x" + std::to_string(a.erases[i].size) + (a.erases[i].endsStep ? ";" : "");
    }
    return text;
}

// What a search of the board tells its caller: whether it answered, the best trigger and the
// chain counted last.
std::string SearchOutcome(Gumo::Think::TriggerBoard* board) {
    Gumo::Think::TriggerBoard::Answer best;
    const bool answered = board->FindBestTrigger(&best);
    const Gumo::Think::TriggerBoard::Answer* last = board->LastCounted();
    return (answered ? "" : "refused ") + Describe(best) + " | last " + (last ? Describe(*last) : "none");
}

// Sets the board up for the simulator's field; false when the field does not fit a board.
bool SetUpForSimulator(GumoChainSimulateBase* simulator, Gumo::Think::TriggerBoard* board) {
    return board->SetUp(simulator->GetColumnCount(), simulator->GetRowCount(), simulator->GetFloatCheckRow(),
                        simulator->GetMinGroup());
}

// Cell weights below 100 for every cell of the simulator's field, drawn from the seed.
std::vector<uint8_t> SeededWeights(GumoChainSimulateBase* simulator, uint32_t seed) {
    std::mt19937 weighing(seed);
    std::vector<uint8_t> weights(simulator->GetCellCount());
    for (uint8_t& weight : weights) weight = static_cast<uint8_t>(weighing() % 100);
    return weights;
}

// A board that remembers what it searched and scored lately and one that counts every board
// in full, set up alike for the simulator's fields with the same weights; false when the
// fields do not fit a board.
bool SetUpRememberingAndReference(GumoChainSimulateBase* simulator, const std::vector<uint8_t>& weights,
                                  Gumo::Think::TriggerBoard* remembering, Gumo::Think::TriggerBoard* reference) {
    reference->SetReferenceSearch(true);
    for (Gumo::Think::TriggerBoard* board : {remembering, reference}) {
        if (!SetUpForSimulator(simulator, board) || !board->SetWeights(weights.data())) return false;
    }
    return true;
}

// Keeps the field on both boards: whether they kept it (and they agree on it).
bool KeepOnBoth(const std::vector<CompactCell>& cells, Gumo::Think::TriggerBoard* remembering, Gumo::Think::TriggerBoard* reference) {
    const bool kept = remembering->KeepField(cells.data(), 0);
    EXPECT_EQ(reference->KeepField(cells.data(), 0), kept);
    return kept;
}

TEST_P(TriggerBoardTest, AnswersBoardsSeenLatelyAsSearchingAndScoringThemAgain) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    auto* simulator = new GumoChainSimulateBase(match.FirstPlayer());  // a work of the player
    const int32_t columns = simulator->GetColumnCount();
    const int32_t rows = simulator->GetRowCount();
    const int32_t minGroup = simulator->GetMinGroup();
    std::mt19937 weighing(GetParam().gameKind);
    std::vector<uint8_t> weights(static_cast<size_t>(columns * rows));
    for (uint8_t& weight : weights) weight = static_cast<uint8_t>(weighing() % 100);
    Gumo::Think::TriggerBoard remembering;
    Gumo::Think::TriggerBoard reference;
    SKIP_WHERE_THE_FIELD_RIGHTLY_DOES_NOT_FIT(SetUpRememberingAndReference(simulator, weights, &remembering, &reference));
    // The board is scored as the brain scores it, with the units and diagonals a decision may
    // take, then searched.
    struct Scoring {
        int32_t unit;
        bool diagonal;
    };
    constexpr Scoring kScorings[] = {{512, true}, {256, true}, {128, false}, {512, true}};
    uint32_t turn = 0;
    auto expectSame = [&](uint32_t seed, const char* what) {
        const Scoring scoring = kScorings[turn++ % std::size(kScorings)];
        ASSERT_EQ(remembering.ConnectionScore(weights.data(), scoring.unit, scoring.diagonal),
                  reference.ConnectionScore(weights.data(), scoring.unit, scoring.diagonal))
            << "seed " << seed << ": " << what;
        ASSERT_EQ(SearchOutcome(&remembering), SearchOutcome(&reference)) << "seed " << seed << ": " << what;
    };
    uint32_t searched = 0;
    for (uint32_t seed = 0; seed < kFieldCount; ++seed) {
        const std::vector<CompactCell> cells = SettledField(simulator, seed);
        if (!KeepOnBoth(cells, &remembering, &reference)) continue;
        // Two blobs in one order, then in the other, then the field as loaded again: the same
        // boards come back among others, as a placement search leaves them.
        std::mt19937 random(seed);
        const auto first = static_cast<int32_t>(1 + random() % static_cast<uint32_t>(columns - 2));
        const auto second = static_cast<int32_t>(1 + random() % static_cast<uint32_t>(columns - 2));
        const auto firstKind = static_cast<int32_t>(1 + random() % 4);
        const auto secondKind = random() % 2 == 0 ? firstKind : static_cast<int32_t>(1 + random() % 4);
        for (const bool swapped : {false, true, false}) {
            for (Gumo::Think::TriggerBoard* board : {&remembering, &reference}) {
                board->BeginPlacement(0);
                (void)board->DropBlob(swapped ? second : first, 1, swapped ? secondKind : firstKind);
                (void)board->DropBlob(swapped ? first : second, 1, swapped ? firstKind : secondKind);
            }
            expectSame(seed, swapped ? "blobs dropped the other way" : "blobs dropped");
        }
        for (Gumo::Think::TriggerBoard* board : {&remembering, &reference}) board->BeginPlacement(0);
        expectSame(seed, "the field as kept");
        ASSERT_TRUE(remembering.Load(cells.data()) && reference.Load(cells.data()));
        expectSame(seed, "the field loaded again");
        if (HasFatalFailure()) return;
        ++searched;
    }
    EXPECT_GT(searched, kFieldCount / 3);
    // The fields seen last once more, with other weights set, then set up for other rules: the
    // board answers for those, not from what it scored and searched before.
    auto seeLastFieldsAgain = [&](const char* what) {
        for (uint32_t seed = kFieldCount - kFieldCount / 10; seed < kFieldCount; ++seed) {
            const std::vector<CompactCell> cells = SettledField(simulator, seed);
            if (!reference.Load(cells.data())) continue;
            ASSERT_TRUE(remembering.Load(cells.data()));
            expectSame(seed, what);
        }
    };
    for (uint8_t& weight : weights) weight = static_cast<uint8_t>(weighing() % 100);
    ASSERT_TRUE(remembering.SetWeights(weights.data()) && reference.SetWeights(weights.data()));
    seeLastFieldsAgain("other weights");
    for (Gumo::Think::TriggerBoard* board : {&remembering, &reference}) {
        ASSERT_TRUE(board->SetUp(columns, rows, simulator->GetFloatCheckRow(), minGroup - 1));
        ASSERT_TRUE(board->SetWeights(weights.data()));
    }
    seeLastFieldsAgain("smaller groups erasing");
}

// A field the board refuses for a cell past its terms, loaded right after two it took: the
// first of them with that cell within its terms. The planes a refused load read hold the first
// field's colours and garbage; whatever it answers, it must answer as counting that board in
// full, never from what the memory kept for another board.
TEST_P(TriggerBoardTest, AnswersABoardRefusedAfterOthersAsCountingItInFull) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    auto* simulator = new GumoChainSimulateBase(match.FirstPlayer());  // a work of the player
    const std::vector<uint8_t> weights = SeededWeights(simulator, GetParam().gameKind + 3);
    Gumo::Think::TriggerBoard remembering;
    Gumo::Think::TriggerBoard reference;
    SKIP_WHERE_THE_FIELD_RIGHTLY_DOES_NOT_FIT(SetUpRememberingAndReference(simulator, weights, &remembering, &reference));
    // Each refusal marks one cell of a field the board takes; false when the field has no such cell.
    struct Refusal {
        const char* what;
        bool (*mark)(std::vector<CompactCell>* cells);
    };
    const Refusal kRefusals[] = {
        {"garbage that was hard",
         [](std::vector<CompactCell>* cells) {
             for (CompactCell& cell : *cells) {
                 if (cell.kind != Gumo::kKindOjama) continue;
                 cell.flags |= GumoChainSimulateBase::kWasHard;
                 return true;
             }
             return false;
         }},
        {"a kind past garbage with a colour's low bits",
         [](std::vector<CompactCell>* cells) {
             constexpr uint8_t kPastKinds = 8;
             for (CompactCell& cell : *cells) {
                 if (!Gumo::IsColorKind(cell.kind)) continue;
                 cell.kind |= kPastKinds;
                 return true;
             }
             return false;
         }},
    };
    auto expectSame = [&](uint32_t seed, const std::string& what) {
        ASSERT_EQ(remembering.ConnectionScore(weights.data(), 256, true), reference.ConnectionScore(weights.data(), 256, true))
            << "seed " << seed << ": " << what;
        ASSERT_EQ(SearchOutcome(&remembering), SearchOutcome(&reference)) << "seed " << seed << ": " << what;
    };
    uint32_t refused = 0;
    for (uint32_t seed = 0; seed < kFieldCount / 20; ++seed) {
        const std::vector<CompactCell> taken = SettledField(simulator, seed);
        const std::vector<CompactCell> other = SettledField(simulator, seed + kFieldCount);
        for (const Refusal& refusal : kRefusals) {
            std::vector<CompactCell> marked = taken;
            if (!refusal.mark(&marked)) continue;
            if (!reference.Load(taken.data()) || !reference.Load(other.data())) continue;
            for (const std::vector<CompactCell>* cells : {&taken, &other}) {
                ASSERT_TRUE(remembering.Load(cells->data()) && reference.Load(cells->data()));
                expectSame(seed, std::string(refusal.what) + ": a field taken");
            }
            ASSERT_FALSE(reference.Load(marked.data()));
            ASSERT_FALSE(remembering.Load(marked.data())) << "seed " << seed << ": " << refusal.what;
            expectSame(seed, std::string(refusal.what) + ": the field refused");
            if (HasFatalFailure()) return;
            ++refused;
        }
    }
    EXPECT_GT(refused, kFieldCount / 40);
}

// Where pairs erase, triggers set off chains of many groups: a board answered from memory must
// give back every erase its count names, however many, as searching the board again does.
TEST_P(TriggerBoardTest, AnswersLongChainsFromMemoryWithEveryErase) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    auto* simulator = new GumoChainSimulateBase(match.FirstPlayer());  // a work of the player
    constexpr int32_t kPairsErase = 2;
    std::vector<uint8_t> weights(static_cast<size_t>(simulator->GetColumnCount() * simulator->GetRowCount()), 10);
    Gumo::Think::TriggerBoard remembering;
    Gumo::Think::TriggerBoard reference;
    reference.SetReferenceSearch(true);
    bool bothSetUp = true;
    for (Gumo::Think::TriggerBoard* board : {&remembering, &reference}) {
        bothSetUp = bothSetUp &&
                    board->SetUp(simulator->GetColumnCount(), simulator->GetRowCount(), simulator->GetFloatCheckRow(), kPairsErase) &&
                    board->SetWeights(weights.data());
    }
    SKIP_WHERE_THE_FIELD_RIGHTLY_DOES_NOT_FIT(bothSetUp);
    // Answers by how many erases they name: up to 8, 9 to 16, 17 or more.
    std::array<uint32_t, 3> answersByLength{};
    for (uint32_t seed = 0; seed < kFieldCount; ++seed) {
        const std::vector<CompactCell> cells = SettledField(simulator, seed);
        if (!reference.Load(cells.data())) continue;
        ASSERT_TRUE(remembering.Load(cells.data()));
        const std::string searched = SearchOutcome(&reference);
        ASSERT_EQ(SearchOutcome(&remembering), searched) << "seed " << seed << ": searched";
        ASSERT_EQ(SearchOutcome(&remembering), searched) << "seed " << seed << ": from memory";
        Gumo::Think::TriggerBoard::Answer best;
        if (reference.FindBestTrigger(&best) && best.eraseCount > 0) {
            ++answersByLength[std::min<size_t>((best.eraseCount - 1u) / 8, answersByLength.size() - 1)];
        }
    }
    EXPECT_GT(answersByLength[1], 10u) << "answers of 9 to 16 erases";
    EXPECT_GT(answersByLength[2], 0u) << "answers of 17 erases or more";
}

// A decision's boards, placement after placement on one kept field (and a placement's chain
// played now and then), scored with the same unit and diagonals: the board counts again only
// the kinds whose blobs moved since the board it scored last, and must score as counting all.
TEST_P(TriggerBoardTest, ScoresEachPlacementAsCountingTheWholeBoard) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    auto* simulator = new GumoChainSimulateBase(match.FirstPlayer());  // a work of the player
    const int32_t columns = simulator->GetColumnCount();
    const std::vector<uint8_t> weights = SeededWeights(simulator, GetParam().gameKind + 1);
    Gumo::Think::TriggerBoard remembering;
    Gumo::Think::TriggerBoard reference;
    SKIP_WHERE_THE_FIELD_RIGHTLY_DOES_NOT_FIT(SetUpRememberingAndReference(simulator, weights, &remembering, &reference));
    constexpr int32_t kUnits[] = {512, 256, 128};
    uint32_t scored = 0;
    uint32_t chained = 0;
    for (uint32_t seed = 0; seed < kFieldCount; ++seed) {
        const std::vector<CompactCell> cells = SettledField(simulator, seed);
        if (!KeepOnBoth(cells, &remembering, &reference)) continue;
        std::mt19937 random(seed);
        const int32_t unit = kUnits[seed % std::size(kUnits)];
        const bool diagonal = seed % 5 != 0;
        for (uint32_t placement = 0; placement < 8; ++placement) {
            // One to four blobs from the hidden rows down, some of one colour.
            const uint32_t blobs = 1 + random() % 4;
            const auto firstKind = static_cast<int32_t>(1 + random() % 4);
            int32_t drops[4][3];  // column, start row, kind
            for (uint32_t i = 0; i < blobs; ++i) {
                drops[i][0] = static_cast<int32_t>(1 + random() % static_cast<uint32_t>(columns - 2));
                drops[i][1] = static_cast<int32_t>(random() % 3);
                drops[i][2] = random() % 2 == 0 ? firstKind : static_cast<int32_t>(1 + random() % 5);
            }
            const bool playChain = random() % 3 == 0;
            for (Gumo::Think::TriggerBoard* board : {&remembering, &reference}) {
                board->BeginPlacement(0);
                for (uint32_t i = 0; i < blobs; ++i) (void)board->DropBlob(drops[i][0], drops[i][1], drops[i][2]);
            }
            ASSERT_EQ(remembering.ConnectionScore(weights.data(), unit, diagonal), reference.ConnectionScore(weights.data(), unit, diagonal))
                << "seed " << seed << " placement " << placement;
            ++scored;
            if (!playChain || !remembering.PlacementErases()) continue;
            Gumo::Think::TriggerBoard::Answer played;
            const bool playedOnBoard = remembering.PlayPlacementChain(&played);
            ASSERT_EQ(reference.PlayPlacementChain(&played), playedOnBoard) << "seed " << seed;
            chained += playedOnBoard ? 1 : 0;
            ASSERT_EQ(remembering.ConnectionScore(weights.data(), unit, diagonal), reference.ConnectionScore(weights.data(), unit, diagonal))
                << "seed " << seed << " placement " << placement << " after its chain";
        }
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(scored, kFieldCount);
    EXPECT_GT(chained, kFieldCount / 50);
}

// A look-ahead keeps a placed board and places on it again, or on the other kept board, and
// the weights may change between: each score must still count the board as it is.
TEST_P(TriggerBoardTest, ScoresPlacementsOnBoardsKeptFromPlacementsAsCountingThemWhole) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    auto* simulator = new GumoChainSimulateBase(match.FirstPlayer());  // a work of the player
    const int32_t columns = simulator->GetColumnCount();
    std::mt19937 weighing(GetParam().gameKind + 7);
    std::vector<uint8_t> weights(simulator->GetCellCount());
    std::vector<uint8_t> otherWeights(simulator->GetCellCount());
    for (uint8_t& weight : weights) weight = static_cast<uint8_t>(weighing() % 100);
    for (uint8_t& weight : otherWeights) weight = static_cast<uint8_t>(weighing() % 100);
    Gumo::Think::TriggerBoard remembering;
    Gumo::Think::TriggerBoard reference;
    SKIP_WHERE_THE_FIELD_RIGHTLY_DOES_NOT_FIT(SetUpRememberingAndReference(simulator, weights, &remembering, &reference));
    enum class Step { kPlaceOnFirst, kPlaceOnSecond, kKeepAsFirst, kKeepAsSecond, kOtherWeights, kLoadOther };
    constexpr Step kSteps[] = {Step::kPlaceOnFirst, Step::kKeepAsSecond, Step::kPlaceOnSecond, Step::kKeepAsSecond,
                               Step::kPlaceOnSecond, Step::kKeepAsFirst, Step::kPlaceOnFirst, Step::kKeepAsFirst,
                               Step::kOtherWeights, Step::kPlaceOnFirst, Step::kLoadOther, Step::kPlaceOnSecond};
    uint32_t scored = 0;
    for (uint32_t seed = 0; seed < kFieldCount / 10; ++seed) {
        const std::vector<CompactCell> cells = SettledField(simulator, seed);
        const std::vector<CompactCell> other = SettledField(simulator, seed + kFieldCount);
        if (!KeepOnBoth(cells, &remembering, &reference)) continue;
        for (Gumo::Think::TriggerBoard* board : {&remembering, &reference}) {
            ASSERT_TRUE(board->SetWeights(weights.data()));
            board->KeepPlaced(1);
        }
        const uint8_t* scoredWeights = weights.data();
        std::mt19937 random(seed);
        for (const Step step : kSteps) {
            const uint32_t blobs = 1 + random() % 4;
            const auto kind = static_cast<int32_t>(1 + random() % 4);
            const auto column = static_cast<int32_t>(1 + random() % static_cast<uint32_t>(columns - 3));
            for (Gumo::Think::TriggerBoard* board : {&remembering, &reference}) {
                switch (step) {
                    case Step::kPlaceOnFirst:
                    case Step::kPlaceOnSecond:
                        board->BeginPlacement(step == Step::kPlaceOnFirst ? 0 : 1);
                        for (uint32_t i = 0; i < blobs; ++i) (void)board->DropBlob(column + static_cast<int32_t>(i % 2), 1, i < 2 ? kind : 1 + kind % 4);
                        break;
                    case Step::kKeepAsFirst: board->KeepPlaced(0); break;
                    case Step::kKeepAsSecond: board->KeepPlaced(1); break;
                    case Step::kOtherWeights: ASSERT_TRUE(board->SetWeights(otherWeights.data())); break;
                    case Step::kLoadOther: (void)board->Load(other.data()); break;
                }
            }
            if (step == Step::kOtherWeights) scoredWeights = otherWeights.data();
            ASSERT_EQ(remembering.ConnectionScore(scoredWeights, 256, true), reference.ConnectionScore(scoredWeights, 256, true))
                << "seed " << seed << " step " << static_cast<int32_t>(step);
            ++scored;
        }
    }
    EXPECT_GT(scored, kFieldCount / 10);
}

// The diagonals' unit changes with the potential the last decision left, and odd units weigh a
// linked blob's diagonal at the unit halved downwards: placements on one kept field scored by
// changing units must each score as counting the whole board by that unit.
TEST_P(TriggerBoardTest, ScoresPlacementsByEachUnitAsCountingTheWholeBoard) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    auto* simulator = new GumoChainSimulateBase(match.FirstPlayer());  // a work of the player
    const int32_t columns = simulator->GetColumnCount();
    const std::vector<uint8_t> weights = SeededWeights(simulator, GetParam().gameKind + 3);
    Gumo::Think::TriggerBoard remembering;
    Gumo::Think::TriggerBoard reference;
    SKIP_WHERE_THE_FIELD_RIGHTLY_DOES_NOT_FIT(SetUpRememberingAndReference(simulator, weights, &remembering, &reference));
    constexpr int32_t kUnits[] = {512, 255, 128, 1, 256, 513};
    uint32_t scored = 0;
    for (uint32_t seed = 0; seed < kFieldCount / 4; ++seed) {
        const std::vector<CompactCell> cells = SettledField(simulator, seed);
        if (!KeepOnBoth(cells, &remembering, &reference)) continue;
        std::mt19937 random(seed);
        for (uint32_t placement = 0; placement < 6; ++placement) {
            // A pair of one colour or two, side by side or one on the other, from the hidden rows.
            const auto column = static_cast<int32_t>(1 + random() % static_cast<uint32_t>(columns - 3));
            const auto kind = static_cast<int32_t>(1 + random() % 4);
            const int32_t otherKind = random() % 2 == 0 ? kind : 1 + kind % 4;
            const int32_t otherColumn = column + static_cast<int32_t>(random() % 2);
            for (Gumo::Think::TriggerBoard* board : {&remembering, &reference}) {
                board->BeginPlacement(0);
                (void)board->DropBlob(column, 1, kind);
                (void)board->DropBlob(otherColumn, 1, otherKind);
            }
            for (const int32_t unit : kUnits) {
                ASSERT_EQ(remembering.ConnectionScore(weights.data(), unit, true), reference.ConnectionScore(weights.data(), unit, true))
                    << "seed " << seed << " placement " << placement << " unit " << unit;
                ++scored;
            }
        }
    }
    EXPECT_GT(scored, kFieldCount);
}

TEST_P(TriggerBoardTest, DropsBlobsWhereTheSimulatorDropsThem) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    auto* simulator = new GumoChainSimulateBase(match.FirstPlayer());  // a work of the player
    Gumo::Think::TriggerBoard board;
    SKIP_WHERE_THE_FIELD_RIGHTLY_DOES_NOT_FIT(SetUpForSimulator(simulator, &board));
    const int32_t columns = simulator->GetColumnCount();
    const int32_t rows = simulator->GetRowCount();
    uint32_t kept = 0;
    uint32_t erasing = 0;
    for (uint32_t seed = 0; seed < kFieldCount / 4; ++seed) {
        const std::vector<CompactCell> cells = SettledField(simulator, seed);
        if (!board.KeepField(cells.data(), 0)) continue;
        ++kept;
        board.BeginPlacement(0);
        simulator->LoadCells(cells.data());
        std::mt19937 random(seed);
        // Up to four blobs, some into the same column, from the hidden rows down.
        const uint32_t blobs = 1 + random() % 4;
        for (uint32_t i = 0; i < blobs; ++i) {
            const int32_t column = static_cast<int32_t>(1 + random() % static_cast<uint32_t>(columns - 2));
            const int32_t startRow = static_cast<int32_t>(random() % 3);
            const auto kind = static_cast<uint8_t>(1 + random() % 4);
            ASSERT_EQ(board.DropBlob(column, startRow, kind), simulator->DropKind(column, startRow, kind))
                << "seed " << seed << " blob " << i;
        }
        for (int32_t row = -1; row <= rows; ++row) {
            for (int32_t column = -1; column <= columns; ++column) {
                const bool outside = column < 0 || column >= columns || row < 0 || row >= rows;
                const bool filled = outside || simulator->GetCells()[column + row * columns].kind != Gumo::kKindEmpty;
                ASSERT_EQ(board.IsFilled(column, row), filled) << "seed " << seed << " cell " << column << ", " << row;
            }
        }
        // The simulator chains exactly where the board says a dropped blob's group erases.
        uint32_t attack = 0;
        const bool erases = board.PlacementErases();
        erasing += erases ? 1 : 0;
        ASSERT_EQ(erases, simulator->Simulate(0, &attack, nullptr) > 0) << "seed " << seed;
    }
    EXPECT_GT(kept, kFieldCount / 8);
    EXPECT_GT(erasing, 20u);
}

// Whether any of a set of columns holds anything in a row, asked for a placement's losing
// cells: the answer must follow the board's drops and each new set of columns or row (walls,
// the floor and cells off the field always hold something), not the set asked before.
TEST_P(TriggerBoardTest, AnswersWhetherAnyOfTheColumnsIsFilledAsReadingEachCell) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    auto* simulator = new GumoChainSimulateBase(match.FirstPlayer());  // a work of the player
    Gumo::Think::TriggerBoard board;
    SKIP_WHERE_THE_FIELD_RIGHTLY_DOES_NOT_FIT(SetUpForSimulator(simulator, &board));
    const int32_t columns = simulator->GetColumnCount();
    const int32_t rows = simulator->GetRowCount();
    auto anyFilled = [&](uint32_t set, int32_t row) {
        for (int32_t column = 0; column < 32; ++column) {
            if (((set >> column) & 1u) == 0) continue;
            const bool outside = column >= columns || row < 0 || row >= rows;
            if (outside || simulator->GetCells()[column + row * columns].kind != Gumo::kKindEmpty) return true;
        }
        return false;
    };
    uint32_t filledAnswers = 0;
    uint32_t emptyAnswers = 0;
    for (uint32_t seed = 0; seed < kFieldCount / 4; ++seed) {
        const std::vector<CompactCell> cells = SettledField(simulator, seed);
        if (!board.KeepField(cells.data(), 0)) continue;
        simulator->LoadCells(cells.data());
        std::mt19937 random(seed);
        // The same losing cells asked before and after each drop, and now and then others.
        uint32_t set = static_cast<uint32_t>(random()) & ((2u << columns) - 1u);
        int32_t row = static_cast<int32_t>(random() % static_cast<uint32_t>(rows + 2)) - 1;
        board.BeginPlacement(0);
        for (uint32_t drop = 0; drop < 4; ++drop) {
            if (random() % 3 == 0) {
                set = static_cast<uint32_t>(random()) & ((2u << columns) - 1u);
                row = static_cast<int32_t>(random() % static_cast<uint32_t>(rows + 2)) - 1;
            }
            const bool expected = anyFilled(set, row);
            (expected ? filledAnswers : emptyAnswers) += 1;
            ASSERT_EQ(board.IsAnyFilled(set, row), expected) << "seed " << seed << " columns " << set << " row " << row;
            const auto column = static_cast<int32_t>(1 + random() % static_cast<uint32_t>(columns - 2));
            const auto kind = static_cast<uint8_t>(1 + random() % 4);
            ASSERT_EQ(board.DropBlob(column, 1, kind), simulator->DropKind(column, 1, kind)) << "seed " << seed;
        }
    }
    EXPECT_GT(filledAnswers, kFieldCount / 50);
    EXPECT_GT(emptyAnswers, kFieldCount / 50);
}

// A blob off the playing area, of no colour or from a start row outside the field is refused,
// and the board stays as it was.
TEST_P(TriggerBoardTest, RefusesABlobOffThePlayingAreaOrOfNoColour) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    auto* simulator = new GumoChainSimulateBase(match.FirstPlayer());  // a work of the player
    Gumo::Think::TriggerBoard board;
    SKIP_WHERE_THE_FIELD_RIGHTLY_DOES_NOT_FIT(SetUpForSimulator(simulator, &board));
    const int32_t columns = simulator->GetColumnCount();
    const int32_t rows = simulator->GetRowCount();
    std::vector<CompactCell> cells;
    for (uint32_t seed = 0; seed < 64 && cells.empty(); ++seed) {
        std::vector<CompactCell> field = SettledField(simulator, seed);
        if (board.KeepField(field.data(), 0)) cells = std::move(field);
    }
    ASSERT_FALSE(cells.empty());
    struct BadDrop {
        const char* what;
        int32_t column;
        int32_t startRow;
        int32_t kind;
    };
    const BadDrop drops[] = {
        {"the left wall", 0, 1, 1},
        {"the right wall", columns - 1, 1, 2},
        {"no kind", 2, 1, Gumo::kKindEmpty},
        {"past the colours", 2, 1, static_cast<int32_t>(Gumo::kKindColorLast) + 1},
        {"garbage", 3, 1, Gumo::kKindOjama},
        {"above the field", 2, -1, 3},
        {"the floor", 2, rows - 1, 4},
    };
    for (const BadDrop& drop : drops) {
        board.BeginPlacement(0);
        EXPECT_EQ(board.DropBlob(drop.column, drop.startRow, drop.kind), -1) << drop.what;
        for (int32_t row = 0; row < rows; ++row) {
            for (int32_t column = 0; column < columns; ++column) {
                const bool filled = column == 0 || column == columns - 1 || cells[column + row * columns].kind != Gumo::kKindEmpty;
                ASSERT_EQ(board.IsFilled(column, row), filled) << drop.what << ": cell " << column << ", " << row;
            }
        }
        EXPECT_FALSE(board.PlacementErases()) << drop.what;
    }
}

// A placement's losing columns and top rows are read on the board from its row pair where the
// losing row is the top one: for losing rows at, above and below the top row, on seeded fields
// with blobs dropped up to the top rows, the penalties must be those of its cells read a cell
// at a time.
TEST_P(TriggerBoardTest, ChargesAPlacementsLosingColumnsAsItsCellsReadOneByOne) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    DecisionProbe* brain = match.Brain();
    ASSERT_NE(brain, nullptr);
    auto* fields = new GumoChainSimulateBase(match.FirstPlayer());  // a work of the player
    const int32_t columns = fields->GetColumnCount();
    const uint32_t playing = ((1u << (columns - 1)) - 1u) & ~1u;
    constexpr int32_t kLosingRows[] = {2, 3, 4};
    uint32_t kept = 0;
    uint32_t charged = 0;
    for (uint32_t seed = 0; seed < kFieldCount / 4; ++seed) {
        const std::vector<CompactCell> cells = SettledField(fields, seed);
        std::mt19937 random(seed);
        // Enough blobs into few columns that some reach the top rows.
        std::vector<DecisionProbe::Drop> drops;
        const uint32_t blobs = 2 + random() % 6;
        for (uint32_t i = 0; i < blobs; ++i) {
            const auto column = static_cast<int32_t>(1 + random() % static_cast<uint32_t>(std::min(columns - 2, 3)));
            drops.push_back({column, 1, static_cast<uint8_t>(1 + random() % 4)});
        }
        const uint32_t deathColumns = static_cast<uint32_t>(random()) & playing;
        for (const int32_t losingRow : kLosingRows) {
            DecisionProbe::Penalties penalties{};
            if (!brain->ShapePenalties(cells, drops, deathColumns, losingRow, &penalties)) break;
            ++kept;
            charged += penalties.inCells <= -1000000 ? 1 : 0;
            ASSERT_EQ(penalties.onBoard, penalties.inCells) << "seed " << seed << " losing row " << losingRow;
        }
    }
    if (!GetParam().fitsBoard) {
        EXPECT_EQ(kept, 0u);
        return;
    }
    EXPECT_GT(kept, kFieldCount / 8);
    EXPECT_GT(charged, 20u);
}

TEST_P(TriggerBoardTest, FindsTheKeyGroupReachableAsReadingTheCellsOneByOne) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    DecisionProbe* brain = match.Brain();
    ASSERT_NE(brain, nullptr);
    auto* fields = new GumoChainSimulateBase(match.FirstPlayer());  // a work of the player
    const int32_t columns = fields->GetColumnCount();
    const int32_t rows = fields->GetRowCount();
    uint32_t kept = 0;
    uint32_t reached = 0;
    uint32_t shutIn = 0;
    std::vector<DecisionProbe::Reach> reaches;
    for (uint32_t seed = 0; seed < kFieldCount / 10; ++seed) {
        const std::vector<CompactCell> cells = SettledField(fields, seed);
        // Every cell, those off the playing area too.
        if (!brain->ReachableSizes(cells, &reaches)) continue;
        ++kept;
        for (size_t i = 0; i < reaches.size(); ++i) {
            const auto row = static_cast<int32_t>(i) / columns;
            reached += reaches[i].inCells > 0 ? 1 : 0;
            shutIn += Gumo::IsColorKind(cells[i].kind) && reaches[i].inCells == 0 && row >= 1 && row <= rows - 2 ? 1 : 0;
            ASSERT_EQ(reaches[i].onBoard, reaches[i].inCells)
                << "seed " << seed << " column " << static_cast<int32_t>(i) % columns << " row " << row;
        }
    }
    if (!GetParam().fitsBoard) {
        EXPECT_EQ(kept, 0u);
        return;
    }
    EXPECT_GT(kept, kFieldCount / 20);
    EXPECT_GT(reached, 1000u);
    EXPECT_GT(shutIn, 100u);
}

TEST_P(TriggerBoardTest, ReadsAPlacementsRowPairAsTheBoardLoadedWithItsCells) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    auto* simulator = new GumoChainSimulateBase(match.FirstPlayer());  // a work of the player
    Gumo::Think::TriggerBoard placing;
    Gumo::Think::TriggerBoard loaded;
    const int32_t columns = simulator->GetColumnCount();
    const int32_t rows = simulator->GetRowCount();
    bool bothSetUp = true;
    for (Gumo::Think::TriggerBoard* board : {&placing, &loaded}) {
        bothSetUp = bothSetUp && board->SetUp(columns, rows, simulator->GetFloatCheckRow(), simulator->GetMinGroup());
    }
    SKIP_WHERE_THE_FIELD_RIGHTLY_DOES_NOT_FIT(bothSetUp);
    uint32_t compared = 0;
    uint32_t inTopRows = 0;
    for (uint32_t seed = 0; seed < kFieldCount / 10; ++seed) {
        const std::vector<CompactCell> cells = SettledField(simulator, seed);
        if (!placing.KeepField(cells.data(), seed % 2)) continue;
        std::mt19937 random(seed);
        const uint32_t slot = seed % 2;
        // Several placements on the kept field, the last on the one before it kept in the
        // other slot; each read at the top rows, at another pair, and at the top rows again.
        for (uint32_t placement = 0; placement < 4; ++placement) {
            const bool onPlaced = placement == 3;
            if (onPlaced) placing.KeepPlaced(1 - slot);
            placing.BeginPlacement(onPlaced ? 1 - slot : slot);
            if (!onPlaced) simulator->LoadCells(cells.data());
            const uint32_t count = 1 + random() % 4;
            bool dropped = true;
            for (uint32_t i = 0; i < count && dropped; ++i) {
                const int32_t column = static_cast<int32_t>(1 + random() % static_cast<uint32_t>(columns - 2));
                const auto kind = static_cast<uint8_t>(1 + random() % 4);
                dropped = placing.DropBlob(column, 1, kind) == simulator->DropKind(column, 1, kind);
            }
            if (!dropped) break;
            if (!loaded.Load(simulator->GetCells())) continue;
            const int32_t other = static_cast<int32_t>(random() % static_cast<uint32_t>(rows - 2));
            for (const int32_t row : {3, other, 3}) {
                uint32_t fromPlacement[2] = {0, 0};
                uint32_t fromCells[2] = {0, 0};
                placing.ReadRowPair(row, fromPlacement);
                loaded.ReadRowPair(row, fromCells);
                ASSERT_EQ(fromPlacement[0], fromCells[0]) << "seed " << seed << " placement " << placement << " row " << row;
                ASSERT_EQ(fromPlacement[1], fromCells[1]) << "seed " << seed << " placement " << placement << " row " << row;
                inTopRows += row == 3 && (fromCells[0] | fromCells[1]) != (1u | (1u << (columns - 1))) ? 1 : 0;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, kFieldCount / 10);
    EXPECT_GT(inTopRows, 20u);
}

// The simulator's state a simulation leaves that a later step may read: every cell, the
// blobs listed for the next search of groups, the chain's flags and the score's counts.
struct SimulatorState {
    std::vector<uint32_t> cells;
    std::vector<uint16_t> candidates;
    uint32_t flags = 0;
    std::vector<uint32_t> score;
    bool operator==(const SimulatorState&) const = default;
};

SimulatorState StateOf(GumoChainSimulateBase* simulator) {
    SimulatorState state;
    const CompactCell* cells = simulator->GetCells();
    for (size_t i = 0; i < simulator->GetCellCount(); ++i) {
        state.cells.push_back(cells[i].kind | (cells[i].flags << 8) | (static_cast<uint32_t>(cells[i].index) << 16));
    }
    for (int32_t i = 0; i < simulator->GetCandidateCount(); ++i) state.candidates.push_back(simulator->GetCandidate(i));
    state.flags = simulator->WasAllClear() | (simulator->WasItemErased() << 8) | (simulator->WasWatchedCellErased() << 16);
    if (const Gumo::Score::IBase* score = simulator->GetSource()) {
        state.score = {score->GetScore(),       score->GetAttackPool(),  score->GetStepErased(),   score->GetMaxGroup(),
                       score->GetTotalErased(), score->GetColourCount(), score->GetMaxColours(),   score->GetStepColours(),
                       score->GetGameColours(), score->GetLastStepScore(), score->GetBonusPercent()};
        for (uint32_t colour = 0; colour < 5; ++colour) state.score.push_back(score->GetColourErased(colour));
    }
    return state;
}

TEST_P(TriggerBoardTest, PlaysAPlacementsChainAsTheSimulatorSimulatesIt) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    // Works of the player: one simulates on its cells, the other counts the board's chain.
    auto* simulator = new GumoChainSimulateBase(match.FirstPlayer());
    auto* counter = new GumoChainSimulateBase(match.FirstPlayer());
    Gumo::Think::TriggerBoard board;
    SKIP_WHERE_THE_FIELD_RIGHTLY_DOES_NOT_FIT(SetUpForSimulator(simulator, &board));
    const int32_t columns = simulator->GetColumnCount();
    uint32_t chains = 0;
    uint32_t longChains = 0;
    std::mt19937 weighing(GetParam().gameKind);
    std::vector<uint8_t> weights(simulator->GetCellCount());
    for (uint8_t& weight : weights) weight = static_cast<uint8_t>(weighing() % 50);
    // The board's memory of boards seen lately answers the scores below when the weights are
    // those set.
    ASSERT_TRUE(board.SetWeights(weights.data()));
    for (uint32_t seed = 0; seed < kFieldCount; ++seed) {
        const std::vector<CompactCell> cells = SettledField(simulator, seed);
        if (!board.KeepField(cells.data(), 0)) continue;
        board.BeginPlacement(0);
        simulator->LoadCells(cells.data());
        std::mt19937 random(seed);
        // A piece of two to four blobs, side by side or stacked, from the hidden rows down.
        const uint32_t blobs = 2 + random() % 3;
        const int32_t column = static_cast<int32_t>(1 + random() % static_cast<uint32_t>(columns - 3));
        for (uint32_t i = 0; i < blobs; ++i) {
            const int32_t at = column + static_cast<int32_t>(random() % 2);
            const auto kind = static_cast<uint8_t>(1 + random() % 4);
            ASSERT_EQ(board.DropBlob(at, 1, kind), simulator->DropKind(at, 1, kind)) << "seed " << seed;
        }
        if (!board.PlacementErases()) continue;
        // Searched and scored before its chain, the board's memory holds the placement's
        // board: the chain must leave the board as a new one.
        Gumo::Think::TriggerBoard::Answer beforeChain;
        (void)board.FindBestTrigger(&beforeChain);
        (void)board.ConnectionScore(weights.data(), 512, true);
        uint32_t attack = 0;
        int32_t penalty = 0;
        const uint8_t chain = simulator->Simulate(0, &attack, &penalty);
        Gumo::Think::TriggerBoard::Answer played;
        ASSERT_TRUE(board.PlayPlacementChain(&played)) << "seed " << seed;
        ++chains;
        longChains += chain >= 2 ? 1 : 0;
        // The other simulator brings the same cells and counts the board's chain.
        counter->LoadCells(cells.data());
        uint32_t countedAttack = 0;
        int32_t countedPenalty = 0;
        ASSERT_EQ(counter->CountChain(played, &countedAttack, &countedPenalty), chain) << "seed " << seed;
        EXPECT_EQ(countedAttack, attack) << "seed " << seed;
        EXPECT_EQ(countedPenalty, penalty) << "seed " << seed;
        board.StoreChainCells(counter->GetCells());
        uint16_t landings[Gumo::Think::TriggerBoard::kBoardCells];
        const uint32_t count = board.ListLastLandings(landings);
        for (uint32_t i = 0; i < count; ++i) counter->SetCandidate(static_cast<int32_t>(i), landings[i]);
        counter->SetCandidateCount(static_cast<int32_t>(count));
        ASSERT_TRUE(StateOf(counter) == StateOf(simulator)) << "seed " << seed;
        // The board holds the field the chain left, as loading the simulator's cells gives it.
        Gumo::Think::TriggerBoard loaded;
        ASSERT_TRUE(loaded.SetUp(columns, simulator->GetRowCount(), simulator->GetFloatCheckRow(), simulator->GetMinGroup()));
        ASSERT_TRUE(loaded.Load(simulator->GetCells())) << "seed " << seed;
        Gumo::Think::TriggerBoard::Answer fromBoard;
        Gumo::Think::TriggerBoard::Answer fromLoaded;
        const bool boardAnswers = board.FindBestTrigger(&fromBoard);
        ASSERT_EQ(boardAnswers, loaded.FindBestTrigger(&fromLoaded)) << "seed " << seed;
        if (boardAnswers) {
            EXPECT_EQ(fromBoard.chain, fromLoaded.chain) << "seed " << seed;
            EXPECT_EQ(fromBoard.startIndex, fromLoaded.startIndex) << "seed " << seed;
            EXPECT_EQ(fromBoard.groupSize, fromLoaded.groupSize) << "seed " << seed;
        }
        EXPECT_EQ(board.ConnectionScore(weights.data(), 512, true), loaded.ConnectionScore(weights.data(), 512, true))
            << "seed " << seed;
    }
    EXPECT_GT(chains, kFieldCount / 20);
    EXPECT_GT(longChains, 0u);
}

// The score's traces a count leaves, StateOf's and the blob score's step bonus and erase term.
std::vector<uint32_t> ScoreTraces(GumoChainSimulateBase* simulator) {
    const SimulatorState state = StateOf(simulator);
    std::vector<uint32_t> traces = state.score;
    traces.push_back(state.flags);
    if (const auto* score = dynamic_cast<const Gumo::Score::Base*>(simulator->GetSource())) {
        traces.push_back(score->GetStepBonus());
        traces.push_back(score->GetEraseTerm());
    }
    return traces;
}

std::string DescribeAllButAttack(TriggerRecord record) {
    record.attack = 0;
    return Describe(record);
}

TEST_P(TriggerBoardTest, OwedTriggerCountsLeaveTheScoreAsCountingThemAtOnce) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    // Works of the player: one makes the fields, one counts each answer at once, the other
    // owes what it can.
    auto* fields = new GumoChainSimulateBase(match.FirstPlayer());
    auto* counting = new GumoChainSimulateBase(match.FirstPlayer());
    auto* owing = new GumoChainSimulateBase(match.FirstPlayer());
    Gumo::Think::TriggerBoard board;
    SKIP_WHERE_THE_FIELD_RIGHTLY_DOES_NOT_FIT(board.SetUp(counting->GetColumnCount(), counting->GetRowCount(),
                                                          counting->GetFloatCheckRow(), counting->GetMinGroup()));
    auto answerBoth = [&](const Gumo::Think::TriggerBoard::Answer& answer, bool owed, uint32_t seed) {
        TriggerRecord counted{};
        TriggerRecord answered{};
        counting->AnswerTrigger(answer, &counted);
        if (owed) {
            owing->AnswerTriggerUncounted(answer, &answered);
            EXPECT_EQ(answered.attack, 0u) << "seed " << seed;
            EXPECT_EQ(DescribeAllButAttack(answered), DescribeAllButAttack(counted)) << "seed " << seed;
        } else {
            owing->AnswerTrigger(answer, &answered);
            EXPECT_EQ(Describe(answered), Describe(counted)) << "seed " << seed;
        }
    };
    uint32_t owedAnswers = 0;
    uint32_t reads = 0;
    for (uint32_t seed = 0; seed < kFieldCount; ++seed) {
        const std::vector<CompactCell> cells = SettledField(fields, seed);
        Gumo::Think::TriggerBoard::Answer best;
        if (!board.Load(cells.data()) || !board.FindBestTrigger(&best)) continue;
        const Gumo::Think::TriggerBoard::Answer* last = board.LastCounted();
        // Every way the brain's search reaches a simulator's score, in a seeded order: a
        // trigger answered (its attack owed, or counted), a chain counted, a placement that
        // erases nothing, a simulation, and reads of the score between them.
        std::mt19937 random(seed);
        switch (random() % 8) {
            case 4:
                answerBoth(best, false, seed);
                break;
            case 5: {
                uint32_t attacks[2] = {0, 0};
                int32_t penalties[2] = {0, 0};
                EXPECT_EQ(owing->CountChain(best, &attacks[1], &penalties[1]), counting->CountChain(best, &attacks[0], &penalties[0]))
                    << "seed " << seed;
                EXPECT_EQ(attacks[1], attacks[0]) << "seed " << seed;
                EXPECT_EQ(penalties[1], penalties[0]) << "seed " << seed;
                break;
            }
            case 6:
                counting->SimulateNothingErased();
                owing->SimulateNothingErased();
                break;
            case 7: {
                uint32_t attacks[2] = {0, 0};
                int32_t penalties[2] = {0, 0};
                counting->LoadCells(cells.data());
                owing->LoadCells(cells.data());
                EXPECT_EQ(owing->Simulate(0, &attacks[1], &penalties[1]), counting->Simulate(0, &attacks[0], &penalties[0]))
                    << "seed " << seed;
                EXPECT_EQ(attacks[1], attacks[0]) << "seed " << seed;
                break;
            }
            default:
                answerBoth(best, true, seed);
                // The brain reads no record of the chain counted last: half the seeds leave it
                // on the score alone.
                if (last && seed % 2 == 0) answerBoth(*last, true, seed);
                if (last && seed % 2 != 0) {
                    TriggerRecord counted{};
                    counting->AnswerTrigger(*last, &counted);
                    owing->LeaveTriggerUncounted(*last);
                }
                owedAnswers += best.eraseCount > 0 ? 1 : 0;
                break;
        }
        if (HasFailure()) return;
        // Most reads come after several owed answers.
        if (random() % 5 == 0) {
            ++reads;
            ASSERT_EQ(ScoreTraces(owing), ScoreTraces(counting)) << "seed " << seed;
        } else if (random() % 5 == 0) {
            ASSERT_EQ(owing->GetMaxColours(), counting->GetMaxColours()) << "seed " << seed;
        }
    }
    EXPECT_EQ(ScoreTraces(owing), ScoreTraces(counting));
    EXPECT_GT(owedAnswers, kFieldCount / 20);
    EXPECT_GT(reads, kFieldCount / 20);
}

void ExpectSameDecision(const DecisionProbe::Outcome& expected, const DecisionProbe::Outcome& found, uint32_t seed) {
    for (uint32_t i = 0; i < DecisionProbe::kCandidateCount; ++i) {
        ASSERT_TRUE(SameCandidate(expected.table[i], found.table[i])) << "seed " << seed << " slot " << i;
    }
    ASSERT_TRUE(SameCandidate(expected.chosen, found.chosen)) << "seed " << seed;
    ASSERT_EQ(expected.random, found.random) << "seed " << seed;
    ASSERT_EQ(expected.key.flag, found.key.flag) << "seed " << seed;
    ASSERT_EQ(expected.key.column, found.key.column) << "seed " << seed;
    ASSERT_EQ(expected.key.row, found.key.row) << "seed " << seed;
    ASSERT_EQ(expected.key.length, found.key.length) << "seed " << seed;
}

TEST_P(TriggerBoardTest, BrainChoosesTheSamePlacementsWithTheBoard) {
    // A brain a way of evaluating, each in a match of its own, so that each simulator has seen
    // the same searches before.
    ThinkTest::ProbeMatch<DecisionProbe> referenceMatch(GetParam().gameKind);
    ThinkTest::ProbeMatch<DecisionProbe> cellMatch(GetParam().gameKind);
    ThinkTest::ProbeMatch<DecisionProbe> quietMatch(GetParam().gameKind);
    ThinkTest::ProbeMatch<DecisionProbe> boardMatch(GetParam().gameKind);
    DecisionProbe* reference = referenceMatch.Brain();
    DecisionProbe* inCells = cellMatch.Brain();
    DecisionProbe* quietOnBoard = quietMatch.Brain();
    DecisionProbe* onBoard = boardMatch.Brain();
    ASSERT_TRUE(reference && inCells && quietOnBoard && onBoard);
    auto* fields = new GumoChainSimulateBase(referenceMatch.FirstPlayer());  // a work of the player
    ASSERT_EQ(fields->GetCellCount(), reference->CellCount());
    // The look-ahead tries every placement of the second piece after each of the first's.
    constexpr uint32_t kLookaheadEvery = 10;
    for (uint32_t seed = 0; seed < kFieldCount / 4; ++seed) {
        const std::vector<CompactCell> cells = SettledField(fields, seed);
        const bool lookahead = seed % kLookaheadEvery == 0;
        const DecisionProbe::Outcome expected = reference->Search(cells, seed, lookahead, Evaluation::kReference);
        const DecisionProbe::Outcome cellPlaced = inCells->Search(cells, seed, lookahead, Evaluation::kCellPlacements);
        const DecisionProbe::Outcome quietPlaced = quietOnBoard->Search(cells, seed, lookahead, Evaluation::kQuietBoardPlacements);
        const DecisionProbe::Outcome boardPlaced = onBoard->Search(cells, seed, lookahead, Evaluation::kBoardPlacements);
        ExpectSameDecision(expected, cellPlaced, seed);
        ExpectSameDecision(expected, quietPlaced, seed);
        ExpectSameDecision(expected, boardPlaced, seed);
        if (HasFatalFailure()) return;
        // Whatever reads the simulator between the search's portions finds the same cells and score.
        ASSERT_EQ(cellPlaced.simulatorAfterPortions, quietPlaced.simulatorAfterPortions) << "seed " << seed;
        ASSERT_EQ(cellPlaced.simulatorAfterPortions, boardPlaced.simulatorAfterPortions) << "seed " << seed;
    }
    EXPECT_EQ(inCells->GetBoardSearches() > 0, GetParam().fitsBoard);
    EXPECT_EQ(quietOnBoard->GetBoardPlacements() > 0, GetParam().fitsBoard);
    EXPECT_EQ(onBoard->GetBoardChains() > 0, GetParam().fitsBoard);
    EXPECT_EQ(inCells->GetBoardPlacements(), 0u);
    EXPECT_EQ(quietOnBoard->GetBoardChains(), 0u);
    // The placements left unscored, their slot keeping a chain that sends more, were met; the
    // reference scored every placement.
    EXPECT_EQ(onBoard->GetUnscoredShapes() > 0, GetParam().fitsBoard);
    EXPECT_EQ(inCells->GetUnscoredShapes() > 0, GetParam().fitsBoard);
    EXPECT_EQ(reference->GetUnscoredShapes(), 0u);
}

TEST_P(TriggerBoardTest, BrainLeavesNoCountOwedPastAPortionOfItsSearch) {
    // Two brains alike, whose owner's score takes a new pool after each portion: one before
    // its simulator is read, the other after. A count still owed when the portion ended would
    // be made on the new pool.
    ThinkTest::ProbeMatch<DecisionProbe> readFirstMatch(GetParam().gameKind);
    ThinkTest::ProbeMatch<DecisionProbe> changedFirstMatch(GetParam().gameKind);
    DecisionProbe* readFirst = readFirstMatch.Brain();
    DecisionProbe* changedFirst = changedFirstMatch.Brain();
    ASSERT_TRUE(readFirst && changedFirst);
    readFirst->ChangeOwnerPoolBetweenPortions(DecisionProbe::PoolChange::kAfterRead);
    changedFirst->ChangeOwnerPoolBetweenPortions(DecisionProbe::PoolChange::kBeforeRead);
    auto* fields = new GumoChainSimulateBase(readFirstMatch.FirstPlayer());  // a work of the player
    for (uint32_t seed = 0; seed < kFieldCount / 20; ++seed) {
        const std::vector<CompactCell> cells = SettledField(fields, seed);
        const bool lookahead = seed % 10 == 0;
        const DecisionProbe::Outcome expected = readFirst->Search(cells, seed, lookahead, Evaluation::kBoardPlacements);
        const DecisionProbe::Outcome found = changedFirst->Search(cells, seed, lookahead, Evaluation::kBoardPlacements);
        ExpectSameDecision(expected, found, seed);
        if (HasFatalFailure()) return;
        ASSERT_EQ(expected.simulatorAfterPortions, found.simulatorAfterPortions) << "seed " << seed;
    }
    EXPECT_EQ(readFirst->GetBoardSearches() > 0, GetParam().fitsBoard);
}

// The brain's charges of the field's groups, counted cell by cell: a group of n blobs, linked
// only in the play rows, costs (k >> 2) n^2 + k with k = (50 - w) 256, w the weight of its
// first blob in a scan row by row from the top, each row from the left.
int64_t ChargesCellByCell(const std::vector<CompactCell>& cells, int32_t columns, int32_t rows,
                          const std::vector<uint8_t>& weights) {
    constexpr int32_t kFirstPlayRow = 3;
    std::vector<uint8_t> seen(cells.size(), 0);
    std::vector<int32_t> open;
    int64_t result = 0;
    for (int32_t row = 1; row <= rows - 2; ++row) {
        for (int32_t column = 1; column <= columns - 2; ++column) {
            const int32_t first = row * columns + column;
            const uint8_t kind = cells[static_cast<size_t>(first)].kind;
            if (!Gumo::IsColorKind(kind) || seen[static_cast<size_t>(first)]) continue;
            int64_t n = 0;
            seen[static_cast<size_t>(first)] = 1;
            open.assign(1, first);
            while (!open.empty()) {
                const int32_t at = open.back();
                open.pop_back();
                ++n;
                if (at / columns < kFirstPlayRow) continue;
                for (const int32_t next : {at - columns, at + columns, at - 1, at + 1}) {
                    const int32_t r = next / columns;
                    const int32_t c = next % columns;
                    if (r < kFirstPlayRow || r > rows - 2 || c < 1 || c > columns - 2) continue;
                    if (cells[static_cast<size_t>(next)].kind != kind || seen[static_cast<size_t>(next)]) continue;
                    seen[static_cast<size_t>(next)] = 1;
                    open.push_back(next);
                }
            }
            const int32_t k = (50 - weights[static_cast<size_t>(first)]) * 256;
            result -= static_cast<int64_t>(k >> 2) * n * n + k;
        }
    }
    return result;
}

TEST_P(TriggerBoardTest, ChargesEachGroupByTheWeightOfItsFirstBlob) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    auto* fields = new GumoChainSimulateBase(match.FirstPlayer());  // a work of the player
    const int32_t columns = fields->GetColumnCount();
    const int32_t rows = fields->GetRowCount();
    Gumo::Think::TriggerBoard board;
    ASSERT_EQ(board.SetUp(columns, rows, fields->GetFloatCheckRow(), fields->GetMinGroup()), GetParam().fitsBoard);
    if (!GetParam().fitsBoard) return;
    // A weight of its own for each cell, so that charging a group by any blob but its first
    // shows; the board reads in one copy and is given the other with some scores.
    std::mt19937 random(GetParam().gameKind);
    std::vector<uint8_t> weights(static_cast<size_t>(columns * rows));
    for (uint8_t& weight : weights) weight = static_cast<uint8_t>(random() % 100);
    const std::vector<uint8_t> given = weights;
    ASSERT_TRUE(board.SetWeights(weights.data()));
    uint32_t scored = 0;
    for (uint32_t seed = 0; seed < kFieldCount; ++seed) {
        const std::vector<CompactCell> cells = SettledField(fields, seed);
        if (!board.Load(cells.data())) continue;
        ++scored;
        const int64_t expected = ChargesCellByCell(cells, columns, rows, weights);
        ASSERT_EQ(board.ConnectionScore(weights.data(), 512, false), expected) << "seed " << seed;
        ASSERT_EQ(board.ConnectionScore(given.data(), 512, false), expected) << "seed " << seed;
    }
    EXPECT_GT(scored, kFieldCount / 3);
}

// A settled field of the simulator's shape whose lowest rows are drawn, top row first: '.'
// empty, '1' to '4' a colour.
std::vector<CompactCell> DrawnField(GumoChainSimulateBase* simulator, const std::vector<std::string>& picture) {
    const int32_t columns = simulator->GetColumnCount();
    const int32_t rows = simulator->GetRowCount();
    std::vector<CompactCell> cells(static_cast<size_t>(columns * rows));
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = CompactCell{Gumo::kKindEmpty, 0, static_cast<uint16_t>(i)};
    auto at = [&](int32_t c, int32_t r) -> CompactCell& { return cells[static_cast<size_t>(c + r * columns)]; };
    for (int32_t r = 0; r < rows; ++r) at(0, r).kind = at(columns - 1, r).kind = Gumo::kKindWall;
    for (int32_t c = 0; c < columns; ++c) at(c, rows - 1).kind = Gumo::kKindWall;
    const auto firstRow = static_cast<int32_t>(rows - 1 - static_cast<int32_t>(picture.size()));
    for (size_t r = 0; r < picture.size(); ++r) {
        for (size_t c = 0; c < picture[r].size(); ++c) {
            if (picture[r][c] == '.') continue;
            at(static_cast<int32_t>(c) + 1, firstRow + static_cast<int32_t>(r)).kind = static_cast<uint8_t>(picture[r][c] - '0');
        }
    }
    simulator->LoadCells(cells.data());
    simulator->RelinkAll(simulator->GetCells());
    return {simulator->GetCells(), simulator->GetCells() + simulator->GetCellCount()};
}

// The best trigger the searcher finds on the cells it holds, and the board's for the same cells
// as the scorer reads it (left empty when the board does not answer).
struct BestTriggers {
    TriggerRecord expected{};
    TriggerRecord found{};
    bool boardAnswered = false;
};

// A searcher of best triggers and a scorer of the board's answers, works of the player (freed
// with it), and the board set up for their field when it fits.
struct DrawnSearch {
    explicit DrawnSearch(Gumo::Player::GumoPlayerBase* player)
        : searcher(new GumoChainSimulateBase(player)), scorer(new GumoChainSimulateBase(player)) {
        searcher->SetBestTriggerOnly(true);
        fits = board.SetUp(searcher->GetColumnCount(), searcher->GetRowCount(), searcher->GetFloatCheckRow(),
                           searcher->GetMinGroup());
    }

    BestTriggers FindBest(const std::vector<CompactCell>& cells) {
        BestTriggers best;
        (void)searcher->FindBestTriggerHere(&best.expected);
        Gumo::Think::TriggerBoard::Answer answer;
        best.boardAnswered = board.Load(cells.data()) && board.FindBestTrigger(&answer);
        if (best.boardAnswered) scorer->AnswerTrigger(answer, &best.found);
        return best;
    }

    GumoChainSimulateBase* searcher;
    GumoChainSimulateBase* scorer;
    Gumo::Think::TriggerBoard board;
    bool fits = false;
};

struct LateTriggerCase {
    const char* name;
    std::vector<std::string> picture;
    uint8_t chain;
};

// Fields where a trigger found after a shorter one sets off as many steps as the blobs left
// by its own erase could make groups at all: a search that gives up on trials that cannot
// beat the best must still play this one out.
TEST_P(TriggerBoardTest, FindsALaterTriggerThatUsesEveryGroupTheBlobsCouldMake) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    DrawnSearch search(match.FirstPlayer());
    SKIP_WHERE_THE_FIELD_RIGHTLY_DOES_NOT_FIT(search.fits);
    ASSERT_EQ(search.searcher->GetMinGroup(), 4);
    // The blob on top of the first column is tried first and erases alone; the one below it
    // lets it fall onto the group it completes.
    const LateTriggerCase cases[] = {
        {"one group left", {"1.....", "2.....", "111..."}, 2},
        {"two groups left, one of them fallen", {"1.3...", "2.3...", "11133."}, 3},
    };
    for (const LateTriggerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CompactCell> cells = DrawnField(search.searcher, c.picture);
        search.searcher->LoadCells(cells.data());
        const BestTriggers best = search.FindBest(cells);
        ASSERT_EQ(best.expected.chain, c.chain);
        ASSERT_TRUE(best.boardAnswered);
        EXPECT_EQ(Describe(best.found), Describe(best.expected));
    }
}

// The seeded fields hold four colours: each of the five must set off the same trigger.
TEST_P(TriggerBoardTest, FindsTheSameTriggerInEveryColour) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    DrawnSearch search(match.FirstPlayer());
    SKIP_WHERE_THE_FIELD_RIGHTLY_DOES_NOT_FIT(search.fits);
    ASSERT_EQ(search.searcher->GetMinGroup(), 4);
    for (char colour = '1'; colour <= '5'; ++colour) {
        SCOPED_TRACE(std::string("colour ") + colour);
        // The other colour's blob under the top one lets it fall onto the three below.
        const char other = colour == '5' ? '1' : static_cast<char>(colour + 1);
        const std::vector<CompactCell> cells =
            DrawnField(search.searcher, {std::string(1, colour) + ".....", std::string(1, other) + ".....", std::string(3, colour) + "..."});
        const BestTriggers best = search.FindBest(cells);
        ASSERT_EQ(best.expected.chain, 2);
        ASSERT_TRUE(best.boardAnswered);
        EXPECT_EQ(Describe(best.found), Describe(best.expected));
    }
}

// A trial whose grown blob links to a blob of a group tried before leaves that link behind when
// it erases; here the blob falls with the erase, losing its links, and another blob lands where it
// was and joins a group in the next step: the board must not take that for the leftover link and
// refuse the field.
TEST_P(TriggerBoardTest, AnswersWhenTheBlobWithALeftoverLinkFalls) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    DrawnSearch search(match.FirstPlayer());
    SKIP_WHERE_THE_FIELD_RIGHTLY_DOES_NOT_FIT(search.fits);
    ASSERT_EQ(search.searcher->GetMinGroup(), 4);
    // The ones of the first column grow up beside the pair of ones tried before them; the
    // garbage goes with them, the pair falls, and the four above it lands beside the other four.
    const std::vector<CompactCell> cells = DrawnField(search.searcher, {".4....", ".1....", ".14...", "163...", "112..."});
    const BestTriggers best = search.FindBest(cells);
    ASSERT_TRUE(best.boardAnswered);
    EXPECT_EQ(Describe(best.found), Describe(best.expected));
}

struct GarbageStepCase {
    const char* name;
    // '6' plain garbage.
    std::vector<std::string> picture;
    // Blobs dropped from row 1 as a placement, a column and kind each; none: the field's best
    // trigger is searched.
    std::vector<std::pair<int32_t, uint8_t>> drops;
};

// A step that erases two groups at once takes the plain garbage beside each of them: with any of
// it left the field is not cleared. The groups lie in one half of the board's columns, or one in
// each.
TEST_P(TriggerBoardTest, ErasesTheGarbageBesideEveryGroupOfAStep) {
    ThinkTest::ProbeMatch<DecisionProbe> match(GetParam().gameKind);
    // A work of the player that simulates placements, beside the search's.
    auto* simulator = new GumoChainSimulateBase(match.FirstPlayer());
    DrawnSearch search(match.FirstPlayer());
    SKIP_WHERE_THE_FIELD_RIGHTLY_DOES_NOT_FIT(search.fits);
    Gumo::Think::TriggerBoard& board = search.board;
    ASSERT_EQ(simulator->GetMinGroup(), 4);
    ASSERT_GE(simulator->GetColumnCount() - 2, 6);
    // The trigger's threes (a piece reaches them from the right, where the garbage holds it)
    // let the one and the two above them fall onto their columns' threes.
    const std::vector<std::string> fallenPair = {"6.....", "12....", "33....", "12....", "126...", "126..."};
    const GarbageStepCase cases[] = {
        {"a trigger's fallen groups side by side", fallenPair, {}},
        {"a placement's groups in one half", {"6..6..", "1..2..", "1..2..", "1..2.."}, {{2, 1}, {3, 2}}},
        {"a placement's groups in both halves", {"6...6.", "1...2.", "1...2.", "1...2."}, {{2, 1}, {6, 2}}},
    };
    for (const GarbageStepCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CompactCell> cells = DrawnField(simulator, c.picture);
        if (c.drops.empty()) {
            search.searcher->LoadCells(cells.data());
            const BestTriggers best = search.FindBest(cells);
            ASSERT_EQ(best.expected.chain, 2);
            ASSERT_EQ(best.expected.empty, 1);
            ASSERT_TRUE(best.boardAnswered);
            EXPECT_EQ(Describe(best.found), Describe(best.expected));
            continue;
        }
        ASSERT_TRUE(board.KeepField(cells.data(), 0));
        board.BeginPlacement(0);
        for (const auto& [column, kind] : c.drops) {
            ASSERT_EQ(board.DropBlob(column, 1, kind), simulator->DropKind(column, 1, kind));
        }
        uint32_t attack = 0;
        int32_t penalty = 0;
        ASSERT_EQ(simulator->Simulate(0, &attack, &penalty), 1);
        ASSERT_EQ(simulator->WasAllClear(), 1);
        Gumo::Think::TriggerBoard::Answer played;
        ASSERT_TRUE(board.PlayPlacementChain(&played));
        EXPECT_EQ(played.chain, 1);
        EXPECT_EQ(played.eraseCount, 2);
        EXPECT_EQ(played.empty, 1);
        for (int32_t column = 1; column < simulator->GetColumnCount() - 1; ++column) {
            for (int32_t row = 0; row < simulator->GetRowCount() - 1; ++row) {
                const CompactCell& cell = simulator->GetCells()[column + row * simulator->GetColumnCount()];
                EXPECT_EQ(board.IsFilled(column, row), cell.kind != Gumo::kKindEmpty) << column << ", " << row;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RuleSets, TriggerBoardTest,
                         ::testing::Values(RuleCase{"Versus", 1, true}, RuleCase{"Normal", Gumo::kKindNormal, true},
                                           RuleCase{"Fever", Gumo::kKindFever, true},
                                           RuleCase{"Small", Gumo::kKindSmall, false}),
                         [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

}  // namespace
