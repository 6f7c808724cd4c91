#include "engine/render/vadrel/frame/world_rendering_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/core/job/simple_job.h"
#include "engine/render/resource/item_pool.h"
#include "engine/render/vadrel/frame/deferred_context_pool.h"
#include "engine/render/resource/model_instance.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_world.h"

namespace {

using namespace rk::vadrel;
using Flags = WorldJobFlags;

// Every job of a test writes "name" (or "name[piece/pieces]" for split pieces) to one log.
struct WorldTestLog {
    std::mutex mutex;
    std::vector<std::string> lines;
    void Add(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
    }
};

class WorldLogJob final : public WorldRenderJob {
public:
    WorldLogJob(WorldTestLog* log, const char* name, uint32_t flags, uint32_t splits = 1)
        : log_(log), name_(name), splits_(splits) {
        SetKind(flags);
    }
    void Execute(RenderView& view) override {
        std::string line = name_;
        if (view.splitCount > 1) {
            line += "[" + std::to_string(view.splitIndex) + "/" + std::to_string(view.splitCount) + "]";
        }
        log_->Add(line);
    }
    void ExecuteShared(RenderView& view) override {
        (void)view;
        log_->Add(std::string("shared ") + name_);
    }
    void BeginFrame(RenderView& view) override {
        if (view.jobDataSlot != nullptr) *view.jobDataSlot = reinterpret_cast<uint64_t>(name_);
    }
    uint32_t GetSplitCount() const override { return splits_; }

private:
    WorldTestLog* log_;
    const char* name_;
    uint32_t splits_;
};

// A pipeline with its jobs and a view state, torn down in order.
struct WorldPipelineRig {
    WorldPipelineRig() {
        pipeline = new WorldRenderingPipeline();
        pipeline->AddRef();
        state = pipeline->CreateViewState();
    }
    ~WorldPipelineRig() {
        delete state;
        pipeline->Release();
    }
    WorldLogJob* Add(const char* name, uint32_t flags, uint32_t splits = 1) {
        auto* job = new WorldLogJob(&log, name, flags, splits);
        pipeline->AddJob(job);
        return job;
    }
    void Render() {
        RenderView view;
        pipeline->Render(view, *state);
    }
    std::vector<uint32_t> GroupLengths() {
        std::vector<uint32_t> lengths;
        for (JobScheduleEntry* group = NextGroup(*state, nullptr); group != nullptr; group = NextGroup(*state, group)) {
            lengths.push_back(group->groupLength);
        }
        return lengths;
    }

