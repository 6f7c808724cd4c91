#pragma once
#include <cstdint>

#include "engine/core/container/array.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {
class ReferencedObject;
}

namespace rk::fw {

class EventDispatcher;
class FrameworkFrameListener;
class FrameworkNotificationListener;
class FrameworkStartupListener;
struct FrameworkSetupInfo;
class Window;

// One run's shared state: every module and the application reach the frame's time and
// number, the window, the set-up record, the exit code and the listener registry through it.
// Lives on the run's stack.
class FrameworkContext {
public:
    static constexpr uint64_t kStartupListenerRoom = 10;
    static constexpr uint64_t kFrameListenerRoom = 30;
    static constexpr uint64_t kNotificationListenerRoom = 10;

    FrameworkContext(qel::fnd::IAllocator* allocator, FrameworkSetupInfo* setup);
    ~FrameworkContext();
    FrameworkContext(const FrameworkContext&) = delete;
    FrameworkContext& operator=(const FrameworkContext&) = delete;

    // Listener arrays hold plain pointers; removal keeps the order of the others.
    bool AddStartupListener(FrameworkStartupListener* listener);
    void RemoveStartupListener(FrameworkStartupListener* listener);
    bool AddNotificationListener(FrameworkNotificationListener* listener);
    void RemoveNotificationListener(FrameworkNotificationListener* listener);

    // The window and the dispatcher are held with one reference each.
    void SetWindow(Window* window);
    void SetEventDispatcher(EventDispatcher* dispatcher);
    [[nodiscard]] Window* GetWindow() const { return window_; }
    [[nodiscard]] EventDispatcher* GetEventDispatcher() const { return eventDispatcher_; }
    [[nodiscard]] qel::fnd::IAllocator* GetAllocator() const { return allocator_; }

    uint8_t paused = 0;          // set while the window has lost the focus
    float deltaTime = 0.0f;      // seconds, this frame's
    int32_t frameNumber = 0;     // 1 on the first frame
    uint8_t drawFrame = 0;       // the frame number is a multiple of the draw interval
    // Set when nothing presents the frames (a run without a display): a frame is then painted
    // only when a listener asks for its picture by setting paintRequested (a capture), not on
    // every draw frame, since painting frames nobody sees would be most of such a run's time.
    uint8_t paintOnRequestOnly = 0;
    uint8_t paintRequested = 0;  // asked for this frame's picture; cleared when the frame ends
    uint8_t painted = 0;         // this frame was painted (the timer paces shown frames only)
    uint8_t reservedByte = 0;
    uint32_t reservedWord = 0;
    FrameworkSetupInfo* setup = nullptr;
    const char* buildDate = "";
    int32_t revision = -1;
    int32_t exitCode = -1;       // a request to end with this code when not negative

    qel::ut::Array<FrameworkStartupListener*> startupListeners;
    qel::ut::Array<FrameworkFrameListener*> frameListeners;
    qel::ut::Array<FrameworkNotificationListener*> notificationListeners;

private:
    qel::fnd::IAllocator* allocator_;
    Window* window_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;
    FrameworkStartupListener* startupRoom_[kStartupListenerRoom] = {};
    FrameworkFrameListener* frameRoom_[kFrameListenerRoom] = {};
    FrameworkNotificationListener* notificationRoom_[kNotificationListenerRoom] = {};
};

}  // namespace rk::fw
