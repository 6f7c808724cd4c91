#pragma once
#include <cstdint>
#include <string>

#include "platform/gpu/gpu_object.h"

// The GPU device and its contexts. Creation calls return a result and store a new object
// holding one reference for the caller (null on failure). Every object holds a reference
// on its device and a context holds the objects bound to it, so a device ends only after
// its immediate context's bindings are cleared (ClearState). A context is used by one thread
// at a time; the immediate context runs work at once, a deferred context records it into
// a command list that the immediate context executes later.
namespace platform::gpu {

class CommandList;

class DeviceContext : public Object {
public:
    [[nodiscard]] virtual bool IsDeferred() const = 0;

    virtual void SetInputLayout(InputLayout* layout) = 0;
    virtual void SetVertexBuffers(uint32_t startSlot, uint32_t count, Buffer* const* buffers,
                                  const uint32_t* strides, const uint32_t* offsets) = 0;
    virtual void SetIndexBuffer(Buffer* buffer, Format format, uint32_t offset) = 0;
    virtual void SetPrimitiveTopology(PrimitiveTopology topology) = 0;

    virtual void SetShader(ShaderStage stage, Shader* shader) = 0;
    virtual void SetConstantBuffers(ShaderStage stage, uint32_t startSlot, uint32_t count,
                                    Buffer* const* buffers) = 0;
    virtual void SetShaderResources(ShaderStage stage, uint32_t startSlot, uint32_t count,
                                    ShaderResourceView* const* views) = 0;
    virtual void SetSamplers(ShaderStage stage, uint32_t startSlot, uint32_t count,
                             SamplerState* const* samplers) = 0;

    virtual void SetRasterizerState(RasterizerState* state) = 0;
    virtual void SetViewports(uint32_t count, const Viewport* viewports) = 0;
    virtual void SetScissorRects(uint32_t count, const Rect* rects) = 0;
    virtual void SetBlendState(BlendState* state, const float blendFactor[4], uint32_t sampleMask) = 0;
    virtual void SetDepthStencilState(DepthStencilState* state, uint32_t stencilRef) = 0;
    virtual void SetRenderTargets(uint32_t count, RenderTargetView* const* views,
                                  DepthStencilView* depthView) = 0;
    // Colour targets plus unordered-access views for the pixel stage, from `uavStart` on.
    virtual void SetRenderTargetsAndUnorderedAccessViews(
        uint32_t count, RenderTargetView* const* views, DepthStencilView* depthView,
        uint32_t uavStart, uint32_t uavCount, UnorderedAccessView* const* uavs,
        const uint32_t* initialCounts) = 0;
    virtual void SetComputeUnorderedAccessViews(uint32_t startSlot, uint32_t count,
                                                UnorderedAccessView* const* uavs,
                                                const uint32_t* initialCounts) = 0;

    virtual void Draw(uint32_t vertexCount, uint32_t startVertex) = 0;
    virtual void DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex) = 0;
    virtual void DrawInstanced(uint32_t vertexCount, uint32_t instanceCount, uint32_t startVertex,
                               uint32_t startInstance) = 0;
    virtual void DrawIndexedInstanced(uint32_t indexCount, uint32_t instanceCount,
                                      uint32_t startIndex, int32_t baseVertex,
                                      uint32_t startInstance) = 0;
    virtual void DrawIndexedInstancedIndirect(Buffer* arguments, uint32_t offset) = 0;
    virtual void DrawInstancedIndirect(Buffer* arguments, uint32_t offset) = 0;
    virtual void Dispatch(uint32_t x, uint32_t y, uint32_t z) = 0;

    virtual void ClearRenderTargetView(RenderTargetView* view, const float color[4]) = 0;
    virtual void ClearDepthStencilView(DepthStencilView* view, uint32_t flags, float depth,
                                       uint8_t stencil) = 0;
    virtual void ClearUnorderedAccessViewUint(UnorderedAccessView* view, const uint32_t values[4]) = 0;

    virtual void CopyResource(Resource* destination, Resource* source) = 0;
    // Copies a box of one subresource (null box: all of it) to a position of another.
    virtual void CopySubresourceRegion(Resource* destination, uint32_t destinationSubresource,
                                       uint32_t x, uint32_t y, uint32_t z, Resource* source,
                                       uint32_t sourceSubresource, const Box* box) = 0;
    virtual void ResolveSubresource(Resource* destination, uint32_t destinationSubresource,
                                    Resource* source, uint32_t sourceSubresource, Format format) = 0;
    virtual void UpdateSubresource(Resource* destination, uint32_t subresource, const Box* box,
                                   const void* data, uint32_t rowPitch, uint32_t depthPitch) = 0;
    [[nodiscard]] virtual int32_t Map(Resource* resource, uint32_t subresource, MapMode mode,
                                      uint32_t flags, MappedSubresource* mapped) = 0;
    virtual void Unmap(Resource* resource, uint32_t subresource) = 0;
    virtual void GenerateMips(ShaderResourceView* view) = 0;

    virtual void Begin(Query* query) = 0;
    virtual void End(Query* query) = 0;
    // kOk with the result written, kFalse while it is not ready; `size` must fit the kind.
    [[nodiscard]] virtual int32_t GetData(Query* query, void* data, uint32_t size, uint32_t flags) = 0;
    virtual void SetPredication(Query* predicate, bool value) = 0;

    // Unbinds everything and restores every state to its default.
    virtual void ClearState() = 0;
    virtual void Flush() = 0;

    // Deferred contexts: the recorded work as a new command list; the context starts over.
    [[nodiscard]] virtual int32_t FinishCommandList(bool restoreState, CommandList** list) = 0;
    // Immediate context: runs a command list's work.
    virtual void ExecuteCommandList(CommandList* list, bool restoreState) = 0;

protected:
    explicit DeviceContext(ObjectOwner* owner) : Object(ObjectKind::kDeviceContext, owner) {}
};

