#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/render/gfx/effect/res_effect.h"
#include "engine/resource/resource/resource_manager.h"
#include "tools/effect_image_writer/effect_image_writer.h"

namespace rk::eff::test {

// A resource manager holding loaded effects of the given names (one-emitter images with
// nothing to resolve), all made on the caller's heap and given back when the library goes.
class EffectLibrary {
public:
    EffectLibrary(qel::fnd::IAllocator* heap, std::initializer_list<const char*> names)
        : heap_(heap), resources_(new (heap) rk::fnd::ResourceManager(heap)) {
        for (const char* name : names) Add(name);
    }
    ~EffectLibrary() {
        for (ResEffect* effect : effects_) {
            resources_->NotifyResourceRemoved(effect);
            effect->Release();
        }
        delete resources_;
    }
    EffectLibrary(const EffectLibrary&) = delete;
    EffectLibrary& operator=(const EffectLibrary&) = delete;

    ResEffect* Add(const char* name) {
        auto* effect = static_cast<ResEffect*>(rk::fnd::ManagedResource::CreateSimple(ResEffect::GetTypeInfo(), name, heap_));
        effect->AddRef();
        effect->OnLoad(image_.data(), image_.size(), nullptr);
        resources_->NotifyResourceAdded(effect);
        effects_.push_back(effect);
        return effect;
    }

    [[nodiscard]] rk::fnd::ResourceManager* GetResources() const { return resources_; }
    [[nodiscard]] ResEffect* Get(size_t index) const { return effects_[index]; }

private:
    qel::fnd::IAllocator* heap_;
    rk::fnd::ResourceManager* resources_;
    std::vector<ResEffect*> effects_;
    std::vector<uint8_t> image_ = effimagewriter::WriteEffectImage({.emitters = {{}}});
};

}  // namespace rk::eff::test
