#pragma once
#include <cstdint>

#include "engine/resource/resource/managed_resource.h"

namespace rk::vadrel {
class Material;
class MaterialRef;
}  // namespace rk::vadrel

namespace rk::gfnd {

// A material file ("material"): the renderer's material built from its relocatable block,
// and the binding object models bind their material slots to. Bytes the renderer refuses
// keep the material there was. Each successful load makes a new, empty binding object, which
// the next resolution binds to the material; models bound to the previous one keep it.
class ResMaterial final : public fnd::ManagedResource {
public:
    explicit ResMaterial(qel::fnd::IAllocator* allocator) : fnd::ManagedResource(allocator) {}
    ~ResMaterial() override;
    ResMaterial(const ResMaterial&) = delete;
    ResMaterial& operator=(const ResMaterial&) = delete;

    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;
    void OnReload(void* data, uint64_t size) override;
    // Binds the binding object to the material when it is bound to none yet.
    void ResolveReferences(fnd::ResourceResolver* resolver) override;

    // Builds the material from the block (left as it was); false with `reason`, keeping the
    // previous material and binding object, for a block the renderer refuses.
    bool Build(void* data, uint64_t size, const char** reason = nullptr);
    [[nodiscard]] vadrel::Material* GetMaterial() const { return material_; }
    [[nodiscard]] vadrel::MaterialRef* GetBinding() const { return binding_; }

private:
    vadrel::Material* material_ = nullptr;    // counted
    vadrel::MaterialRef* binding_ = nullptr;  // counted
};

}  // namespace rk::gfnd
