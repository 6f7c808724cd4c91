#include "platform/gpu/gl_error_report.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::gpu {
namespace {

// The handler and its context are set together, before any device exists; reads race
// with nothing but each other.
constinit std::atomic<bool> gRequested{false};
constinit std::atomic<GlErrorHandler> gHandler{nullptr};
constinit std::atomic<void*> gHandlerContext{nullptr};
constinit std::atomic<uint64_t> gErrorCount{0};

bool RequestedByEnvironment() {
    const char* value = std::getenv("FALLBLOCK_GL_DEBUG");
    return value != nullptr && std::strcmp(value, "0") != 0;
}

}  // namespace

bool IsGlErrorReportingOn() {
    return gRequested.load(std::memory_order_acquire) || RequestedByEnvironment();
}

void ReportGlErrors(GlErrorHandler handler, void* context) {
    gHandlerContext.store(context, std::memory_order_relaxed);
    gHandler.store(handler, std::memory_order_release);
    gRequested.store(true, std::memory_order_release);
}

uint64_t GetReportedGlErrorCount() { return gErrorCount.load(std::memory_order_acquire); }

void OnGlErrorReported(const char* message) {
    gErrorCount.fetch_add(1, std::memory_order_acq_rel);
    std::fprintf(stderr, "GL error: %s\n", message);
    if (GlErrorHandler handler = gHandler.load(std::memory_order_acquire)) {
        handler(message, gHandlerContext.load(std::memory_order_relaxed));
    }
}

}  // namespace platform::gpu
