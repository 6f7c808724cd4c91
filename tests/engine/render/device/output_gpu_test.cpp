#include "engine/render/device/output_gpu.h"

#include <gtest/gtest.h>

#include "engine/render/device/device_object_gpu.h"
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

}  // namespace
