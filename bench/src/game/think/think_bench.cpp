// The computer brains' cost: placements and whole decisions of the blob brain on fields of
// three fillings (with its trigger searches on its own board and on the simulator), the frames a
// search spreads over, a plain full enumeration of the same scoring that must choose the same
// placements, the board's trigger search and connection score on seeded fields, the mixed
// field's connection score on its bit planes and by the walk over its cells, the four-block
// brain's placement search on playfields of three fillings, and a four-block marathon at the top
// level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/gumo/gumo_chain_simulate.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/gumo_types.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/playfield_interface.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/think_factory.h"
#include "src/game/think/gumo_think_base.h"
#include "src/game/klogumo/klotan_playfield.h"
#include "src/game/think/klotan_think_classic.h"
#include "src/game/think/linked_group_score.h"
#include "src/game/think/think_registration.h"
#include "src/game/think/trigger_board.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "tests/src/game/gumo/support/seeded_cells.h"

namespace {

constexpr int32_t kVersusKind = 1;
constexpr int32_t kMarathonKind = 12;
constexpr uint8_t kWall = 20;

// A blob brain whose search runs on fields made here.
class BenchBrain final : public Gumo::Think::Base {
public:
    using Base::Base;

    // Stacks of `height` blobs in every column, coloured so that no two neighbours match
    // (nothing is linked and nothing erases).
    void LoadStacks(int32_t height) {
        for (Cell& cell : workCells_) {
            const int32_t c = cell.index % columns_;
            const int32_t r = cell.index / columns_;
            uint8_t kind = 0;
            if (c == 0 || c == columns_ - 1 || r == rows_ - 1) kind = kWall;
            else if (r >= rows_ - 1 - height) kind = static_cast<uint8_t>((c + 2 * r) % 4 + 1);
            cell = Cell{kind, 0, cell.index};
        }
        for (Gumo::Next::Piece& piece : pieces_) {
            piece = Gumo::Next::Piece{};
            piece.word = 0x200;
        }
        pieces_[0].colour[0] = 1;
        pieces_[0].colour[1] = 2;
        pieces_[1].colour[0] = 3;
        pieces_[1].colour[1] = 3;
        CountColumnSpace();
    }
    // The same stacks with three linked blobs of a colour on each, so that most placements
    // complete a group and set off a chain.
    void LoadReadyGroups(int32_t height) {
        LoadStacks(height);
        constexpr int32_t kGroupHeight = 3;
        const int32_t top = rows_ - 1 - height - kGroupHeight;
        uint8_t left = 0;
        for (int32_t c = 1; c <= columns_ - 2; ++c) {
            const uint8_t below = workCells_[static_cast<size_t>(c + (top + kGroupHeight) * columns_)].kind;
            uint8_t kind = 1;
            while (kind == below || kind == left) ++kind;
            for (int32_t r = top; r < top + kGroupHeight; ++r) workCells_[static_cast<size_t>(c + r * columns_)].kind = kind;
            left = kind;
        }
        simulator_->LoadCells(workCells_.data());
        simulator_->RelinkAll(simulator_->GetCells());
        std::copy(simulator_->GetCells(), simulator_->GetCells() + workCells_.size(), workCells_.begin());
        CountColumnSpace();
    }
    [[nodiscard]] uint32_t BoardChains() const { return GetBoardChains(); }
    void SetLookahead(bool on) {
        if (on) params_.flags |= kLookahead;
        else params_.flags &= static_cast<uint16_t>(~kLookahead);
        lookahead_ = on && !lookaheadCells_.empty() ? 1 : 0;
        stepBudget_ = !lookahead_ ? 1 : (blobCount_ > 11 ? 24 : 12);
    }
    // The budgeted search, one portion per call as the player steps it; answers the calls.
    uint32_t SearchInPortions() {
        ClearTable();
        state_ = kBeginSearch;
        decisionReady_ = 0;
        uint32_t portions = 0;
        while (!decisionReady_) {
            Run();
            ++portions;
        }
        return portions;
    }
    // Every column and rotation in one loop, scored by the same evaluation; answers the
    // placements tried.
    uint32_t SearchPlainly() {
        ClearTable();
        BeginSearch();
        SelectPiece(0);
        uint32_t placements = 0;
        for (column_ = 1; column_ <= lastColumn_; ++column_) {
            rotation_ = 0;
            for (;;) {
                const bool skip = NextRotation();
                if (rotation_ > rotationCount_) break;
                if (skip || !PlaceCandidate(true)) continue;
                for (Gumo::Think::ThinkCandidate& record : evalRecords_) record.Clear();
                discard_ = 0;
                EvaluatePlacement();
                ++placements;
            }
        }
        return placements;
    }
    [[nodiscard]] std::array<Gumo::Think::ThinkCandidate, kCandidateCount> Table() const { return candidates_; }
    void SetRandom(uint32_t state) { random_ = state; }

private:
    // Each search starts afresh: the board remembers no board searched in the one before.
    void ClearTable() {
        for (Gumo::Think::ThinkCandidate& candidate : candidates_) candidate.Clear();
        triggerBoard_.ForgetSearches();
    }
};

bool SameTable(const std::array<Gumo::Think::ThinkCandidate, Gumo::Think::Base::kCandidateCount>& a,
               const std::array<Gumo::Think::ThinkCandidate, Gumo::Think::Base::kCandidateCount>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].cell != b[i].cell || a[i].flags != b[i].flags || a[i].shapeScore != b[i].shapeScore ||
            a[i].attack != b[i].attack) {
            return false;
        }
    }
    return true;
}

