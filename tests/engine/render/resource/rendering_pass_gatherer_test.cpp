#include "engine/render/resource/rendering_pass_gatherer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/core/job/simple_job.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance.h"
#include "tests/engine/render/resource/gather_test_scene.h"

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
    vr::GatherInstanceRecord* const sliceBefore = gatherer.GetState()->slices[0];
    EXPECT_EQ(gatherer.RegisterInstance(&instance, 0, 1), nullptr);
    EXPECT_EQ(gatherer.GetState()->count, 3u);
    EXPECT_EQ(gatherer.GetState()->slices[0], sliceBefore);
    gatherer.End();
    ASSERT_TRUE(gatherer.Begin(nullptr, 1, 1, 1, RenderingPassGatherer::kMaxSortLists, 16, ~0u));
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
    ASSERT_TRUE(gatherer.Begin(nullptr, 1, 1, 1, 3, 16, ~0u));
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


using gather_test::GatherScene;

// Runs the stages up to the offsets and work lists, as the serial path does.
void RunGatherThroughCullingEnd(RenderingPassGatherer& gatherer) {
    vr::RenderingPassGatherState& state = *gatherer.GetState();
    gatherer.Prepare(0);
    for (uint32_t s = 0; s < vr::kGatherSegmentCount; ++s) vr::GatherCullSegment(state, s);
    for (uint32_t s = 0; s < vr::kGatherSegmentCount; ++s) vr::GatherCountSegment(state, s);
    vr::GatherCullingEnd(state);
}

std::vector<uint32_t> GatheredKeys(const RenderingPassGatherer& gatherer, uint32_t list, uint32_t sortList = 0) {
    const vr::DrawEntry* entries = gatherer.GetSortedEntries(list, sortList);
    const uint32_t count = gatherer.GetSortedEntryCount(list, sortList);
    std::vector<uint32_t> keys;
    for (uint32_t i = 0; i < count; ++i) keys.push_back(entries[i].sortKey);
    return keys;
}

TEST(RenderingPassGather, EmptyFrameRunsEveryStageAndReleasesTheCellJoints) {
    rk::wolm::InitializeJobSystem(0, nullptr, false);
    RenderingPassGatherer gatherer(16);
    GatherScene scene;
    gather_test::SlotFlagBuilder builder;
    ASSERT_TRUE(scene.Begin(gatherer, {1, 3}, 2, 0, &builder));
    rk::wolm::MTSimpleJobJoint* consumer = rk::wolm::rkMTSimpleJobCreateFinishSignal("consumer");
    ASSERT_TRUE(gatherer.SetCellJoint(1, 1, consumer));
    EXPECT_FALSE(gatherer.SetCellJoint(1, 1, consumer)) << "one joint per cell";
    EXPECT_FALSE(rk::wolm::WolmCheckEvent(rk::wolm::rkMTSimpleJobJointGetEventHandle(consumer)->eventHandle));
    gatherer.GatherRenderingPass(nullptr, 0);
    EXPECT_TRUE(rk::wolm::WolmCheckEvent(rk::wolm::rkMTSimpleJobJointGetEventHandle(consumer)->eventHandle));
    EXPECT_EQ(gatherer.GetCellJoint(1, 1), nullptr);
    EXPECT_EQ(gatherer.GetState()->totalEntries, 0u);
    for (uint32_t list = 0; list < 2; ++list) EXPECT_EQ(gatherer.GetSortedEntryCount(list, 0), 0u);
    EXPECT_EQ(builder.builds, 32u) << "one shared build per segment";
    gatherer.End();
    EXPECT_EQ(builder.releases, 1u);
    rk::wolm::rkMTSimpleJobJointRelease(consumer);
    rk::wolm::ReleaseJobSystem();
}

