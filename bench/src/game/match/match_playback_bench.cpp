// Headless whole matches played back from their replays at the top playback speed, with no
// effects and no sound: logic ticks per second, their ratio to real time (60 ticks a
// second), and the allocations per tick once the game runs (the players are made).
// allocs_per_tick_steady should read 0: steady_allocs_per_match counts what a played-back
// match still allocates from its 120th tick to its last frame, so a single stray allocation
// shows as a whole number rather than as a tiny fraction. The field objects' memory is
// recycled per thread, and the recording made before the timed loop has already filled it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "tests/support/allocation_counter.h"
#include "tools/match_runner/match_session.h"

namespace {

using MatchRunner::MatchConfig;
using MatchRunner::MatchResult;
using MatchRunner::PlaybackConfig;

// The steady state starts once the players exist and their first pieces fall.
constexpr uint64_t kWarmTicks = 120;

struct SteadyCount {
    uint64_t startTicks = 0;
    uint64_t startAllocations = 0;
    uint64_t lastTicks = 0;
    uint64_t lastAllocations = 0;
};

void Observe(void* context, uint64_t ticks) {
    auto* count = static_cast<SteadyCount*>(context);
    if (count->startTicks == 0 && ticks >= kWarmTicks) {
        count->startTicks = ticks;
        count->startAllocations = test_support::GlobalNewCount();
    }
    count->lastTicks = ticks;
    count->lastAllocations = test_support::GlobalNewCount();
}

Gumo::Input::OperationScript Script(const char* text) {
    Gumo::Input::OperationScript script;
    std::string error;
    (void)Gumo::Input::ParseOperationScript(text, &script, &error);
    return script;
}

// Seats that spread their pieces over the field so that a game lasts a while.
std::vector<uint8_t> RecordMatch(int32_t kind, const std::vector<bool>& klotan) {
    static const char* kScripts[] = {
        "stream\n0x01*6 0*40 0x02*2 0*40 0x02*6 0*40 0x01*2 0*40 0x20 0*40 0x10 0*40\n"
        "0x01*6 0*40 0x02*6 0*40 0x01*3 0*40 0x02*3 0*40\n0*4000",
        "stream\n0x02*6 0*30 0x01*6 0*30 0x10 0*30 0x02*3 0*30 0x01*2 0*30\n0x08*4000",
        "stream\n0*60 0x01*2 0*60 0x02*4 0*60\n0*4000",
        "stream\n0x20 0*50 0x01*5 0*50 0x02*5 0*50\n0x08*4000",
    };
    MatchConfig config;
    config.gameKind = kind;
    config.seed = 11;
    config.maxFrames = 60 * 60 * 5;
    for (size_t i = 0; i < klotan.size(); ++i) {
        MatchRunner::SeatConfig seat;
        seat.klotan = klotan[i];
        seat.script = Script(kScripts[i % 4]);
        config.seats.push_back(seat);
    }
    MatchResult result;
    std::vector<uint8_t> image;
    std::string error;
    (void)MatchRunner::RunRecorded(config, &result, &image, &error);
    return image;
}

void PlayBack(benchmark::State& state, int32_t kind, const std::vector<bool>& klotan) {
    const std::vector<uint8_t> image = RecordMatch(kind, klotan);
    if (image.empty()) {
        state.SkipWithError("the match could not be recorded");
        return;
    }
    uint64_t ticks = 0;
    uint64_t allocations = 0;
    SteadyCount steady;
    for (auto _ : state) {
        steady = SteadyCount{};
        PlaybackConfig config;
        config.speedIndex = 9;
        config.observer = &Observe;
        config.observerContext = &steady;
        MatchResult result;
        std::string error;
        const uint64_t before = test_support::GlobalNewCount();
        if (!MatchRunner::RunPlayback(image, config, &result, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        allocations += test_support::GlobalNewCount() - before;
        ticks += result.ticks;
        benchmark::DoNotOptimize(result.endFrame);
    }
    const double steadyTicks = static_cast<double>(steady.lastTicks - steady.startTicks);
    state.counters["ticks_per_second"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    state.counters["realtime_ratio"] =
        benchmark::Counter(static_cast<double>(ticks) / 60.0, benchmark::Counter::kIsRate);
    state.counters["ticks_per_match"] = static_cast<double>(ticks) / static_cast<double>(state.iterations());
    state.counters["allocs_per_tick_whole"] = ticks ? static_cast<double>(allocations) / static_cast<double>(ticks) : 0.0;
    const auto steadyAllocations = static_cast<double>(steady.lastAllocations - steady.startAllocations);
    state.counters["allocs_per_tick_steady"] = steadyTicks > 0 ? steadyAllocations / steadyTicks : 0.0;
    state.counters["steady_allocs_per_match"] = steadyAllocations;
}

void BM_TwoBlobMatch(benchmark::State& state) { PlayBack(state, 11, {false, false}); }
void BM_TwoFourBlockMatch(benchmark::State& state) { PlayBack(state, 1, {true, true}); }
void BM_FourPlayerMatch(benchmark::State& state) { PlayBack(state, 1, {false, true, false, true}); }
void BM_MixedMatch(benchmark::State& state) { PlayBack(state, 9, {false, false}); }

BENCHMARK(BM_TwoBlobMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoFourBlockMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourPlayerMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedMatch)->Unit(benchmark::kMillisecond);

}  // namespace
