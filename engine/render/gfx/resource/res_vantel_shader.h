#pragma once
#include <cstdint>
#include <vector>

#include "engine/resource/resource/managed_resource.h"

namespace rk::vadrel {
class IRenderResource;
}

namespace rk::gfnd {

// A shader file: one shader container (every permutation of one shader of a stage) made
// into the renderer's shader object on the rendering device. A file loaded before the
// device exists keeps a copy of its bytes and makes the object on the first ask once the
// device is there; for bytes the device refuses there is no shader object.
class ResVantelShader : public fnd::ManagedResource {
public:
    enum class Stage : uint8_t { Vertex, Pixel, Compute };

    ~ResVantelShader() override { Hold(nullptr); }
    ResVantelShader(const ResVantelShader&) = delete;
    ResVantelShader& operator=(const ResVantelShader&) = delete;

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;

    // The shader object, made now when the file came before the device (main thread).
    [[nodiscard]] vadrel::IRenderResource* GetShader() const;
    [[nodiscard]] Stage GetStage() const { return stage_; }

protected:
    ResVantelShader(qel::fnd::IAllocator* allocator, Stage stage) : fnd::ManagedResource(allocator), stage_(stage) {}

private:
    void Hold(vadrel::IRenderResource* shader) const;
    // The device's shader of this stage from the bytes; null without a device or for bytes
    // it refuses.
    [[nodiscard]] vadrel::IRenderResource* MakeShader(const void* data, uint64_t size) const;

    Stage stage_;
    mutable vadrel::IRenderResource* shader_ = nullptr;  // counted
    // The file's bytes while no device could make them into the shader object.
    mutable std::vector<uint8_t> waiting_;
};

class ResVantelVertexShader final : public ResVantelShader {
public:
    explicit ResVantelVertexShader(qel::fnd::IAllocator* allocator) : ResVantelShader(allocator, Stage::Vertex) {}
    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();
};

class ResVantelPixelShader final : public ResVantelShader {
public:
    explicit ResVantelPixelShader(qel::fnd::IAllocator* allocator) : ResVantelShader(allocator, Stage::Pixel) {}
    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();
};

class ResVantelComputeShader final : public ResVantelShader {
public:
    explicit ResVantelComputeShader(qel::fnd::IAllocator* allocator) : ResVantelShader(allocator, Stage::Compute) {}
    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();
};

}  // namespace rk::gfnd
