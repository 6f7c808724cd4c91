#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gpu/gl/context_host.h"
#include "platform/gpu/gl/gl_api.h"
#include "platform/gpu/gl/gl_program_cache.h"
#include "platform/gpu/gpu_device.h"

namespace platform::gpu::gl {

class GlContext;

class GlDevice final : public Device, public ObjectOwner {
public:
    explicit GlDevice(std::unique_ptr<ContextHost> host);
    ~GlDevice() override;

    // Reads the limits and makes the immediate context; false with a message on failure.
    [[nodiscard]] bool Initialize(std::string* error);

    [[nodiscard]] int32_t CreateBuffer(const BufferDesc& desc, const SubresourceData* initial,
                                       Buffer** buffer) override;
    [[nodiscard]] int32_t CreateTexture(const TextureDesc& desc, const SubresourceData* initial,
                                        Texture** texture) override;
    [[nodiscard]] int32_t CreateShaderResourceView(Resource* resource, const ViewDesc* desc,
                                                   ShaderResourceView** view) override;
    [[nodiscard]] int32_t CreateRenderTargetView(Resource* resource, const ViewDesc* desc,
                                                 RenderTargetView** view) override;
    [[nodiscard]] int32_t CreateDepthStencilView(Resource* resource, const ViewDesc* desc,
                                                 DepthStencilView** view) override;
    [[nodiscard]] int32_t CreateUnorderedAccessView(Resource* resource, const ViewDesc* desc,
                                                    UnorderedAccessView** view) override;
    [[nodiscard]] int32_t CreateSamplerState(const SamplerDesc& desc, SamplerState** state) override;
    [[nodiscard]] int32_t CreateRasterizerState(const RasterizerDesc& desc, RasterizerState** state) override;
    [[nodiscard]] int32_t CreateDepthStencilState(const DepthStencilDesc& desc,
                                                  DepthStencilState** state) override;
    [[nodiscard]] int32_t CreateBlendState(const BlendDesc& desc, BlendState** state) override;
    [[nodiscard]] int32_t CreateShader(ShaderStage stage, const void* code, uint64_t size,
                                       Shader** shader) override;
    [[nodiscard]] int32_t CreateInputLayout(const InputElementDesc* elements, uint32_t count,
                                            InputLayout** layout) override;
    [[nodiscard]] int32_t CreateQuery(const QueryDesc& desc, Query** query) override;
    [[nodiscard]] int32_t CreateDeferredContext(DeviceContext** context) override;
    [[nodiscard]] int32_t CreateSwapChain(const SwapChainDesc& desc, SwapChain** swapChain) override;
    [[nodiscard]] int32_t CheckMultisampleQualityLevels(Format format, uint32_t sampleCount,
                                                        uint32_t* levels) override;
    void GetImmediateContext(DeviceContext** context) override;
    [[nodiscard]] const DeviceLimits& GetLimits() const override { return limits_; }
    [[nodiscard]] std::string GetAdapterName() const override { return adapterName_; }
    void SetProgramCacheFolder(const std::string& folder) override;

    // Every object the device makes holds a reference on it, so the GL context outlives
    // the names it made.
    void OnObjectCreated() override;
    void OnObjectDestroyed(Object& object) override;

private:
    // A texture of its own over another texture's storage, for views whose format, target,
    // mips or slices differ from the texture's; 0 when the texture itself serves.
    void ForgetBlendState(const Object& state);
    [[nodiscard]] GLuint MakeTextureView(const Texture& texture, const ViewDesc& desc, bool forTarget);

    std::unique_ptr<ContextHost> host_;
    DeviceLimits limits_;
    std::string adapterName_;
    GlContext* immediate_ = nullptr;
    uint32_t maxSamples_ = 1;
    GlProgramCache programCache_;
    // The blend states alive, found again by their description: callers that build the
    // same state each frame get the one already made. The states are not held; each
    // leaves the list as it ends.
    std::mutex blendStatesLock_;
    std::vector<BlendState*> blendStates_;
};

}  // namespace platform::gpu::gl
