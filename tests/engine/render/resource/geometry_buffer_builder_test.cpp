#include "engine/render/resource/geometry_buffer_builder.h"

#include "engine/render/base/render_resource.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "platform/gpu/recording/recording_device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace rk::vadrel {
namespace {

using Builder = GeometryBufferBuilder;

struct GeometryDeviceFixture {
    GeometryDeviceFixture() {
        native = new platform::gpu::RecordingDevice();
        EXPECT_TRUE(ImplGpu::CreateRenderingDeviceGpu(native, &device, &context));
    }
    ~GeometryDeviceFixture() {
        if (context != nullptr) context->Release();
        if (device != nullptr) device->Release();
        EXPECT_EQ(native->GetLiveObjectCount(), 0u) << "every buffer was given back";
        native->Release();
    }
    platform::gpu::RecordingDevice* native = nullptr;
    ImplGpu::RenderingDeviceGpu* device = nullptr;
    ImplGpu::RenderingContextGpu* context = nullptr;
};

// Measuring and filling with the same calls give the same places in every stream.
TEST(GeometryBufferBuilderTest, FillingPassGetsThePlacesTheMeasuringPassCounted) {
    struct Call {
        uint32_t stream;
        uint64_t size;
        uint64_t alignment;
        uint64_t offset;
    };
    const Call calls[] = {
        {Builder::kVertices, 3, 4, 0},   {Builder::kVertices, 8, 16, 16}, {Builder::kModelData, 5, 1, 0},
        {Builder::kModelData, 4, 8, 8},  {Builder::kIndices, 6, 2, 0},    {Builder::kIndices, 1, 1, 6},
        {Builder::kModelData, 0, 16, 16},
    };
    Builder builder;
    for (const Call& c : calls) builder.Reserve(c.stream, c.size, c.alignment);
    EXPECT_EQ(builder.GetStreamCursor(Builder::kVertices), 24u);  // 3 aligned to 16, plus 8
    EXPECT_EQ(builder.GetStreamCursor(Builder::kModelData), 16u);
    EXPECT_EQ(builder.GetStreamCursor(Builder::kIndices), 7u);
    ASSERT_TRUE(builder.Allocate());
    EXPECT_EQ(builder.GetPhase(), Builder::kFilling);
    EXPECT_EQ(builder.GetStreamSize(Builder::kVertices), 24u);
    for (const Call& c : calls) {
        void* place = builder.AllocateFrom(c.stream, c.size, c.alignment);
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(builder.OffsetOf(c.stream, place), c.offset) << "stream " << c.stream << " size " << c.size;
    }
    EXPECT_EQ(builder.OffsetOf(Builder::kVertices, builder.GetStreamData(Builder::kVertices)), 0u);
    // Past what was measured there is nothing, in any stream.
    EXPECT_EQ(builder.AllocateFrom(Builder::kVertices, 1, 1), nullptr);
    EXPECT_EQ(builder.AllocateFrom(Builder::kModelData, 1, 1), nullptr);
    EXPECT_EQ(builder.AllocateFrom(Builder::kStreamCount, 1, 1), nullptr);
}

TEST(GeometryBufferBuilderTest, ModelDataFollowsTheGeometryBufferZeroedAndAligned) {
    Builder builder;
    builder.Reserve(Builder::kModelData, 40, 16);
    ASSERT_TRUE(builder.Allocate());
    GeometryBuffer* geometry = builder.GetGeometryBuffer();
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->GetRefCount(), 1u);
    EXPECT_EQ(geometry->GetDataSize(), 40u);
    EXPECT_EQ(geometry->GetData(), reinterpret_cast<uint8_t*>(geometry) + sizeof(GeometryBuffer));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(geometry->GetData()) % 16, 0u);
    EXPECT_EQ(builder.GetStreamData(Builder::kModelData), geometry->GetData());
    for (uint64_t i = 0; i < 40; ++i) ASSERT_EQ(geometry->GetData()[i], 0u);
    // Streams that measured nothing get no memory.
    EXPECT_EQ(builder.GetStreamData(Builder::kVertices), nullptr);
    EXPECT_EQ(builder.GetStreamData(Builder::kIndices), nullptr);
}

