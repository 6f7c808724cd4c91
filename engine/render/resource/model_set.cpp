#include "engine/render/resource/model_set.h"


#include "engine/render/base/render_allocator.h"
#include "engine/render/resource/mesh_resource.h"

namespace rk::vadrel {

ModelSet* ModelSet::Create() { return new ModelSet(); }

ModelSet::~ModelSet() {
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        if ((mask_ >> slot & 1u) != 0) slots_[slot].resource->Release();
    }
    for (uint32_t i = 0; i < nodeCount_; ++i) {
        if (nodeNames_[i] != nullptr) nodeNames_[i]->Release();
    }
    Free(nodeNames_);
}

bool ModelSet::CopyNodes(const MeshResource& resource) {
    const uint32_t count = resource.GetNodeCount();
    if (count == 0) return true;
    void* block = Allocate(uint64_t{count} * (sizeof(NameSymbolEntry*) + sizeof(uint16_t)));
    if (block == nullptr) return false;
    nodeNames_ = static_cast<NameSymbolEntry**>(block);
    nodeParents_ = reinterpret_cast<uint16_t*>(nodeNames_ + count);
    for (uint32_t i = 0; i < count; ++i) {
        NameSymbolEntry* name = resource.GetNodeNameEntry(i);
        if (name != nullptr) name->AddRef();
        nodeNames_[i] = name;
        nodeParents_[i] = resource.GetNodeParent(i);
    }
    nodeCount_ = count;
    return true;
}

bool ModelSet::Put(uint32_t slot, MeshResource* resource, uint64_t word) {
    if (slot >= kSlotCount || resource == nullptr) return false;
    if (mask_ == 0 && nodeNames_ == nullptr && !CopyNodes(*resource)) return false;
    resource->AddRef();
    const uint32_t bit = 1u << slot;
    if ((mask_ & bit) != 0) {
        slots_[slot].resource->Release();
    } else {
        mask_ |= bit;
        ++count_;
    }
    slots_[slot] = {resource, word};
    current_ = static_cast<int32_t>(slot);
    return true;
}

uint32_t ModelSet::List(MeshResource** resources, uint32_t* slots, int32_t* currentPosition) const {
    uint32_t listed = 0;
    if (currentPosition != nullptr) *currentPosition = -1;
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        if ((mask_ >> slot & 1u) == 0) continue;
        if (currentPosition != nullptr && static_cast<int32_t>(slot) == current_) {
            *currentPosition = static_cast<int32_t>(listed);
        }
        if (resources != nullptr) resources[listed] = slots_[slot].resource;
        if (slots != nullptr) slots[listed] = slot;
        ++listed;
    }
    return listed;
}

const char* ModelSet::GetNodeName(uint32_t i) const {
    return i < nodeCount_ && nodeNames_[i] != nullptr ? nodeNames_[i]->GetText() : nullptr;
}

uint16_t ModelSet::GetNodeParent(uint32_t i) const {
    return i < nodeCount_ ? nodeParents_[i] : MeshResource::kNoParent;
}

}  // namespace rk::vadrel