struct SwapChainDesc {
    uint32_t width = 0;   // 0: the window's size (a chain without a window needs a size)
    uint32_t height = 0;
    Format format = kFormatR8G8B8A8Unorm;
    uint32_t refreshNumerator = 60;
    uint32_t refreshDenominator = 1;
};

// Present flags: only ask whether a present would be shown, without showing anything.
inline constexpr uint32_t kPresentTest = 0x1;
// A present that succeeded while the window cannot be seen (minimised).
inline constexpr int32_t kStatusOccluded = 0x087A0001;

// The presented buffer of a window: the renderer draws into its back buffer, and Present
// shows it.
class SwapChain : public Object {
public:
    // The back buffer, with a reference for the caller.
    [[nodiscard]] virtual int32_t GetBuffer(Texture** buffer) = 0;
    // Shows the back buffer after `syncInterval` vertical blanks (0: at once).
    [[nodiscard]] virtual int32_t Present(uint32_t syncInterval, uint32_t flags) = 0;
    [[nodiscard]] virtual bool ResizeBuffers(uint32_t width, uint32_t height) = 0;
    [[nodiscard]] virtual const SwapChainDesc& GetDesc() const = 0;
    // Sizes the window's client area (windowed) or picks the display mode (fullscreen).
    [[nodiscard]] virtual int32_t ResizeTarget(const SwapChainDesc& mode) = 0;
    [[nodiscard]] virtual int32_t SetFullscreenState(bool fullscreen) = 0;
    [[nodiscard]] virtual int32_t GetFullscreenState(bool* fullscreen) const = 0;

protected:
    explicit SwapChain(ObjectOwner* owner) : Object(ObjectKind::kSwapChain, owner) {}
};

class Device : public Object {
public:
    [[nodiscard]] virtual int32_t CreateBuffer(const BufferDesc& desc, const SubresourceData* initial,
                                               Buffer** buffer) = 0;
    // `initial` holds one entry per subresource (mips of one slice first), or is null.
    [[nodiscard]] virtual int32_t CreateTexture(const TextureDesc& desc, const SubresourceData* initial,
                                                Texture** texture) = 0;
    // A null description views the whole resource in its own format.
    [[nodiscard]] virtual int32_t CreateShaderResourceView(Resource* resource, const ViewDesc* desc,
                                                           ShaderResourceView** view) = 0;
    [[nodiscard]] virtual int32_t CreateRenderTargetView(Resource* resource, const ViewDesc* desc,
                                                         RenderTargetView** view) = 0;
    [[nodiscard]] virtual int32_t CreateDepthStencilView(Resource* resource, const ViewDesc* desc,
                                                         DepthStencilView** view) = 0;
    [[nodiscard]] virtual int32_t CreateUnorderedAccessView(Resource* resource, const ViewDesc* desc,
                                                            UnorderedAccessView** view) = 0;
    [[nodiscard]] virtual int32_t CreateSamplerState(const SamplerDesc& desc, SamplerState** state) = 0;
    [[nodiscard]] virtual int32_t CreateRasterizerState(const RasterizerDesc& desc,
                                                        RasterizerState** state) = 0;
    [[nodiscard]] virtual int32_t CreateDepthStencilState(const DepthStencilDesc& desc,
                                                          DepthStencilState** state) = 0;
    [[nodiscard]] virtual int32_t CreateBlendState(const BlendDesc& desc, BlendState** state) = 0;
    // `code` is the stage's GLSL 4.50 text (not terminated).
    [[nodiscard]] virtual int32_t CreateShader(ShaderStage stage, const void* code, uint64_t size,
                                               Shader** shader) = 0;
    [[nodiscard]] virtual int32_t CreateInputLayout(const InputElementDesc* elements, uint32_t count,
                                                    InputLayout** layout) = 0;
    [[nodiscard]] virtual int32_t CreateQuery(const QueryDesc& desc, Query** query) = 0;
    [[nodiscard]] virtual int32_t CreateDeferredContext(DeviceContext** context) = 0;
    // A swap chain for the device's window. A device without a window makes one that
    // presents nowhere (its back buffer is drawn and read like any texture); it needs a size.
    [[nodiscard]] virtual int32_t CreateSwapChain(const SwapChainDesc& desc, SwapChain** swapChain) = 0;
    // The number of quality levels for `sampleCount` samples of `format` (0: unsupported).
    [[nodiscard]] virtual int32_t CheckMultisampleQualityLevels(Format format, uint32_t sampleCount,
                                                                uint32_t* levels) = 0;
    // The immediate context, with a reference for the caller.
    virtual void GetImmediateContext(DeviceContext** context) = 0;
    [[nodiscard]] virtual const DeviceLimits& GetLimits() const = 0;
    // The vendor and renderer the device runs on, as one line.
    [[nodiscard]] virtual std::string GetAdapterName() const = 0;
    // Where the device keeps the programs it compiled, in the driver's own binary form, to
    // load them at the next start instead of compiling them again; empty keeps none. A
    // device without such binaries ignores it.
    virtual void SetProgramCacheFolder(const std::string& folder) { (void)folder; }

protected:
    Device() : Object(ObjectKind::kDevice, nullptr) {}
};

// The least the renderer needs; CheckDeviceLimits names the first limit a device falls
// short of.
[[nodiscard]] const DeviceLimits& RequiredDeviceLimits();
[[nodiscard]] bool CheckDeviceLimits(const DeviceLimits& limits, std::string* message);

}  // namespace platform::gpu
