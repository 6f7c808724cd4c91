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

namespace {
std::atomic<uint64_t> g_allocations{0};
}  // namespace

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The application allocator, counted: tasks, works and models of the rules come from it.
class CountingAllocator final : public qel::fnd::IAllocator {
public:
    void* Alloc(uint64_t size, int32_t alignment) override {
        ++g_allocations;
        const uint64_t align = alignment < 16 ? 16 : static_cast<uint64_t>(alignment);
        return std::aligned_alloc(align, (size + align - 1) & ~(align - 1));
    }
    void Free(void* block) override { std::free(block); }
};

CountingAllocator g_counting;
qel::fnd::IAllocator* g_holder = &g_counting;

void PublishCountingAllocator() {
    if (rk::fnd::GetGlobalAllocatorHolder() == nullptr) rk::fnd::SetGlobalAllocatorHolder(&g_holder);
}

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
    const uint64_t before = g_allocations.load();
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
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(ticks ? ticks : 1));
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
        const uint64_t before = g_allocations.load();
        ticks += match.Place(0, [](Klotan::Field::KlotanFieldClassic& f) {
            f.SpawnPiece({Klotan::kPieceI, -1}, true);
            f.GetCurrentPiece()->SetRotation(1);
            f.GetCurrentPiece()->SetPosition(9, 2);
            f.LockInPlace();
        });
        allocations += g_allocations.load() - before;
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