Gumo::Think::IBase* MakeBenchBrain(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& params,
                                   uint32_t seed, void* context) {
    auto* made = static_cast<BenchBrain**>(context);
    auto* brain = new BenchBrain(player, params, seed);
    if (player->GetPlayerIndex() == 0) *made = brain;
    return brain;
}

// A versus match whose first seat is a level-9 bench brain, built and started.
class BrainStage {
public:
    BrainStage() {
        GameState::Reset();
        for (uint32_t p = 0; p < 2; ++p) {
            GameState::PlayerSetup* setup = GetPlayerSetup(&p);
            setup->control = static_cast<uint16_t>((p + 1) << 3);
            setup->gumoLevel = static_cast<uint16_t>(11 << 2);  // level 9 through handicap 0
        }
        Gumo::Think::ThinkMakers makers;
        makers.makeBlob = &MakeBenchBrain;
        makers.context = &brain_;
        Gumo::Think::SetThinkMakers(makers);
        Gumo::P2P::HeadlessMatch::Setup setup;
        setup.gameKind = kVersusKind;
        setup.playContext = 0;
        match_ = std::make_unique<Gumo::P2P::HeadlessMatch>(setup);
        for (int frame = 0; frame < 2000 && brain_ == nullptr; ++frame) match_->Step();
    }
    ~BrainStage() {
        match_.reset();
        Gumo::Think::SetThinkMakers(Gumo::Think::ThinkMakers{});
    }
    [[nodiscard]] BenchBrain* Brain() const { return brain_; }
    [[nodiscard]] Gumo::Player::GumoPlayerBase* FirstPlayer() const {
        Gumo::Manager* manager = match_->GetScene()->GetManager();
        return manager ? manager->GetPlayerRaw(0) : nullptr;
    }

private:
    BenchBrain* brain_ = nullptr;
    std::unique_ptr<Gumo::P2P::HeadlessMatch> match_;
};

// Field fillings: empty, middle (5 rows) and crowded (9 of 12 rows).
constexpr int32_t kHeights[] = {0, 5, 9};

