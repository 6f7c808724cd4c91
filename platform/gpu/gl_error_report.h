#pragma once
#include <cstdint>

namespace platform::gpu {

// Receives each error the GL driver reports, on the thread and inside the GL call that
// caused it (debug output is synchronous), so a test failure or a log line can name it.
using GlErrorHandler = void (*)(const char* message, void* context);

// GL error reporting. It is on when FALLBLOCK_GL_DEBUG is set to anything but "0", or once
// ReportGlErrors was called; it applies to devices made from then on: their context is made
// as a debug context where the platform offers one, debug output is enabled and synchronous,
// and every error the driver reports is printed to stderr, counted and handed to the
// handler. Nothing is reported without it: GL only sets its sticky error flag.
[[nodiscard]] bool IsGlErrorReportingOn();

// Turns reporting on and sends every reported error to `handler` with `context` (null
// handler: print and count only). Call it before making the device.
void ReportGlErrors(GlErrorHandler handler, void* context);

// Errors reported since the process started, on every device.
[[nodiscard]] uint64_t GetReportedGlErrorCount();

// Called by the GL device's debug callback for each reported error.
void OnGlErrorReported(const char* message);

}  // namespace platform::gpu