TEST(RenderingPassGather, CullViewsShareFrustumsAndScaleTheirFactors) {
    const vr::Matrix44 matrices[2] = {gather_test::Identity(), gather_test::Perspective()};
    const vr::GatherParameterSet set{nullptr, 0, matrices, 2};
    RenderingPassGatherer gatherer(4);
    ASSERT_TRUE(gatherer.Begin(nullptr, 2, 4, 1, 1, 16, ~0u));
    gatherer.SetPass(0, &set, 1);
    gatherer.SetPass(1, &set, 1);
    gatherer.SetPassFrustum(0, {{{0, 0}, {0, 0}, {0, 1}}});
    gatherer.SetPassFrustum(1, {{{0, 0}, {0, 0}, {0, 1}}});  // the same instance matrix as pass 0
    struct ViewCase {
        uint32_t pass;
        uint32_t flags;
        float smallFactor;
        float occluderFactor;
    };
    using F = vr::CullViewRecord;
    const ViewCase views[4] = {
        {0, F::kSmallObjects | F::kOccluders, 0.0f, 0.0f},
        {1, F::kSmallObjects | F::kOwnSmallFactor | F::kOccluders | F::kOwnOccluderFactor, 0.2f, 0.8f},
        {vr::kGatherNoIndex, F::kOccluders, 0.0f, 0.0f},
        {0, 0, 0.0f, 0.0f},
    };
    for (uint32_t v = 0; v < 4; ++v) {
        vr::CullViewRecord record;
        record.passIndex = views[v].pass;
        record.flags = views[v].flags;
        record.smallObjectFactor = views[v].smallFactor;
        record.occluderFactor = views[v].occluderFactor;
        gatherer.SetCullView(v, record);
    }
    vr::DrawListDescriptor list;
    list.viewMask = 1;
    list.cullView = 0;
    gatherer.SetDrawList(0, list);
    gatherer.Prepare(0);
    const vr::RenderingPassGatherState& state = *gatherer.GetState();
    EXPECT_EQ(state.cullViewStates[1].firstSameView, 0u) << "same instance matrix, same cached box";
    EXPECT_EQ(state.cullViewStates[2].firstSameView, 2u) << "no frustum: its own";
    EXPECT_EQ(state.cullViewStates[3].firstSameView, 0u);
    EXPECT_EQ(state.distinctViewCount, 2u);
    EXPECT_FLOAT_EQ(state.cullViewStates[0].smallThreshold, 0.0025f);
    EXPECT_FLOAT_EQ(state.cullViewStates[1].smallThreshold, 0.05f);
    EXPECT_FLOAT_EQ(state.cullViewStates[0].occluderThreshold, 0.075f);
    EXPECT_FLOAT_EQ(state.cullViewStates[1].occluderThreshold, 0.2f);
    EXPECT_EQ(state.occludersOn, 0x3u) << "occluders need a frustum and the occluder flag";
    EXPECT_EQ(state.cullViewStates[3].maxDistances[0], 3.4028235e38f);
    EXPECT_EQ(gatherer.GetOcclusionBuffer(2), nullptr);
    EXPECT_NE(gatherer.GetOcclusionBuffer(1), nullptr);
}

TEST(RenderingPassGather, CullsByFrustumDistanceAndSize) {
    GatherScene scene;
    vr::ModelData* model = scene.AddModel(1, 0x10000000u);
    struct Case {
        const char* what;
        float x, y, z, half;
        uint32_t flags;
        bool visible;
    };
    const float maxDistances[4] = {100.0f, 100.0f, 100.0f, 100.0f};
    const Case cases[] = {
        {"in front", 0, 0, -10, 1, 0, true},
        {"behind the eye", 0, 0, 10, 1, 0, false},
        {"off to the side", 60, 0, -10, 1, 0, false},
        {"past the far plane", 0, 0, -600, 1, 0, false},
        {"past the distance table", 0, 0, -150, 1, vr::CullViewRecord::kDistancesValid, false},
        {"within the distance table", 0, 0, -50, 1, vr::CullViewRecord::kDistancesValid, true},
        {"small and far", 0, 0, -400, 0.1f, vr::CullViewRecord::kSmallObjects, false},
        {"small and near", 0, 0, -5, 0.1f, vr::CullViewRecord::kSmallObjects, true},
    };
    for (const Case& c : cases) {
        RenderingPassGatherer gatherer(4);
        GatherScene local;
        vr::ModelData* own = local.AddModel(1, 0x10000000u);
        local.AddInstance(own, c.x, c.y, c.z, c.half);
        ASSERT_TRUE(local.Begin(gatherer, {1}, 1, c.flags));
        vr::CullViewRecord view;
        view.passIndex = 0;
        view.flags = c.flags;
        view.maxDistances = maxDistances;
        gatherer.SetCullView(0, view);
        local.RegisterAll(gatherer);
        gatherer.GatherRenderingPass(nullptr, 0);
        EXPECT_EQ(gatherer.GetSortedEntryCount(0, 0), c.visible ? 1u : 0u) << c.what;
    }
    (void)model;
}

