#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/render/base/scratch_allocator.h"

namespace rk::vadrel {

class ModelInstance;

// One registration of a frame.
struct GatherInstanceRecord {
    static constexpr uint8_t kNotFirstOfRun = 0x80;

    GatherInstanceRecord* sliceNext;
    GatherInstanceRecord* modelNext;
    GatherInstanceRecord* nextModel;
    ModelInstance* instance;
    uint32_t viewMask;
    uint16_t groupOffset;  // set by the registering party for instanced runs
    uint8_t sortList;
    uint8_t flags;
    void* gatherBlock;
};
static_assert(sizeof(GatherInstanceRecord) == 48);

// The frame's registrations: instance pointers and records, spread over 64 slices by the
// model's sequence id.
struct RenderingPassGatherState {
    static constexpr uint32_t kSliceCount = 64;

    uint64_t capacity;
    uint32_t count;
    uint32_t unused;
    ModelInstance** instances;
    GatherInstanceRecord* records;
    GatherInstanceRecord* slices[kSliceCount];
    uint64_t occupiedSlices;
};

// Owns a frame's gather memory: Begin takes the state from scratch pages, End gives it all
// back at once.
class RenderingPassGatherer {
public:
    static constexpr uint64_t kModelRenderJobCapacity = 4096;
    static constexpr uint32_t kMaxSortLists = 10;

    explicit RenderingPassGatherer(uint64_t capacity) : allocator_(true), capacity_(capacity) {}
    virtual ~RenderingPassGatherer() { End(); }
    RenderingPassGatherer(const RenderingPassGatherer&) = delete;
    RenderingPassGatherer& operator=(const RenderingPassGatherer&) = delete;

    // False when a frame is already open or the memory cannot be had.
    [[nodiscard]] bool Begin();
    void End();

    // Null, changing nothing, outside Begin ... End, once `capacity` instances are
    // registered, or for a sort list the gather has no room for.
    GatherInstanceRecord* RegisterInstance(ModelInstance* instance, uint32_t sortList, uint32_t viewMask);

    [[nodiscard]] RenderingPassGatherState* GetState() const { return state_; }
    [[nodiscard]] uint64_t GetCapacity() const { return capacity_; }

private:
    RenderingPassGatherState* state_ = nullptr;
    ScratchAllocator allocator_;
    uint64_t capacity_;
};

}  // namespace rk::vadrel