void BM_BlobPlacement(benchmark::State& state) {
    BrainStage stage;
    BenchBrain* brain = stage.Brain();
    if (brain == nullptr) {
        state.SkipWithError("no brain");
        return;
    }
    brain->LoadStacks(kHeights[state.range(0)]);
    brain->SetLookahead(false);
    uint64_t placements = 0;
    for (auto _ : state) placements += brain->SearchPlainly();
    state.SetItemsProcessed(static_cast<int64_t>(placements));
    state.counters["us_per_placement"] = benchmark::Counter(
        static_cast<double>(placements), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_BlobPlacement)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A whole decision with the two-piece look-ahead at its largest budget on the field `load`
// leaves, and the player steps it takes to be ready: all on the simulator, as before the
// board (second argument 0); its trigger searches and the placements erasing nothing on the
// brain's board, the chains of the others simulated on the cells (1); or those chains played
// on the board too (2).
template <typename Load>
void DecideInPortions(benchmark::State& state, Load load) {
    BrainStage stage;
    BenchBrain* brain = stage.Brain();
    if (brain == nullptr) {
        state.SkipWithError("no brain");
        return;
    }
    load(brain, kHeights[state.range(0)]);
    brain->SetLookahead(true);
    brain->SetReferenceEvaluation(state.range(1) == 0);
    brain->SetBoardChains(state.range(1) == 2);
    uint32_t frames = 0;
    for (auto _ : state) frames = brain->SearchInPortions();
    state.counters["frames_to_decision"] = frames;
    state.counters["board_chains"] = brain->BoardChains();
}

void BM_BlobDecisionWithLookahead(benchmark::State& state) {
    DecideInPortions(state, [](BenchBrain* brain, int32_t height) { brain->LoadStacks(height); });
}
// Nothing erases on these stacks: the board's chains are not measured here.
BENCHMARK(BM_BlobDecisionWithLookahead)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"filling", "board"})
    ->Unit(benchmark::kMillisecond);

// The stacks topped with groups that most placements complete.
void BM_BlobDecisionSettingOffChains(benchmark::State& state) {
    DecideInPortions(state, [](BenchBrain* brain, int32_t height) { brain->LoadReadyGroups(height); });
}
BENCHMARK(BM_BlobDecisionSettingOffChains)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"filling", "board"})
    ->Unit(benchmark::kMillisecond);

// The budgeted search must store exactly what a plain enumeration of the same scoring does.
void BM_BlobSearchMatchesPlainEnumeration(benchmark::State& state) {
    BrainStage stage;
    BenchBrain* brain = stage.Brain();
    if (brain == nullptr) {
        state.SkipWithError("no brain");
        return;
    }
    brain->LoadStacks(kHeights[state.range(0)]);
    brain->SetLookahead(false);
    uint32_t frames = 0;
    for (auto _ : state) {
        brain->SetRandom(7);
        frames = brain->SearchInPortions();
        const auto budgeted = brain->Table();
        brain->SetRandom(7);
        (void)brain->SearchPlainly();
        if (!SameTable(budgeted, brain->Table())) {
            state.SkipWithError("the budgeted search chose other placements than the plain enumeration");
            return;
        }
    }
    state.counters["frames_to_decision"] = frames;
}
BENCHMARK(BM_BlobSearchMatchesPlainEnumeration)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Fields as a placement leaves them: columns of random heights and colours, garbage now and
// then, linked and settled by the simulator. More fields than the simulator's table of recent
// searches holds, so that its answers come from searching, as in a match.
std::vector<Gumo::ChainSimulate::CompactCell> SeededField(Gumo::ChainSimulate::GumoChainSimulateBase* simulator,
                                                          uint32_t seed) {
    using Gumo::ChainSimulate::CompactCell;
    const int32_t columns = simulator->GetColumnCount();
    const int32_t rows = simulator->GetRowCount();
    std::mt19937 random(seed);
    std::vector<CompactCell> cells(static_cast<size_t>(columns * rows));
    for (size_t i = 0; i < cells.size(); ++i) {
        const int32_t c = static_cast<int32_t>(i) % columns;
        const int32_t r = static_cast<int32_t>(i) / columns;
        cells[i] = CompactCell{0, 0, static_cast<uint16_t>(i)};
        if (c == 0 || c == columns - 1 || r == rows - 1) cells[i].kind = kWall;
    }
    for (int32_t c = 1; c <= columns - 2; ++c) {
        const int32_t height = static_cast<int32_t>(random() % 11);
        for (int32_t k = 0; k < height; ++k) {
            const bool garbage = random() % 10 == 0;
            cells[static_cast<size_t>(c + (rows - 2 - k) * columns)].kind =
                garbage ? static_cast<uint8_t>(Gumo::kKindOjama) : static_cast<uint8_t>(1 + random() % 4);
        }
    }
    simulator->LoadCells(cells.data());
    simulator->RelinkAll(simulator->GetCells());
    (void)simulator->ApplyGravity(simulator->GetCells());
    return {simulator->GetCells(), simulator->GetCells() + simulator->GetCellCount()};
}

