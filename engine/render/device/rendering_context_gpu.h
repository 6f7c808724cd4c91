#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/render_resource.h"
#include "engine/render/base/render_state_key.h"
#include "engine/render/base/sampler_description.h"
#include "engine/render/device/parameter_stream_gpu.h"
#include "engine/render/device/program_binding.h"
#include "engine/render/device/screen_capture.h"
#include "engine/render/device/shader_program_gpu.h"
#include "engine/render/device/upload_buffer_pool.h"
#include "platform/gpu/gpu_device.h"

namespace rk::vadrel::ImplGpu {

class DeviceObjectGpu;

inline constexpr uint32_t kViewportScissorMaxCount = 8;
inline constexpr uint32_t kStageVertex = 0;
inline constexpr uint32_t kStagePixel = 1;
inline constexpr uint32_t kStageCompute = 2;

// Dirty flags of a context's state block.
inline constexpr uint32_t kDirtyRefreshParameters = 0x00080000;
inline constexpr uint32_t kDirtyDepthStencil = 0x00100000;
inline constexpr uint32_t kDirtyRasterBlend = 0x00200000;
inline constexpr uint32_t kDirtyNamedParameters = 0x08000000;
inline constexpr uint32_t kDirtyNamedSamplers = 0x20000000;
inline constexpr uint32_t kDirtyNamedTextures = 0x40000000;
inline constexpr uint32_t kDirtyProgram = 0x10000000;
inline constexpr uint32_t kDirtyStateKeyGroups = 0x10300000;

// Field groups of key word 0 that select one kind of state object.
inline constexpr uint64_t kRasterizerGroup = 0xF0003E0000000000ull;
inline constexpr uint64_t kDepthStencilGroup = 0x0FF0007800000000ull;
inline constexpr uint64_t kBlendGroup = 0x000FC187FFFFFE00ull;

// One colour target's blending when targets blend independently (codes of the state key).
struct BlendDescSetting {
    uint8_t writeMask = 0;
    uint8_t enabled = 0;
    int32_t colorSource = 0;
    int32_t colorDest = 0;
    int32_t colorOp = 0;
    int32_t alphaSource = 0;
    int32_t alphaDest = 0;
    int32_t alphaOp = 0;
};

struct ScissorRect {
    uint32_t left = 0;
    uint32_t top = 0;
    uint32_t right = 0;
    uint32_t bottom = 0;
};

// A program's default shaders bound without parameters.
struct ProgramShadersBinding {
    platform::gpu::Shader* vertexShader = nullptr;
    platform::gpu::Shader* pixelShader = nullptr;
    platform::gpu::InputLayout* inputLayout = nullptr;
};

// The record form of a direct program binding: kind 1 binds the default shaders of the
// program's current pass; kind 0 (or no record) binds none.
struct ProgramShadersRecord {
    static constexpr uint32_t kKindNone = 0;
    static constexpr uint32_t kKindProgram = 1;
    uint32_t kind = kKindNone;
    uint32_t reserved = 0;
    IRenderResource* program = nullptr;
    uint64_t extra[2] = {};
};
static_assert(sizeof(ProgramShadersRecord) == 32);

struct StageBindings {
    platform::gpu::Shader* shader = nullptr;
    platform::gpu::Buffer* constantBuffers[platform::gpu::kConstantBufferSlots] = {};
    platform::gpu::ShaderResourceView* resources[platform::gpu::kShaderResourceSlots] = {};
    platform::gpu::SamplerState* samplers[platform::gpu::kSamplerSlots] = {};
    uint32_t samplerMarks = 0;
    uint32_t resourceMarks = 0;
    uint32_t constantBufferMarks = 0;
};

// What a stage of the bound shader program last applied: its variant, where the variant's
// block reads its inputs, and the buffers bound whole in place of the stage's own.
struct ProgramStageApply {
    const ProgramVariant* variant = nullptr;
    const VariantBindingTable* table = nullptr;
    platform::gpu::Buffer* bound[kStageRegisterCount] = {};
};

// The bound shader program (one reference) and the value sets its draws read: the
// program's own, with its per-draw sets replaced by those the draw supplied.
struct ShaderProgramState {
    ShaderProgramGpu* program = nullptr;
    const ParameterValueSet* sets[kProgramMaxSets] = {};
    uint32_t setCount = 0;
    uint32_t passIndex = 0;
    ProgramStageApply stages[3];
};

// Everything a context caches about its native context.
struct DeviceRenderingStates {
    DeviceObjectGpu* device = nullptr;
    platform::gpu::InputLayout* inputLayout = nullptr;
    StageBindings stages[3];
    uint32_t dirty = 0;
    ProgramShadersBinding direct;
    ProgramShadersRecord directRecord;  // kept by the record form of BindProgramShaders
    ProgramShadersBinding overrides;  // replace the shaders of program bindings when set
    RenderStateKey requested;
    uint64_t overrideMask[2] = {0, 0};
    RenderStateKey applied;
    uint32_t blendEnabled = 0;
    RenderTargetSetDesc targets;
    Viewport viewports[kViewportScissorMaxCount];
    uint32_t viewportCount = 0;
    ScissorRect scissors[kViewportScissorMaxCount];
    uint32_t scissorCount = 0;
    BlendDescSetting blendSettings[kViewportScissorMaxCount];
    uint32_t blendSettingCount = 0;
    // The per-target settings changed since the device last took them: they reach it at the
    // next draw even when no blend field of the key changes.
    bool blendSettingsChanged = false;
    ShaderProgramState program;
    // The compute stage's unordered-access views, as last bound.
    platform::gpu::UnorderedAccessView* accessViews[platform::gpu::kUnorderedAccessSlots] = {};

