#include "engine/render/device/parameter_stream_gpu.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "tests/engine/render/device/recording_device_fixture.h"

namespace {

using namespace rk::vadrel;
using namespace rk::vadrel::ImplGpu;

NameSymbol gFlagName("ps_flag");
NameSymbol gVectorName("ps_vector");
NameSymbol gTextureName("ps_texture");

class PackPermutationTest : public ::testing::TestWithParam<std::tuple<uint16_t, uint16_t, uint16_t>> {};

TEST_P(PackPermutationTest, DropsTheFixedPositions) {
    const auto [mask, permutation, packed] = GetParam();
    EXPECT_EQ(PackPermutation(mask, permutation), packed);
}

INSTANTIATE_TEST_SUITE_P(Table, PackPermutationTest,
                         ::testing::Values(std::make_tuple(uint16_t{0b0101}, uint16_t{0b1110}, uint16_t{0b11}),
                                           std::make_tuple(uint16_t{0}, uint16_t{0xBEEF}, uint16_t{0xBEEF}),
                                           std::make_tuple(uint16_t{0xFFFF}, uint16_t{0xBEEF}, uint16_t{0}),
                                           std::make_tuple(uint16_t{0x8001}, uint16_t{0xFFFF}, uint16_t{0x3FFF})));

// Heap-held: the stream with its staging areas is too large for a test's stack.
struct HeldStream {
    HeldStream() : stream(new ParameterStreamGpu()) { stream->AddRef(); }
    ~HeldStream() { stream->Release(); }
    ParameterStreamGpu* stream;
};

TEST(ParameterStreamTest, RecordsReadBackInOrder) {
    HeldStream held;
    ParameterStreamGpu& stream = *held.stream;
    const float rows[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_TRUE(stream.AddFlag(gFlagName.GetEntry(), true));
    ASSERT_TRUE(stream.AddVectors(kStreamVectorsAlt, gVectorName.GetEntry(), rows, 3));
    EXPECT_EQ(stream.GetBytesUsed(), 16u + 80u);
    ASSERT_TRUE(stream.AddVectors(kStreamVectors, gVectorName.GetEntry(), nullptr, 1));
    ASSERT_TRUE(stream.AddSampler(gTextureName.GetEntry(), nullptr));
    ASSERT_TRUE(stream.AddTexture(gTextureName.GetEntry(), nullptr));
    EXPECT_FALSE(stream.AddVectors(kStreamTexture, gVectorName.GetEntry(), rows, 1));

    StreamCursor cursor;
    StreamRecordView view;
    ASSERT_TRUE(stream.Next(cursor, &view));
    EXPECT_EQ(view.kind, kStreamFlag);
    EXPECT_EQ(view.name, gFlagName.GetEntry());
    EXPECT_EQ(view.flag, 0xFFFFFFFFu);
    ASSERT_TRUE(stream.Next(cursor, &view));
    EXPECT_EQ(view.kind, kStreamVectorsAlt);
    ASSERT_EQ(view.count, 3u);
    EXPECT_NE(view.vectors, rows);  // copied into the stream
    EXPECT_EQ(view.vectors[11], 12.0f);
    ASSERT_TRUE(stream.Next(cursor, &view));
    EXPECT_EQ(view.kind, kStreamVectors);
    EXPECT_EQ(view.vectors[0], 0.0f);
    ASSERT_TRUE(stream.Next(cursor, &view));
    EXPECT_EQ(view.kind, kStreamSampler);
    EXPECT_EQ(view.sampler.addressU, 0u);
    ASSERT_TRUE(stream.Next(cursor, &view));
    EXPECT_EQ(view.kind, kStreamTexture);
    EXPECT_FALSE(stream.Next(cursor, &view));

    stream.Reset();
    cursor = {};
    EXPECT_FALSE(stream.Next(cursor, &view));
}

TEST(ParameterStreamTest, RefusesARecordThatDoesNotFitWithItsHeader) {
    HeldStream held;
    ParameterStreamGpu& stream = *held.stream;
    // 716 flag records take 716 x 16 bytes and 716 headers: 14,320 of 14,336 bytes.
    for (int i = 0; i < 716; ++i) ASSERT_TRUE(stream.AddFlag(gFlagName.GetEntry(), i % 2 == 0));
    EXPECT_FALSE(stream.AddFlag(gFlagName.GetEntry(), true));
    EXPECT_EQ(stream.GetRecordCount(), 716u);
    EXPECT_FALSE(stream.AddVectors(kStreamVectors, gVectorName.GetEntry(), nullptr, 0x10000000));
    // The last record read back is the last one accepted.
    StreamCursor cursor;
    StreamRecordView view;
    uint32_t count = 0;
    while (stream.Next(cursor, &view)) ++count;
    EXPECT_EQ(count, 716u);
    EXPECT_EQ(view.flag, 0u);
}

TEST(ParameterStreamTest, StagingMarksUploadsOnlyForChangedBytes) {
    HeldStream held;
    StageState& stage = held.stream->stages[1];
    const float value[4] = {1, 2, 3, 4};
    ASSERT_TRUE(stage.WriteStaging(3, 32, value, 16));
    EXPECT_EQ(stage.uploadMask, 1u << 3);
    EXPECT_EQ(stage.inUseMask, 1u << 3);
    EXPECT_EQ(stage.highWater[3], 48u);
    stage.uploadMask = 0;
    ASSERT_TRUE(stage.WriteStaging(3, 0, value, 0));
    ASSERT_TRUE(stage.WriteStaging(3, 32, value, 16));
    EXPECT_EQ(stage.uploadMask, 0u);
    EXPECT_EQ(stage.highWater[3], 48u);
    // Outside the register's area or past the last register: refused.
    EXPECT_FALSE(stage.WriteStaging(3, kStagingBytes - 8, value, 16));
    EXPECT_FALSE(stage.WriteStaging(kStageRegisterCount, 0, value, 16));
    EXPECT_EQ(stage.uploadMask, 0u);
}

class ContextStreamTest : public device_test::RecordingDeviceFixture {};

TEST_F(ContextStreamTest, SettersMarkTheStateAndADrawEmptiesTheStream) {
    const float row[4] = {1, 1, 1, 1};
    context_->Draw(3, 0);
    ASSERT_TRUE(context_->SetParameterFlag(gFlagName.GetEntry(), true));
    EXPECT_EQ(context_->States()->dirty, kDirtyNamedParameters);
    ASSERT_TRUE(context_->SetParameterTexture(gTextureName.GetEntry(), nullptr));
    ASSERT_TRUE(context_->SetParameterSampler(gTextureName.GetEntry(), nullptr));
    ASSERT_TRUE(context_->SetParameterVectors(gVectorName.GetEntry(), row, 1));
    EXPECT_EQ(context_->States()->dirty, kDirtyNamedParameters | kDirtyNamedTextures | kDirtyNamedSamplers);
    EXPECT_EQ(context_->Stream()->GetRecordCount(), 4u);
    context_->Draw(3, 0);
    EXPECT_EQ(context_->Stream()->GetRecordCount(), 0u);
    EXPECT_EQ(context_->States()->dirty, 0u);
}

}  // namespace
