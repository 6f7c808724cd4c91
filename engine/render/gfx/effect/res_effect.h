#pragma once
#include <cstdint>

#include "engine/core/container/string_hash_map.h"
#include "engine/resource/resource/managed_resource.h"

namespace rk::gfnd {
class ResTexture;
}
namespace rk::vadrel {
class RefCountObject;
}

namespace rk::eff {

// An authored particle effect: its own relocated copy of the effect image, which the runtime
// reads in place, and the effects, textures and model the image names once resolved. Bytes
// the relocation refuses leave the resource without an image.
class ResEffect final : public rk::fnd::ManagedResource {
public:
    static constexpr uint32_t kImageAlignment = 32;

    explicit ResEffect(qel::fnd::IAllocator* allocator);
    ~ResEffect() override;
    ResEffect(const ResEffect&) = delete;
    ResEffect& operator=(const ResEffect&) = delete;

    [[nodiscard]] static const rk::fnd::ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;
    void ResolveReferences(rk::fnd::ResourceResolver* resolver) override;
    void OnReload(void* data, uint64_t size) override { OnLoad(data, size, nullptr); }

    // Null while nothing is loaded.
    [[nodiscard]] const void* GetEffectData() const { return image_; }
    [[nodiscard]] bool IsResolved() const { return resolved_ != 0; }
    // Child effects by name, null until resolved (or when the resolver had none).
    [[nodiscard]] const qel::ut::StringHashMap& GetChildEffects() const { return childEffects_; }
    [[nodiscard]] const qel::ut::StringHashMap& GetTextures() const { return textures_; }
    [[nodiscard]] ResEffect* FindChildEffect(const char* name) const;
    [[nodiscard]] rk::gfnd::ResTexture* FindTexture(const char* name) const;
    [[nodiscard]] rk::fnd::ManagedResource* GetModel() const { return model_; }
    // The GPU particle tables' buffers, null until an image flagged for them resolves on a device.
    [[nodiscard]] rk::vadrel::RefCountObject* GetGpuConstantBuffer() const { return gpuConstantBuffer_; }
    [[nodiscard]] rk::vadrel::RefCountObject* GetGpuCurveBuffer() const { return gpuCurveBuffer_; }

private:
    void CollectChildNames();
    void EnterChildName(const char* name);
    void ResolveChildEffects(rk::fnd::ResourceResolver* resolver, uint8_t* record);
    void ResolveTexture(rk::fnd::ResourceResolver* resolver, const char* name);
    void ResolveModel(rk::fnd::ResourceResolver* resolver, const char* name);
    void ResolveGpuTables(rk::fnd::ResourceResolver* resolver, uint8_t* record);
    void ReleaseTables();
    void FreeImage();

    qel::fnd::IAllocator* allocator_;
    uint8_t* image_ = nullptr;
    uint8_t resolved_ = 0;
    // Keys point at names inside the image, which outlives every entry.
    qel::ut::StringHashMap childEffects_;
    qel::ut::StringHashMap textures_;
    rk::fnd::ManagedResource* model_ = nullptr;
    rk::vadrel::RefCountObject* gpuConstantBuffer_ = nullptr;
    rk::vadrel::RefCountObject* gpuCurveBuffer_ = nullptr;
};

}  // namespace rk::eff