    void ResetStateKeys();
    void ForgetBindings();
    void Reset();
};

// Immediate-mode geometry: one dynamic vertex and index buffer per implementation, used
// as a ring. Allocations are written into a processor copy and sent with one update of
// their byte range when they end, so a recording carries only the bytes it wrote.
struct TransientStream {
    uint32_t slot = 0;
    uint32_t vertexCount = 0;
    uint32_t stride = 0;
};

struct TransientRing {
    static constexpr uint32_t kCapacity = 655360;
    static constexpr uint32_t kNothingWritten = 0xFFFFFFFFu;
    static constexpr uint32_t kMaxStreams = 4;
    static constexpr uint32_t kIndicesPresent = 0x10;

    platform::gpu::Buffer* buffer = nullptr;
    uint32_t writePosition = kNothingWritten;
    std::vector<uint8_t> shadow;
    // The current allocation.
    uint32_t offset = 0;
    uint32_t size = 0;
    bool wrapped = false;  // started at 0: the range before it is free again
    uint32_t streamOffsets[kMaxStreams] = {};
    TransientStream streams[kMaxStreams];
    uint32_t indexOffset = 0;
    uint32_t indexCount = 0;
    uint32_t streamMask = 0;
    bool mapOpen = false;
};

// The implementation object: one native context and its cached state.
class DeviceContextGpu final : public RefCountObject {
public:
    // Null when memory runs out. Takes a reference on the native context.
    [[nodiscard]] static DeviceContextGpu* Create(DeviceObjectGpu* device, platform::gpu::DeviceContext* native,
                                                  uint32_t flags);
    ~DeviceContextGpu() override;

    [[nodiscard]] platform::gpu::DeviceContext* Native() const { return native_; }
    DeviceRenderingStates states;
    TransientRing ring;
    RefPtr<ParameterStreamGpu> stream;

private:
    DeviceContextGpu(DeviceObjectGpu* device, platform::gpu::DeviceContext* native);
    platform::gpu::DeviceContext* native_;
};

// A recorded command list.
class CommandListGpu final : public RefCountObject {
public:
    explicit CommandListGpu(platform::gpu::CommandList* list) : list_(list) {}
    ~CommandListGpu() override;
    [[nodiscard]] platform::gpu::CommandList* Native() const { return list_; }

private:
    platform::gpu::CommandList* list_;
};

// The object renderer code records GPU work through. Fixed-function setters only edit the
// requested state key; the commit before each draw turns the groups of fields that
// changed into state objects, so setting the same state twice reaches the GPU once.
class RenderingContextGpu final : public IRenderResource {
public:
    // `implementation` may be null for a context that borrows one from the pool at Begin.
    RenderingContextGpu(DeviceObjectGpu* device, DeviceContextGpu* implementation);
    ~RenderingContextGpu() override;

    [[nodiscard]] void* QueryInterface(uint64_t tag) override;

    // Readies a recording; a pooled context borrows an implementation. False when the pool
    // had none free: the recording then does nothing.
    bool Begin();
    // The recording as a new command list (one reference for the caller), or null.
    [[nodiscard]] CommandListGpu* FinishCommandList();
    bool ExecuteCommandList(CommandListGpu* list);
    [[nodiscard]] uint32_t GetMaxTargetCount() const { return kViewportScissorMaxCount; }
    [[nodiscard]] bool HasImplementation() const { return impl_ != nullptr; }

