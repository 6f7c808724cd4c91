// Field steps of a four-block field with a piece in play and with a line clear, counting
// every allocation (global new and the application allocator), and the spin-slot finder on
// a fixed stack.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/memory/allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "src/game/klotan/chain_simulate/entertainment.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/operate/klotan_operate.h"
#include "src/game/klotan/shape_table.h"
#include "tests/src/game/klotan/support/klotan_match.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/counting_allocator.h"

namespace {

// The application allocator, counted: tasks, works and models of the rules come from it.
test_support::CountingAllocator g_counting;
qel::fnd::IAllocator* g_holder = &g_counting;

void PublishCountingAllocator() {
    if (rk::fnd::GetGlobalAllocatorHolder() == nullptr) rk::fnd::SetGlobalAllocatorHolder(&g_holder);
}

// Every allocation so far: global new and the application allocator.
uint64_t AllocationCount() { return test_support::GlobalNewCount() + g_counting.Allocations(); }

// Attacks go nowhere: the benchmark measures the field, not a projectile's flight.
class NullFire : public Gumo::Fire::IManager {
public:
    void FireAttack(Gumo::Player::GumoPlayerBase*, uint32_t, const Gumo::ChainAttackRecord&, uint32_t, uint32_t) override {}
    void FireAtTarget(Gumo::Player::GumoPlayerBase*, const Gumo::ChainAttackRecord&, uint32_t, uint32_t) override {}
};

// The stand-ins record what the rules ask of them; room for that is made up front.
void ReserveRecords(KlotanTest::Match& match) {
    match.effect->calls.reserve(1u << 20);
    match.mode.sounds.reserve(1u << 20);
    match.mode.voices.reserve(1u << 16);
    match.manager.stages.reserve(1u << 20);
    match.manager.statuses.reserve(1u << 20);
    match.manager.messages.reserve(1u << 20);
    match.manager.actions.reserve(1u << 16);
}

void BM_FieldStepPieceInPlay(benchmark::State& state) {
    PublishCountingAllocator();
    KlotanTest::MatchOptions options;
    options.seats = 1;
    options.realOperate = true;
    KlotanTest::Match match(options);
    NullFire fire;
    Gumo::Fire::IManager::SetCurrent(&fire);
    ReserveRecords(match);
    match.RunUntilControl(0);
    match.Tick();
    Klotan::Field::KlotanFieldClassic& field = *match[0].field;
    Klotan::Operate::Base& operate = *match[0].operate;
    const uint64_t before = AllocationCount();
    uint64_t ticks = 0;
    for (auto _ : state) {
        // The piece is lifted back before it lands, so every tick is a tick of free fall.
        Klotan::KlotanPiece* piece = field.GetCurrentPiece();
        if (piece && piece->GetRow() < 8) {
            piece->SetPosition(piece->GetColumn(), 19);
            operate.SetRow(Klotan::Operate::FlipRow(19));
        }
        match.Tick();
        ++ticks;
    }
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before) / static_cast<double>(ticks ? ticks : 1));
    Gumo::Fire::IManager::SetCurrent(nullptr);
}
BENCHMARK(BM_FieldStepPieceInPlay);

void BM_FieldStepLineClear(benchmark::State& state) {
    PublishCountingAllocator();
    KlotanTest::MatchOptions options;
    options.seats = 1;
    KlotanTest::Match match(options);
    NullFire fire;
    Gumo::Fire::IManager::SetCurrent(&fire);
    ReserveRecords(match);
    const std::vector<std::string> stack = {"XXXXXXXXX.", "XXXXXXXXX.", "XXXXXXXXX.", "XXXXXXXXX.", "X........."};
    match.RunUntilControl(0);
    uint64_t ticks = 0;
    uint64_t clears = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        match[0].field->GetPlayfield()->Clear();
        match.LoadRows(0, stack);
        state.ResumeTiming();
        const uint64_t before = AllocationCount();
        ticks += match.Place(0, [](Klotan::Field::KlotanFieldClassic& f) {
            f.SpawnPiece({Klotan::kPieceI, -1}, true);
            f.GetCurrentPiece()->SetRotation(1);
            f.GetCurrentPiece()->SetPosition(9, 2);
            f.LockInPlace();
        });
        allocations += AllocationCount() - before;
        ++clears;
    }
    state.counters["ticks_per_clear"] = benchmark::Counter(static_cast<double>(ticks) / static_cast<double>(clears));
    state.counters["ticks"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    state.counters["allocs_per_clear"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(clears));
    state.counters["allocs_per_tick"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(ticks));
    Gumo::Fire::IManager::SetCurrent(nullptr);
}
BENCHMARK(BM_FieldStepLineClear);

void BM_SpinSlotFinder(benchmark::State& state) {
    Klotan::KlotanPlayfield field(10, 40, 20);
    const char* rows[] = {"XXXXXXXXX.", "XXXXXXXX.X", "XXXXXXX.XX", "XXXX.XXXXX", "XXX...XXXX", "...X......"};
    for (int32_t r = 0; r < 6; ++r) {
        for (int32_t c = 0; c < 10; ++c) field.SetCell(c, r, rows[r][c] == 'X' ? 9 : -1);
    }
    uint32_t lines = 0;
    for (auto _ : state) {
        const Klotan::ChainSimulate::SpinSlotResult result = Klotan::ChainSimulate::Entertainment::Search(field);
        lines += result.expectedLines;
        benchmark::DoNotOptimize(result);
    }
    benchmark::DoNotOptimize(lines);
}
BENCHMARK(BM_SpinSlotFinder);

void BM_SpinSlotFinderNoSlot(benchmark::State& state) {
    Klotan::KlotanPlayfield field(10, 40, 20);
    for (int32_t r = 0; r < 12; ++r) {
        for (int32_t c = 0; c < 10; ++c) field.SetCell(c, r, c == (r * 3) % 10 ? -1 : 9);
    }
    for (auto _ : state) benchmark::DoNotOptimize(Klotan::ChainSimulate::Entertainment::Search(field));
}
BENCHMARK(BM_SpinSlotFinderNoSlot);

}  // namespace
