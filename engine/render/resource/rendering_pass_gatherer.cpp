#include "engine/render/resource/rendering_pass_gatherer.h"

#include <cstring>

#include "engine/render/resource/model_data.h"
#include "engine/render/resource/model_instance.h"

namespace rk::vadrel {
namespace {

constexpr uint64_t RoundUp16(uint64_t value) { return (value + 15) & ~uint64_t{15}; }

// Record flag bit from model instance flag bit: sorting by state, merging, pass mask 15
// and instancing travel with the record so the later stages need not reach the instance.
constexpr struct {
    uint16_t instanceBit;
    uint8_t recordBit;
} kRecordFlagSources[] = {{1u << 3, 1u << 0}, {1u << 4, 1u << 1}, {1u << 1, 1u << 2}, {1u << 5, 1u << 3}};

}  // namespace

bool RenderingPassGatherer::Begin() {
    if (state_ != nullptr) return false;
    const uint64_t head = RoundUp16(sizeof(RenderingPassGatherState));
    const uint64_t pointers = RoundUp16(capacity_ * sizeof(ModelInstance*));
    const uint64_t total = head + pointers + capacity_ * sizeof(GatherInstanceRecord);
    auto* block = static_cast<uint8_t*>(allocator_.Allocate(total));
    if (block == nullptr) return false;
    std::memset(block, 0, total);
    state_ = reinterpret_cast<RenderingPassGatherState*>(block);
    state_->capacity = capacity_;
    state_->instances = reinterpret_cast<ModelInstance**>(block + head);
    state_->records = reinterpret_cast<GatherInstanceRecord*>(block + head + pointers);
    return true;
}

void RenderingPassGatherer::End() {
    state_ = nullptr;
    allocator_.Reset();
}

GatherInstanceRecord* RenderingPassGatherer::RegisterInstance(ModelInstance* instance, uint32_t sortList,
                                                              uint32_t viewMask) {
    if (state_ == nullptr || instance == nullptr || state_->count >= state_->capacity || sortList >= kMaxSortLists) {
        return nullptr;
    }
    const uint32_t index = state_->count;
    state_->instances[index] = instance;
    GatherInstanceRecord& record = state_->records[index];
    record = {};
    record.sortList = static_cast<uint8_t>(sortList);
    record.instance = instance;
    record.viewMask = viewMask;
    for (const auto& source : kRecordFlagSources) {
        if ((instance->flags & source.instanceBit) != 0) record.flags |= source.recordBit;
    }
    const uint32_t slice = instance->modelData != nullptr
                               ? instance->modelData->GetSequenceId() & (RenderingPassGatherState::kSliceCount - 1)
                               : 0;
    record.sliceNext = state_->slices[slice];
    state_->slices[slice] = &record;
    state_->occupiedSlices |= uint64_t{1} << slice;
    ++state_->count;
    return &record;
}

}  // namespace rk::vadrel
