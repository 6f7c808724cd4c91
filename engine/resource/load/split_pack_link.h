#pragma once
#include <cstdint>

namespace rk::fnd {

class Packfile;
class ReferencedObject;

// Links a split pack into its root and keeps the split's bytes alive for the resources that
// move to the root: each resource of the split whose data lies inside [data, data + size)
// and that has no owner yet holds `dataHolder` (the split's file buffer). The split itself
// may then be unloaded and its buffer let go of without leaving the moved resources
// pointing into freed memory.
void LinkSplitPackKeepingData(Packfile* root, Packfile* split, ReferencedObject* dataHolder,
                              const void* data, uint64_t size);

}  // namespace rk::fnd
