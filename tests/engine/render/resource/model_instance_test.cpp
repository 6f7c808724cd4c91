#include "engine/render/resource/model_instance.h"

#include <gtest/gtest.h>

#include "engine/render/resource/mesh_resource.h"
#include "platform/gpu/recording/recording_context.h"
#include "tests/engine/render/device/recording_device_fixture.h"

namespace {

using namespace rk::vadrel;

class DrawMeshTest : public device_test::RecordingDeviceFixture {
protected:
    void SetUp() override {
        RecordingDeviceFixture::SetUp();
        item_.kind = DrawItem::kGeometry;
        item_.topology = 3;
        item_.vertexSlotCount = 1;
        item_.subDrawCount = 2;
        item_.subDraws = subDraws_;
    }
    GeometryDrawItem::SubDraw subDraws_[2] = {{0, 6}, {12, 3}};
    GeometryDrawItem item_{};
    ModelInstance instance_;
};

TEST_F(DrawMeshTest, OneInstanceDrawsPlainIndexedDraws) {
    instance_.DrawMesh(*context_, &item_);
    EXPECT_EQ(native_->CountCalls("SetPrimitiveTopology"), 1u);
    EXPECT_EQ(native_->CountCalls("DrawIndexed"), 2u);
    EXPECT_EQ(native_->CountCalls("DrawIndexedInstanced"), 0u);
}

TEST_F(DrawMeshTest, TwoInstancesDrawInstanced) {
    instance_.instanceCount = 2;
    instance_.UpdateFlags();
    EXPECT_EQ(instance_.flags & ModelInstance::kInstanced, ModelInstance::kInstanced);
    instance_.DrawMesh(*context_, &item_);
    EXPECT_EQ(native_->CountCalls("DrawIndexedInstanced"), 2u);
    EXPECT_EQ(native_->CountCalls("DrawIndexed"), 0u);
}

TEST_F(DrawMeshTest, CustomDrawItemsIssueNothing) {
    DrawItem custom{};
    custom.kind = DrawItem::kCustom;
    instance_.DrawMesh(*context_, &custom);
    instance_.DrawMesh(*context_, nullptr);
    EXPECT_TRUE(native_->GetCalls().empty());
}


TEST_F(DrawMeshTest, AnArgumentBufferDrawsEachSubDrawIndirectlyAtItsOffset) {
    BufferDesc desc;
    desc.size = 256;
    desc.bindFlags = kEngineBindVertexBuffer;
    ImplGpu::BufferObjectGpu* arguments = device_->CreateVertexBuffer(desc);
    ASSERT_NE(arguments, nullptr);
    arguments->AddRef();
    const ModelInstance::IndirectOffset extra[] = {{&subDraws_[1], 100}};
    instance_.indirectArguments = arguments;
    instance_.indirectStride = 20;
    instance_.indirectOffsets = extra;
    instance_.indirectOffsetCount = 1;
    instance_.instanceCount = 3;
    instance_.DrawMesh(*context_, &item_);
    EXPECT_EQ(native_->CountCalls("DrawIndexed") + native_->CountCalls("DrawIndexedInstanced"), 0u);
    using Draw = std::pair<platform::gpu::Buffer*, uint32_t>;
    const std::vector<Draw> expected = {{arguments->GetBuffer(), 0}, {arguments->GetBuffer(), 20 + 100}};
    EXPECT_EQ(native_->GetBindings().indirectDraws, expected);
    arguments->Release();
}

}  // namespace
