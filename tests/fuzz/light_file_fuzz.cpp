#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/gfx/resource/res_vantel_light.h"
#include "engine/render/gfx/resource/res_vantel_light_field.h"
#include "tests/fuzz/fuzz_support.h"

// The same bytes read as a light file and as a light-field file. The input is copied so that
// a read past its end is caught.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    qel::fnd::IAllocator* heap = fuzz::Heap();
    rk::gfnd::ResVantelLight light(heap);
    (void)light.Parse(bytes.data(), bytes.size());
    rk::gfnd::ResVantelLightField field(heap);
    (void)field.Parse(bytes.data(), bytes.size());
    return 0;
}
