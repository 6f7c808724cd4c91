#pragma once
// A screen of the game drawn frame after frame on the GL device (llvmpipe where there is no
// GPU), its frame split into the engine's phases, against the raw-GL replay of the same
// frame's GL calls in the same run. Per frame it reports: the update (the screen's logic),
// the UI evaluation (layouts and animations), the engine's own CPU time of the drawing
// (batching and submission: the draw's time less the time spent inside GL), the time inside
// GL's entry points and the driver's finish of the frame, the frames per second, the GL calls
// by kind, the uploaded bytes and the heap allocations. A screen is added with one line:
//   SCREEN_FRAME_BENCHMARK(Name, [] { return std::make_unique<MyScreen>(); });
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "bench/engine/render/device/gl_frame_peer.h"

namespace bench_screen {

// One screen in the state a player sees it, ready to draw its next frame.
class ScreenFrame {
public:
    virtual ~ScreenFrame() = default;
    // Builds the screen and runs it to the frame worth measuring; false when it cannot
    // (no GL device, no game data), with the reason in `why`.
    [[nodiscard]] virtual bool Prepare(const char** why) = 0;
    // The screen's logic for one frame.
    virtual void Update() = 0;
    // The UI's evaluation for the frame: layouts and their animations. Nothing where the
    // screen evaluates its displays within its update.
    virtual void Evaluate() {}
    // The frame's drawing through the engine: batching and the GL calls.
    virtual void Draw() = 0;
};

using ScreenMaker = std::function<std::unique_ptr<ScreenFrame>()>;

inline double Milliseconds(std::chrono::steady_clock::duration time) {
    return std::chrono::duration<double, std::milli>(time).count();
}

// The engine side: whole frames, each phase timed on its own.
inline void RunEngineFrames(benchmark::State& state, ScreenFrame& screen) {
    using Clock = std::chrono::steady_clock;
    // The counts are of the frame the peer replays: the first after the prepared one.
    screen.Update();
    screen.Evaluate();
    platform::gpu::gl::GlCallRecorder recorder;
    bench_gl::RecordFrame(&recorder, [&screen] { screen.Draw(); });
    platform::gpu::gl::GlDriverClock driverClock;
    Clock::duration update{};
    Clock::duration evaluate{};
    Clock::duration draw{};
    Clock::duration finish{};
    uint64_t insideGl = 0;
    const uint64_t allocationsBefore = test_support::GlobalNewCount();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        screen.Update();
        const Clock::time_point updated = Clock::now();
        screen.Evaluate();
        const Clock::time_point evaluated = Clock::now();
        driverClock.Start();
        screen.Draw();
        insideGl += driverClock.Stop();
        const Clock::time_point drawn = Clock::now();
        glFinish();
        finish += Clock::now() - drawn;
        update += updated - start;
        evaluate += evaluated - updated;
        draw += drawn - evaluated;
    }
    const uint64_t allocations = test_support::GlobalNewCount() - allocationsBefore;
    const double finishSeconds = std::chrono::duration<double>(finish).count();
    bench_gl::ReportFrameCounters(state, recorder.GetCounts(), allocations, finishSeconds);
    const auto frames = static_cast<double>(state.iterations());
    const double glMs = static_cast<double>(insideGl) * 1e-6;
    state.counters["update_ms"] = Milliseconds(update) / frames;
    state.counters["ui_eval_ms"] = Milliseconds(evaluate) / frames;
    state.counters["draw_engine_ms"] = (Milliseconds(draw) - glMs) / frames;
    state.counters["gl_calls_ms"] = glMs / frames;
    state.counters["engine_cpu_ms"] = (Milliseconds(update) + Milliseconds(evaluate) + Milliseconds(draw) - glMs) / frames;
}

// The peer: one frame's GL calls, recorded once, replayed by a plain loop.
inline void RunReplayFrames(benchmark::State& state, ScreenFrame& screen) {
    screen.Update();
    screen.Evaluate();
    bench_gl::RunReplayFrames(state, [&screen] { screen.Draw(); });
}

inline void RunScreen(benchmark::State& state, const ScreenMaker& make, bench_gl::Side side) {
    std::unique_ptr<ScreenFrame> screen = make();
    const char* why = "the screen could not be prepared";
    if (!screen->Prepare(&why)) {
        state.SkipWithError(why);
        return;
    }
    if (side == bench_gl::Side::kEngine) {
        RunEngineFrames(state, *screen);
    } else {
        RunReplayFrames(state, *screen);
    }
}

// Registers the screen's pair, NAME/Engine and NAME/RawReplay, whose ratio the program prints.
inline bool RegisterScreen(const char* name, const ScreenMaker& make) {
    for (const bench_gl::Side side : {bench_gl::Side::kEngine, bench_gl::Side::kRawReplay}) {
        const std::string full = std::string(name) + (side == bench_gl::Side::kEngine ? "/Engine" : "/RawReplay");
        benchmark::RegisterBenchmark(full.c_str(), [make, side](benchmark::State& state) { RunScreen(state, make, side); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}

}  // namespace bench_screen

#define SCREEN_FRAME_BENCHMARK(Name, maker) \
    [[maybe_unused]] static const bool Name##_screen_registered = bench_screen::RegisterScreen(#Name, maker)
