// Whole matches of level-9 computer players in every seat, the same game kinds as the
// scripted playback benchmarks beside this one: game frames per wall second and their ratio
// to real time (60 frames a second). The brains think on every frame they are asked to, so
// these figures are the brains' cost more than the rules'.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "tools/match_runner/match_session.h"

namespace {

constexpr int32_t kTopLevel = 9;
constexpr uint32_t kSeed = 11;

// Puts every field of the match on its step's full path (it plays the same frames).
void TakeFullFieldSteps(void*, Gumo::Manager& manager) {
    for (uint32_t seat = 0; seat < manager.GetPlayerCount(); ++seat) {
        Gumo::Player::GumoPlayerBase* player = manager.GetPlayer(seat, 2);
        if (player != nullptr && player->GetField() != nullptr) player->GetField()->SetStepShortcuts(false);
    }
}

void PlayComputers(benchmark::State& state, int32_t kind, const std::vector<bool>& klotan,
                   bool fullFieldSteps = false) {
    MatchRunner::MatchConfig config;
    config.gameKind = kind;
    config.seed = kSeed;
    config.maxFrames = 60 * 60 * 5;
    if (fullFieldSteps) config.tickWatcher = &TakeFullFieldSteps;
    for (const bool seatKlotan : klotan) {
        MatchRunner::SeatConfig seat;
        seat.klotan = seatKlotan;
        seat.computerLevel = kTopLevel;
        config.seats.push_back(seat);
    }
    uint64_t frames = 0;
    for (auto _ : state) {
        MatchRunner::MatchResult result;
        std::string error;
        if (!MatchRunner::RunRecorded(config, &result, nullptr, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        frames += result.endFrame;
        benchmark::DoNotOptimize(result.winner);
    }
    state.counters["frames_per_match"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["realtime_ratio"] =
        benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
}

void BM_TwoBlobComputers(benchmark::State& state) { PlayComputers(state, 11, {false, false}); }
void BM_TwoFourBlockComputers(benchmark::State& state) { PlayComputers(state, 1, {true, true}); }
void BM_FourComputers(benchmark::State& state) { PlayComputers(state, 1, {false, true, false, true}); }
void BM_MixedComputers(benchmark::State& state) { PlayComputers(state, 9, {false, false}); }
// The same matches with the fields' step shortcuts off, beside the two they move most.
void BM_TwoBlobComputersFullFieldSteps(benchmark::State& state) { PlayComputers(state, 11, {false, false}, true); }
void BM_MixedComputersFullFieldSteps(benchmark::State& state) { PlayComputers(state, 9, {false, false}, true); }

BENCHMARK(BM_TwoBlobComputers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoFourBlockComputers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourComputers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedComputers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoBlobComputersFullFieldSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixedComputersFullFieldSteps)->Unit(benchmark::kMillisecond);

}  // namespace