TEST(RenderingPassGather, InstancesWithoutBoundsOrAlwaysVisibleAreKept) {
    for (const uint32_t prepareFlags : {0u, RenderingPassGatherer::kPrepareAlwaysVisible}) {
        GatherScene scene;
        vr::ModelData* model = scene.AddModel(2);
        scene.AddInstance(model, 0, 0, 10).instance.bounds = nullptr;  // behind, but unbounded
        scene.AddInstance(model, 0, 0, 10);                             // behind and bounded
        RenderingPassGatherer gatherer(4);
        ASSERT_TRUE(scene.Begin(gatherer, {0}));
        scene.RegisterAll(gatherer);
        gatherer.Prepare(prepareFlags);
        gatherer.GatherRenderingPass(nullptr, 0);
        const uint32_t expected = prepareFlags != 0 ? 4u : 2u;
        EXPECT_EQ(gatherer.GetSortedEntryCount(0, 0), expected) << prepareFlags;
        const vr::InstanceGatherBlock* block = gatherer.GetState()->records[0].gatherBlock;
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->distances[0], -1.0f) << "no bounds, no distance";
    }
}

TEST(RenderingPassGather, SortsCellsByKeyWithTheDepthKeyMerged) {
    GatherScene scene;
    vr::ModelData* model = scene.AddModel(1, 0x30000000u);
    scene.AddInstance(model, 0, 0, -50);
    scene.AddInstance(model, 0, 0, -5);
    scene.AddInstance(model, 0, 0, -20);
    RenderingPassGatherer gatherer(8);
    ASSERT_TRUE(scene.Begin(gatherer, {1, 2, 7}));
    scene.RegisterAll(gatherer);
    gatherer.GatherRenderingPass(nullptr, 0);
    // Lists are ordered by parameter slot, highest first: list 2 sits at position 0.
    EXPECT_EQ(gatherer.GetState()->positionOfList[2], 0u);
    const std::vector<uint32_t> ascending = GatheredKeys(gatherer, 0);
    const std::vector<uint32_t> descending = GatheredKeys(gatherer, 1);
    ASSERT_EQ(ascending.size(), 3u);
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
    EXPECT_TRUE(std::is_sorted(descending.rbegin(), descending.rend()));
    for (uint32_t key : ascending) EXPECT_EQ(key & 0xF0000000u, 0x30000000u);
    // Nearer gives a larger depth key: the nearest instance ends the ascending list.
    const auto* nearest = static_cast<const vr::ModelDrawItemRecord*>(
        gatherer.GetSortedEntries(0, 0)[2].item->drawRecord);
    EXPECT_NE(nearest, nullptr);
    const std::vector<uint32_t> unsorted = GatheredKeys(gatherer, 2);
    EXPECT_EQ(unsorted.size(), 3u) << "mode 7 keeps gather order";
}

TEST(RenderingPassGather, CellsHoldMoreThanSixteenBitsOfEntries) {
    constexpr uint32_t kItems = 30000;
    GatherScene scene;
    vr::ModelData* model = scene.AddModel(kItems);
    for (int i = 0; i < 3; ++i) scene.AddInstance(model, 0, 0, -10.0f - static_cast<float>(i));
    RenderingPassGatherer gatherer(4);
    ASSERT_TRUE(scene.Begin(gatherer, {0, 0}));
    scene.RegisterAll(gatherer);
    gatherer.GatherRenderingPass(nullptr, 0);
    EXPECT_EQ(gatherer.GetSortedEntryCount(0, 0), 3 * kItems);
    EXPECT_EQ(gatherer.GetSortedEntryFirst(1, 0), 0u);
    EXPECT_EQ(gatherer.GetSortedEntryFirst(0, 0), 3 * kItems) << "the second cell starts past 65,535";
    const vr::DrawEntry* entries = gatherer.GetSortedEntries(0, 0);
    EXPECT_TRUE(std::all_of(entries, entries + 3 * kItems, [](const vr::DrawEntry& e) { return e.item != nullptr; }));
}

