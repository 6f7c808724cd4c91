#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/memory/global_allocator.h"
#include "engine/framework/run/graphics_interface.h"
#include "platform/window/window.h"
#include "tests/engine/core/config/counting_allocator.h"

namespace test {

// Publishes an allocator as the process-wide default for the scope of a test.
class ScopedGlobalAllocator {
public:
    explicit ScopedGlobalAllocator(qel::fnd::IAllocator* allocator)
        : holder_(allocator), previous_(rk::fnd::GetGlobalAllocatorHolder()) {
        rk::fnd::SetGlobalAllocatorHolder(&holder_);
    }
    ~ScopedGlobalAllocator() { rk::fnd::SetGlobalAllocatorHolder(previous_); }
    ScopedGlobalAllocator(const ScopedGlobalAllocator&) = delete;
    ScopedGlobalAllocator& operator=(const ScopedGlobalAllocator&) = delete;

private:
    rk::fnd::AllocatorHolder holder_;
    rk::fnd::AllocatorHolder* previous_;
};

// A headless display of one 1920 x 1080 monitor (or the given ones), for the scope of a test.
class ScopedNullDisplay {
public:
    ScopedNullDisplay() { platform::window::UseNullDisplay(platform::window::NullDisplay{}); }
    explicit ScopedNullDisplay(const platform::window::NullDisplay& display) {
        platform::window::UseNullDisplay(display);
    }
    ~ScopedNullDisplay() { platform::window::ShutdownWindowSystem(); }
};

// A renderer that records what the framework and the window ask of it.
class FakeGraphics final : public rk::fw::GraphicsInterface,
                           public rk::fw::DisplayOutputInterface {
public:
    struct FullscreenCall {
        bool fullscreen;
        bool exclusive;
    };

    FakeGraphics() { rk::fw::SetGraphicsInterface(this); }
    ~FakeGraphics() {
        if (rk::fw::GetGraphicsInterface() == this) rk::fw::SetGraphicsInterface(nullptr);
    }

    void Initialize(const InitializeRecord& record) override {
        initialized = true;
        initializeRecord = record;
        logTo->push_back("graphics.Initialize");
    }
    void Shutdown() override { logTo->push_back("graphics.Shutdown"); }
    void Destroy() override {
        logTo->push_back("graphics.Destroy");
        destroyed = true;
        rk::fw::SetGraphicsInterface(nullptr);
    }
    void Draw() override { drawFrames.push_back(currentFrame); }
    void GetMainViewSize(uint32_t* width, uint32_t* height) override {
        *width = renderWidth;
        *height = renderHeight;
    }
    void AddWindowData(rk::fw::RendererWindow* window) override {
        rendererWindow = window;
        ++windowDataCount;
    }
    rk::fw::DisplayOutputInterface* GetDisplayOutput() override {
        return hasOutput ? this : nullptr;
    }

    uint32_t GetOutputCount() override { return platform::window::GetMonitorCount(); }
    bool GetOutputDesktopRect(uint32_t index, rk::fw::OutputRect* rect) override {
        platform::window::Rect r;
        if (!platform::window::GetMonitorRect(index, &r)) return false;
        *rect = {r.left, r.top, r.right, r.bottom};
        return true;
    }
    void SelectOutput(uint32_t) override {}
    void ResizeBuffers(uint32_t width, uint32_t height, uint32_t) override {
        resizes.push_back({width, height});
    }
    int32_t SetFullscreenState(bool fullscreen, bool exclusive) override {
        fullscreenCalls.push_back({fullscreen, exclusive});
        return refuseFullscreen ? -1 : 0;
    }

    uint32_t renderWidth = 1280;
    uint32_t renderHeight = 720;
    bool hasOutput = true;
    bool refuseFullscreen = false;
    bool initialized = false;
    bool destroyed = false;
    int32_t currentFrame = 0;
    InitializeRecord initializeRecord;
    rk::fw::RendererWindow* rendererWindow = nullptr;
    int windowDataCount = 0;
    std::vector<int32_t> drawFrames;
    std::vector<std::pair<uint32_t, uint32_t>> resizes;
    std::vector<FullscreenCall> fullscreenCalls;
    std::vector<std::string> log;
    std::vector<std::string>* logTo = &log;  // where the calls above are noted
};

}  // namespace test
