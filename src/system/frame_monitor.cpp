#include "src/system/frame_monitor.h"

#include "platform/os/local_time.h"
#include "src/system/applet.h"
#include "src/system/platform_wrapper.h"

namespace FrameMonitor {
namespace {

struct Monitor {
    const char* name = "applet";
    uint64_t lastTime = 0;  // 100 ns units
    bool hasLastTime = false;
};

bool g_exists = false;
Monitor g_monitor;
float g_frameMs = 0.0f;
int32_t g_longFrame = 0;
int32_t g_longFrameCount = 0;
bool g_measuring = false;
double g_sumMs = 0.0;
int32_t g_measuredFrames = 0;
Clock g_clock = &platform::os::GetCalendarTime100ns;

constexpr float kLongFrameMs = 1000.0f;
constexpr int32_t kLongFramePeriod = 60;

}  // namespace

void Create() {
    if (g_exists) return;
    g_exists = true;
    g_monitor = Monitor{};
    g_monitor.lastTime = g_clock();
    g_monitor.hasLastTime = true;
}

bool Exists() { return g_exists; }

void Update() {
    if (Applet::NotificationListener* listener = Applet::GetListener()) {
        PlatformWrapper::SetFocusLost(listener->IsFocusLost());
    }
    if (g_exists) {
        const uint64_t now = g_clock();
        const uint64_t elapsed = g_monitor.hasLastTime ? now - g_monitor.lastTime : 0;
        g_frameMs = static_cast<float>(elapsed / 10) * 0.001f;
        if (g_frameMs > kLongFrameMs) {
            g_longFrame = 1;
            g_longFrameCount = kLongFramePeriod;
        }
        g_monitor.lastTime = now;
        g_monitor.hasLastTime = true;
        if (g_measuring) {
            g_sumMs += g_frameMs;
            ++g_measuredFrames;
        }
    }
    if (g_longFrame == 1) {
        --g_longFrameCount;
        if (g_longFrameCount <= 0) {
            g_longFrame = 0;
            g_longFrameCount = 0;
        }
    }
}

bool IsAfterLongFrame() { return g_longFrame == 1; }

float GetAverageFrameTime() {
    return g_measuredFrames < 1 ? 0.0f : static_cast<float>(g_sumMs / g_measuredFrames);
}

float GetFrameMs() { return g_frameMs; }
void SetMeasuring(bool on) { g_measuring = on; }

void SetClock(Clock clock) { g_clock = clock != nullptr ? clock : &platform::os::GetCalendarTime100ns; }

void Reset() {
    g_exists = false;
    g_monitor = Monitor{};
    g_frameMs = 0.0f;
    g_longFrame = 0;
    g_longFrameCount = 0;
    g_measuring = false;
    g_sumMs = 0.0;
    g_measuredFrames = 0;
}

}  // namespace FrameMonitor
