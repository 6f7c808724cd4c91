#pragma once
// A frame benchmark and its raw-GL peer. The engine side draws its frame through the engine
// each iteration; the peer records the GL calls of one such frame once and replays them each
// iteration with a plain loop of raw GL calls, in the same run. Both finish the GPU's work
// (llvmpipe renders on the CPU) at the end of every frame and report, per frame: the GL
// calls by kind, the bytes uploaded, heap allocations, the time spent waiting for the driver
// to finish and frames per second. The ratio of the two times is the engine's overhead.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/gpu/gl/gl_api.h"
#include "platform/gpu/gl_calls/gl_call_recorder.h"
#include "tests/support/allocation_counter.h"

namespace bench_gl {

using platform::gpu::gl::GlCallCounts;
using platform::gpu::gl::GlCallRecorder;

// The GL calls of one frame, made by `draw`.
template <class Draw>
void RecordFrame(GlCallRecorder* recorder, Draw&& draw) {
    recorder->Start();
    draw();
    recorder->Stop();
}

inline void ReportFrameCounters(benchmark::State& state, const GlCallCounts& frame, uint64_t allocations,
                                double driverSeconds) {
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["gl_calls"] = static_cast<double>(frame.calls);
    state.counters["draws"] = static_cast<double>(frame.draws);
    state.counters["state_changes"] = static_cast<double>(frame.stateChanges);
    state.counters["texture_binds"] = static_cast<double>(frame.textureBinds);
    state.counters["upload_bytes"] = static_cast<double>(frame.uploadedBytes);
    state.counters["allocs"] = static_cast<double>(allocations) / iterations;
    state.counters["driver_ms"] = driverSeconds * 1e3 / iterations;
    state.counters["fps"] = benchmark::Counter(iterations, benchmark::Counter::kIsRate);
}

// Times `frame` plus the driver's finish of its work; the finish alone is the driver time.
template <class Frame>
void RunFrames(benchmark::State& state, const GlCallCounts& counts, Frame&& frame) {
    using Clock = std::chrono::steady_clock;
    const uint64_t allocationsBefore = test_support::GlobalNewCount();
    Clock::duration driver{};
    for (auto _ : state) {
        frame();
        const Clock::time_point finishing = Clock::now();
        glFinish();
        driver += Clock::now() - finishing;
    }
    ReportFrameCounters(state, counts, test_support::GlobalNewCount() - allocationsBefore,
                        std::chrono::duration<double>(driver).count());
}

// The engine side: records one frame for its counts, then draws frames through the engine.
template <class Draw>
void RunEngineFrames(benchmark::State& state, Draw&& draw) {
    GlCallRecorder recorder;
    RecordFrame(&recorder, draw);
    RunFrames(state, recorder.GetCounts(), draw);
}

// The peer: records one frame drawn through the engine, then replays its GL calls.
template <class Draw>
void RunReplayFrames(benchmark::State& state, Draw&& draw) {
    GlCallRecorder recorder;
    RecordFrame(&recorder, draw);
    if (recorder.GetCounts().unreplayable != 0) {
        state.SkipWithError("the frame makes GL objects or writes textures: not a steady frame");
        return;
    }
    RunFrames(state, recorder.GetCounts(), [&recorder] { recorder.Replay(); });
}

// Which side of the pair a benchmark runs: register both with BENCHMARK_CAPTURE under the
// names Engine and RawReplay, which the ratio after the table pairs.
enum class Side { kEngine, kRawReplay };

template <class Draw>
void RunSide(benchmark::State& state, Side side, Draw&& draw) {
    if (side == Side::kEngine) {
        RunEngineFrames(state, draw);
    } else {
        RunReplayFrames(state, draw);
    }
}

}  // namespace bench_gl
