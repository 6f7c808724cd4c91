#pragma once

namespace rk::fw {

class FrameworkContext;

// Told of the framework's start-up and shutdown: OnInitialize after the window exists,
// OnStart once the modules are initialised, OnStop after the main loop, OnEnd last.
class FrameworkStartupListener {
public:
    virtual ~FrameworkStartupListener() = default;
    virtual void OnStart(FrameworkContext* context) { (void)context; }
    virtual void OnStop(FrameworkContext* context) { (void)context; }
    virtual void OnInitialize(FrameworkContext* context) { (void)context; }
    virtual void OnEnd(FrameworkContext* context) { (void)context; }
};

// The four places of a frame where listeners run: at its beginning, around the
// application's update, and after drawing.
class FrameworkFrameListener {
public:
    virtual ~FrameworkFrameListener() = default;
    virtual void OnFrameBegin(FrameworkContext* context) { (void)context; }
    virtual void OnUpdate(FrameworkContext* context) { (void)context; }
    virtual void OnPostUpdate(FrameworkContext* context) { (void)context; }
    virtual void OnPostDraw(FrameworkContext* context) { (void)context; }
};

// Told when the program loses or regains the focus (paused) and when it is suspended and
// resumed. OnSuspendOuter brackets OnSuspend: it is told first on suspend and last on
// resume.
class FrameworkNotificationListener {
public:
    virtual ~FrameworkNotificationListener() = default;
    virtual void OnPauseChanged(FrameworkContext* context, bool paused) {
        (void)context;
        (void)paused;
    }
    virtual void OnSuspend(FrameworkContext* context, bool suspended) {
        (void)context;
        (void)suspended;
    }
    virtual void OnSuspendOuter(FrameworkContext* context, bool suspended) {
        (void)context;
        (void)suspended;
    }
};

}  // namespace rk::fw
