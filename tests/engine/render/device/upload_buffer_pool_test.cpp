#include "engine/render/device/upload_buffer_pool.h"

#include <gtest/gtest.h>

#include "platform/gpu/recording/recording_device.h"

namespace {

using rk::vadrel::ImplGpu::UploadBufferPool;
using rk::vadrel::ImplGpu::UploadList;
namespace gpu = platform::gpu;

struct ClassCase {
    uint32_t size;
    int32_t sizeClass;
};
class UploadSizeClassTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(UploadSizeClassTest, RoundsUpToAPowerOfTwoFrom128Bytes) {
    EXPECT_EQ(UploadBufferPool::SizeClassOf(GetParam().size), GetParam().sizeClass);
}

INSTANTIATE_TEST_SUITE_P(Table, UploadSizeClassTest, ::testing::Values(
    ClassCase{1, 0}, ClassCase{100, 0}, ClassCase{128, 0}, ClassCase{129, 1}, ClassCase{65536, 9},
    ClassCase{65537, -1}));

class UploadBufferPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        device_ = new gpu::RecordingDevice();
        device_->GetImmediateContext(&context_);
        pool_ = new UploadBufferPool();
    }
    void TearDown() override {
        delete pool_;
        context_->Release();
        EXPECT_EQ(device_->GetLiveObjectCount(), 0u);
        device_->Release();
    }
    gpu::Buffer* Take(UploadList& list, uint32_t size) {
        gpu::Buffer* buffer = nullptr;
        EXPECT_NE(pool_->AllocateUploadData(list, *device_, &buffer, size), nullptr);
        return buffer;
    }
    void Cycle(UploadList& list) {
        UploadBufferPool::FlushUploads(list, *context_);
        pool_->ReturnUploads(list);
    }

    gpu::RecordingDevice* device_ = nullptr;
    gpu::DeviceContext* context_ = nullptr;
    UploadBufferPool* pool_ = nullptr;
};

TEST_F(UploadBufferPoolTest, NodesComeBackOnlyAfterTheNextFrameStep) {
    UploadList list;
    gpu::Buffer* first = Take(list, 100);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetDesc().byteWidth, 128u);
    Cycle(list);
    gpu::Buffer* sameFrame = Take(list, 100);
    EXPECT_NE(sameFrame, first);
    Cycle(list);
    pool_->AdvanceUploadFrame();
    gpu::Buffer* again = Take(list, 120);
    EXPECT_TRUE(again == first || again == sameFrame);
    EXPECT_EQ(device_->CountCalls("CreateBuffer"), 2u);
    Cycle(list);  // the list's nodes go back before the pool goes
}

TEST_F(UploadBufferPoolTest, UntakenNodesGoWithTheFourthFrameStep) {
    UploadList list;
    (void)Take(list, 1000);
    Cycle(list);
    for (int step = 0; step < 3; ++step) {
        pool_->AdvanceUploadFrame();
        EXPECT_EQ(device_->GetLiveObjectCount(), 1u) << step;
    }
    pool_->AdvanceUploadFrame();
    EXPECT_EQ(device_->GetLiveObjectCount(), 0u);
}

TEST_F(UploadBufferPoolTest, FlushUploadsTheProcessorCopies) {
    UploadList list;
    gpu::Buffer* buffer = nullptr;
    auto* data = static_cast<uint8_t*>(pool_->AllocateUploadData(list, *device_, &buffer, 4));
    ASSERT_NE(data, nullptr);
    data[0] = 42;
    UploadBufferPool::FlushUploads(list, *context_);
    EXPECT_EQ(buffer->bytes[0], 42);
    pool_->ReturnUploads(list);
}

TEST_F(UploadBufferPoolTest, RequestsAboveTheLargestClassAndRefusedBuffersGiveNothing) {
    UploadList list;
    gpu::Buffer* buffer = nullptr;
    EXPECT_EQ(pool_->AllocateUploadData(list, *device_, &buffer, 65537), nullptr);
    device_->FailCall(1);
    EXPECT_EQ(pool_->AllocateUploadData(list, *device_, &buffer, 64), nullptr);
    EXPECT_EQ(buffer, nullptr);
}

}  // namespace
