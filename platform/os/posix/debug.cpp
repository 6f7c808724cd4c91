#include "platform/os/debug.h"

#include <cstdio>
#include <mutex>

namespace platform::os {
namespace {

// One lock for both hooks: output may come from any thread while a test swaps the sink.
// Holding it while writing keeps lines of different threads whole; it is recursive so that
// a sink may itself write debug output.
std::recursive_mutex& HookLock() {
    static std::recursive_mutex lock;
    return lock;
}

DebugOutputHook g_output;
DebuggerHook g_debugger;

}  // namespace

void OutputDebugString(const char* text) {
    if (text == nullptr) {
        return;
    }
    std::lock_guard lock(HookLock());
    if (g_output.sink != nullptr) {
        g_output.sink(g_output.user, text);
        return;
    }
    std::fputs(text, stderr);
    std::fflush(stderr);
}

DebugOutputHook SetDebugOutputHook(DebugOutputHook hook) {
    std::lock_guard lock(HookLock());
    const DebugOutputHook previous = g_output;
    g_output = hook;
    return previous;
}

bool IsDebuggerPresent() {
    std::lock_guard lock(HookLock());
    return g_debugger.present;
}

void DebugBreak() {
    DebuggerHook debugger;
    {
        std::lock_guard lock(HookLock());
        debugger = g_debugger;
    }
    if (debugger.present && debugger.on_break != nullptr) {
        debugger.on_break(debugger.user);
    }
}

DebuggerHook SetDebuggerHook(DebuggerHook hook) {
    std::lock_guard lock(HookLock());
    const DebuggerHook previous = g_debugger;
    g_debugger = hook;
    return previous;
}

}  // namespace platform::os
