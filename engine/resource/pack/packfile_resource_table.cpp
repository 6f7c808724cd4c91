#include "engine/resource/pack/packfile_resource_table.h"

#include "engine/resource/container/pac_format.h"
#include "engine/resource/resource/managed_resource.h"

namespace rk::fnd {

const ResourceTableClass PackfileResourceTable::ClassRecord{&ResourceTableBase::ClassRecord};

PackfileResourceTable::PackfileResourceTable(qel::fnd::IAllocator* allocator, const ResourceTypeInfo* type,
                                             const PacNodeTree* fileTree)
    : ResourceTableBase(allocator), type_(type), fileTree_(fileTree), slots_(allocator) {}

PackfileResourceTable::~PackfileResourceTable() {
    for (uint64_t i = slots_.Count(); i > 0; --i) {
        if (slots_[i - 1] != nullptr) {
            slots_[i - 1]->Release();
        }
    }
}

bool PackfileResourceTable::SizeSlots() {
    const int32_t count = fileTree_ != nullptr ? fileTree_->dataNodeCount : 0;
    return slots_.Resize(static_cast<uint64_t>(count), nullptr);
}

int32_t PackfileResourceTable::FindSlot(const char* name) const {
    const PacNode* node = PacNodeTree::FindDataNode(fileTree_, name);
    return node != nullptr ? node->dataIndex : -1;
}

bool PackfileResourceTable::Store(int32_t slot, ManagedResource* resource) {
    if (resource == nullptr || slot < 0 || static_cast<uint64_t>(slot) >= slots_.Count() ||
        slots_[slot] != nullptr) {
        return false;
    }
    resource->AddRef();
    slots_[slot] = resource;
    return true;
}

ManagedResource* PackfileResourceTable::GetResource(const char* name) {
    const int32_t slot = FindSlot(name);
    return slot >= 0 && static_cast<uint64_t>(slot) < slots_.Count() ? slots_[slot] : nullptr;
}

ManagedResource* PackfileResourceTable::GetResourceAt(int32_t index) {
    return index >= 0 && static_cast<uint64_t>(index) < slots_.Count() ? slots_[index] : nullptr;
}

}  // namespace rk::fnd
