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
    Device* headless = gpu_test::SharedGlDevice();
    ASSERT_NE(headless, nullptr);
    SwapChain* swapChain = nullptr;
    EXPECT_EQ(headless->CreateSwapChain(SwapChainDesc{}, &swapChain), kErrorUnsupported);
    EXPECT_EQ(swapChain, nullptr);
}

}  // namespace
