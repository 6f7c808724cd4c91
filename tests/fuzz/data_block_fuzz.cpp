#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/gfx/resource/res_data_block.h"
#include "engine/render/gfx/resource/res_decal.h"
#include "engine/render/gfx/resource/res_model.h"
#include "engine/render/gfx/resource/res_model_instance_info.h"
#include "engine/render/gfx/resource/res_vertex_animation_texture.h"
#include "engine/resource/resource/resource_resolver.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// A load that has every name asked for but no resource of it.
class EmptyLoad final : public rk::fnd::ResourceResolver {
public:
    rk::fnd::ManagedResource* GetResource(qel::fnd::IAllocator*, const char*, const rk::fnd::ResourceTypeInfo*) override {
        return nullptr;
    }
};

template <class T>
void ReadDataBlock(const uint8_t* data, size_t size) {
    // Each read gets its own 8-byte aligned copy, as a loaded block is, so a read past the
    // end is caught.
    std::vector<uint64_t> block((size + 7) / 8);
    if (size != 0) std::memcpy(block.data(), data, size);
    T resource(fuzz::Heap());
    resource.OnLoad(block.data(), size, nullptr);
    EmptyLoad load;
    resource.ResolveReferences(&load);
    // A reload attaches the bytes as a container of its own.
    resource.OnReload(block.data(), size);
    resource.ResolveReferences(&load);
}

}  // namespace

// The input as each kind of versioned data block (loaded, resolved against an empty load,
// reloaded), as instance information and as a model.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rk::gfnd;
    ReadDataBlock<ResProbe>(data, size);
    ReadDataBlock<ResDensitySetting>(data, size);
    ReadDataBlock<ResDecal>(data, size);
    ReadDataBlock<ResSHLightField>(data, size);
    ReadDataBlock<ResVertexAnimationTexture>(data, size);
    std::vector<uint64_t> block((size + 7) / 8);
    if (size != 0) std::memcpy(block.data(), data, size);
    ResModelInstanceInfo instance(fuzz::Heap());
    (void)instance.Parse(block.data(), size);
    if (size != 0) std::memcpy(block.data(), data, size);
    ResVantelTerrainInstanceInfo terrain(fuzz::Heap());
    terrain.Load(block.data(), size, nullptr);
    if (size != 0) std::memcpy(block.data(), data, size);
    ResModel model(fuzz::Heap());
    (void)model.LoadModel(block.data(), size);
    return 0;
}
