#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/gfx/resource/res_material.h"
#include "tests/fuzz/fuzz_support.h"

// The input as a material resource: loaded, bound, reloaded and bound again, over a copy of
// its own so that a read past its end is caught.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint64_t> block((size + 7) / 8);
    if (size != 0) std::memcpy(block.data(), data, size);
    rk::gfnd::ResMaterial material(fuzz::Heap());
    material.Load(block.data(), size, nullptr);
    material.ResolveReferences(nullptr);
    material.OnReload(block.data(), size);
    material.ResolveReferences(nullptr);
    material.OnUnload(block.data(), size);
    return 0;
}
