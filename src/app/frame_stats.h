#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

#include "engine/framework/run/framework_listener.h"

namespace app {

// Times of many frames summed up: the count, the mean, the 99th percentile (the smallest
// time at least 99 in 100 frames stay within) and the worst, in milliseconds.
struct FrameTimeSummary {
    uint64_t frames = 0;
    double meanMs = 0.0;
    double percentile99Ms = 0.0;
    double worstMs = 0.0;
};

[[nodiscard]] FrameTimeSummary SummarizeFrameTimes(std::vector<float> milliseconds);

// Collects, while FALLBLOCK_FRAME_STATS is set to anything but "0", each frame's engine CPU
// time (the main thread's processor time from the frame's start to the end of its drawing)
// and its whole time (from its start to the next frame's start), and prints both summaries
// when the program ends, so that anyone can check how smoothly the game runs on their machine;
// with them the time from the program's start to the end of its first frame, the process's
// peak memory and each application and engine heap's peak against its size, where the resident
// memory lies at the end (the engine's main heap region, the game image's packs and the
// resident part of the file views they are read through, the rest of the process), and the
// frame by which the graphics device was made (a headless run makes it only when a frame is
// painted).
class FrameStatsListener final : public rk::fw::FrameworkFrameListener {
public:
    static constexpr const char* kVariable = "FALLBLOCK_FRAME_STATS";

    FrameStatsListener();

    [[nodiscard]] static bool IsAsked();

    void OnFrameBegin(rk::fw::FrameworkContext* context) override;
    void OnPostDraw(rk::fw::FrameworkContext* context) override;

    // One line, "frame stats: ..." with the frames drawn and both summaries.
    void Print(std::FILE* stream) const;

private:
    using Clock = std::chrono::steady_clock;

    std::vector<float> engineMs_;
    std::vector<float> wholeMs_;
    Clock::time_point frameStart_{};
    timespec frameCpuStart_{};
    bool inFrame_ = false;
    double firstFrameMs_ = -1.0;
    int32_t deviceFrame_ = -1;  // the first frame that ended with a graphics device
};

}  // namespace app