    WorldTestLog log;
    WorldRenderingPipeline* pipeline;
    WorldPipelineViewState* state;
};

TEST(WorldRenderingPipeline, RunsMakeEveryJobBetweenTheirEndsParallel) {
    WorldPipelineRig rig;
    rig.Add("serial", 0);
    rig.Add("open", Flags::kOpensRun);
    rig.Add("inside", 0);
    rig.Add("close", Flags::kEndsRun);
    rig.Add("after", 0);
    rig.Add("off", Flags::kParallel)->SetViewMask(0);
    rig.pipeline->BuildSchedule(*rig.state, 1);
    ASSERT_EQ(rig.state->entryCount, 5u) << "disabled jobs make no entry";
    EXPECT_EQ(rig.GroupLengths(), (std::vector<uint32_t>{1, 3, 1}));
    for (uint32_t e = 1; e <= 3; ++e) EXPECT_NE(rig.state->entries[e].flags & Flags::kParallel, 0u) << e;
    EXPECT_EQ(rig.state->entries[4].flags & Flags::kParallel, 0u) << "after the run a job keeps its own bit";
    EXPECT_EQ(rig.state->parallelStageMask, 1u);
    EXPECT_NE(rig.state->entries[1].flags & Flags::kGroupStart, 0u);
}

TEST(WorldRenderingPipeline, StateAndPreJobsRideOnTheEntries) {
    WorldPipelineRig rig;
    rig.Add("state", Flags::kPrimaryState);
    rig.Add("first", 0);
    rig.Add("second", 0);
    rig.Add("pre", Flags::kPreJob);
    rig.Add("third", 0);
    rig.Add("trailing", Flags::kPreJob);
    rig.Render();
    EXPECT_EQ(rig.log.lines, (std::vector<std::string>{"shared state", "first", "second", "pre", "third", "trailing"}))
        << "a shared state job runs once for the entries that share it; a trailing pre-job runs last";
}

TEST(WorldRenderingPipeline, NothingEnabledRecordsNothing) {
    WorldPipelineRig rig;
    rig.Add("off", Flags::kParallel)->SetViewMask(0);
    rig.Render();
    EXPECT_TRUE(rig.log.lines.empty());
    EXPECT_FALSE(rig.state->parallel);
}

TEST(WorldRenderingPipeline, SplittableJobFormsAGroupOfItsOwn) {
    WorldPipelineRig rig;
    rig.Add("a", 0);
    rig.Add("b", 0);
    rig.Add("split", Flags::kSplittable | Flags::kParallel, 3);
    rig.Add("c", 0);
    rig.pipeline->BuildSchedule(*rig.state, 1);
    EXPECT_EQ(rig.GroupLengths(), (std::vector<uint32_t>{2, 1, 1}));
    EXPECT_EQ(rig.state->entries[2].splitCount, 3u);
}

// Parallel groups record on the worker threads, serial ones on the main thread in order.
class WorldRenderingPipelineJobs : public ::testing::Test {
protected:
    void SetUp() override { rk::wolm::InitializeJobSystem(2, nullptr, true); }
    void TearDown() override { rk::wolm::ReleaseJobSystem(); }
};

TEST_F(WorldRenderingPipelineJobs, ParallelPiecesRecordOnWorkersAndSerialOnesInOrder) {
    for (const bool forceSerial : {false, true}) {
        WorldPipelineRig rig;
        rig.pipeline->GetSwitches().forceSerial = forceSerial;
        rig.Add("a", 0);
        rig.Add("split", Flags::kSplittable | Flags::kParallel, 3);
        rig.Add("late", Flags::kParallel | Flags::kLastStage);
        rig.Add("b", 0);
        rig.Render();
        std::vector<std::string> lines = rig.log.lines;
        if (forceSerial) {
            EXPECT_EQ(lines, (std::vector<std::string>{"a", "split", "late", "b"})) << "list order on one thread";
            continue;
        }
        ASSERT_EQ(lines.size(), 6u);
        const auto position = [&lines](const std::string& name) {
            return std::find(lines.begin(), lines.end(), name) - lines.begin();
        };
        EXPECT_LT(position("a"), position("b"));
        for (const char* piece : {"split[0/3]", "split[1/3]", "split[2/3]", "late"}) {
            EXPECT_NE(position(piece), static_cast<long>(lines.size())) << piece;
        }
        EXPECT_EQ(rig.pipeline->GetJobsInFlight(), 0u);
    }
}

// A parallel job that waits for many joints, and a serial job that lets them fire.
class ManyJointsJob final : public WorldRenderJob {
public:
    explicit ManyJointsJob(std::vector<rk::wolm::MTSimpleJobJoint*>* joints) : joints_(joints) {
        SetKind(Flags::kParallel);
    }
    uint32_t CollectWaitJoints(RenderView&, rk::wolm::MTSimpleJobJoint** out) override {
        if (out != nullptr) std::copy(joints_->begin(), joints_->end(), out);
        return static_cast<uint32_t>(joints_->size());
    }
    void Execute(RenderView&) override { ran.store(true); }
    std::atomic<bool> ran{false};

private:
    std::vector<rk::wolm::MTSimpleJobJoint*>* joints_;
};

class JointReleaseJob final : public WorldRenderJob {
public:
    explicit JointReleaseJob(std::vector<rk::wolm::MTSimpleJobJoint*>* joints) : joints_(joints) {}
    void Execute(RenderView&) override {
        for (rk::wolm::MTSimpleJobJoint* joint : *joints_) rk::wolm::rkMTSimpleJobJointUnlock(joint);
    }

private:
    std::vector<rk::wolm::MTSimpleJobJoint*>* joints_;
};

TEST_F(WorldRenderingPipelineJobs, AGroupWaitsForEveryJointItsJobsReport) {
    std::vector<rk::wolm::MTSimpleJobJoint*> joints;
    for (int i = 0; i < 200; ++i) {
        joints.push_back(rk::wolm::rkMTSimpleJobCreateJoint("test joint"));
        rk::wolm::rkMTSimpleJobJointLock(joints.back());
    }
    std::vector<rk::wolm::MTSimpleJobJoint*> reported = joints;
    reported.push_back(joints.front());  // reported twice, waited for once
    RefPtr<WorldRenderingPipeline> pipeline(new WorldRenderingPipeline());
    auto* waiting = new ManyJointsJob(&reported);
    pipeline->AddJob(waiting);
    pipeline->AddJob(new JointReleaseJob(&joints));
    WorldPipelineViewState* state = pipeline->CreateViewState();
    RenderView view;
    pipeline->Render(view, *state);
    EXPECT_TRUE(waiting->ran.load()) << "the piece ran once all 200 joints had fired";
    delete state;
}

// Records the thread each piece ran on.
class ThreadNoteJob final : public WorldRenderJob {
public:
    ThreadNoteJob() { SetKind(Flags::kParallel | Flags::kSplittable); }
    void Execute(RenderView&) override {
        std::lock_guard<std::mutex> lock(mutex);
        threads.push_back(std::this_thread::get_id());
    }
    uint32_t GetSplitCount() const override { return 2; }
    std::mutex mutex;
    std::vector<std::thread::id> threads;
};

TEST_F(WorldRenderingPipelineJobs, GroupsWithoutADeferredContextRecordOnTheMainThread) {
    RefPtr<WorldRenderingPipeline> pipeline(new WorldRenderingPipeline());
    auto* job = new ThreadNoteJob();
    pipeline->AddJob(job);
    RefPtr<DeferredContextPool> exhausted(new DeferredContextPool(nullptr, 4));
    ASSERT_EQ(exhausted->GetEntryCount(), 0u);
    WorldPipelineViewState* state = pipeline->CreateViewState();
    RenderView view;
    pipeline->BeginViewFrame(*state, view);
    state->contextPool = exhausted.Get();
    pipeline->LaunchFrameJobs(*state, view, nullptr, nullptr);
    EXPECT_TRUE(state->entries[0].recordOnMain);
    pipeline->RecordFrameJobs(*state);
    pipeline->FinishFrame(*state);
    EXPECT_EQ(job->threads, (std::vector<std::thread::id>{std::this_thread::get_id(), std::this_thread::get_id()}))
        << "both pieces, in order, on the calling thread";
    EXPECT_EQ(pipeline->GetJobsInFlight(), 0u);
    delete state;
}

TEST(WorldRenderingPipeline, FeedingStaysWithinTheGatherAndKeepsInstancedRunsWhole) {
    constexpr uint32_t kPoolCapacity = 5000;
    RefPtr<DefaultRenderScene> scene(new DefaultRenderScene("FeedScene", nullptr));
    scene->Initialize({});
    SCWorld* world = scene->Find<SCWorld>();
    ASSERT_NE(world, nullptr);
    const uint32_t capacities[1] = {kPoolCapacity};
    ASSERT_TRUE(world->CreateItemPools(1, capacities, [](uint32_t capacity) -> RefCountObject* {
        ItemPool* made = ItemPool::Create(capacity);
        if (made != nullptr) made->AddRef();  // the world holds the caller's reference
        return made;
    }));
    auto* pool = static_cast<ItemPool*>(world->GetItemPool(0));
    std::vector<ModelInstance*> instances;
    for (uint32_t i = 0; i < kPoolCapacity; ++i) {
        auto* instance = new ModelInstance();
        instance->AddRef();
        instance->instancingKey = i < 4 ? 7u : ModelInstance::kSingleInstance;
        ASSERT_NE(ItemPool::Attach(pool, instance, nullptr, 0, 1, ModelInstance::kTag), nullptr);
        instances.push_back(instance);
    }
    RefPtr<WorldRenderingPipeline> owner(new WorldRenderingPipeline());
    WorldRenderingPipeline& pipeline = *owner.Get();
    WorldPipelineDesc desc;
    desc.sortListCount = 1;
    pipeline.SetDescription(desc);
    WorldPipelineViewState* state = pipeline.CreateViewState();
    ASSERT_TRUE(state->gatherer.Begin(nullptr, 1, 1, 1, 1, 16, ~0u));
    state->desc = desc;
    pipeline.FeedItemPools(*state, *world);
    const RenderingPassGatherState& gathered = *state->gatherer.GetState();
    EXPECT_EQ(gathered.count, WorldPipelineViewState::kGathererCapacity) << "the rest wait for the next frame";
    // Single instances come first; the keyed run would start past the capacity, so the
    // collected singles fill it.
    for (uint32_t r = 0; r < gathered.count; ++r) {
        EXPECT_EQ(gathered.records[r].flags & GatherInstanceRecord::kNotFirstOfRun, 0u) << r;
    }
    state->gatherer.End();

    // With room, the keyed instances form one run behind the singles.
    for (uint32_t i = 100; i < kPoolCapacity; ++i) ItemPool::DetachObject(instances[i]);
    ASSERT_TRUE(state->gatherer.Begin(nullptr, 1, 1, 1, 1, 16, ~0u));
    pipeline.FeedItemPools(*state, *world);
    const RenderingPassGatherState& small = *state->gatherer.GetState();
    ASSERT_EQ(small.count, 100u);
    const GatherInstanceRecord* run = &small.records[96];
    EXPECT_EQ(run[0].groupOffset, 3u);
    for (uint16_t j = 1; j < 4; ++j) {
        EXPECT_EQ(run[j].groupOffset, j);
        EXPECT_NE(run[j].flags & GatherInstanceRecord::kNotFirstOfRun, 0u);
    }
    EXPECT_NE(small.records[0].flags & 0x10, 0u) << "a single instance without nodes";
    state->gatherer.End();
    delete state;
    for (ModelInstance* instance : instances) {
        ItemPool::DetachObject(instance);
        instance->Release();
    }
}

}  // namespace
