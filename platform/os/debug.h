#pragma once
#include <cstdint>

namespace platform::os {

// Writes text to the debug output: standard error, or the installed sink.
void OutputDebugString(const char* text);

// A sink that takes the debug output instead of standard error (tests capture it here).
// Null restores standard error. Answers the previous sink and its user pointer.
using DebugOutputSink = void (*)(void* user, const char* text);
struct DebugOutputHook {
    DebugOutputSink sink = nullptr;
    void* user = nullptr;
};
DebugOutputHook SetDebugOutputHook(DebugOutputHook hook);

// Whether a debugger is attached. Nothing here attaches one, so the answer is false unless
// a test says otherwise through SetDebuggerHook.
[[nodiscard]] bool IsDebuggerPresent();

// Stops in the debugger. Without a debugger this does nothing, so a failed check can report
// and go on. With the hook's debugger present, the hook's break function is called.
void DebugBreak();

struct DebuggerHook {
    bool present = false;
    void (*on_break)(void* user) = nullptr;
    void* user = nullptr;
};
// Answers the previous hook.
DebuggerHook SetDebuggerHook(DebuggerHook hook);

}  // namespace platform::os
