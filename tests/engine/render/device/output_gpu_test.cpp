#include "engine/render/device/output_gpu.h"

#include <gtest/gtest.h>

#include "engine/render/device/device_object_gpu.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "tests/engine/render/device/recording_device_fixture.h"

namespace {

using namespace rk::vadrel::ImplGpu;
namespace gpu = platform::gpu;

class OutputTest : public device_test::RecordingDeviceFixture {
protected:
    OutputGpu* Make(std::vector<gpu::AdapterInfo> adapters) {
        auto* output = new OutputGpu(device_->GetDeviceObject(), std::move(adapters));
        output->AddRef();
        return output;
    }
    static gpu::AdapterInfo Adapter(uint32_t vendor) {
        gpu::AdapterInfo adapter;
        adapter.vendorId = vendor;
        adapter.dedicatedVideoMemory = uint64_t{3} << 30;
        gpu::OutputInfo first;
        first.right = 1920;
        first.bottom = 1080;
        first.modes = {{800, 600, 60, 1}, {1280, 720, 60, 1}, {1280, 720, 75, 1}, {1920, 1080, 60, 1}};
        gpu::OutputInfo second;
        second.left = 1920;
        second.right = 3200;
        second.bottom = 1024;
        second.modes = {{1280, 1024, 60, 1}};
        adapter.outputs = {first, second};
        return adapter;
    }
};

struct VendorCase {
    uint32_t vendor;
    uint32_t vendorClass;
};

TEST_F(OutputTest, VendorIdsFallIntoFourClasses) {
    const VendorCase cases[] = {{0x1002, 0}, {0x1022, 0}, {0x8086, 1}, {0x8087, 1}, {0x10DE, 2}, {0x5143, 3}, {0, 3}};
    for (const VendorCase& c : cases) {
        OutputGpu* output = Make({Adapter(c.vendor)});
        EXPECT_EQ(output->GetVendorClass(), c.vendorClass) << std::hex << c.vendor;
        EXPECT_EQ(output->GetDedicatedVideoMemoryMB(), 3072u);
        output->Release();
    }
    EXPECT_EQ(gpu::VendorIdFromName("NVIDIA Corporation GeForce"), 0x10DEu);
    EXPECT_EQ(gpu::VendorIdFromName("Mesa llvmpipe (LLVM 15.0.6, 256 bits)"), 0u);
}

TEST_F(OutputTest, ResolutionListsNameEachSizeOnce) {
    OutputGpu* output = Make({Adapter(0x10DE)});
    const std::vector<OutputGpu::Resolution> expected = {{800, 600}, {1280, 720}, {1920, 1080}};
    EXPECT_EQ(output->GetResolutionList(0), expected);
    EXPECT_EQ(output->GetResolutionList(7).size(), 1u);  // the last output
    uint32_t width = 1300;
    uint32_t height = 700;
    output->AdjustToClosestMode(0, &width, &height);
    EXPECT_EQ(width, 1280u);
    EXPECT_EQ(height, 720u);
    output->Release();
    OutputGpu* headless = Make({gpu::AdapterInfo{}});
    EXPECT_TRUE(headless->GetResolutionList(0).empty());
    width = 640;
    headless->AdjustToClosestMode(0, &width, &height);
    EXPECT_EQ(width, 640u);
    headless->Release();
}

TEST_F(OutputTest, PresentIntervalAndDesktopRects) {
    OutputGpu* output = Make({Adapter(0x8086)});
    EXPECT_EQ(output->GetPresentInterval(), 1u);
    EXPECT_FALSE(output->SetPresentInterval(0));
    EXPECT_FALSE(output->SetPresentInterval(5));
    EXPECT_TRUE(output->SetPresentInterval(4));
    EXPECT_EQ(output->GetPresentInterval(), 4u);
    OutputGpu::DesktopRect rect;
    ASSERT_TRUE(output->GetOutputDesktopRect(OutputGpu::kCurrentOutput, &rect));
    EXPECT_EQ(rect.right, 0);  // windowed: no current output
    ASSERT_TRUE(output->GetOutputDesktopRect(1, &rect));
    EXPECT_EQ(rect.left, 1920);
    EXPECT_FALSE(output->GetOutputDesktopRect(2, &rect));
    output->Release();
}

TEST_F(OutputTest, CreatedOutputTakesTheRefreshRatesInterval) {
    RenderingDeviceDesc desc;
    desc.refreshRate = 30;
    OutputGpu* output = CreateOutputGpu(*device_, desc);
    ASSERT_NE(output, nullptr);
    output->AddRef();
    EXPECT_EQ(output->GetPresentInterval(), 2u);
    EXPECT_EQ(output->GetAdapterCount(), 1u);
    output->Release();
}

TEST_F(OutputTest, PresentStepsTheFrameWork) {
    OutputGpu* output = Make({gpu::AdapterInfo{}});
    rk::vadrel::ImplGpu::UploadList list;
    gpu::Buffer* buffer = nullptr;
    ASSERT_NE(device_->GetDeviceObject()->Uploads().AllocateUploadData(list, *native_, &buffer, 64), nullptr);
    context_->FlushUploads(list);
    device_->ReturnUploads(list);
    const uint32_t frame = device_->GetDeviceObject()->Uploads().GetFrame();
    EXPECT_TRUE(output->Present(0));
    EXPECT_EQ(device_->GetDeviceObject()->Uploads().GetFrame(), (frame + 1) % 4);
    EXPECT_EQ(output->GetPresentedFrames(), 1u);
    output->Release();
}

// An output made for a window: its swap chain's back buffer is the output's buffer 0.
class WindowOutputTest : public OutputTest {
protected:
    OutputGpu* MakeWindowed(uint32_t width, uint32_t height) {
        RenderingDeviceDesc desc;
        desc.width = width;
        desc.height = height;
        desc.window = this;  // any window: the recording device shows nothing
        OutputGpu* output = CreateOutputGpu(*device_, desc);
        if (output != nullptr) output->AddRef();
        return output;
    }
};

TEST_F(WindowOutputTest, PresentAnswersBySwapChainResult) {
    struct Case {
        int32_t result;
        bool presented;
        uint32_t status;
    };
    const Case cases[] = {
        {gpu::kOk, true, OutputGpu::kPresented},
        {gpu::kStatusOccluded, true, OutputGpu::kOccluded},
        {gpu::kErrorFail, false, OutputGpu::kPresentFailed},
    };
    OutputGpu* output = MakeWindowed(8, 4);
    ASSERT_NE(output, nullptr);
    for (const Case& c : cases) {
        native_->SetPresentResult(c.result);
        EXPECT_EQ(output->Present(0), c.presented) << c.result;
        EXPECT_EQ(output->GetPresentStatus(), c.status);
    }
    EXPECT_EQ(output->GetPresentedFrames(), 3u);
    output->Release();
}

TEST_F(WindowOutputTest, RetestAsksOnlyAfterAnOccludedPresent) {
    OutputGpu* output = MakeWindowed(8, 4);
    ASSERT_NE(output, nullptr);
    native_->ClearCalls();
    EXPECT_EQ(output->RetestPresent(), OutputGpu::kPresented);
    EXPECT_EQ(native_->CountCalls("PresentTest"), 0u);
    native_->SetPresentResult(gpu::kStatusOccluded);
    EXPECT_TRUE(output->Present(0));
    EXPECT_EQ(output->RetestPresent(), OutputGpu::kOccluded);
    native_->SetPresentResult(gpu::kOk);
    EXPECT_EQ(output->RetestPresent(), OutputGpu::kPresented);
    EXPECT_EQ(native_->CountCalls("PresentTest"), 2u);
    EXPECT_EQ(output->GetPresentedFrames(), 1u);
    output->Release();
}

TEST_F(WindowOutputTest, BackBufferFollowsResize) {
    OutputGpu* output = MakeWindowed(8, 4);
    ASSERT_NE(output, nullptr);
    RenderTargetGpu* first = output->GetBuffer(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Info().width, 8u);
    EXPECT_EQ(output->GetBuffer(1), nullptr);
    native_->ClearCalls();
    EXPECT_TRUE(output->ResizeBuffers(8, 4));
    EXPECT_EQ(native_->CountCalls("ResizeBuffers"), 0u);  // same size: nothing to do
    EXPECT_TRUE(output->ResizeBuffers(16, 10));
    ASSERT_NE(output->GetBuffer(0), nullptr);
    EXPECT_EQ(output->GetBuffer(0)->Info().width, 16u);
    EXPECT_EQ(output->GetBuffer(0)->Info().height, 10u);
    EXPECT_FALSE(output->ResizeBuffers(0, 10));
    EXPECT_EQ(output->GetBuffer(0), nullptr);  // a failed resize leaves no back buffer
    output->Release();
}

TEST_F(WindowOutputTest, ResizeTargetSkipsWhatTheSwapChainHasAlready) {
    struct Case {
        uint32_t width;
        uint32_t height;
        bool fullscreen;
        uint32_t resizes;
    };
    // The swap chain runs at 60 Hz; a fullscreen request snaps to the first adapter's
    // modes, whose 1280 x 720 comes at 60 and 75 Hz.
    const Case cases[] = {
        {8, 4, false, 0},
        {9, 4, false, 1},
        {1300, 700, true, 1},
    };
    OutputGpu* unused = MakeWindowed(8, 4);
    ASSERT_NE(unused, nullptr);
    unused->Release();
    for (const Case& c : cases) {
        RenderingDeviceDesc desc;
        desc.width = 8;
        desc.height = 4;
        desc.window = this;
        gpu::SwapChain* chain = nullptr;
        gpu::SwapChainDesc chainDesc;
        chainDesc.width = 8;
        chainDesc.height = 4;
        ASSERT_TRUE(gpu::IsOk(native_->CreateSwapChain(chainDesc, &chain)));
        auto* output = new OutputGpu(device_->GetDeviceObject(), {Adapter(0x10DE)}, 1, chain);
        output->AddRef();
        gpu::ReleaseObject(chain);
        native_->ClearCalls();
        output->ResizeTarget(1, c.width, c.height, c.fullscreen);
        EXPECT_EQ(native_->CountCalls("ResizeTarget"), c.resizes) << c.width;
        EXPECT_EQ(output->GetRefreshRate(), 60u);
        output->Release();
    }
}

TEST_F(WindowOutputTest, FullscreenGoesThroughTheSwapChain) {
    OutputGpu* windowless = Make({gpu::AdapterInfo{}});
    EXPECT_EQ(windowless->SetFullscreen(true), 0);
    EXPECT_FALSE(windowless->IsFullscreen());
    EXPECT_EQ(windowless->GetRefreshRate(), 0u);
    windowless->Release();
    OutputGpu* output = MakeWindowed(8, 4);
    ASSERT_NE(output, nullptr);
    native_->ClearCalls();
    EXPECT_EQ(output->SetFullscreen(false), gpu::kOk);
    EXPECT_EQ(native_->CountCalls("SetFullscreenState"), 0u);  // already windowed
    EXPECT_EQ(output->SetFullscreen(true), gpu::kOk);
    EXPECT_TRUE(output->IsFullscreen());
    output->Release();  // leaves fullscreen on the way out
    EXPECT_EQ(native_->CountCalls("SetFullscreenState"), 2u);
}

TEST_F(WindowOutputTest, NoOutputWhenTheSwapChainCannotBeMade) {
    native_->FailCall(1);
    RenderingDeviceDesc desc;
    desc.width = 8;
    desc.height = 4;
    desc.window = this;
    EXPECT_EQ(CreateOutputGpu(*device_, desc), nullptr);
}

}  // namespace
