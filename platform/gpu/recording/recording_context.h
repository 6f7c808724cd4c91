#pragma once
#include <utility>
#include <vector>

#include "platform/gpu/gpu_device.h"

namespace platform::gpu {

class RecordingDevice;

// Tight layout of a texture kept in memory: its subresources one after the other.
[[nodiscard]] uint64_t MemorySubresourceOffset(const Texture& texture, uint32_t subresource);
[[nodiscard]] uint64_t MemorySubresourceSize(const Texture& texture, uint32_t subresource);
[[nodiscard]] uint32_t MemoryRowPitch(const Texture& texture, uint32_t subresource);

// What the last calls bound, for tests that check which state object was chosen.
struct RecordedBindings {
    RasterizerState* rasterizer = nullptr;
    DepthStencilState* depthStencil = nullptr;
    uint32_t stencilRef = 0;
    BlendState* blend = nullptr;
    uint32_t renderTargetCount = 0;
    RenderTargetView* renderTargets[kMaxRenderTargets] = {};
    Format indexFormat = kFormatUnknown;
    Buffer* indexBuffer = nullptr;
    uint32_t viewportCount = 0;
    Viewport viewports[kViewportSlots];
    // The argument buffer and offset of each indirect draw, in order.
    std::vector<std::pair<Buffer*, uint32_t>> indirectDraws;
    // The unordered-access views the compute stage (and the pixel stage, from its start
    // slot) last had bound, and the thread-group counts of each dispatch in order.
    UnorderedAccessView* unorderedAccessViews[kUnorderedAccessSlots] = {};
    struct DispatchSize {
        uint32_t x = 0;
        uint32_t y = 0;
        uint32_t z = 0;
    };
    std::vector<DispatchSize> dispatches;
};

// The recording device's immediate context: logs each call on the device by name. The
// bindings it records are plain pointers, for comparison only.
class RecordingContext final : public DeviceContext {
public:
    explicit RecordingContext(RecordingDevice& device);
    [[nodiscard]] const RecordedBindings& GetBindings() const { return bindings_; }

    [[nodiscard]] bool IsDeferred() const override { return false; }
    void SetInputLayout(InputLayout*) override { Log("SetInputLayout"); }
    void SetVertexBuffers(uint32_t, uint32_t, Buffer* const*, const uint32_t*, const uint32_t*) override {
        Log("SetVertexBuffers");
    }
    void SetIndexBuffer(Buffer* buffer, Format format, uint32_t) override {
        Log("SetIndexBuffer");
        bindings_.indexBuffer = buffer;
        bindings_.indexFormat = format;
    }
    void SetPrimitiveTopology(PrimitiveTopology) override { Log("SetPrimitiveTopology"); }
    void SetShader(ShaderStage, Shader*) override { Log("SetShader"); }
    void SetConstantBuffers(ShaderStage, uint32_t, uint32_t, Buffer* const*) override {
        Log("SetConstantBuffers");
    }
    void SetShaderResources(ShaderStage, uint32_t, uint32_t, ShaderResourceView* const*) override {
        Log("SetShaderResources");
    }
    void SetSamplers(ShaderStage, uint32_t, uint32_t, SamplerState* const*) override { Log("SetSamplers"); }
    void SetRasterizerState(RasterizerState* state) override {
        Log("SetRasterizerState");
        bindings_.rasterizer = state;
    }
    void SetViewports(uint32_t count, const Viewport* viewports) override;
    void SetScissorRects(uint32_t, const Rect*) override { Log("SetScissorRects"); }
    void SetBlendState(BlendState* state, const float*, uint32_t) override {
        Log("SetBlendState");
        bindings_.blend = state;
    }
    void SetDepthStencilState(DepthStencilState* state, uint32_t stencilRef) override {
        Log("SetDepthStencilState");
        bindings_.depthStencil = state;
        bindings_.stencilRef = stencilRef;
    }
    void SetRenderTargets(uint32_t count, RenderTargetView* const* views, DepthStencilView*) override;
    void SetRenderTargetsAndUnorderedAccessViews(uint32_t count, RenderTargetView* const* views,
                                                 DepthStencilView* depthView, uint32_t uavStart,
                                                 uint32_t uavCount, UnorderedAccessView* const* uavs,
                                                 const uint32_t*) override;
    void SetComputeUnorderedAccessViews(uint32_t startSlot, uint32_t count, UnorderedAccessView* const* uavs,
                                        const uint32_t*) override;
    void Draw(uint32_t, uint32_t) override { Log("Draw"); }
    void DrawIndexed(uint32_t, uint32_t, int32_t) override { Log("DrawIndexed"); }
    void DrawInstanced(uint32_t, uint32_t, uint32_t, uint32_t) override { Log("DrawInstanced"); }
    void DrawIndexedInstanced(uint32_t, uint32_t, uint32_t, int32_t, uint32_t) override {
        Log("DrawIndexedInstanced");
    }
    void DrawIndexedInstancedIndirect(Buffer* arguments, uint32_t offset) override {
        Log("DrawIndexedInstancedIndirect");
        bindings_.indirectDraws.emplace_back(arguments, offset);
    }
    void DrawInstancedIndirect(Buffer*, uint32_t) override { Log("DrawInstancedIndirect"); }
    void Dispatch(uint32_t x, uint32_t y, uint32_t z) override {
        Log("Dispatch");
        bindings_.dispatches.push_back({x, y, z});
    }
    void ClearRenderTargetView(RenderTargetView* view, const float color[4]) override;
    void ClearDepthStencilView(DepthStencilView*, uint32_t, float, uint8_t) override {
        Log("ClearDepthStencilView");
    }
    void ClearUnorderedAccessViewUint(UnorderedAccessView*, const uint32_t*) override {
        Log("ClearUnorderedAccessViewUint");
    }
    void CopyResource(Resource* destination, Resource* source) override;
    void CopySubresourceRegion(Resource* destination, uint32_t destinationSubresource, uint32_t x,
                               uint32_t y, uint32_t z, Resource* source, uint32_t sourceSubresource,
                               const Box* box) override;
    void ResolveSubresource(Resource*, uint32_t, Resource*, uint32_t, Format) override {
        Log("ResolveSubresource");
    }
    void UpdateSubresource(Resource* destination, uint32_t subresource, const Box* box,
                           const void* data, uint32_t rowPitch, uint32_t depthPitch) override;
    [[nodiscard]] int32_t Map(Resource* resource, uint32_t subresource, MapMode mode, uint32_t flags,
                              MappedSubresource* mapped) override;
    void Unmap(Resource*, uint32_t) override { Log("Unmap"); }
    void GenerateMips(ShaderResourceView*) override { Log("GenerateMips"); }
    void Begin(Query*) override { Log("Begin"); }
    void End(Query* query) override;
    [[nodiscard]] int32_t GetData(Query* query, void* data, uint32_t size, uint32_t flags) override;
    void SetPredication(Query*, bool) override { Log("SetPredication"); }
    void ClearState() override { Log("ClearState"); }
    void Flush() override { Log("Flush"); }
    [[nodiscard]] int32_t FinishCommandList(bool, CommandList** list) override;
    void ExecuteCommandList(CommandList* list, bool restoreState) override;

private:
    void Log(const char* call);
    void RecordTargets(uint32_t count, RenderTargetView* const* views);
    void RecordAccessViews(uint32_t startSlot, uint32_t count, UnorderedAccessView* const* uavs);
    RecordingDevice& device_;
    RecordedBindings bindings_;
};

}  // namespace platform::gpu
