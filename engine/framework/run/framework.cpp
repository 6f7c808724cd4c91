#include "engine/framework/run/framework.h"

#include "engine/framework/run/framework_context.h"
#include "engine/framework/run/framework_services.h"
#include "engine/framework/timer/frame_timer.h"
#include "engine/framework/window/event_dispatcher.h"
#include "engine/framework/window/window.h"
#include "platform/window/window.h"

namespace rk::fw {

namespace pw = platform::window;

void Framework::Setup(FrameworkContext* context) {
    context_ = context;
    context->AddNotificationListener(this);
    if (Window* window = context->GetWindow()) {
        window->SetMessageCallback(&WindowMessageHook, this);
    }
}

void Framework::Shutdown(FrameworkContext* context) {
    context->RemoveNotificationListener(this);
    if (Window* window = context->GetWindow()) {
        window->SetMessageCallback(nullptr, nullptr);
        window->SetCursorVisible(true);
    }
    pw::ClipCursor(nullptr);
    context_ = nullptr;
}

void Framework::OnSuspend(FrameworkContext* context, bool suspended) {
    (void)context;
    if (!suspended) {
        if (FrameTimer* timer = FrameTimer::GetInstance()) {
            timer->Reset();
        }
    }
}

void Framework::TellSuspend() {
    auto& listeners = context_->notificationListeners;
    for (uint64_t i = 0; i < listeners.Count(); ++i) {
        listeners[i]->OnSuspendOuter(context_, true);
    }
    for (uint64_t i = 0; i < listeners.Count(); ++i) {
        listeners[i]->OnSuspend(context_, true);
    }
}

void Framework::TellResume() {
    auto& listeners = context_->notificationListeners;
    for (uint64_t i = 0; i < listeners.Count(); ++i) {
        listeners[i]->OnSuspend(context_, false);
    }
    for (uint64_t i = 0; i < listeners.Count(); ++i) {
        listeners[i]->OnSuspendOuter(context_, false);
    }
}

void Framework::SetPaused(bool paused) {
    // Keys held while the focus goes would never be seen going up: release them all.
    if (EventDispatcher* dispatcher = context_->GetEventDispatcher()) {
        dispatcher->DispatchKey(KeyEventKind::kUp, KeyEvent{});
    }
    context_->paused = paused ? 1 : 0;
    auto& listeners = context_->notificationListeners;
    for (uint64_t i = 0; i < listeners.Count(); ++i) {
        listeners[i]->OnPauseChanged(context_, paused);
    }
}

void Framework::WindowMessageHook(void* self, Window& window, pw::WindowHandle handle,
                                  pw::MessageId message, uint64_t wParam, int64_t lParam) {
    (void)window;
    (void)handle;
    auto* framework = static_cast<Framework*>(self);
    if (framework == nullptr || framework->context_ == nullptr) {
        return;
    }
    uint16_t& bits = framework->windowStateBits_;
    switch (message) {
        case pw::MessageId::kSize:
            if (wParam == pw::kSizeMinimized) {
                if ((bits & kMinimizedBit) == 0) {
                    if ((bits & kSuspendedBit) == 0) {
                        framework->TellSuspend();
                    }
                    bits |= kSuspendedBit;
                }
                bits |= kMinimizedBit;
            } else if ((bits & kMinimizedBit) != 0) {
                if ((bits & kSuspendedBit) != 0) {
                    framework->TellResume();
                }
                bits &= static_cast<uint16_t>(~(kSuspendedBit | kMinimizedBit));
            }
            break;
        case pw::MessageId::kSetFocus:
        case pw::MessageId::kKillFocus:
            framework->SetPaused(message == pw::MessageId::kKillFocus);
            break;
        case pw::MessageId::kPowerBroadcast:
            if (wParam == pw::kPowerQuerySuspend) {
                if ((bits & kSuspendedBit) == 0) {
                    framework->TellSuspend();
                }
                bits |= kSuspendedBit;
            } else if (wParam == pw::kPowerResumeSuspend && (bits & kMinimizedBit) == 0) {
                if ((bits & kSuspendedBit) != 0) {
                    framework->TellResume();
                }
                bits &= static_cast<uint16_t>(~kSuspendedBit);
            }
            break;
        case pw::MessageId::kDeviceChange:
            if ((wParam == pw::kDeviceArrival || wParam == pw::kDeviceRemoveComplete) &&
                lParam != 0) {
                if (InputDeviceService* input = GetFrameworkServices().input) {
                    input->RequestRescan();
                }
            }
            break;
        case pw::MessageId::kEnterSizeMove: bits |= kSizeMoveBit; break;
        case pw::MessageId::kExitSizeMove: bits &= static_cast<uint16_t>(~kSizeMoveBit); break;
        default: break;
    }
}

}  // namespace rk::fw
