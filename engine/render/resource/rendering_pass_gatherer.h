#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/resource/draw_entry_sort.h"
#include "engine/render/resource/frustum.h"
#include "engine/render/resource/mesh_group_level.h"
#include "engine/render/resource/occlusion_buffer.h"

namespace rk::wolm {
struct MTSimpleJobJoint;
}

namespace rk::vadrel {

class ModelInstance;
struct GatherCullingContext;
struct ModelDrawItemRecord;
struct ModelMeshRecord;
struct RenderingPassGatherState;

inline constexpr uint32_t kGatherSegmentCount = 32;
inline constexpr uint32_t kGatherMaxCullViews = 32;
inline constexpr uint32_t kGatherMaxDrawLists = 64;
inline constexpr uint32_t kGatherMaxSortLists = 10;
inline constexpr uint32_t kGatherMaxLargeCells = 32;
inline constexpr uint32_t kGatherMaxLargeTables = 32;
inline constexpr uint32_t kGatherLargeCellEntries = 128;
inline constexpr uint32_t kGatherNoIndex = 0xFFFFFFFFu;

// One registration of a frame.
struct GatherInstanceRecord {
    static constexpr uint8_t kSortByState = 0x1;
    static constexpr uint8_t kMerge = 0x2;
    static constexpr uint8_t kSlotHook = 0x4;
    static constexpr uint8_t kNeedsRecord = 0x8;
    static constexpr uint8_t kNotFirstOfRun = 0x80;

    GatherInstanceRecord* sliceNext;
    GatherInstanceRecord* modelNext;  // after culling: the next visible record of the segment
    GatherInstanceRecord* nextModel;
    ModelInstance* instance;
    uint32_t viewMask;
    uint16_t groupOffset;  // set by the registering party for instanced runs
    uint8_t sortList;
    uint8_t flags;
    struct InstanceGatherBlock* gatherBlock;
};
static_assert(sizeof(GatherInstanceRecord) == 48);

// One run of gather draw items of a visible instance, for one draw list. Counts are 32-bit:
// merged runs of large instanced groups pass 65,535 items.
struct InstanceDrawRun {
    static constexpr uint8_t kSortByState = 0x1;
    static constexpr uint8_t kMerge = 0x2;
    static constexpr uint8_t kNeedsRecord = 0x8;
    static constexpr uint8_t kNarrowPassMask = 0x10;
    static constexpr uint8_t kMerged = 0x40;
    static constexpr uint8_t kNotFirstOfRun = 0x80;

    GatherDrawItem* items;
    uint32_t count;
    uint8_t drawList;  // position in the ordered draw lists
    uint8_t flags;
    uint16_t unused;
    // Set by counting: a state-sorted run's GatherRunHeader, or a merged run's copies of the
    // group's runs (indirectCount of them, then one more holding all their items, sorted).
    void* indirect;
    uint32_t indirectCount;
};

// What counting leaves in place of a state-sorted or merged run's items: the run's former
// items and count, and the sorted copy.
struct GatherRunHeader {
    GatherDrawItem* originalItems;
    uint32_t originalCount;
    uint32_t count;
    GatherDrawItem* sortedItems;
    uint64_t unused;
};
static_assert(sizeof(GatherRunHeader) == 32);

struct InstanceGatherBlock {
    uint32_t zero;
    uint8_t runCount;
    InstanceDrawRun* runs;
    float distances[kGatherMaxCullViews];
};

// The 40-byte item a sorted, merged or record-carrying run is drawn through.
struct GatherIndirectItem {
    const ModelMeshRecord* mesh;
    const ModelDrawItemRecord* drawRecord;
    const MaterialBinding* binding;
    uint64_t zero;
    GatherInstanceRecord* record;
};
static_assert(sizeof(GatherIndirectItem) == 40);

struct GatherCopiedItem {
    GatherDrawItem item;
    GatherInstanceRecord* record;
};
static_assert(sizeof(GatherCopiedItem) == 40);

// Entry kinds of DrawEntry::kind.
inline constexpr uint8_t kEntryIndexedItem = 0;
inline constexpr uint8_t kEntryOtherGeometry = 1;
inline constexpr uint8_t kEntryIndirect = 2;
inline constexpr uint8_t kEntryIndirectWithRecord = 3;
inline constexpr uint8_t kEntryCopied = 4;

// A matrix named by (parameter set, entry) of a pass, or by (matrix set, entry) of an
// instance. Either half above 65534 makes the reference invalid.
struct MatrixReference {
    uint16_t set;
    uint16_t index;
};
struct PassFrustumReferences {
    MatrixReference references[3];  // instance matrix, view, projection
    [[nodiscard]] bool IsValid() const;
};

// A pass's parameter set as the gather reads it: its u32 value list and its matrices.
struct GatherParameterSet {
    const uint32_t* values;
    uint32_t valueCount;
    const Matrix44* matrices;
    uint32_t matrixCount;
};
struct GatherPass {
    const GatherParameterSet* sets;
    uint32_t setCount;
    uint32_t* presenceMasks;
};

struct CullViewRecord {
    static constexpr uint32_t kDistancesValid = 0x1;
    static constexpr uint32_t kSmallObjects = 0x2;
    static constexpr uint32_t kOwnSmallFactor = 0x4;
    static constexpr uint32_t kOccluders = 0x8;
    static constexpr uint32_t kOwnOccluderFactor = 0x10;