TEST(RenderingPassGather, SortedAndMergedRunsBecomeOneIndirectEntry) {
    GatherScene scene;
    vr::ModelData* model = scene.AddModel(3, 0x10u);
    for (int i = 0; i < 3; ++i) scene.AddInstance(model, static_cast<float>(i), 0, -10);
    gather_test::SlotFlagBuilder builder;
    builder.slotFlags[0] = 1u << 28;  // list 0: sort by state
    builder.slotFlags[1] = 1u << 27;  // list 1: merge the instanced run
    RenderingPassGatherer gatherer(8);
    ASSERT_TRUE(scene.Begin(gatherer, {0, 0}, 1, 0, &builder));
    scene.RegisterAll(gatherer);
    vr::RenderingPassGatherState& state = *gatherer.GetState();
    state.records[0].groupOffset = 2;
    for (uint32_t r = 1; r < 3; ++r) {
        state.records[r].groupOffset = static_cast<uint16_t>(r);
        state.records[r].flags |= GatherInstanceRecord::kNotFirstOfRun;
    }
    gatherer.GatherRenderingPass(nullptr, 0);
    ASSERT_EQ(gatherer.GetSortedEntryCount(0, 0), 3u) << "one indirect entry per instance";
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(gatherer.GetSortedEntries(0, 0)[i].kind, vr::kEntryIndirect);
    ASSERT_EQ(gatherer.GetSortedEntryCount(1, 0), 1u) << "the group merged into its first holder";
    const vr::DrawEntry& merged = gatherer.GetSortedEntries(1, 0)[0];
    EXPECT_EQ(merged.kind, vr::kEntryIndirect);
    const auto* indirect = reinterpret_cast<const vr::GatherIndirectItem*>(merged.item);
    ASSERT_NE(indirect->record, nullptr);
    const vr::InstanceDrawRun& run = indirect->record->gatherBlock->runs[merged.runIndex];
    EXPECT_NE(run.flags & vr::InstanceDrawRun::kMerged, 0);
    ASSERT_EQ(run.indirectCount, 3u);
    const auto* runs = static_cast<const vr::InstanceDrawRun*>(run.indirect);
    EXPECT_EQ(runs[3].count, 9u) << "all the group's items, sorted by key";
    for (uint32_t i = 1; i < 9; ++i) {
        EXPECT_LE(static_cast<const vr::ModelDrawItemRecord*>(runs[3].items[i - 1].drawRecord)->drawKey.key,
                  static_cast<const vr::ModelDrawItemRecord*>(runs[3].items[i].drawRecord)->drawKey.key);
    }
}

TEST(RenderingPassGather, LargeCellsAreChosenByTotalModeAndRoom) {
    struct Case {
        const char* what;
        uint32_t entriesPerCell;
        uint32_t mode;
        uint32_t cells;
        uint32_t large;
    };
    const Case cases[] = {
        {"127 entries stay regular", 127, 3, 1, 0},
        {"128 entries go large", 128, 3, 1, 1},
        {"mode 1 never goes large", 200, 1, 1, 0},
        {"at most 32 large cells", 128, 5, 40, 32},
    };
    for (const Case& c : cases) {
        GatherScene scene;
        vr::ModelData* model = scene.AddModel(c.entriesPerCell);
        scene.AddInstance(model, 0, 0, -10);
        RenderingPassGatherer gatherer(4);
        ASSERT_TRUE(scene.Begin(gatherer, std::vector<uint32_t>(c.cells, c.mode)));
        scene.RegisterAll(gatherer);
        RunGatherThroughCullingEnd(gatherer);
        const vr::RenderingPassGatherState& state = *gatherer.GetState();
        EXPECT_EQ(state.largeLength, c.large) << c.what;
        EXPECT_EQ(state.regularLength + state.largeLength, c.cells) << c.what;
    }
}

TEST(RenderingPassGather, OccludersHideWhatIsBehindThem) {
    for (const bool occluders : {false, true}) {
        auto* source = new gather_test::QuadOccluderSource(20.0f, 0.0f);
        source->AddRef();
        GatherScene scene;
        vr::ModelData* wall = scene.AddModel(1, 0, source);
        vr::ModelData* box = scene.AddModel(1);
        scene.AddInstance(wall, 0, 0, -5, 20.0f).bounds[5] = 0.5f;  // the quad at z = -5
        scene.Instances().back().bounds[2] = -0.5f;
        scene.AddInstance(box, 0, 0, -40, 1.0f);
        RenderingPassGatherer gatherer(4);
        ASSERT_TRUE(scene.Begin(gatherer, {0}, 1, occluders ? vr::CullViewRecord::kOccluders : 0u));
        scene.RegisterAll(gatherer);
        gatherer.GatherRenderingPass(nullptr, 0);
        EXPECT_EQ(gatherer.GetOcclusionBuffer(0) != nullptr, occluders);
        const vr::RenderingPassGatherState& state = *gatherer.GetState();
        EXPECT_EQ(state.records[1].gatherBlock != nullptr, !occluders) << occluders;
        EXPECT_NE(state.records[0].gatherBlock, nullptr) << "the occluder itself stays visible";
        gatherer.End();
        source->Release();
    }
}

