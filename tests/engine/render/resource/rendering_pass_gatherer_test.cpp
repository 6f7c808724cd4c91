#include "engine/render/resource/rendering_pass_gatherer.h"

#include <gtest/gtest.h>

#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance.h"

namespace {

namespace vr = rk::vadrel;
using rk::vadrel::GatherInstanceRecord;
using rk::vadrel::RenderingPassGatherer;

TEST(RenderingPassGatherer, RegistrationsPastCapacityAreRefused) {
    RenderingPassGatherer gatherer(3);
    vr::ModelInstance instance;
    EXPECT_EQ(gatherer.RegisterInstance(&instance, 0, 1), nullptr);  // no frame open
    ASSERT_TRUE(gatherer.Begin());
    EXPECT_FALSE(gatherer.Begin());
    for (int i = 0; i < 3; ++i) EXPECT_NE(gatherer.RegisterInstance(&instance, 0, 1), nullptr) << i;
    const vr::RenderingPassGatherState before = *gatherer.GetState();
    EXPECT_EQ(gatherer.RegisterInstance(&instance, 0, 1), nullptr);
    EXPECT_EQ(gatherer.GetState()->count, 3u);
    EXPECT_EQ(gatherer.GetState()->slices[0], before.slices[0]);
    gatherer.End();
    ASSERT_TRUE(gatherer.Begin());
    EXPECT_EQ(gatherer.GetState()->count, 0u);
    EXPECT_EQ(gatherer.RegisterInstance(&instance, RenderingPassGatherer::kMaxSortLists, 1), nullptr);
    EXPECT_NE(gatherer.RegisterInstance(&instance, RenderingPassGatherer::kMaxSortLists - 1, 1), nullptr);
}

TEST(RenderingPassGatherer, RecordsGoToTheSliceOfTheirModelsSequenceId) {
    vr::ModelData::SetNextSequenceId(65);
    vr::ModelData* model = vr::ModelData::Create(0, 0, 0, 0, 0);
    ASSERT_NE(model, nullptr);
    model->AddRef();
    vr::ModelInstance first, second, bare;
    first.modelData = model;
    second.modelData = model;
    RenderingPassGatherer gatherer(RenderingPassGatherer::kModelRenderJobCapacity);
    ASSERT_TRUE(gatherer.Begin());
    GatherInstanceRecord* a = gatherer.RegisterInstance(&first, 2, 0x5);
    GatherInstanceRecord* b = gatherer.RegisterInstance(&second, 1, 0x6);
    GatherInstanceRecord* c = gatherer.RegisterInstance(&bare, 0, 0x7);
    const vr::RenderingPassGatherState& state = *gatherer.GetState();
    EXPECT_EQ(state.slices[1], b);
    EXPECT_EQ(b->sliceNext, a);
    EXPECT_EQ(a->sliceNext, nullptr);
    EXPECT_EQ(state.slices[0], c);
    EXPECT_EQ(state.occupiedSlices, 0x3u);
    EXPECT_EQ(state.instances[1], &second);
    EXPECT_EQ(a->sortList, 2u);
    EXPECT_EQ(b->viewMask, 0x6u);
    EXPECT_EQ(a->groupOffset, 0u);
    gatherer.End();
    model->Release();
}

TEST(RenderingPassGatherer, RecordFlagsFollowTheInstanceFlags) {
    struct Case {
        uint16_t instanceFlags;
        uint8_t recordFlags;
    };
    const Case cases[] = {{0x0008, 0x1}, {0x0010, 0x2}, {0x0002, 0x4}, {0x0020, 0x8}, {0xFFC5, 0x0}, {0x003A, 0xF}};
    RenderingPassGatherer gatherer(8);
    ASSERT_TRUE(gatherer.Begin());
    for (const Case& c : cases) {
        vr::ModelInstance instance;
        instance.flags = c.instanceFlags;
        GatherInstanceRecord* record = gatherer.RegisterInstance(&instance, 0, 1);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->flags, c.recordFlags) << std::hex << c.instanceFlags;
    }
}

}  // namespace
