#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/gfx/resource/res_renderer_animation.h"
#include "engine/resource/resource/resource_resolver.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// A load in which every texture name is asked for and none is found.
class AnimationEmptyLoad final : public rk::fnd::ResourceResolver {
public:
    rk::fnd::ManagedResource* GetResource(qel::fnd::IAllocator*, const char*, const rk::fnd::ResourceTypeInfo*) override {
        return nullptr;
    }
};

// Loaded, resolved, reloaded and resolved again over a copy of the input of its own, so a
// read past its end is caught.
template <class T>
void ReadAnimationResource(const uint8_t* data, size_t size) {
    std::vector<uint64_t> block((size + 7) / 8);
    if (size != 0) std::memcpy(block.data(), data, size);
    T resource(fuzz::Heap());
    resource.Load(block.data(), size, nullptr);
    AnimationEmptyLoad load;
    resource.ResolveReferences(&load);
    resource.OnReload(block.data(), size);
    resource.ResolveReferences(&load);
    resource.OnUnload(block.data(), size);
}

}  // namespace

// The input as each animation resource type.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rk::gfnd;
    ReadAnimationResource<ResAnimMaterial>(data, size);
    ReadAnimationResource<ResAnimTexPat>(data, size);
    ReadAnimationResource<ResAnimTexSrt>(data, size);
    ReadAnimationResource<ResAnimVis>(data, size);
    ReadAnimationResource<ResAnimCameraContainer>(data, size);
    ReadAnimationResource<ResAnimLightContainer>(data, size);
    return 0;
}
