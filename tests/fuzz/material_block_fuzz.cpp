#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/resource/material.h"
#include "engine/render/resource/material_reader.h"
#include "engine/render/resource/relocatable_data.h"

// A loose material block as its loader reads it: resolved, built, unresolved; and the same
// bytes as an archive's already resolved record. The input is copied so that a read past
// its end is caught.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rk::vadrel;
    std::vector<uint8_t> bytes(data, data + size);
    Material* material = nullptr;
    if (BuildMaterial(RecordView(bytes.data(), bytes.size()), 0, false, &material, nullptr)) material->Release();
    if (RelocatableData::ResolveOffsets(bytes.data(), bytes.size()).done) {
        if (BuildMaterial(RecordView(bytes.data(), bytes.size()), 0, true, &material, nullptr)) material->Release();
        (void)RelocatableData::UnresolveOffsets(bytes.data(), bytes.size());
    }
    return 0;
}
