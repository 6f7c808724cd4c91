#include "platform/gpu/gl/egl_host.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "platform/gpu/gl_error_report.h"

#if defined(ENGINE_ASAN)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace platform::gpu::gl {
namespace {

// Every host opens the same surfaceless display, and terminating it destroys every context
// made on it: a host ending while another lives (a program's device beside a test's) would
// take the other's context along. Only the last host alive terminates the display.
std::atomic<uint32_t> g_surfacelessDisplayHosts{0};

#if defined(ENGINE_ASAN)
int PinSoftwareDriverModule(dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name;
    if (name != nullptr && (std::strstr(name, "_dri.so") != nullptr || std::strstr(name, "libLLVM") != nullptr)) {
        (void)dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}
#endif

// The software GL driver keeps a few shader-compiler objects past the end of its display.
// Under the leak checker its modules stay mapped to the end of the process, so that a
// program can name their frames and suppress them (an unloaded module's frames are
// reported against the program itself).
void KeepDriverModulesForLeakReports() {
#if defined(ENGINE_ASAN)
    dl_iterate_phdr(&PinSoftwareDriverModule, nullptr);
#endif
}

std::string EglFailure(const char* step) {
    char text[128];
    std::snprintf(text, sizeof(text), "%s failed (EGL error 0x%04X)", step,
                  static_cast<unsigned>(eglGetError()));
    return text;
}

}  // namespace

EglHost::~EglHost() {
    if (display_ == nullptr) return;
    auto display = static_cast<EGLDisplay>(display_);
    if (context_ != nullptr && eglGetCurrentContext() == static_cast<EGLContext>(context_)) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (context_ != nullptr) eglDestroyContext(display, static_cast<EGLContext>(context_));
    if (g_surfacelessDisplayHosts.fetch_sub(1) == 1) eglTerminate(display);
}

bool EglHost::Create(std::string* error) {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        *error = "EGL has no platform displays (eglGetPlatformDisplayEXT missing)";
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        *error = EglFailure("Opening the surfaceless EGL display");
        return false;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (eglInitialize(display, &major, &minor) != EGL_TRUE) {
        *error = EglFailure("eglInitialize");
        return false;
    }
    display_ = display;
    g_surfacelessDisplayHosts.fetch_add(1);
    KeepDriverModulesForLeakReports();
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
        *error = EglFailure("Selecting OpenGL through eglBindAPI");
        return false;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 5,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_CONTEXT_OPENGL_DEBUG, EGL_TRUE, EGL_NONE};
    // With error reporting on, a debug context is asked for first; a driver without one
    // still reports through the debug output the device enables.
    constexpr int32_t kWithoutDebugFlag = 6;
    EGLint withoutDebug[kWithoutDebugFlag + 1];
    std::copy(attributes, attributes + kWithoutDebugFlag, withoutDebug);
    withoutDebug[kWithoutDebugFlag] = EGL_NONE;
    EGLContext context = EGL_NO_CONTEXT;
    if (IsGlErrorReportingOn()) {
        context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    }
    if (context == EGL_NO_CONTEXT) {
        context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, withoutDebug);
    }
    if (context == EGL_NO_CONTEXT) {
        *error = EglFailure("Creating an OpenGL 4.5 core context");
        return false;
    }
    context_ = context;
    if (!MakeCurrent()) {
        *error = EglFailure("Making the OpenGL context current");
        return false;
    }
    return true;
}

bool EglHost::MakeCurrent() {
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                          static_cast<EGLContext>(context_)) == EGL_TRUE;
}

}  // namespace platform::gpu::gl
