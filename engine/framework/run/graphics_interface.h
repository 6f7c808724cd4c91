#pragma once
#include <cstdint>

// The renderer as the framework and its window drive it. The render integration's graphics
// object implements it and publishes itself with SetGraphicsInterface when it is made.
namespace rk::fw {


// What the window gives the renderer: the operation that lays the window out again (after
// the renderer made or changed its output).
class RendererWindow {
public:
    virtual void ApplyLayout() = 0;

protected:
    ~RendererWindow() = default;
};

struct OutputRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The renderer's display outputs and the buffers it presents into.
class DisplayOutputInterface {
public:
    [[nodiscard]] virtual uint32_t GetOutputCount() = 0;
    virtual bool GetOutputDesktopRect(uint32_t index, OutputRect* rect) = 0;
    virtual void SelectOutput(uint32_t index) = 0;
    // Resizes the presented buffers to the size on the monitor.
    virtual void ResizeBuffers(uint32_t width, uint32_t height, uint32_t monitor) = 0;
    // Enters or leaves fullscreen; exclusive takes the monitor. Negative: not applied.
    virtual int32_t SetFullscreenState(bool fullscreen, bool exclusive) = 0;

protected:
    ~DisplayOutputInterface() = default;
};

class GraphicsInterface {
public:
    struct InitializeRecord {
        const char* shaderFolder = "shader";
        const char* programCacheFolder = nullptr;
        // The run paints only the frames asked for: the device is made at the first painted
        // frame, so that a run which paints none spends nothing on the driver.
        bool deviceAtFirstPaint = false;
        float aspectRatio = 16.0f / 9.0f;
        void* windowHandle = nullptr;
        uint32_t windowWidth = 0;
        uint32_t windowHeight = 0;
        uint32_t renderWidth = 0;
        uint32_t renderHeight = 0;
        uint64_t rendererWords[3] = {0, 0, 0};
    };

    virtual void Initialize(const InitializeRecord& record) = 0;
    // Finalisation before the object goes.
    virtual void Shutdown() = 0;
    // Destroys the object (it was made by the application).
    virtual void Destroy() = 0;
    virtual void Draw() = 0;
    // The render target size the window maps mouse positions into.
    virtual void GetMainViewSize(uint32_t* width, uint32_t* height) = 0;
    virtual void AddWindowData(RendererWindow* window) = 0;
    // Null when the renderer has no output (yet).
    [[nodiscard]] virtual DisplayOutputInterface* GetDisplayOutput() = 0;

protected:
    ~GraphicsInterface() = default;
};

// The process-wide graphics object; null when the program has none.
[[nodiscard]] GraphicsInterface* GetGraphicsInterface();
void SetGraphicsInterface(GraphicsInterface* graphics);

}  // namespace rk::fw
