#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/gfx/effect/effect_image.h"
#include "engine/render/gfx/effect/effect_runtime.h"
#include "engine/render/gfx/effect/res_effect.h"
#include "engine/resource/resource/resource_resolver.h"
#include "tests/support/counting_allocator.h"

// Effect images relocated in place, then loaded and resolved as a resource whose resolver
// has nothing, and played by the particle runtime for a few frames. The input is copied so
// that a read past its end is caught.
namespace {

constexpr int kFuzzEffectFrames = 4;
constexpr float kFuzzEffectStep = 0.25f;

void PlayFuzzEffect(const void* image) {
    rk::eff::EffectRuntime runtime;
    rk::eff::EffectHandle handle;
    runtime.CreateInstance(&handle, image, rk::eff::EffectCreateInfo{}, 0, 0xFFFFFFFFu, 0);
    handle.Start();
    const rk::eff::EffectRenderContext context;
    for (int frame = 0; frame < kFuzzEffectFrames; ++frame) {
        runtime.BeginProcess(kFuzzEffectStep, 0, 1);
        while (rk::eff::EffectWorkItem* item = runtime.GetProcessQueue()->Pop()) item->Process(kFuzzEffectStep);
        runtime.PrepareRender(context);
        while (rk::eff::EffectWorkItem* item = runtime.GetPrepareQueue()->Pop()) item->PrepareRender(context);
        runtime.FinishFrame();
    }
}

class EmptyEffectResolver final : public rk::fnd::ResourceResolver {
public:
    rk::fnd::ManagedResource* GetResource(qel::fnd::IAllocator*, const char*, const rk::fnd::ResourceTypeInfo*) override {
        return nullptr;
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    (void)rk::eff::RelocateEffectImage(bytes.data(), bytes.size());
    static test_support::CountingAllocator heap;
    auto* effect = static_cast<rk::eff::ResEffect*>(
        rk::fnd::ManagedResource::CreateSimple(rk::eff::ResEffect::GetTypeInfo(), "fuzz", &heap));
    if (effect != nullptr) {
        effect->AddRef();
        std::vector<uint8_t> file(data, data + size);
        effect->OnLoad(file.data(), file.size(), nullptr);
        EmptyEffectResolver resolver;
        effect->ResolveReferences(&resolver);
        if (effect->GetEffectData() != nullptr) PlayFuzzEffect(effect->GetEffectData());
        effect->OnUnload(nullptr, 0);
        effect->Release();
    }
    return 0;
}