    uint32_t passIndex = kGatherNoIndex;
    uint32_t flags = 0;
    const float* maxDistances = nullptr;  // four, by the model's cull type
    float smallObjectFactor = 0.0f;
    float occluderFactor = 0.0f;
    uint32_t levelViewIndex = 0;
    uint32_t unused = 0;
};

struct DrawListDescriptor {
    uint32_t viewMask = 0;
    uint32_t cullView = kGatherNoIndex;
    uint32_t parameterSlot = 0;
    uint32_t fourthWord = 0;
    const uint64_t* categories = nullptr;  // interned render category names
    uint32_t categoryCount = 0;            // 0: no filter
    uint32_t sortMode = 0;
    const LevelSelector* levelOverride = nullptr;
    uint64_t extra = 0;
};

// The occlusion buffer's screen matrix in front of a frustum with a fixed near distance.
struct alignas(16) OcclusionView {
    Matrix44 screen;
    Frustum frustum;
};
void BuildOcclusionView(OcclusionView& out, const Matrix44& projection, const Matrix44& view);

struct alignas(16) GatherCullViewState {
    Frustum frustum;
    OcclusionView occlusion;
    uint8_t firstSameView;
    float smallThreshold;
    float occluderThreshold;
    float maxDistances[4];
    uint32_t listViewMask;  // OR of the view masks of the lists that use the view
    uint64_t listMask;      // the lists (positions) that use the view
};

// A (draw list, sort list) run of the sorted entries. Counts, starts, first and total are
// 32-bit: a frame can gather more than 65,535 entries into one cell.
struct GatherCell {
    wolm::MTSimpleJobJoint* joint;  // indexed by the draw list's own index
    uint32_t starts[kGatherSegmentCount];
    uint32_t counts[kGatherSegmentCount];
    uint32_t first[2];
    uint32_t total[2];
};

// One bucket of a large cell: 32 sub-buckets by state hash.
struct LargeSortBucketTable {
    uint32_t heads[kGatherSegmentCount];
    uint32_t occupied;
    uint32_t counts[kGatherSegmentCount];
    uint32_t offsets[kGatherSegmentCount];
    struct LargeSortWork* work;
};

// The shared shader parameters the gather builds alongside (the rendering device fills
// them); null on a state builds nothing and every slot has flags 0.
class GatherParameterBuilder {
public:
    virtual ~GatherParameterBuilder() = default;
    [[nodiscard]] virtual uint64_t Create(const RenderingPassGatherState& state) = 0;
    virtual void BeginThread(uint64_t handle) { (void)handle; }
    virtual void EndThread(uint64_t handle) { (void)handle; }
    virtual void Build(uint64_t handle, ScratchAllocator& allocator, uint32_t segment, uint32_t segmentCount) = 0;
    // The slot record's flag word: bit 28 sorts a run by state, bit 27 merges instanced runs.
    [[nodiscard]] virtual uint32_t GetSlotFlags(uint64_t handle, uint32_t slot) const = 0;
    [[nodiscard]] virtual void* GetSlotRecord(uint64_t handle, uint32_t slot) const {
        (void)handle;
        (void)slot;
        return nullptr;
    }
    // Hands the handle to a rendering context after the last build.
    virtual void HandOver(uint64_t handle, void* context) {
        (void)handle;
        (void)context;
    }
    virtual void Release(uint64_t handle) = 0;
};

// The model's binding object: fills the material binding and state key of draw items. It
// is an interface of the object the model data holds, which counts its own references.
class ModelBinding {
public:
    virtual ~ModelBinding() = default;
    virtual void BeginInstance(GatherCullingContext& context, ModelInstance& instance) {
        (void)context;
        (void)instance;
    }
    virtual void SelectSlot(GatherCullingContext& context, uint32_t slot) {
        (void)context;
        (void)slot;
    }
    virtual void Bind(GatherCullingContext& context, uint32_t handle, GatherDrawItem& item) = 0;
};

// The frame's working state, allocated by Begin from the gatherer's pages.
struct RenderingPassGatherState {
    static constexpr uint32_t kSliceCount = 64;