TEST(GeometryBufferBuilderTest, RefusesOverflowingSizesAndCallsOutOfPhase) {
    Builder overflowing;
    overflowing.Reserve(Builder::kVertices, std::numeric_limits<uint64_t>::max(), 1);
    overflowing.Reserve(Builder::kVertices, 16, 16);
    EXPECT_FALSE(overflowing.Allocate());
    EXPECT_EQ(overflowing.GetGeometryBuffer(), nullptr);

    Builder builder;
    EXPECT_EQ(builder.AllocateFrom(Builder::kModelData, 0, 1), nullptr) << "nothing to fill before Allocate";
    EXPECT_FALSE(builder.CreateGpuBuffers(nullptr));
    ASSERT_TRUE(builder.Allocate());
    EXPECT_FALSE(builder.Allocate()) << "a second layout of the same streams";
    builder.Reset();
    EXPECT_EQ(builder.GetPhase(), Builder::kMeasuring);
    EXPECT_EQ(builder.GetGeometryBuffer(), nullptr);
}

TEST(GeometryBufferBuilderTest, FilledStreamsBecomeBuffersHeldByTheGeometryBuffer) {
    GeometryDeviceFixture gpu;
    ASSERT_NE(gpu.device, nullptr);
    GeometryBuffer* geometry = nullptr;
    {
        Builder builder;
        builder.Reserve(Builder::kVertices, 12, 16);
        builder.Reserve(Builder::kIndices, 6, 2);
        ASSERT_TRUE(builder.Allocate());
        const uint8_t vertexBytes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        std::memcpy(builder.AllocateFrom(Builder::kVertices, 12, 16), vertexBytes, sizeof(vertexBytes));
        const uint16_t indices[3] = {0, 1, 2};
        std::memcpy(builder.AllocateFrom(Builder::kIndices, 6, 2), indices, sizeof(indices));
        ASSERT_TRUE(builder.CreateGpuBuffers(gpu.device));
        EXPECT_EQ(builder.GetPhase(), Builder::kDone);
        auto* vertices = static_cast<ImplGpu::BufferObjectGpu*>(builder.GetVertexBuffer());
        auto* indexBuffer = static_cast<ImplGpu::BufferObjectGpu*>(builder.GetIndexBuffer());
        ASSERT_NE(vertices, nullptr);
        ASSERT_NE(indexBuffer, nullptr);
        EXPECT_EQ(vertices->GetBufferKind(), ImplGpu::BufferObjectGpu::Kind::kVertex);
        EXPECT_EQ(indexBuffer->GetBufferKind(), ImplGpu::BufferObjectGpu::Kind::kIndex);
        geometry = builder.GetGeometryBuffer();
        geometry->AddRef();
    }
    // The stream blobs went with the builder; the buffers live as long as the geometry buffer.
    EXPECT_EQ(geometry->GetRefCount(), 1u);
    EXPECT_NE(geometry->GetVertexBuffer(), nullptr);
    geometry->Release();
}

TEST(GeometryBufferBuilderTest, ModelWithoutIndicesMakesNoIndexBuffer) {
    GeometryDeviceFixture gpu;
    Builder builder;
    builder.Reserve(Builder::kVertices, 32, 16);
    ASSERT_TRUE(builder.Allocate());
    ASSERT_NE(builder.AllocateFrom(Builder::kVertices, 32, 16), nullptr);
    ASSERT_TRUE(builder.CreateGpuBuffers(gpu.device));
    EXPECT_NE(builder.GetVertexBuffer(), nullptr);
    EXPECT_EQ(builder.GetIndexBuffer(), nullptr);
}

}  // namespace
}  // namespace rk::vadrel
