#include "engine/resource/load/load_packfile_now.h"

namespace rk::fnd {

// Reading files on the calling thread arrives with the file loader; until then a table's
// load by name finds only what providers hand it.
ManagedResource* LoadPackfileNow(qel::fnd::IAllocator* allocator, const char* path, const char* name,
                                 const ResourceTypeInfo* type) {
    (void)allocator;
    (void)path;
    (void)name;
    (void)type;
    return nullptr;
}

}  // namespace rk::fnd
