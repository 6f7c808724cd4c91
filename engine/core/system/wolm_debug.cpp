#include "engine/core/system/wolm_debug.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/os/debug.h"

namespace rk::wolm {

uint32_t g_DebugOutputSwitch = 1;

namespace {
std::atomic<AssertionHook> g_AssertionHook{nullptr};
constexpr uint32_t kDebugLineSize = 1024;
}  // namespace

void DebugPrintf(const char* format, ...) {
    char buffer[kDebugLineSize];
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    if (written < 0) {
        buffer[0] = '\0';
    }
    if (g_DebugOutputSwitch != 0) {
        platform::os::OutputDebugString(buffer);
    }
}

AssertionHook SetAssertionHook(AssertionHook hook) { return g_AssertionHook.exchange(hook); }

uint64_t AssertionFailed(const char* file, uint32_t line, const char* function,
                         const char* condition) {
    if (AssertionHook hook = g_AssertionHook.load(); hook != nullptr) {
        return hook(file, line, function, condition);
    }
    DebugPrintf("\n\nassertion failed. file %s line(%d) function(%s) condition(%s)\n\n", file,
                static_cast<int>(line), function, condition);
    platform::os::DebugBreak();
    return 0;
}

const char* SourcePathOf(const char* file) {
    if (file == nullptr) {
        return "";
    }
    const char* found = nullptr;
    for (const char* at = std::strstr(file, "engine/"); at != nullptr;
         at = std::strstr(at + 1, "engine/")) {
        if (at == file || at[-1] == '/') {
            found = at;
        }
    }
    return found != nullptr ? found : file;
}

}  // namespace rk::wolm
