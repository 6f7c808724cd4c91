#pragma once
#include <cstdint>

// The runtime's debug-output channel and its report of failed runtime checks.
namespace rk::wolm {

// Formats into a 1,024-byte buffer (longer output is cut to 1,023 characters) and, while the
// debug-output switch is on, writes it to the debug output.
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Process-wide debug-output switch: 1 (on) from the start.
extern uint32_t g_DebugOutputSwitch;

// Receives every failed runtime check instead of the debug output when installed.
using AssertionHook = uint64_t (*)(const char* file, uint32_t line, const char* function,
                                   const char* condition);

// Installs the hook (null removes it); answers the previous one.
AssertionHook SetAssertionHook(AssertionHook hook);

// Reports a failed runtime check: to the hook when one is installed (answering its result),
// otherwise as a line of the debug output followed by a stop in the debugger. Without a
// debugger the report is all that happens, so the caller goes on with its next step; the
// checks that load can reach (an exhausted pool, a full table) must not end the process.
uint64_t AssertionFailed(const char* file, uint32_t line, const char* function,
                         const char* condition);

// The path of a source file from the engine's own folder on ("engine/core/..."), so that
// reports read the same whatever folder the tree was built in.
const char* SourcePathOf(const char* file);

}  // namespace rk::wolm

// Checks a runtime condition and reports it as failed with the reporting function's
// qualified name; execution goes on either way.
#define WOLM_CHECK(condition, function)                                                 \
    do {                                                                                \
        if (!(condition)) {                                                             \
            ::rk::wolm::AssertionFailed(::rk::wolm::SourcePathOf(__FILE__), __LINE__,   \
                                        function, #condition);                          \
        }                                                                               \
    } while (0)

// The same, reporting the given condition text (the check as the runtime states it) in place
// of the expression that evaluates it.
#define WOLM_CHECK_AS(condition, text, function)                                        \
    do {                                                                                \
        if (!(condition)) {                                                             \
            ::rk::wolm::AssertionFailed(::rk::wolm::SourcePathOf(__FILE__), __LINE__,   \
                                        function, text);                                \
        }                                                                               \
    } while (0)

// A check that fails wherever it is reached.
#define WOLM_FAIL(function)                                                                  \
    ::rk::wolm::AssertionFailed(::rk::wolm::SourcePathOf(__FILE__), __LINE__, function, "0")