    struct SegmentList {
        GatherInstanceRecord* head;
        uint32_t modelCount;
        uint32_t recordCount;
    };

    ScratchAllocator* main;
    ScratchAllocator* cullingSide[kGatherSegmentCount];
    ScratchAllocator* outputSide[kGatherSegmentCount];
    GatherParameterBuilder* builder;
    uint64_t buildHandle;

    uint32_t passCount;
    GatherPass passes[kGatherMaxCullViews];
    PassFrustumReferences passFrustums[kGatherMaxCullViews];

    uint32_t cullViewCount;
    CullViewRecord cullViews[kGatherMaxCullViews];
    GatherCullViewState* cullViewStates;  // kGatherMaxCullViews
    uint8_t distinctViews[kGatherMaxCullViews];
    uint8_t distinctViewCount;

    float levelTable[32];

    uint32_t drawListCount;
    DrawListDescriptor drawLists[kGatherMaxDrawLists];  // in sorted order after Prepare
    uint8_t positionOfList[kGatherMaxDrawLists];
    uint8_t listAtPosition[kGatherMaxDrawLists];
    uint64_t listsWithoutCullView;
    uint32_t usedCullViews;
    BucketOrder bucketOrders[kGatherMaxDrawLists];

    uint32_t sortListCount;
    GatherCell* cells[kGatherMaxSortLists];

    uint32_t occludersOn;
    std::atomic<uint32_t> occludersUsed;
    OcclusionBuffer* occlusionBuffers;  // kGatherMaxCullViews

    uint64_t capacity;
    uint32_t count;
    ModelInstance** instances;
    GatherInstanceRecord* records;
    GatherInstanceRecord* slices[kSliceCount];
    uint64_t occupiedSlices;
    SegmentList segments[kGatherSegmentCount];

    uint32_t totalEntries;
    DrawEntry* entries;
    uint32_t* regularWork;
    uint32_t regularLength;
    std::atomic<uint32_t> regularCursor;
    uint32_t* largeWork;
    uint32_t largeLength;
    std::atomic<uint32_t> largeCursor;
    LargeSortBucketTable** largeTables;
    std::atomic<uint32_t> largeTableCount;
    uint8_t bucketCount;
    uint32_t renderGroupMask;

    uint32_t alwaysVisible;
    bool prepared;

    [[nodiscard]] GatherCell& CellAt(uint32_t position, uint32_t sortList) const {
        return cells[sortList][position];
    }
};

// Owns a frame's gather memory: Begin takes the state from scratch pages, End gives it all
// back at once. Between them: set-up, Prepare, registration, the gather (on the calling
// thread or as a job graph), then the cells' sorted entries for the consumers.
class RenderingPassGatherer {
public:
    static constexpr uint64_t kModelRenderJobCapacity = 4096;
    static constexpr uint32_t kMaxSortLists = kGatherMaxSortLists;
    static constexpr uint32_t kPrepareAlwaysVisible = 0x1;
    static constexpr uint32_t kGatherOnJobs = 0x2;

    explicit RenderingPassGatherer(uint64_t capacity) : allocator_(true), capacity_(capacity) {}
    virtual ~RenderingPassGatherer();
    RenderingPassGatherer(const RenderingPassGatherer&) = delete;
    RenderingPassGatherer& operator=(const RenderingPassGatherer&) = delete;

    // False when a frame is already open, a count is past its table or the memory cannot
    // be had.
    [[nodiscard]] bool Begin(GatherParameterBuilder* builder, uint32_t passCount, uint32_t cullViewCount,
                             uint32_t drawListCount, uint32_t sortListCount, uint32_t bucketCount,
                             uint32_t renderGroupMask);
    // With one pass, view, list and sort list, 16 buckets and every render group.
    [[nodiscard]] bool Begin();
    void End();

    // Set-up; each refuses an index past its count.
    bool SetPassFrustum(uint32_t pass, const PassFrustumReferences& references);
    bool SetCullView(uint32_t view, const CullViewRecord& record);
    bool SetDrawList(uint32_t list, const DrawListDescriptor& descriptor);
    bool SetPass(uint32_t pass, const GatherParameterSet* sets, uint32_t setCount);
    void SetLodTable(const float values[32]);
    // Stores the consumer's joint and locks it until the cell is final.
    bool SetCellJoint(uint32_t drawList, uint32_t sortList, wolm::MTSimpleJobJoint* joint);

    void Prepare(uint32_t flags);

    // Null, changing nothing, outside Begin ... End, once `capacity` instances are
    // registered, or for a sort list past the frame's count.
    GatherInstanceRecord* RegisterInstance(ModelInstance* instance, uint32_t sortList, uint32_t viewMask);