    // Immediate-mode geometry from the transient ring.
    [[nodiscard]] void* AllocateTransient(uint32_t size);
    void TrimTransient(uint32_t size);
    void UnmapTransient();
    void BindTransientStreams(const uint32_t* slots, const uint32_t* strides, const uint64_t* offsets,
                              uint32_t count, uint32_t indexOffset, bool hasIndices);
    [[nodiscard]] bool BeginVertices(uint32_t vertexCount, uint32_t stride, void** vertices);
    void EndVertices();
    [[nodiscard]] bool BeginIndexedVertices(uint32_t indexCount, uint32_t vertexCount, uint32_t stride,
                                            void** indices, void** vertices);
    void EndIndexedVertices();
    [[nodiscard]] bool BeginStreams(const TransientStream* streams, uint32_t streamCount, uint32_t indexCount,
                                    void** pointers);
    void EndStreams();
    bool DrawUser(const void* vertices, uint32_t vertexCount, uint32_t stride);
    bool DrawIndexedUser(const uint16_t* indices, uint32_t indexCount, const void* vertices, uint32_t vertexCount,
                         uint32_t stride);
    [[nodiscard]] const TransientRing* Ring() const { return impl_ != nullptr ? &impl_->ring : nullptr; }

    void DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex);
    void DrawIndexedInstanced(uint32_t indicesPerInstance, uint32_t instanceCount, uint32_t startIndex,
                              int32_t baseVertex, uint32_t startInstance);
    // One indexed, instanced draw whose arguments lie in a buffer at a byte offset.
    void DrawIndexedInstancedIndirect(IRenderResource* arguments, uint32_t offset);
    void Draw(uint32_t vertexCount, uint32_t startVertex);
    void Dispatch(uint32_t x, uint32_t y, uint32_t z);
    void SetPrimitiveTopology(uint32_t code);
    void UnbindAll();
    void Commit();
    // Empties the named parameters and the dirty word; every draw ends with it.
    void ResetStream();

    // Named parameters for the next draw, recorded without copying into constant buffers.
    // False when the context has no implementation or the draw's stream is full.
    bool SetParameterFlag(const NameSymbolEntry* name, bool on);
    bool SetParameterVectors(const NameSymbolEntry* name, const float* data, uint32_t count);
    bool SetParameterVectorsAlt(const NameSymbolEntry* name, const float* data, uint32_t count);
    bool SetParameterTexture(const NameSymbolEntry* name, IRenderResource* texture);
    // A null description records an all-zero one.
    bool SetParameterSampler(const NameSymbolEntry* name, const SamplerDescription* sampler);
    [[nodiscard]] const ParameterStreamGpu* Stream() const { return impl_ != nullptr ? impl_->stream.Get() : nullptr; }
    void Flush();
    void ForgetBindings();
    void InvalidateStates();

    struct VertexBufferBinding {
        IRenderResource* buffer = nullptr;
        uint32_t stride = 0;
        uint32_t offset = 0;
    };
    void SetVertexBuffers(uint32_t startSlot, const VertexBufferBinding* bindings, uint32_t count);
    void SetIndexBuffer(IRenderResource* buffer, uint32_t offset);
    bool SetShaderResource(int32_t stage, uint32_t slot, IRenderResource* texture, bool mark);
    bool SetSampler(int32_t stage, uint32_t slot, const SamplerDescription* sampler, bool mark);
    bool SetConstantBuffer(int32_t stage, uint32_t slot, IRenderResource* buffer, bool mark);
    void ClearConstantBuffer(int32_t stage, uint32_t slot);
    // Binds an unordered-access view (a buffer's or a texture's, made by the device's
    // CreateUnorderedAccessView) to a slot of the compute stage; null unbinds the slot. False
    // without an implementation, for a slot past the last, or for an object that is no such
    // view (the slot is then left as it was).
    bool SetUnorderedAccessView(uint32_t slot, IRenderResource* view);
    // Unbinds every unordered-access slot of the compute stage.
    void ClearUnorderedAccessViews();
    // The compute program of the following dispatches; null unbinds it.
    void SetComputeShader(ShaderObjectGpu* shader);
    void ClearShaderResource(int32_t stage, uint32_t slot);
    void ClearSampler(int32_t stage, uint32_t slot);

