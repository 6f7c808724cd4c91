#pragma once
#include <cstdint>

#include "engine/core/object/base_object.h"
#include "engine/framework/run/framework_listener.h"

namespace rk::gfx {

// The base of the program's graphics object: an engine object that is also a frame
// listener, so that the framework's frame hooks reach the object's update.
class GraphicsBase : public fnd::BaseObject, public fw::FrameworkFrameListener {
public:
    explicit GraphicsBase(qel::fnd::IAllocator* allocator = nullptr) noexcept;
    ~GraphicsBase() override;

    virtual void Initialize() = 0;
    virtual void Shutdown() = 0;
    virtual void Draw() = 0;
    virtual void Update(fw::FrameworkContext* context) = 0;

    // The first frame hook does nothing; the update hook runs the object's update.
    void OnFrameBegin(fw::FrameworkContext* context) override { (void)context; }
    void OnUpdate(fw::FrameworkContext* context) override { Update(context); }
};

// The text system's factories the developer tools draw text through. The text system
// registers them (it sits above this layer); SetCurrentGraphics installs them.
struct TextDrawFactories {
    void* (*createDrawCommand)(void* context) = nullptr;
    void* (*createTextObject)(void* context) = nullptr;
    void* (*createTextLayout)(void* context) = nullptr;
};

// The text system's registration, done once at start-up.
void RegisterTextDrawFactories(const TextDrawFactories& factories);

// Publishes the current graphics object (null when it goes) and installs the registered
// text factories; the factories stay installed after the object goes.
void SetCurrentGraphics(GraphicsBase* graphics);
[[nodiscard]] GraphicsBase* GetCurrentGraphics();
[[nodiscard]] const TextDrawFactories& GetInstalledTextDrawFactories();

}  // namespace rk::gfx
