#pragma once
#include "engine/framework/run/framework_listener.h"

// The application's link to the window's focus: pauses the sound while the window is in the
// background and hands the focus state to the platform layer each frame.
namespace Applet {

class NotificationListener final : public rk::fw::FrameworkNotificationListener {
public:
    // Removes itself from the framework context it was added to.
    ~NotificationListener() override;
    // A change to lost pauses the three sound categories, a change back resumes them; a
    // repeated report does nothing.
    void OnPauseChanged(rk::fw::FrameworkContext* context, bool lost) override;
    [[nodiscard]] bool IsFocusLost() const { return focusLost_; }

private:
    friend void Initialize();
    rk::fw::FrameworkContext* context_ = nullptr;
    bool focusLost_ = false;
};

// Made by the legacy framework's start: the listener (added to the running framework's
// context, when there is one) and the frame-time monitor.
void Initialize();
void Shutdown();
[[nodiscard]] NotificationListener* GetListener();
[[nodiscard]] bool IsSuspended();

}  // namespace Applet
