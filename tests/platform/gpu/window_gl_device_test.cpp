#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gpu/gl/gl_api.h"
#include "platform/gpu/gl_device_factory.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace {

using namespace platform::gpu;

// A window's own GL context, on SDL's offscreen video driver: the back buffer is shown
// with its top row at the top of the window.
TEST(WindowGlDeviceTest, PresentsTheBackBufferTopRowFirst) {
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "offscreen", 1), 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("gpu", 0, 0, 8, 4, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    Device* device = nullptr;
    std::string error;
    ASSERT_TRUE(IsOk(CreateWindowGlDevice(window, &device, &error))) << error;
    SwapChain* swapChain = nullptr;
    ASSERT_TRUE(IsOk(device->CreateSwapChain(SwapChainDesc{}, &swapChain)));
    EXPECT_EQ(swapChain->GetDesc().width, 8u);
    Texture* backBuffer = nullptr;
    ASSERT_TRUE(IsOk(swapChain->GetBuffer(&backBuffer)));
    RenderTargetView* view = nullptr;
    ASSERT_TRUE(IsOk(device->CreateRenderTargetView(backBuffer, nullptr, &view)));
    DeviceContext* context = nullptr;
    device->GetImmediateContext(&context);
    const float blue[4] = {0, 0, 1, 1};
    context->ClearRenderTargetView(view, blue);
    const uint8_t red[4] = {255, 0, 0, 255};
    const Box topLeft{0, 0, 0, 1, 1, 1};
    context->UpdateSubresource(backBuffer, 0, &topLeft, red, 4, 4);
    ASSERT_TRUE(IsOk(swapChain->Present(0, 0)));
    // GL reads the window bottom row first: the top-left texel is at row 3.
    uint8_t texel[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    if (texel[2] != 255 && texel[0] != 255) {
        glReadBuffer(GL_BACK);
        glReadPixels(0, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    }
    EXPECT_EQ(texel[0], 255);
    EXPECT_EQ(texel[2], 0);
    context->Release();
    view->Release();
    backBuffer->Release();
    swapChain->Release();
    device->Release();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The shared device of the other cases runs on as before.
    if (Device* shared = gpu_test::SharedGlDevice()) {
        DeviceContext* again = nullptr;
        shared->GetImmediateContext(&again);
        again->Release();
    }
}

TEST(WindowGlDeviceTest, RefusesWindowsWithoutOpenGl) {
    Device* device = nullptr;
    std::string error;
    EXPECT_FALSE(IsOk(CreateWindowGlDevice(nullptr, &device, &error)));
    EXPECT_EQ(error, "No window for the OpenGL context");
}

// Stand-in makers that note which one the choice called.
int g_windowCalls = 0;
int g_headlessCalls = 0;
int32_t g_windowResult = kOk;

int32_t FakeWindowDevice(void*, Device** device, std::string* error) {
    ++g_windowCalls;
    *device = nullptr;
    if (!IsOk(g_windowResult)) *error = "no context";
    return g_windowResult;
}

int32_t FakeHeadlessDevice(Device** device, std::string*) {
    ++g_headlessCalls;
    *device = nullptr;
    return kOk;
}

TEST(WindowGlDeviceTest, ChoosesTheWindowOnlyWhenItsContextCanBeMade) {
    struct Case {
        bool window;
        int32_t windowResult;
        GlDevicePath path;
        int windowCalls;
        int headlessCalls;
    };
    const Case cases[] = {
        {false, kOk, GlDevicePath::kHeadless, 0, 1},
        {true, kOk, GlDevicePath::kWindow, 1, 0},
        {true, kErrorUnsupported, GlDevicePath::kHeadless, 1, 1},
    };
    int someWindow = 0;
    for (const Case& c : cases) {
        g_windowCalls = 0;
        g_headlessCalls = 0;
        g_windowResult = c.windowResult;
        Device* device = nullptr;
        std::string error;
        GlDevicePath path = c.path == GlDevicePath::kWindow ? GlDevicePath::kHeadless : GlDevicePath::kWindow;
        EXPECT_TRUE(IsOk(CreateGlDeviceWith(c.window ? &someWindow : nullptr, &FakeWindowDevice, &FakeHeadlessDevice,
                                            &device, &error, &path)));
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(g_windowCalls, c.windowCalls);
        EXPECT_EQ(g_headlessCalls, c.headlessCalls);
        EXPECT_TRUE(error.empty()) << error;
    }
}

// Without a window the swap chain keeps its back buffer as a texture: the frame drawn into
// it reads back after Present, and a resize gives a new buffer of the new size.
TEST(WindowGlDeviceTest, SwapChainWithoutAWindowKeepsItsBackBuffer) {
    Device* device = gpu_test::SharedGlDevice();
    ASSERT_NE(device, nullptr);
    SwapChain* swapChain = nullptr;
    EXPECT_EQ(device->CreateSwapChain(SwapChainDesc{}, &swapChain), kErrorInvalidArgument);
    EXPECT_EQ(swapChain, nullptr);
    SwapChainDesc desc;
    desc.width = 4;
    desc.height = 2;
    ASSERT_TRUE(IsOk(device->CreateSwapChain(desc, &swapChain)));
    Texture* backBuffer = nullptr;
    ASSERT_TRUE(IsOk(swapChain->GetBuffer(&backBuffer)));
    EXPECT_EQ(backBuffer->GetDesc().width, 4u);
    RenderTargetView* view = nullptr;
    ASSERT_TRUE(IsOk(device->CreateRenderTargetView(backBuffer, nullptr, &view)));
    DeviceContext* context = nullptr;
    device->GetImmediateContext(&context);
    const float green[4] = {0, 1, 0, 1};
    context->ClearRenderTargetView(view, green);
    EXPECT_EQ(swapChain->Present(1, 0), kOk);
    EXPECT_EQ(swapChain->Present(0, kPresentTest), kOk);

    TextureDesc stagingDesc = backBuffer->GetDesc();
    stagingDesc.usage = Usage::kStaging;
    stagingDesc.bindFlags = 0;
    stagingDesc.cpuAccessFlags = kCpuAccessRead;
    Texture* staging = nullptr;
    ASSERT_TRUE(IsOk(device->CreateTexture(stagingDesc, nullptr, &staging)));
    context->CopyResource(staging, backBuffer);
    MappedSubresource mapped;
    ASSERT_TRUE(IsOk(context->Map(staging, 0, MapMode::kRead, 0, &mapped)));
    const auto* texel = static_cast<const uint8_t*>(mapped.data) + mapped.rowPitch + 12;
    EXPECT_EQ(texel[0], 0);
    EXPECT_EQ(texel[1], 255);
    context->Unmap(staging, 0);

    EXPECT_FALSE(swapChain->ResizeBuffers(0, 2));
    ASSERT_TRUE(swapChain->ResizeBuffers(6, 3));
    Texture* resized = nullptr;
    ASSERT_TRUE(IsOk(swapChain->GetBuffer(&resized)));
    EXPECT_NE(resized, backBuffer);
    EXPECT_EQ(resized->GetDesc().width, 6u);
    EXPECT_EQ(swapChain->GetDesc().height, 3u);
    bool fullscreen = true;
    EXPECT_TRUE(IsOk(swapChain->GetFullscreenState(&fullscreen)));
    EXPECT_FALSE(fullscreen);
    EXPECT_FALSE(IsOk(swapChain->SetFullscreenState(true)));
    resized->Release();
    staging->Release();
    context->Release();
    view->Release();
    backBuffer->Release();
    swapChain->Release();
}

}  // namespace
