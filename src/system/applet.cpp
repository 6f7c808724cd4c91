#include "src/system/applet.h"

#include "engine/framework/app/application.h"
#include "engine/framework/run/framework_context.h"
#include "src/system/frame_monitor.h"
#include "src/system/sound_link.h"

namespace Applet {
namespace {

NotificationListener* g_listener = nullptr;
bool g_suspended = false;

}  // namespace

NotificationListener::~NotificationListener() {
    if (context_ != nullptr) context_->RemoveNotificationListener(this);
}

void NotificationListener::OnPauseChanged(rk::fw::FrameworkContext* /*context*/, bool lost) {
    if (lost == focusLost_) return;
    if (SoundLink::Exists()) SoundLink::PauseAll(lost);
    focusLost_ = lost;
}

void Initialize() {
    g_suspended = false;
    if (g_listener == nullptr) {
        g_listener = new NotificationListener();
        rk::fw::Application* application = rk::fw::Application::GetInstance();
        rk::fw::FrameworkContext* context = application != nullptr ? application->GetContext() : nullptr;
        if (context != nullptr && context->AddNotificationListener(g_listener)) {
            g_listener->context_ = context;
        }
    }
    FrameMonitor::Create();
}

void Shutdown() {
    delete g_listener;
    g_listener = nullptr;
}

NotificationListener* GetListener() { return g_listener; }
bool IsSuspended() { return g_suspended; }

}  // namespace Applet
