#include "engine/render/resource/model_memory_planner.h"

#include <cstring>

#include "engine/render/base/render_allocator.h"
#include "engine/render/base/render_resource.h"

namespace rk::vadrel {

namespace {

constexpr uint64_t kAlignment = 16;

uint64_t Align(uint64_t bytes) { return (bytes + kAlignment - 1) & ~(kAlignment - 1); }

void ReleaseHeld(IRenderResource*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

}  // namespace

ModelMemoryBlock::~ModelMemoryBlock() {
    for (GeometryDrawItem* item : items_) {
        ReleaseHeld(item->indexBuffer);
        ReleaseHeld(item->secondBuffer);
        for (GeometryDrawItem::VertexSlot& slot : item->vertexSlots) ReleaseHeld(slot.buffer);
    }
    Free(data_);
}

ModelMemoryPlanner::~ModelMemoryPlanner() {
    if (owner_ != nullptr) owner_->Release();
    ReleaseHeld(indices_);
    ReleaseHeld(vertices_);
}

void ModelMemoryPlanner::Register(uint64_t bytes) {
    if (owner_ == nullptr) planned_ += Align(bytes);
}

bool ModelMemoryPlanner::Layout() {
    if (owner_ != nullptr) return false;
    auto* owner = new ModelMemoryBlock();
    if (owner == nullptr) return false;
    owner->data_ = static_cast<uint8_t*>(AllocateAligned(planned_ == 0 ? kAlignment : planned_, kAlignment));
    if (owner->data_ == nullptr) {
        delete owner;
        return false;
    }
    std::memset(owner->data_, 0, planned_);
    owner->AddRef();
    owner_ = owner;
    return true;
}

void* ModelMemoryPlanner::Take(uint64_t bytes) {
    const uint64_t size = Align(bytes);
    if (owner_ == nullptr || size > planned_ - used_) return nullptr;
    void* slice = owner_->data_ + used_;
    used_ += size;
    return slice;
}

void ModelMemoryPlanner::SetBuffers(IRenderResource* indices, IRenderResource* vertices) {
    if (indices != nullptr) indices->AddRef();
    if (vertices != nullptr) vertices->AddRef();
    ReleaseHeld(indices_);
    ReleaseHeld(vertices_);
    indices_ = indices;
    vertices_ = vertices;
}

}  // namespace rk::vadrel
