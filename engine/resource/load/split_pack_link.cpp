#include "engine/resource/load/split_pack_link.h"

#include "engine/resource/pack/packfile.h"

namespace rk::fnd {

void LinkSplitPackKeepingData(Packfile* root, Packfile* split, ReferencedObject* dataHolder,
                              const void* data, uint64_t size) {
    if (root == nullptr || split == nullptr) {
        return;
    }
    const auto begin = reinterpret_cast<uintptr_t>(data);
    for (uint32_t i = 0; dataHolder != nullptr && i < split->GetContainedResourceCount(); ++i) {
        ManagedResource* resource = split->GetContainedResource(i);
        const auto at = reinterpret_cast<uintptr_t>(resource->GetData());
        if (resource->GetOwner() == nullptr && at >= begin && at - begin < size) {
            resource->SetOwner(dataHolder);
        }
    }
    root->LinkSplitPack(split);
}

}  // namespace rk::fnd
