#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_reader.h"
#include "engine/render/resource/relocatable_data.h"
#include "engine/render/resource/resource_archive.h"

// A loose model block as its loader reads it (resolved, built as a full and as a terrain
// model, unresolved), and its data as an instance-info block. The input is copied so that
// a read past its end is caught.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rk::vadrel;
    std::vector<uint8_t> bytes(data, data + size);
    if (RelocatableData::ResolveOffsets(bytes.data(), bytes.size()).done) {
        const ModelLevelSource level{0, bytes.data(), bytes.size()};
        if (MeshResource* model = BuildModel(nullptr, &level, 1, nullptr)) model->Release();
        if (MeshResource* model = BuildTerrainModel(nullptr, &level, 1, nullptr)) model->Release();
        if (ModelInstanceInfo* info = CreateModelInstanceInfo(bytes.data(), bytes.size(), nullptr)) {
            info->AddRef();
            info->Release();
        }
        (void)RelocatableData::UnresolveOffsets(bytes.data(), bytes.size());
    }
    return 0;
}
