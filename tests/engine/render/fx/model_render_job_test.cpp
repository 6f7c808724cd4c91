#include "engine/render/fx/model_render_job.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/counting_allocator.h"

namespace rk::vadrel {
namespace {

class ProbeModelJob final : public ModelRenderJob {
public:
    using ModelRenderJob::ModelRenderJob;
    uint32_t GetTypeId() const override { return ClassNameHash("ProbeModelJob"); }
    const char* GetName() const override { return "ProbeModelJob"; }
    uint32_t GetSize() const override { return sizeof(ProbeModelJob); }
};

// A subset of `count` instances whose records start at byte 160 and constants at 7.
class RecordingInstanceSource final : public InstanceDrawSource {
public:
    explicit RecordingInstanceSource(uint32_t count) : count_(count) {}
    Range GetSubsetRange(uint32_t subset, uint32_t instanceBuffer) const override {
        (void)instanceBuffer;
        return subset == 4 ? Range{count_, 160, 7} : Range{};
    }
    void SetInstanceConstants(void* context, const uint8_t (&block)[kConstantBytes]) override {
        (void)context;
        std::memcpy(constants, block, kConstantBytes);
        ++constantWrites;
    }
    void DrawRange(void* context, uint64_t argument, uint64_t drawArgument, const Range& range) override {
        (void)context;
        (void)argument;
        (void)drawArgument;
        draws.push_back(range);
    }
    std::vector<Range> draws;
    uint8_t constants[kConstantBytes] = {};
    int constantWrites = 0;

private:
    uint32_t count_;
};

TEST(ModelRenderJobTest, EntriesStartUnsetAndAreCopiedIn) {
    ProbeModelJob job(3);
    EXPECT_EQ(job.GetViewIndex(), 3u);
    EXPECT_FALSE(job.GetDrawEntry(0).IsSet());
    EXPECT_EQ(job.GetDrawEntry(7).passIndex, ModelDrawEntry::kUnset);
    ModelDrawEntry entry;
    entry.ids[1] = 12;
    entry.flags = 1;
    job.SetDrawEntry(5, entry);
    job.SetDrawEntry(8, entry);  // past the last: ignored
    EXPECT_TRUE(job.GetDrawEntry(5).IsSet());
    EXPECT_EQ(job.GetDrawEntry(5).ids[1], 12u);
    EXPECT_FALSE(job.GetDrawEntry(0).IsSet());
}

TEST(InstancedDrawCallTest, PartsSplitTheInstancesAndTheLastTakesTheRemainder) {
    struct Case {
        uint32_t count;
        uint32_t parts;
        std::vector<uint32_t> counts;
        std::vector<uint64_t> firstRecords;
    };
    const Case cases[] = {
        {10, 3, {3, 3, 4}, {160, 160 + 3 * 16, 160 + 6 * 16}},
        {10, 1, {10}, {160}},
        {2, 4, {0, 0, 0, 2}, {160, 160, 160, 160}},
    };
    for (const Case& c : cases) {
        RecordingInstanceSource source(c.count);
        InstancedDrawCall call(&source, 0, 0);
        call.SetSubset(4);
        for (uint32_t part = 0; part < c.parts; ++part) {
            call.SetPart(part, c.parts);
            call.DrawPart(nullptr, 0);
        }
        std::vector<uint32_t> counts;
        for (const auto& range : source.draws) counts.push_back(range.count);
        std::vector<uint32_t> expected;
        std::vector<uint64_t> expectedFirst;
        for (size_t i = 0; i < c.counts.size(); ++i) {
            if (c.counts[i] == 0) continue;  // empty parts draw nothing
            expected.push_back(c.counts[i]);
            expectedFirst.push_back(c.firstRecords[i]);
        }
        EXPECT_EQ(counts, expected) << c.count << " / " << c.parts;
        for (size_t i = 0; i < source.draws.size(); ++i) EXPECT_EQ(source.draws[i].firstRecord, expectedFirst[i]);
    }
    // The constant offset moves with the first instance.
    const InstanceDrawSource::Range third = InstancedDrawCall::PartRange({10, 160, 7}, 2, 3);
    EXPECT_EQ(third.constantOffset, 13u);
}

TEST(InstancedDrawCallTest, WholeDrawsSkipEmptySubsetsAndPatchTheConstantOffset) {
    RecordingInstanceSource source(5);
    InstancedDrawCall call(&source, 0, 0);
    call.Draw(nullptr, 0);  // no subset selected
    const uint32_t table[2] = {9, 4};
    call.SelectSubset(table, 0);
    call.Draw(nullptr, 0);  // subset 9 is empty
    EXPECT_TRUE(source.draws.empty());
    uint8_t constants[InstanceDrawSource::kConstantBytes];
    std::memset(constants, 0xAB, sizeof(constants));
    call.SetConstantData(constants);
    call.SelectSubset(table, 1);
    call.Draw(nullptr, 0);
    ASSERT_EQ(source.draws.size(), 1u);
    EXPECT_EQ(source.draws[0].count, 5u);
    EXPECT_EQ(source.constantWrites, 1);
    uint32_t offset = 0;
    std::memcpy(&offset, source.constants + InstanceDrawSource::kConstantOffsetByte, 4);
    EXPECT_EQ(offset, 7u);
    EXPECT_EQ(source.constants[0], 0xAB);
}

TEST(PassRequestTest, MarksItsPassesOnlyForViewsItsJobRunsFor) {
    ProbeModelJob job(0);
    PassRequest request(&job, 0);
    EXPECT_TRUE(request.AddA(3));
    EXPECT_TRUE(request.AddB(5));
    EXPECT_FALSE(request.AddA(128));
    PassRequest::Mask mask = {};
    request.Apply(mask, 1, 0);
    EXPECT_EQ(PassRequest::Get(mask, 3), 1);
    EXPECT_EQ(PassRequest::Get(mask, 128 + 5), 1);
    EXPECT_EQ(PassRequest::CountA(mask), 1u);

    PassRequest::Mask none = {};
    job.SetEnabledForCurrentView(false, CurrentViewMask::ForView(1));
    request.Apply(none, 2, 1);  // disabled for view 1
    PassRequest late(&job, 2);
    late.AddA(4);
    late.Apply(none, 2, 0);  // two views do not pass a threshold of 2
    EXPECT_EQ(PassRequest::CountA(none), 0u);
    PassRequest orphan(nullptr, 0);
    orphan.AddA(1);
    orphan.Apply(none, 1, 0);
    EXPECT_EQ(PassRequest::CountA(none), 0u);
}

TEST(GridContainerTest, AllocatesBothCellArraysOrNothingForAnEmptyGrid) {
    test_support::CountingAllocator allocator;
    {
        RefPtr<GridContainer> grid(new GridContainer(&allocator, 4, 3, 9));
        ASSERT_NE(grid->GetSmallCells(), nullptr);
        ASSERT_NE(grid->GetLargeCells(), nullptr);
        EXPECT_EQ(grid->GetSmallCells()[11], 0u);
        EXPECT_EQ(grid->GetValue(), 9u);
        RefPtr<GridContainer> empty(new GridContainer(&allocator, 0, 3, 1));
        EXPECT_EQ(empty->GetSmallCells(), nullptr);
        EXPECT_EQ(empty->GetLargeCells(), nullptr);
    }
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

}  // namespace
}  // namespace rk::vadrel
