#pragma once
#include <cstdint>
#include <vector>

#include "platform/gpu/command_list.h"

namespace platform::gpu {

// A context that records instead of running: every call becomes a command of the list
// under construction, which FinishCommandList hands out. The same recorder serves every
// backend, since replaying only calls the immediate context's own operations.
//
// Mapping is limited to what a recording can honour: writing a dynamic resource with
// discard or without overwrite. The caller writes into memory of the recorder; unmapping
// records the bytes, which the replay writes through a map of its own.
class DeferredContext final : public DeviceContext {
public:
    explicit DeferredContext(ObjectOwner* owner);
    ~DeferredContext() override;

    [[nodiscard]] bool IsDeferred() const override { return true; }
    void SetInputLayout(InputLayout* layout) override;
    void SetVertexBuffers(uint32_t startSlot, uint32_t count, Buffer* const* buffers,
                          const uint32_t* strides, const uint32_t* offsets) override;
    void SetIndexBuffer(Buffer* buffer, Format format, uint32_t offset) override;
    void SetPrimitiveTopology(PrimitiveTopology topology) override;
    void SetShader(ShaderStage stage, Shader* shader) override;
    void SetConstantBuffers(ShaderStage stage, uint32_t startSlot, uint32_t count,
                            Buffer* const* buffers) override;
    void SetShaderResources(ShaderStage stage, uint32_t startSlot, uint32_t count,
                            ShaderResourceView* const* views) override;
    void SetSamplers(ShaderStage stage, uint32_t startSlot, uint32_t count,
                     SamplerState* const* samplers) override;
    void SetRasterizerState(RasterizerState* state) override;
    void SetViewports(uint32_t count, const Viewport* viewports) override;
    void SetScissorRects(uint32_t count, const Rect* rects) override;
    void SetBlendState(BlendState* state, const float blendFactor[4], uint32_t sampleMask) override;
    void SetDepthStencilState(DepthStencilState* state, uint32_t stencilRef) override;
    void SetRenderTargets(uint32_t count, RenderTargetView* const* views,
                          DepthStencilView* depthView) override;
    void SetRenderTargetsAndUnorderedAccessViews(uint32_t count, RenderTargetView* const* views,
                                                 DepthStencilView* depthView, uint32_t uavStart,
                                                 uint32_t uavCount, UnorderedAccessView* const* uavs,
                                                 const uint32_t* initialCounts) override;
    void SetComputeUnorderedAccessViews(uint32_t startSlot, uint32_t count,
                                        UnorderedAccessView* const* uavs,
                                        const uint32_t* initialCounts) override;
    void Draw(uint32_t vertexCount, uint32_t startVertex) override;
    void DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex) override;
    void DrawInstanced(uint32_t vertexCount, uint32_t instanceCount, uint32_t startVertex,
                       uint32_t startInstance) override;
    void DrawIndexedInstanced(uint32_t indexCount, uint32_t instanceCount, uint32_t startIndex,
                              int32_t baseVertex, uint32_t startInstance) override;
    void DrawIndexedInstancedIndirect(Buffer* arguments, uint32_t offset) override;
    void DrawInstancedIndirect(Buffer* arguments, uint32_t offset) override;
    void Dispatch(uint32_t x, uint32_t y, uint32_t z) override;
    void ClearRenderTargetView(RenderTargetView* view, const float color[4]) override;
    void ClearDepthStencilView(DepthStencilView* view, uint32_t flags, float depth,
                               uint8_t stencil) override;
    void ClearUnorderedAccessViewUint(UnorderedAccessView* view, const uint32_t values[4]) override;
    void CopyResource(Resource* destination, Resource* source) override;
    void CopySubresourceRegion(Resource* destination, uint32_t destinationSubresource, uint32_t x,
                               uint32_t y, uint32_t z, Resource* source, uint32_t sourceSubresource,
                               const Box* box) override;
    void ResolveSubresource(Resource* destination, uint32_t destinationSubresource, Resource* source,
                            uint32_t sourceSubresource, Format format) override;
    void UpdateSubresource(Resource* destination, uint32_t subresource, const Box* box,
                           const void* data, uint32_t rowPitch, uint32_t depthPitch) override;
    [[nodiscard]] int32_t Map(Resource* resource, uint32_t subresource, MapMode mode, uint32_t flags,
                              MappedSubresource* mapped) override;
    void Unmap(Resource* resource, uint32_t subresource) override;
    void GenerateMips(ShaderResourceView* view) override;
    void Begin(Query* query) override;
    void End(Query* query) override;
    [[nodiscard]] int32_t GetData(Query* query, void* data, uint32_t size, uint32_t flags) override;
    void SetPredication(Query* predicate, bool value) override;
    void ClearState() override;
    void Flush() override {}
    [[nodiscard]] int32_t FinishCommandList(bool restoreState, CommandList** list) override;
    void ExecuteCommandList(CommandList* list, bool restoreState) override;

private:
    struct PendingMap {
        Resource* resource = nullptr;
        uint32_t subresource = 0;
        MapMode mode = MapMode::kWriteDiscard;
        std::vector<uint8_t> bytes;
    };

    void KeepSpareBytes(std::vector<uint8_t>& bytes);

    std::shared_ptr<CommandListPool> pool_;
    CommandList* list_;
    std::vector<PendingMap> pendingMaps_;
    std::vector<std::vector<uint8_t>> spareBytes_;
};

}  // namespace platform::gpu
