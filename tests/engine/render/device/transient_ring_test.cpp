#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/render/device/recording_device_fixture.h"

namespace {

using namespace rk::vadrel;
using namespace rk::vadrel::ImplGpu;

class TransientRingTest : public device_test::RecordingDeviceFixture {
protected:
    const TransientRing& Ring() { return *context_->Ring(); }
    uint32_t Allocate(uint32_t size) {
        EXPECT_NE(context_->AllocateTransient(size), nullptr);
        context_->UnmapTransient();
        return Ring().offset;
    }
};

TEST_F(TransientRingTest, AppendsBehindThePreviousAllocationAndWrapsWhenFull) {
    ASSERT_TRUE(context_->Begin());
    EXPECT_EQ(Allocate(100), 0u);
    EXPECT_TRUE(Ring().wrapped);  // the first allocation of a recording starts over
    EXPECT_EQ(Allocate(10), 112u);
    EXPECT_FALSE(Ring().wrapped);
    const uint32_t remaining = TransientRing::kCapacity - Ring().writePosition;
    EXPECT_EQ(Allocate(remaining), 128u);
    EXPECT_FALSE(Ring().wrapped);
    ASSERT_TRUE(context_->Begin());
    (void)Allocate(16);
    EXPECT_EQ(Allocate(TransientRing::kCapacity - 16 + 1), 0u);
    EXPECT_TRUE(Ring().wrapped);
    EXPECT_EQ(context_->AllocateTransient(TransientRing::kCapacity + 1), nullptr);
    EXPECT_FALSE(Ring().mapOpen);
}

TEST_F(TransientRingTest, StreamsAndIndicesAreLaidOutOnEightByteBoundaries) {
    const TransientStream streams[2] = {{0, 3, 12}, {1, 3, 12}};
    void* pointers[3] = {};
    ASSERT_TRUE(context_->BeginStreams(streams, 2, 6, pointers));
    auto* base = static_cast<uint8_t*>(pointers[0]);
    EXPECT_EQ(static_cast<uint8_t*>(pointers[1]) - base, 40);
    EXPECT_EQ(static_cast<uint8_t*>(pointers[2]) - base, 80);
    EXPECT_EQ(Ring().size, 96u);
    context_->EndStreams();
    EXPECT_EQ(native_->CountCalls("SetVertexBuffers"), 2u);
    EXPECT_EQ(native_->CountCalls("SetIndexBuffer"), 1u);
    EXPECT_EQ(native_->CountCalls("Draw"), 0u);
}

TEST_F(TransientRingTest, IndicesOnlyGiveBothPointersTheIndexSpace) {
    void* indices = nullptr;
    void* vertices = nullptr;
    ASSERT_TRUE(context_->BeginIndexedVertices(6, 4, 0, &indices, &vertices));
    EXPECT_EQ(indices, vertices);
    context_->EndIndexedVertices();
    EXPECT_EQ(native_->CountCalls("DrawIndexed"), 1u);
}

TEST_F(TransientRingTest, DrawUserSendsOnlyTheAllocationsBytes) {
    const float vertices[6] = {1, 2, 3, 4, 5, 6};
    (void)Allocate(32);
    ASSERT_TRUE(context_->DrawUser(vertices, 3, 8));
    EXPECT_EQ(native_->CountCalls("UpdateSubresource"), 2u);
    EXPECT_EQ(native_->CountCalls("Draw"), 1u);
    const platform::gpu::Buffer* ring = Ring().buffer;
    EXPECT_EQ(std::memcmp(ring->bytes.data() + 32, vertices, sizeof(vertices)), 0);
    EXPECT_FALSE(context_->DrawUser(vertices, TransientRing::kCapacity, 8));
}

}  // namespace
