#include "engine/resource/resource/resource_manager_finder.h"

#include "engine/resource/resource/resource_manager.h"

namespace rk::fnd {

ManagedResource* ResourceManagerFinder::Find(uint64_t context, const char* name,
                                             const ResourceTypeInfo* type) const {
    (void)context;
    ResourceManager* manager = ResourceManager::GetInstance();
    if (manager == nullptr || name == nullptr) {
        return nullptr;
    }
    return manager->GetResource(name, type);
}

}  // namespace rk::fnd