// Seeded fields of a placement, the simulator that made them (a work of the stage's first
// player: freed with it) and a board set up for their shape.
struct SeededBoard {
    static constexpr uint32_t kFields = 1024;
    BrainStage stage;
    Gumo::ChainSimulate::GumoChainSimulateBase* simulator = nullptr;
    std::vector<std::vector<Gumo::ChainSimulate::CompactCell>> fields;
    Gumo::Think::TriggerBoard board;

    [[nodiscard]] bool Make() {
        Gumo::Player::GumoPlayerBase* player = stage.FirstPlayer();
        if (player == nullptr) return false;
        simulator = new Gumo::ChainSimulate::GumoChainSimulateBase(player);
        for (uint32_t i = 0; i < kFields; ++i) fields.push_back(SeededField(simulator, i));
        (void)board.SetUp(simulator->GetColumnCount(), simulator->GetRowCount(), simulator->GetFloatCheckRow(),
                          simulator->GetMinGroup());
        return true;
    }
};

// The best-trigger search of a placement's field, on the brain's board (argument 1, its chain
// counted by the simulator's score) or on the simulator (0).
void BM_BlobBestTrigger(benchmark::State& state) {
    SeededBoard seeded;
    if (!seeded.Make()) {
        state.SkipWithError("no player");
        return;
    }
    Gumo::ChainSimulate::GumoChainSimulateBase* simulator = seeded.simulator;
    simulator->SetBestTriggerOnly(true);
    Gumo::Think::TriggerBoard& board = seeded.board;
    // The fields come round again each time: every one is searched, none answered from memory.
    board.SetReferenceSearch(true);
    const bool onBoard = state.range(0) != 0;
    uint64_t searches = 0;
    uint64_t answered = 0;
    uint64_t chains = 0;
    for (auto _ : state) {
        for (const auto& cells : seeded.fields) {
            Gumo::ChainSimulate::TriggerRecord trigger{};
            Gumo::Think::TriggerBoard::Answer answer;
            if (onBoard && board.Load(cells.data()) && board.FindBestTrigger(&answer)) {
                simulator->AnswerTrigger(answer, &trigger);
                ++answered;
            } else {
                simulator->LoadCells(cells.data());
                (void)simulator->FindBestTriggerHere(&trigger);
            }
            chains += trigger.chain;
            ++searches;
        }
    }
    benchmark::DoNotOptimize(chains);
    state.counters["us_per_search"] = benchmark::Counter(
        static_cast<double>(searches), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
    state.counters["board_share"] = static_cast<double>(answered) / static_cast<double>(std::max<uint64_t>(searches, 1));
}
BENCHMARK(BM_BlobBestTrigger)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The connection score of a placement's field on the brain's board, with the diagonals
// (argument 1) or without.
void BM_BlobConnectionScore(benchmark::State& state) {
    SeededBoard seeded;
    if (!seeded.Make()) {
        state.SkipWithError("no player");
        return;
    }
    const Gumo::ChainSimulate::GumoChainSimulateBase* simulator = seeded.simulator;
    Gumo::Think::TriggerBoard& board = seeded.board;
    // A weight a row, as a template mostly has.
    std::vector<uint8_t> weights(static_cast<size_t>(simulator->GetCellCount()));
    for (size_t i = 0; i < weights.size(); ++i) weights[i] = static_cast<uint8_t>(i / static_cast<size_t>(simulator->GetColumnCount()));
    (void)board.SetWeights(weights.data());
    // The fields come round again each time: every one is scored, none answered from memory.
    board.SetReferenceSearch(true);
    const bool diagonal = state.range(0) != 0;
    uint64_t scores = 0;
    int64_t total = 0;
    for (auto _ : state) {
        for (const auto& cells : seeded.fields) {
            if (!board.Load(cells.data())) continue;
            total += board.ConnectionScore(weights.data(), 512, diagonal);
            ++scores;
        }
    }
    benchmark::DoNotOptimize(total);
    state.counters["per_score"] = benchmark::Counter(static_cast<double>(scores),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BlobConnectionScore)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A seeded field of the mixed field's shape with four-block cells among the blobs, each blob
// linked to its like neighbours in the scored rows, so that its links pair up.
std::vector<Gumo::ChainSimulate::CompactCell> LinkedMixedField(uint32_t seed, int32_t columns, int32_t rows) {
    using Gumo::ChainSimulate::CompactCell;
    const auto filling = static_cast<GumoTest::Filling>(1 + seed % 3);
    std::vector<CompactCell> cells =
        GumoTest::MakeSeededCells(filling, seed, columns, rows, static_cast<uint8_t>(KloGumo::kKindBlockCell));
    auto like = [&](int32_t c, int32_t r, uint8_t kind) {
        return c >= 1 && c <= columns - 2 && r >= 1 && r <= rows - 2 && cells[static_cast<size_t>(c + r * columns)].kind == kind;
    };
    for (int32_t r = 1; r <= rows - 2; ++r) {
        for (int32_t c = 1; c <= columns - 2; ++c) {
            CompactCell& cell = cells[static_cast<size_t>(c + r * columns)];
            if (!Gumo::IsColorKind(cell.kind)) continue;
            cell.flags = static_cast<uint8_t>((like(c, r + 1, cell.kind) ? Gumo::kLinkDown : 0) |
                                              (like(c, r - 1, cell.kind) ? Gumo::kLinkUp : 0) |
                                              (like(c + 1, r, cell.kind) ? Gumo::kLinkRight : 0) |
                                              (like(c - 1, r, cell.kind) ? Gumo::kLinkLeft : 0));
        }
    }
    return cells;
}

// The connection score of a mixed field whose links pair up, on its bit planes (argument 1)
// or by the walk over its cells (0).
void BM_MixedConnectionScore(benchmark::State& state) {
    constexpr int32_t kColumns = 10;
    constexpr int32_t kRows = 23;
    constexpr uint32_t kFields = 256;
    std::vector<std::vector<Gumo::ChainSimulate::CompactCell>> fields;
    for (uint32_t seed = 0; seed < kFields; ++seed) fields.push_back(LinkedMixedField(seed, kColumns, kRows));
    // A weight a row, as a template mostly has.
    std::vector<uint8_t> weights(static_cast<size_t>(kColumns * kRows));
    for (size_t i = 0; i < weights.size(); ++i) weights[i] = static_cast<uint8_t>(i / kColumns);
    const bool onPlanes = state.range(0) != 0;
    const Gumo::Think::LinkedGroupScore::Terms terms{weights.data(), 512, true};
    uint64_t scores = 0;
    int64_t total = 0;
    for (auto _ : state) {
        for (const auto& cells : fields) {
            Gumo::Think::LinkedGroupScore score;
            const bool scored = onPlanes ? score.Score(cells.data(), kColumns, kRows, terms, &total)
                                         : score.ScoreByWalk(cells.data(), kColumns, kRows, terms, &total);
            scores += scored ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(total);
    state.counters["per_score"] = benchmark::Counter(static_cast<double>(scores),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixedConnectionScore)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The top-level four-block brain without a player, searching its own playfield.
class KlotanBenchBrain final : public Klotan::Think::Classic {
public:
    KlotanBenchBrain() : Classic(nullptr, Level(), 1) { level_.comType = 1; }

    static Gumo::Think::KlotanThinkParams Level() {
        Gumo::Think::KlotanThinkParams level = Gumo::Think::GetKlotanThinkRow(9);
        level.flags = kSlides;
        return level;
    }
    // Ragged stacks of `height` rows on average, each column with a hole two rows down.
    void LoadStacks(int32_t height) {
        work_->Clear();
        for (int32_t c = 0; c < width_; ++c) {
            const int32_t top = height == 0 ? 0 : height + (c * 7) % 5 - 2;
            for (int32_t r = 0; r < top; ++r) {
                if (r != top - 3) work_->SetCell(c, r, (c + r) % 7);
            }
        }
    }
};

// Every placement of each of the seven piece types (slides included) on an empty, a middle
// (8 rows) and a crowded (15 of 20 rows) playfield; the second argument 0 scores every
// placement on the trial field, as the reference evaluation does.
void BM_KlotanPlacementSearch(benchmark::State& state) {
    constexpr int32_t kStackHeights[] = {0, 8, 15};
    constexpr int32_t kPieceTypes = 7;
    KlotanBenchBrain brain;
    brain.LoadStacks(kStackHeights[state.range(0)]);
    brain.SetReferenceEvaluation(state.range(1) == 0);
    int64_t searches = 0;
    for (auto _ : state) {
        for (int32_t type = 0; type < kPieceTypes; ++type) {
            benchmark::DoNotOptimize(brain.EvaluateAll(type));
            ++searches;
        }
    }
    state.counters["us_per_search"] = benchmark::Counter(
        static_cast<double>(searches), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_KlotanPlacementSearch)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A marathon game of the strongest four-block brain: the rows it clears before its field
// is over, or within the argument's minutes of game time.
void BM_KlotanMarathonLines(benchmark::State& state) {
    const uint32_t kFrameLimit = static_cast<uint32_t>(60 * 60 * state.range(0));
    uint32_t lines = 0;
    uint32_t frames = 0;
    for (auto _ : state) {
        GameState::Reset();
        const uint32_t seat = 0;
        GameState::PlayerSetup* setup = GetPlayerSetup(&seat);
        setup->control = 1 << 3;
        setup->klotLevel = static_cast<uint16_t>(0x4000 | 11);  // level 9 through handicap 0
        Gumo::Think::RegisterBrains();
        Gumo::P2P::HeadlessMatch::Setup matchSetup;
        matchSetup.gameKind = kMarathonKind;
        matchSetup.playContext = 0;
        matchSetup.playerCount = 1;
        matchSetup.seed = 3;
        Gumo::P2P::HeadlessMatch match(matchSetup);
        for (frames = 0; frames < kFrameLimit && !match.HasLeft(); ++frames) {
            match.Step();
            Gumo::Manager* manager = match.GetScene()->GetManager();
            const Gumo::Player::GumoPlayerBase* player = manager ? manager->GetPlayerRaw(0) : nullptr;
            if (player == nullptr) continue;
            if (player->GetScore() != nullptr) lines = player->GetScore()->GetExtraTotal();
            if (player->IsFieldOver()) break;
        }
        Gumo::Think::SetThinkMakers(Gumo::Think::ThinkMakers{});
    }
    state.counters["lines"] = lines;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_KlotanMarathonLines)->Arg(10)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
