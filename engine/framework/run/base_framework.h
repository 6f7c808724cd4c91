#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/framework/run/framework_listener.h"

namespace rk::fw {

class Application;
class FrameworkContext;
struct FrameworkSetupInfo;

// Owns the program's life between the boot checks and the exit: brings the engine up in a
// fixed order, creates the application, reads the engine configuration, opens the window,
// creates the renderer, runs the main loop until the window closes or the application asks
// to end, and takes everything down in reverse.
class BaseFramework {
public:
    static constexpr uint64_t kListenerRoom = 10;

    BaseFramework();
    virtual ~BaseFramework();
    BaseFramework(const BaseFramework&) = delete;
    BaseFramework& operator=(const BaseFramework&) = delete;

    // Answers the exit code: the application's when it asked for one, 0 when the window
    // closed.
    int32_t Run(const uint32_t* stateWord, FrameworkSetupInfo* setup);
    // One iteration per frame until the window's pump reports quit or the application's
    // update answers a code that is not negative. Answers that code, or 0.
    int32_t RunLoop(Application* application, FrameworkContext* context);

    // The context's frame listeners: appended; removal takes the first match and keeps the
    // order of the others.
    static bool AddFrameworkListener(FrameworkContext* registry, FrameworkFrameListener* listener);
    static void RemoveFrameworkListener(FrameworkContext* registry,
                                        FrameworkFrameListener* listener);

    // The framework's own listeners, called before the context's of the same kind.
    bool AddModuleListener(FrameworkStartupListener* listener);
    bool AddOwnFrameListener(FrameworkFrameListener* listener);

    [[nodiscard]] Application* GetApplication() const { return application_; }
    [[nodiscard]] uint32_t GetStateWord() const { return stateWord_; }

protected:
    virtual void Reserved() {}
    virtual void OnRunBegin() {}
    virtual void OnRunEnd() {}
    virtual void Setup(FrameworkContext* context) { (void)context; }
    virtual void Shutdown(FrameworkContext* context) { (void)context; }

private:
    int32_t RunWithContext(FrameworkSetupInfo* setup);
    void ReadConfiguration(FrameworkContext& context, FrameworkSetupInfo* setup);
    void CreateWindow(FrameworkContext& context, FrameworkSetupInfo* setup);
    void InitializeServices(FrameworkContext& context, FrameworkSetupInfo* setup);
    void ShutdownServices(FrameworkContext& context);
    // The steps of one frame that is not halted; answers the application's update result.
    int32_t RunFrameSteps(Application* application, FrameworkContext* context);

    Application* application_ = nullptr;
    uint32_t stateWord_ = 0;
    qel::ut::Array<FrameworkStartupListener*> moduleListeners_;
    qel::ut::Array<FrameworkFrameListener*> frameListeners_;
    FrameworkStartupListener* moduleListenerRoom_[kListenerRoom] = {};
    FrameworkFrameListener* frameListenerRoom_[kListenerRoom] = {};
};

// The framework of a desktop window: keeps the window's state bits (suspended, minimised,
// inside a size or move) from the window's messages.
class FrameworkWin32 : public BaseFramework,
                       public FrameworkFrameListener,
                       public FrameworkNotificationListener {
public:
    static constexpr uint16_t kSuspendedBit = 1u << 1;
    static constexpr uint16_t kMinimizedBit = 1u << 2;
    static constexpr uint16_t kSizeMoveBit = 1u << 3;

    [[nodiscard]] uint16_t GetWindowStateBits() const { return windowStateBits_; }

protected:
    uint16_t windowStateBits_ = 0;
};

}  // namespace rk::fw
