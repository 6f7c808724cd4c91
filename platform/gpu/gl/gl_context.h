#pragma once
#include <optional>
#include <vector>

#include "platform/gpu/gl/gl_api.h"
#include "platform/gpu/gpu_device.h"

namespace platform::gpu::gl {

// GL binding points of the register slots of each stage. Constant buffer b# of stage s
// is uniform buffer binding s * 14 + #, texture t# is texture unit s * 16 + #, and sampler
// s# is set on the same unit as t#: programs sample texture t# with sampler s#. The
// shader build shifts the bindings of each stage the same way.
[[nodiscard]] inline GLuint UniformBinding(ShaderStage stage, uint32_t slot) {
    return static_cast<GLuint>(stage) * kConstantBufferSlots + slot;
}
[[nodiscard]] inline GLuint TextureUnit(ShaderStage stage, uint32_t slot) {
    return static_cast<GLuint>(stage) * kShaderResourceSlots + slot;
}

// The immediate context: runs every call on the GL context at once. Vertex input and
// render targets are gathered and applied at the next draw (they live in GL container
// objects), everything else is set on the spot. Each setter compares with what GL already
// holds and issues only the difference: the software driver pays for every call.
class GlContext final : public DeviceContext {
public:
    explicit GlContext(ObjectOwner* owner);
    ~GlContext() override;
    [[nodiscard]] bool Initialize();

    // The device tells the context before a target view goes, so no framebuffer keeps it.
    void ForgetView(const View& view);

    [[nodiscard]] bool IsDeferred() const override { return false; }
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
    void Flush() override;
    [[nodiscard]] int32_t FinishCommandList(bool restoreState, CommandList** list) override;
    void ExecuteCommandList(CommandList* list, bool restoreState) override;

private:
    struct VertexStream {
        Buffer* buffer = nullptr;
        uint32_t stride = 0;
        uint32_t offset = 0;
    };
    struct Framebuffer {
        const View* views[kMaxRenderTargets + 1] = {};  // colour targets, then depth
        GLuint name = 0;
    };

    void PrepareDraw();
    void ApplyVertexInput();
    void ApplyRenderTargets();
    [[nodiscard]] GLuint FindFramebuffer(RenderTargetView* const* views, uint32_t count,
                                         DepthStencilView* depthView);
    void AttachView(GLuint framebuffer, GLenum attachment, const View& view);
    void SetDefaultStates();
    void ApplyRasterizer(const RasterizerDesc& desc);
    void ApplyTargetBlend(const BlendDesc& desc);
    void ApplyDepthStencil(const DepthStencilDesc& desc, uint32_t stencilRef);
    void ForgetAppliedVertexInput();
    // The settings GL holds that would keep a clear from reaching every texel.
    struct ClearBlockers {
        bool scissor = false;
        uint8_t colorMask = kColorWriteAll;
        bool depthMask = true;
        GLuint stencilMask = 0xFF;
    };
    class ClearScope;
    [[nodiscard]] ClearBlockers HeldClearState() const;
    [[nodiscard]] uint32_t IndexSize() const;

    struct BlendSettings {
        BlendDesc desc;
        float factor[4] = {};
        uint32_t sampleMask = 0;
        bool operator==(const BlendSettings&) const = default;
    };
    struct DepthStencilSettings {
        DepthStencilDesc desc;
        uint32_t stencilRef = 0;
        bool operator==(const DepthStencilSettings&) const = default;
    };

    GLuint pipeline_ = 0;
    GLuint vertexArray_ = 0;  // used while no input layout is set
    InputLayout* layout_ = nullptr;
    VertexStream streams_[kVertexBufferSlots];
    Buffer* indexBuffer_ = nullptr;
    Format indexFormat_ = kFormatUnknown;
    uint32_t indexOffset_ = 0;
    GLenum topology_ = GL_TRIANGLES;
    bool vertexInputDirty_ = true;
    uint32_t vertexBindingCount_ = 0;  // slots GL offers; later slots are never fed
    // What the bound vertex array holds. The streams keep their buffers alive, so a buffer
    // name seen here is never a deleted one reused.
    InputLayout* appliedLayout_ = nullptr;
    bool vertexArrayKnown_ = false;
    VertexStream appliedStreams_[kVertexBufferSlots];
    uint32_t appliedStreamCount_ = 0;  // slots set since the array was bound
    Buffer* appliedIndexBuffer_ = nullptr;
    bool indexBufferKnown_ = false;

    RenderTargetView* targets_[kMaxRenderTargets] = {};
    uint32_t targetCount_ = 0;
    DepthStencilView* depthTarget_ = nullptr;
    bool targetsDirty_ = true;
    std::vector<Framebuffer> framebuffers_;
    GLuint scratchFramebuffers_[2] = {};

    MappedSubresource staging_;

    // The fixed-function state GL holds; empty until first set.
    std::optional<RasterizerDesc> appliedRasterizer_;
    std::optional<BlendSettings> appliedBlend_;
    std::optional<DepthStencilSettings> appliedDepthStencil_;
    std::optional<Viewport> appliedViewports_[kViewportSlots];
    std::optional<Rect> appliedScissors_[kViewportSlots];
    GLuint stencilWriteMask_ = 0xFF;  // set only while the stencil test is on

    // Bound objects stay alive while bound, as callers may release their own references
    // right after binding.
    Shader* shaders_[kStageCount] = {};
    Buffer* constantBuffers_[kStageCount][kConstantBufferSlots] = {};
    ShaderResourceView* resources_[kStageCount][kShaderResourceSlots] = {};
    SamplerState* samplers_[kStageCount][kSamplerSlots] = {};
    UnorderedAccessView* accessViews_[kUnorderedAccessSlots] = {};
};

}  // namespace platform::gpu::gl
