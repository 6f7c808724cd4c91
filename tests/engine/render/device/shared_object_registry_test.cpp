#include "engine/render/device/shared_object_registry.h"

#include <gtest/gtest.h>

#include "engine/render/device/device_tags.h"
#include "engine/render/device/surface_format_table.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/engine/render/device/recording_device_fixture.h"

namespace {

using namespace rk::vadrel;
using namespace rk::vadrel::ImplGpu;
namespace gpu = platform::gpu;

class FakeShader final : public IRenderResource {
public:
    void* QueryInterface(uint64_t) override { return nullptr; }
};

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        device_ = new gpu::RecordingDevice();
        registry_ = new SharedObjectRegistry(device_);
        registry_->AddRef();
    }
    void TearDown() override {
        if (registry_ != nullptr) registry_->Release();
        EXPECT_EQ(device_->GetLiveObjectCount(), 0u);
        device_->Release();
    }
    gpu::RecordingDevice* device_ = nullptr;
    SharedObjectRegistry* registry_ = nullptr;
};

const VertexElement kElements[2] = {{0, 0, 0, kSurfaceFormatRgba8, 0, 0, 0}, {4, 7, 0, kSurfaceFormatRgba8, 0, 0, 0}};

TEST_F(RegistryTest, IdenticalVertexFormatsAreOneObjectWhileHeld) {
    VertexFormatGpu* first = nullptr;
    VertexFormatGpu* second = nullptr;
    ASSERT_TRUE(registry_->FindOrCreateVertexFormat(kElements, 2, &first));
    ASSERT_TRUE(registry_->FindOrCreateVertexFormat(kElements, 2, &second));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetRefCount(), 2u);
    auto* record = static_cast<const VertexFormatGpu::Elements*>(first->QueryInterface(kTagVertexElements));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->count, 2u);
    EXPECT_EQ(record->elements[1].semantic, 7u);
    VertexFormatGpu* shorter = nullptr;
    ASSERT_TRUE(registry_->FindOrCreateVertexFormat(kElements, 1, &shorter));
    EXPECT_NE(shorter, first);
    shorter->Release();
    first->Release();
    second->Release();
    EXPECT_EQ(registry_->GetCounters(0).creations.load(), 2u);
    ASSERT_TRUE(registry_->FindOrCreateVertexFormat(kElements, 2, &first));
    EXPECT_EQ(registry_->GetCounters(0).creations.load(), 3u);
    first->Release();
}

TEST_F(RegistryTest, InputLayoutsAreKeyedByTheObjectsNotTheirContents) {
    VertexFormatGpu* format = nullptr;
    ASSERT_TRUE(registry_->FindOrCreateVertexFormat(kElements, 2, &format));
    auto* shaderA = new FakeShader();
    auto* shaderB = new FakeShader();
    InputLayoutGpu* a = nullptr;
    InputLayoutGpu* again = nullptr;
    InputLayoutGpu* b = nullptr;
    ASSERT_TRUE(registry_->FindOrCreateInputLayout(format, shaderA, &a));
    ASSERT_TRUE(registry_->FindOrCreateInputLayout(format, shaderA, &again));
    ASSERT_TRUE(registry_->FindOrCreateInputLayout(format, shaderB, &b));
    EXPECT_EQ(a, again);
    EXPECT_NE(a, b);
    EXPECT_NE(a->GetNative(), nullptr);
    EXPECT_EQ(device_->CountCalls("CreateInputLayout"), 2u);
    format->Release();  // the layouts hold it
    EXPECT_EQ(a->GetVertexFormat()->GetRefCount(), 2u);
    a->Release();
    again->Release();
    b->Release();
}

TEST_F(RegistryTest, SharedBuffersAreInternedByContents) {
    const float one[4] = {1, 2, 3, 4};
    const float other[4] = {1, 2, 3, 5};
    SharedBufferGpu* a = nullptr;
    SharedBufferGpu* b = nullptr;
    SharedBufferGpu* c = nullptr;
    ASSERT_TRUE(registry_->FindOrCreateSharedBuffer(one, sizeof(one), &a));
    ASSERT_TRUE(registry_->FindOrCreateSharedBuffer(one, sizeof(one), &b));
    ASSERT_TRUE(registry_->FindOrCreateSharedBuffer(other, sizeof(other), &c));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a->GetBuffer(), nullptr);
    EXPECT_EQ(device_->CountCalls("CreateBuffer"), 2u);
    EXPECT_EQ(a->QueryInterface(kTagConstantBuffer) != nullptr, true);
    // A refused native buffer leaves nothing registered.
    const float third[4] = {9, 9, 9, 9};
    SharedBufferGpu* refused = nullptr;
    device_->FailCall(1);
    EXPECT_FALSE(registry_->FindOrCreateSharedBuffer(third, sizeof(third), &refused));
    EXPECT_EQ(refused, nullptr);
    ASSERT_TRUE(registry_->FindOrCreateSharedBuffer(third, sizeof(third), &refused));
    refused->Release();
    a->Release();
    b->Release();
    c->Release();
}

TEST_F(RegistryTest, ObjectsMayOutliveTheRegistry) {
    VertexFormatGpu* first = nullptr;
    VertexFormatGpu* second = nullptr;
    ASSERT_TRUE(registry_->FindOrCreateVertexFormat(kElements, 2, &first));
    ASSERT_TRUE(registry_->FindOrCreateVertexFormat(kElements, 1, &second));
    SharedBufferGpu* buffer = nullptr;
    const float data[4] = {};
    ASSERT_TRUE(registry_->FindOrCreateSharedBuffer(data, sizeof(data), &buffer));
    registry_->Release();
    registry_ = nullptr;
    first->Release();
    second->Release();
    buffer->Release();
}

class DeviceRegistryTest : public device_test::RecordingDeviceFixture {};

// The device's registry ends with the device; an object taken from it may outlive both.
TEST_F(DeviceRegistryTest, TheDeviceKeepsOneRegistry) {
    SharedObjectRegistry* registry = device_->GetDeviceObject()->Registry();
    ASSERT_NE(registry, nullptr);
    VertexFormatGpu* format = nullptr;
    ASSERT_TRUE(registry->FindOrCreateVertexFormat(kElements, 2, &format));
    context_->Release();
    context_ = nullptr;
    device_->Release();
    device_ = nullptr;
    format->Release();
}

}  // namespace