    // Every stage on the calling thread, or (kGatherOnJobs, with the job system up) through
    // the job graph, waiting for it. Then the parameter flush when a context is given.
    void GatherRenderingPass(void* context, uint32_t flags);
    // Builds the stages as jobs; `finish` fires when the last stage is done.
    void BuildJobGraph(wolm::MTSimpleJobJoint* finish);
    void FlushParameterBuild(void* context);

    [[nodiscard]] const DrawEntry* GetSortedEntries(uint32_t drawList, uint32_t sortList) const;
    [[nodiscard]] uint32_t GetSortedEntryCount(uint32_t drawList, uint32_t sortList) const;
    [[nodiscard]] uint32_t GetSortedEntryFirst(uint32_t drawList, uint32_t sortList) const;
    [[nodiscard]] wolm::MTSimpleJobJoint* GetCellJoint(uint32_t drawList, uint32_t sortList) const;
    [[nodiscard]] OcclusionBuffer* GetOcclusionBuffer(uint32_t cullView) const;

    [[nodiscard]] RenderingPassGatherState* GetState() const { return state_; }
    [[nodiscard]] uint64_t GetCapacity() const { return capacity_; }

private:
    [[nodiscard]] const GatherCell* FindCell(uint32_t drawList, uint32_t sortList) const;
    [[nodiscard]] GatherCell* FindJointCell(uint32_t drawList, uint32_t sortList) const;
    void RunSerial();

    RenderingPassGatherState* state_ = nullptr;
    ScratchAllocator allocator_;
    uint64_t capacity_;
};

// The gather's stages; each segment stage runs once for every segment 0 to 31.
void GatherPrepareDrawLists(RenderingPassGatherState& state);
void GatherPrepareCullViews(RenderingPassGatherState& state);
void GatherCollectOccluders(RenderingPassGatherState& state, uint32_t segment);
void GatherRasterizeOccluders(RenderingPassGatherState& state, uint32_t segment);
void GatherCullSegment(RenderingPassGatherState& state, uint32_t segment);
void GatherCountSegment(RenderingPassGatherState& state, uint32_t segment);
void GatherCullingEnd(RenderingPassGatherState& state);
void GatherBuildShareSegment(RenderingPassGatherState& state, uint32_t segment);
void GatherDrawInfoSegment(RenderingPassGatherState& state, uint32_t segment);
void GatherSortCell(RenderingPassGatherState& state, uint32_t position, uint32_t sortList);
void GatherSortNextCell(RenderingPassGatherState& state);
void GatherPrepareLargeSort(RenderingPassGatherState& state, uint32_t position, uint32_t sortList,
                            ScratchAllocator& allocator);
void GatherPrepareNextLargeSort(RenderingPassGatherState& state);
void GatherLargeSortSegment(RenderingPassGatherState& state, uint32_t subBucket);
void GatherAllFinish(RenderingPassGatherState& state);

class OccluderBatch;
class ModelData;
// Bins one instance's occluder triangles into the batches of the views it occludes in.
void GatherSubmitInstanceOccluders(RenderingPassGatherState& state, const GatherInstanceRecord& record,
                                   const ModelData& model, const ModelInstance& instance, OccluderBatch* const* batches,
                                   ScratchAllocator& temporary);

// The u64 mask of draw lists (positions) in which the instance is visible, with its
// distance per cull view (-1.0 where it has none).
[[nodiscard]] uint64_t GatherTestInstance(const RenderingPassGatherState& state, const ModelInstance& instance,
                                          uint32_t viewMask, uint32_t alwaysVisible, float distances[32]);

// What a culling segment hands instances that cull themselves and the binding objects.
struct GatherCullingContext {
    ScratchAllocator* temporary;
    RenderingPassGatherState* state;
    ScratchAllocator* cullingSide;
    ScratchAllocator* outputSide;
    uint32_t segment;
    InstanceGatherBlock* block;  // the fresh block the next visible record takes
    GatherDrawItem* itemCursor;
    GatherDrawItem* itemEnd;
    // The instance whose draws the binding objects are binding now.
    ModelInstance* instance = nullptr;
};
void GatherEmitInstance(GatherCullingContext& context, GatherInstanceRecord& record);

// What an instance that culls itself changes in the standard emission of one draw list:
// meshes of category `aliasFrom` also pass a category filter that names `aliasTo`, and
// `runFlags` join the flags of the list's draw run.
struct GatherListPolicy {
    uint64_t aliasFrom = 0;  // 0: no alias
    uint64_t aliasTo = 0;
    uint8_t runFlags = 0;
};
using GatherListPolicyFunction = GatherListPolicy (*)(const ModelInstance& instance, const DrawListDescriptor& list);
// The standard emission with a policy asked once per draw list (null: none).
void GatherEmitInstance(GatherCullingContext& context, GatherInstanceRecord& record, GatherListPolicyFunction policy);

}  // namespace rk::vadrel
