#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/gpu_device.h"

namespace platform::gpu {

class RecordingContext;
struct RecordedBindings;

// A device without a GPU for tests of the renderer's logic: it logs every call of the
// device and of its immediate context by name, keeps buffer and texture contents in
// memory (updates, maps and copies work on them; draws change nothing), and can make the
// Nth creation or map from now on fail.
class RecordingDevice final : public Device, public ObjectOwner {
public:
    RecordingDevice();
    ~RecordingDevice() override;

    // The calls in order, such as "CreateTexture" or "SetBlendState".
    [[nodiscard]] const std::vector<std::string>& GetCalls() const { return calls_; }
    [[nodiscard]] uint32_t CountCalls(const char* name) const;
    void ClearCalls() { calls_.clear(); }
    // Without logging the device only keeps contents and bindings (for benchmarks of the
    // layers above it).
    void SetLogging(bool logging) { logging_ = logging; }
    // The `n`th creation or map call from now on (1 = the next one) fails; 0 disarms it.
    void FailCall(uint32_t n) { failCountdown_ = n; }
    [[nodiscard]] uint32_t GetLiveObjectCount() const { return liveObjects_; }
    void SetLimits(const DeviceLimits& limits) { limits_ = limits; }
    // What the swap chains' presents answer from now on (kOk, kStatusOccluded or a failure).
    void SetPresentResult(int32_t result) { presentResult_ = result; }
    [[nodiscard]] int32_t GetPresentResult() const { return presentResult_; }
    // What the immediate context's last calls bound.
    [[nodiscard]] const RecordedBindings& GetBindings() const;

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
    // A swap chain whose back buffer is a texture of this device; its presents answer
    // SetPresentResult's value and are counted.
    [[nodiscard]] int32_t CreateSwapChain(const SwapChainDesc& desc, SwapChain** swapChain) override;
    [[nodiscard]] int32_t CheckMultisampleQualityLevels(Format format, uint32_t sampleCount,
                                                        uint32_t* levels) override;
    void GetImmediateContext(DeviceContext** context) override;
    [[nodiscard]] const DeviceLimits& GetLimits() const override { return limits_; }
    [[nodiscard]] std::string GetAdapterName() const override { return adapterName_; }
    void SetAdapterName(std::string name) { adapterName_ = std::move(name); }

    void OnObjectCreated() override;
    void OnObjectDestroyed(Object& object) override;

    // Used by the context.
    void Log(const char* call) {
        if (logging_) calls_.emplace_back(call);
    }
    // Logs the call and answers whether it is the one set to fail.
    [[nodiscard]] bool LogAndFail(const char* call);

private:
    std::vector<std::string> calls_;
    uint32_t failCountdown_ = 0;
    bool logging_ = true;
    uint32_t liveObjects_ = 0;
    DeviceLimits limits_;
    std::string adapterName_ = "Recording device";
    RecordingContext* immediate_ = nullptr;
    int32_t presentResult_ = kOk;
};

}  // namespace platform::gpu
