#include "engine/resource/pack/pack_resolvers.h"

#include "engine/resource/pack/packfile.h"

namespace rk::fnd {

ManagedResource* SplitPackResolver::GetResource(qel::fnd::IAllocator* allocator, const char* name,
                                                const ResourceTypeInfo* type) {
    (void)allocator;
    return pack_ != nullptr ? pack_->GetResource(type, name) : nullptr;
}

ManagedResource* PackListResolver::GetResource(qel::fnd::IAllocator* allocator, const char* name,
                                               const ResourceTypeInfo* type) {
    (void)allocator;
    for (Packfile* pack : packs_) {
        if (ManagedResource* found = pack->GetResource(type, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace rk::fnd