// The same scene gathered on the calling thread and on the job threads.
class RenderingPassGatherJobs : public ::testing::Test {
protected:
    void SetUp() override { rk::wolm::InitializeJobSystem(2, nullptr, true); }
    void TearDown() override { rk::wolm::ReleaseJobSystem(); }
};

struct GatheredEntry {
    const void* mesh;
    const void* drawRecord;
    uint32_t key;
    uint8_t kind;
    bool operator<(const GatheredEntry& o) const {
        return std::tie(mesh, drawRecord, key, kind) < std::tie(o.mesh, o.drawRecord, o.key, o.kind);
    }
    bool operator==(const GatheredEntry& o) const {
        return mesh == o.mesh && drawRecord == o.drawRecord && key == o.key && kind == o.kind;
    }
};

std::vector<GatheredEntry> CollectCell(const RenderingPassGatherer& gatherer, uint32_t list, uint32_t sortList) {
    std::vector<GatheredEntry> cell;
    const vr::DrawEntry* entries = gatherer.GetSortedEntries(list, sortList);
    for (uint32_t i = 0; i < gatherer.GetSortedEntryCount(list, sortList); ++i) {
        cell.push_back({entries[i].item->mesh, entries[i].item->drawRecord, entries[i].sortKey, entries[i].kind});
    }
    return cell;
}

TEST_F(RenderingPassGatherJobs, GiveExactlyTheEntriesOfTheSerialPath) {
    auto* source = new gather_test::QuadOccluderSource(3.0f, 0.0f);
    source->AddRef();
    GatherScene scene;
    std::vector<vr::ModelData*> models;
    for (uint32_t m = 0; m < 40; ++m) models.push_back(scene.AddModel(1 + m % 3, (m % 16) << 28, m % 8 == 0 ? source : nullptr));
    for (uint32_t i = 0; i < 3000; ++i) {
        const float x = static_cast<float>(static_cast<int>(i % 61) - 30);
        const float y = static_cast<float>(static_cast<int>(i / 61 % 41) - 20);
        const float z = -5.0f - static_cast<float>(i % 97) * 2.0f;
        scene.AddInstance(models[i % models.size()], x, y, z, 0.5f + static_cast<float>(i % 5));
    }
    const std::vector<uint32_t> modes = {0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<std::vector<GatheredEntry>> cells[2];
    uint32_t largeCells = 0;
    for (int pass = 0; pass < 2; ++pass) {
        RenderingPassGatherer gatherer(4096);
        ASSERT_TRUE(scene.Begin(gatherer, modes, 2, vr::CullViewRecord::kOccluders));
        for (uint32_t i = 0; i < scene.Instances().size(); ++i) {
            (void)gatherer.RegisterInstance(&scene.Instances()[i].instance, i % 2, 1);
        }
        gatherer.GatherRenderingPass(nullptr, pass == 0 ? 0u : RenderingPassGatherer::kGatherOnJobs);
        if (pass == 1) largeCells = gatherer.GetState()->largeLength;
        for (uint32_t j = 0; j < 2; ++j) {
            for (uint32_t list = 0; list < modes.size(); ++list) cells[pass].push_back(CollectCell(gatherer, list, j));
        }
    }
    EXPECT_GT(largeCells, 0u) << "the scene exercises the large sort";
    size_t total = 0;
    for (size_t c = 0; c < cells[0].size(); ++c) {
        total += cells[0][c].size();
        const uint32_t mode = modes[c % modes.size()];
        if (cells[0][c].size() < vr::kGatherLargeCellEntries || mode < 3 || mode > 6) {
            EXPECT_EQ(cells[0][c], cells[1][c]) << "cell " << c << " in the same order";
        } else {
            std::sort(cells[0][c].begin(), cells[0][c].end());
            std::sort(cells[1][c].begin(), cells[1][c].end());
            EXPECT_EQ(cells[0][c], cells[1][c]) << "large cell " << c;
        }
    }
    EXPECT_GT(total, 1000u);
    source->Release();
}

}  // namespace