    void SetCullMode(uint32_t code);
    void SetSolidFill(bool solid);
    void SetScissorEnable(bool enable);
    void SetDepthTestEnable(bool enable);
    void SetDepthWriteEnable(bool enable);
    void SetDepthFunction(uint32_t code);
    void SetStencil(bool enabled, uint32_t comparison, uint8_t reference, uint8_t readMask, uint32_t failOp,
                    uint32_t depthFailOp, uint32_t passOp, uint8_t writeMask);
    void SetStencilSeparate(bool enabled, uint32_t frontComparison, uint8_t reference, uint8_t readMask,
                            uint32_t frontFail, uint32_t frontDepthFail, uint32_t frontPass, uint8_t writeMask,
                            uint32_t backComparison, uint8_t backReference, uint8_t backReadMask, uint32_t backFail,
                            uint32_t backDepthFail, uint32_t backPass);
    void SetColorWriteEnable(bool enable);
    void SetColorWriteMask(bool color, bool alpha);
    // More than 8 settings is refused (nothing changes) and reported.
    bool SetBlendDescSetting(const BlendDescSetting* settings, uint32_t count);
    void SetBlendSeparate(bool enabled, uint32_t colorSource, uint32_t colorDest, uint32_t colorOp,
                          uint32_t alphaSource, uint32_t alphaDest, uint32_t alphaOp);
    void SetBlend(bool enabled, uint32_t source, uint32_t dest, uint32_t op);
    // At most 8 records; more are refused and change nothing.
    void SetViewports(const Viewport* viewports, uint32_t count);
    [[nodiscard]] uint32_t GetViewports(Viewport* out, uint32_t maximum) const;
    void SetScissorRects(const ScissorRect* rects, uint32_t count);
    [[nodiscard]] uint32_t GetScissorRects(ScissorRect* out, uint32_t maximum) const;
    void SetStateOverride(bool set, const uint64_t mask[2]);
    void GetStateOverride(uint64_t out[2]) const;
    void GetStateKey(uint64_t out[2]) const;
    void SetRenderTargets(const RenderTargetSetDesc& targets);
    void GetRenderTargets(RenderTargetSetDesc* out) const;
    void ClearRenderTarget(IRenderResource* target, const float color[4]);
    void ClearDepthStencil(IRenderResource* target, uint32_t flags, float depth, uint8_t stencil);

    [[nodiscard]] bool Map(IRenderResource* object, uint32_t level, uint32_t mode,
                           platform::gpu::MappedSubresource* out, bool wait);
    void Unmap(IRenderResource* object, uint32_t level);
    void UpdateSubresource(IRenderResource* object, uint32_t level, const platform::gpu::Box* box,
                           const void* data, uint32_t rowPitch, uint32_t depthPitch);
    [[nodiscard]] bool CopyResource(IRenderResource* destination, uint32_t destinationLevel,
                                    IRenderResource* source, uint32_t sourceLevel);

    // Kind 0 TGA, 1 PNG, 3 BMP, 4 DDS: the texture object's image as a new blob (count 0),
    // or null. Kind 2 (JPEG) has no encoder here and produces nothing.
    [[nodiscard]] BlobObject* SaveTextureToMemory(uint32_t kind, IRenderResource* texture);
    // One subresource's bytes, converted to the surface format's resource format.
    [[nodiscard]] BlobObject* CopyTextureBytes(TextureBytes* out, IRenderResource* texture, uint32_t subresource,
                                               uint8_t surfaceFormat);

    // Queries and predication on native query objects.
    void BeginQuery(platform::gpu::Query* query);
    void EndQuery(platform::gpu::Query* query);
    void SetPredication(platform::gpu::Query* predicate, bool value);
    // True with the data written; false while the result is not ready and for errors.
    [[nodiscard]] bool GetQueryData(platform::gpu::Query* query, void* data, uint32_t size);
    // ">FrameStart" and ">FrameEnd" bound the frames the device's GPU timer measures.
    void SetMarker(const char* name);
    // Named event ranges for a native debug annotation interface. No context of this system
    // has one attached, so annotation is off and the events change nothing.
    [[nodiscard]] bool IsAnnotationEnabled() const { return false; }
    void BeginEvent(const char* name) { (void)name; }
    void EndEvent() {}

    // Uploads what the list's nodes hold into their buffers.
    void FlushUploads(UploadList& list);

    // Copies a render or depth target into a texture or target of the same sample count,
    // or resolves a multisampled one into a single-sampled destination.
    [[nodiscard]] bool CopyTarget(IRenderResource* source, uint32_t sourceLevel, IRenderResource* destination,
                                  uint32_t destinationLevel);
    [[nodiscard]] bool CopyTargetTop(IRenderResource* source, IRenderResource* destination) {
        return CopyTarget(source, 0, destination, 0);
    }
    [[nodiscard]] bool CopySubresourceRegion(IRenderResource* destination, uint32_t destinationLevel,
                                             const uint32_t* position, IRenderResource* source, uint32_t sourceLevel,
                                             const platform::gpu::Box* box);
    void GenerateMips(IRenderResource* texture);
    // Merges a program's state key into the requested key: the program's specified fields
    // win except where the override mask protects the requested value.
    void MergeProgramKey(const RenderStateKey& programKey);

