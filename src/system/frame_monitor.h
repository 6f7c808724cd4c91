#pragma once
#include <cstdint>

// Measures the time between frames. A frame longer than a second starts a long-frame period
// that excuses the network's time-outs for the hitch frame and the frames after it.
namespace FrameMonitor {

// Makes the monitor (named "applet") with the clock's current time; nothing when it exists.
void Create();
[[nodiscard]] bool Exists();
// Passes the window's focus to the platform layer, then measures the frame.
void Update();
[[nodiscard]] bool IsAfterLongFrame();
// Mean measured frame time in milliseconds; 0 before the first measured frame.
[[nodiscard]] float GetAverageFrameTime();
[[nodiscard]] float GetFrameMs();
// Set by the match while a measured match runs.
void SetMeasuring(bool on);

// The wall clock in 100-nanosecond units; tests install their own (null restores it).
using Clock = uint64_t (*)();
void SetClock(Clock clock);
// Forgets the monitor and every measurement (for a fresh start in tools and tests).
void Reset();

}  // namespace FrameMonitor
