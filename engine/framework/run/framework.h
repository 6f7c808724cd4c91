#pragma once
#include <cstdint>

#include "engine/framework/run/base_framework.h"
#include "platform/window/message.h"

namespace rk::fw {

class Window;

// The program's framework. Its window-message hook pauses the program while the window has
// lost the focus, and tells the notification listeners when the program is suspended
// (minimised, or the system going to sleep) and resumed; on resume it restarts the frame
// timer's measurement.
class Framework final : public FrameworkWin32 {
public:
    Framework() = default;
    ~Framework() override = default;

    void OnSuspend(FrameworkContext* context, bool suspended) override;

    // The hook the framework installs on the window (public so that it can be driven
    // directly).
    static void WindowMessageHook(void* self, Window& window, platform::window::WindowHandle handle,
                                  platform::window::MessageId message, uint64_t wParam,
                                  int64_t lParam);

protected:
    void Setup(FrameworkContext* context) override;
    void Shutdown(FrameworkContext* context) override;

private:
    void TellSuspend();
    void TellResume();
    void SetPaused(bool paused);

    FrameworkContext* context_ = nullptr;
};

}  // namespace rk::fw
