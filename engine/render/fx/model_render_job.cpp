#include "engine/render/fx/model_render_job.h"

#include <cstring>

namespace rk::vadrel {
namespace {

constexpr uint32_t kSmallCellBytes = 8;
constexpr uint32_t kLargeCellBytes = 16;
constexpr int32_t kCellAlignment = 8;

}  // namespace

void InstancedDrawCall::Draw(void* context, uint64_t argument) {
    if (source_ == nullptr || subset_ == kNoSubset) return;
    const InstanceDrawSource::Range range = source_->GetSubsetRange(subset_, instanceBuffer_);
    if (range.count == 0) return;
    if (constants_ != nullptr) {
        uint8_t block[InstanceDrawSource::kConstantBytes];
        std::memcpy(block, constants_, sizeof(block));
        std::memcpy(block + InstanceDrawSource::kConstantOffsetByte, &range.constantOffset, sizeof(uint32_t));
        source_->SetInstanceConstants(context, block);
    }
    source_->DrawRange(context, argument, drawArgument_, range);
}

InstanceDrawSource::Range InstancedDrawCall::PartRange(const InstanceDrawSource::Range& whole, uint32_t index,
                                                       uint32_t count) {
    const uint32_t parts = count == 0 ? 1 : count;
    const uint32_t per = whole.count / parts;
    InstanceDrawSource::Range range = whole;
    range.count = per + (index + 1 == parts ? whole.count % parts : 0);
    range.firstRecord = whole.firstRecord + uint64_t{index} * per * InstanceDrawSource::kRecordBytes;
    range.constantOffset = whole.constantOffset + index * per;
    return range;
}

void InstancedDrawCall::DrawPart(void* context, uint64_t argument) {
    if (source_ == nullptr || subset_ == kNoSubset) return;
    const InstanceDrawSource::Range whole = source_->GetSubsetRange(subset_, instanceBuffer_);
    if (whole.count == 0) return;
    const InstanceDrawSource::Range range = PartRange(whole, partIndex_, partCount_);
    if (range.count != 0) source_->DrawRange(context, argument, drawArgument_, range);
}

bool PassRequest::AddA(uint32_t id) {
    if (id >= kListBOffset) return false;
    listA_.push_back(id);
    return true;
}

bool PassRequest::AddB(uint32_t id) {
    if (id >= kListBOffset) return false;
    listB_.push_back(id);
    return true;
}

void PassRequest::Apply(Mask& mask, uint32_t viewCount, uint32_t viewIndex) const {
    if (owner_ == nullptr || threshold_ >= viewCount) return;
    if (!owner_->HasFlags(CurrentViewMask::ForView(viewIndex))) return;
    for (const uint32_t id : listA_) MarkA(mask, id);
    for (const uint32_t id : listB_) MarkB(mask, id);
}

void PassRequest::MarkA(Mask& mask, uint32_t id) {
    if (id < kListBOffset) mask[id] |= 1u;
}

void PassRequest::MarkB(Mask& mask, uint32_t id) {
    if (id < kListBOffset) mask[kListBOffset + id] |= 1u;
}

uint32_t PassRequest::CountA(const Mask& mask) {
    uint32_t count = 0;
    for (uint32_t i = 0; i < kListBOffset; ++i) count += mask[i] != 0 ? 1 : 0;
    return count;
}

GridContainer::GridContainer(qel::fnd::IAllocator* allocator, uint32_t first, uint32_t second, uint32_t value)
    : allocator_(allocator), first_(first), value_(value), second_(second) {
    const uint64_t area = uint64_t{first} * second;
    if (area == 0 || allocator_ == nullptr) return;
    small_ = static_cast<uint64_t*>(allocator_->Alloc(area * kSmallCellBytes, kCellAlignment));
    large_ = static_cast<uint8_t*>(allocator_->Alloc(area * kLargeCellBytes, kCellAlignment));
    if (small_ != nullptr) std::memset(small_, 0, area * kSmallCellBytes);
    if (large_ != nullptr) std::memset(large_, 0, area * kLargeCellBytes);
}

GridContainer::~GridContainer() {
    if (allocator_ == nullptr) return;
    if (large_ != nullptr) allocator_->Free(large_);
    if (small_ != nullptr) allocator_->Free(small_);
}

}  // namespace rk::vadrel