    // Binds a shader program for the following draws: its per-draw parameter sets take the
    // supplied sets in order (at most 4; more, or a per-draw set left unsupplied, refuse the
    // binding). Null unbinds the program; mode -1 only refreshes the parameters of the sets
    // that are not per draw at the next commit. The supplied sets are read at each commit,
    // so they must stay alive while the program is bound.
    static constexpr uint32_t kMaxDrawSets = 4;
    bool SetShaderProgram(ShaderProgramGpu* program, const ParameterValueSet* const* sets, uint32_t count,
                          int32_t mode);
    // Selects the program pass the following draws use; false when it has no such pass.
    bool SetShaderProgramPass(uint32_t pass);
    [[nodiscard]] ShaderProgramGpu* GetShaderProgram() const {
        return impl_ != nullptr ? impl_->states.program.program : nullptr;
    }

    void BindProgramShaders(const ProgramShadersBinding* binding);
    // Binds a program's default shaders without parameters: the vertex shader of the
    // current pass's default permutation, its pixel shader when the pass has a pixel stage
    // with variants, and the program's input layout when it has one; the pass's render
    // state is merged in and applied. Any program set with SetShaderProgram is cleared.
    void BindProgramShaders(const ProgramShadersRecord* record);
    [[nodiscard]] const ProgramShadersRecord* GetProgramShadersRecord() const;
    // Sets a program's resolved binding: its render state applied at once, its input
    // layout, and per stage its shader and slot objects, each only where it differs from
    // what the context last set. Shaders of stages the program lacks are unbound.
    void ApplyProgramBinding(const ProgramBinding& binding);
    void ApplyProgramBindingWithOptions(const ProgramBindingOptions& options);
    // Shaders (and an input layout) used in place of those of program bindings; null clears.
    void SetOverrideShaders(const ProgramShadersBinding* overrides);
    [[nodiscard]] const ProgramShadersBinding* GetProgramShadersBinding() const;
    void PurgeStateCaches();

    [[nodiscard]] platform::gpu::DeviceContext* Native() const;
    [[nodiscard]] const DeviceRenderingStates* States() const { return impl_ != nullptr ? &impl_->states : nullptr; }

private:
    struct BindingCursor;
    [[nodiscard]] static RenderStateKey MergeKeys(const RenderStateKey& base, const uint64_t overrideMask[2],
                                                  const RenderStateKey& programKey);
    void BindStage(uint32_t stage, platform::gpu::Shader* const* shaderOverride, BindingCursor& cursor);
    void BindStagesByMask(BindingCursor& cursor);
    void BindOverrideStages(BindingCursor& cursor);
    void UnbindAbsentStages(uint8_t stageMask);
    void ApplyKeyNow(const RenderStateKey& key);
    void SetInputLayoutIfChanged(platform::gpu::InputLayout* layout);
    bool Record(bool recorded, uint32_t dirtyFlag);
    void ApplyStateKey();
    void ApplyKey(const RenderStateKey& key);
    void ApplyBlend(uint64_t changed);
    void ApplyDepthStencil(uint64_t changed, bool word1Changed);
    void SetKeyField(RenderStateKey::Field field, uint32_t value, uint32_t dirtyFlag);
    void ApplyDirectProgram();
    void SupersedeDirectProgram();
    void UnbindSequence();
    // The program part of a commit and the per-stage work it runs.
    void CommitProgram();
    [[nodiscard]] uint16_t ChoosePermutation(const ProgramStage& record) const;
    void ApplyStage(uint32_t stage, const ProgramStage& record, uint16_t mask);
    void UpdateStageParameters(uint32_t stage, uint32_t classFilter);
    void FillStageBuffers(uint32_t stage, uint32_t classFilter);
    void BindStageResources(uint32_t stage, uint32_t classFilter);
    void ApplyStreamValues(uint32_t stage);
    void UploadStage(uint32_t stage);
    // The stage's own buffer of a register, made on first use; null when the device fails.
    [[nodiscard]] platform::gpu::Buffer* OwnStageBuffer(StageState& staging, uint32_t reg);
    void ReleaseProgram();

    DeviceContextGpu* impl_ = nullptr;
    DeviceContextGpu* pooled_ = nullptr;
    DeviceObjectGpu* device_;
};

}  // namespace rk::vadrel::ImplGpu
