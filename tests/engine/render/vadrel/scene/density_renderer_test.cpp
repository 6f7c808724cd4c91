#include "engine/render/vadrel/scene/density_renderer.h"

#include <gtest/gtest.h>

namespace {

using namespace rk::vadrel;

class DensityBuffer final : public IRenderResource {
public:
    void* QueryInterface(uint64_t) override { return nullptr; }
};

TEST(DensityRenderer, StartsWithTheDensitySystemsConstantsAndNoFrameData) {
    RefPtr<DensityRenderer> renderer(new DensityRenderer(nullptr, 256));
    EXPECT_EQ(renderer->GetBatchCount(), 256u);
    EXPECT_EQ(renderer->GetLevelCount(), 31u);
    EXPECT_EQ(renderer->GetSelection(), -1);
    EXPECT_FLOAT_EQ(renderer->GetTimeStep(), 1.0f / 60.0f);
    EXPECT_EQ(renderer->GetInstanceCapacity(), 2048u);
    EXPECT_FLOAT_EQ(renderer->GetFadeRange(), 0.2f);
    EXPECT_FALSE(renderer->HasFrameData());
    for (uint32_t i = 0; i < DensityRenderer::kBufferRecordCount; ++i) {
        EXPECT_EQ(renderer->GetBuffer(i)->buffer, nullptr);
        EXPECT_EQ(renderer->GetBuffer(i)->elementCount, 0u);
    }
    EXPECT_EQ(renderer->GetBuffer(DensityRenderer::kBufferRecordCount), nullptr);
}

TEST(DensityRenderer, FrameDataIsMadeOnceZeroedAndAligned) {
    RefPtr<DensityRenderer> renderer(new DensityRenderer(nullptr, 4));
    renderer->AllocateFrameData();
    ASSERT_EQ(renderer->GetBatchOffsets().size(), 5u);
    ASSERT_EQ(renderer->GetBatchCounts().size(), 4u);
    const DensityRenderer::BatchRecord* offsets = renderer->GetBatchOffsets().data();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(offsets) % 16, 0u);
    for (const DensityRenderer::BatchRecord& record : renderer->GetBatchOffsets()) {
        for (uint32_t word : record.words) EXPECT_EQ(word, 0u);
    }
    renderer->AllocateFrameData();
    EXPECT_EQ(renderer->GetBatchOffsets().data(), offsets) << "present arrays are kept";
}

TEST(DensityRenderer, ReleasingLetsGoOfEveryBufferAndCanBeRepeated) {
    RefPtr<DensityRenderer> renderer(new DensityRenderer(nullptr, 2));
    RefPtr<DensityBuffer> buffer(new DensityBuffer());
    RefPtr<DensityBuffer> view(new DensityBuffer());
    ASSERT_TRUE(renderer->SetBuffer(3, buffer.Get(), view.Get(), 64));
    EXPECT_FALSE(renderer->SetBuffer(DensityRenderer::kBufferRecordCount, buffer.Get(), view.Get(), 1));
    EXPECT_EQ(buffer->GetRefCount(), 2u);
    renderer->GetInstanceLists().push_back(7);
    renderer->AllocateFrameData();
    renderer->ReleaseResources();
    EXPECT_EQ(buffer->GetRefCount(), 1u);
    EXPECT_EQ(view->GetRefCount(), 1u);
    EXPECT_EQ(renderer->GetBuffer(3)->buffer, nullptr);
    EXPECT_EQ(renderer->GetBuffer(3)->elementCount, 0u);
    EXPECT_TRUE(renderer->GetInstanceLists().empty());
    EXPECT_FALSE(renderer->HasFrameData());
    renderer->ReleaseResources();
    EXPECT_EQ(buffer->GetRefCount(), 1u);
}

}  // namespace
