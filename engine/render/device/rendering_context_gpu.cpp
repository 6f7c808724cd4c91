#include "engine/render/device/rendering_context_gpu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/render/device/device_object_gpu.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/device_tags.h"
#include "engine/render/device/shader_object_gpu.h"
#include "engine/render/device/surface_format_table.h"
#include "platform/gpu/command_list.h"

namespace rk::vadrel::ImplGpu {

namespace gpu = platform::gpu;

namespace {

using Key = RenderStateKey;

gpu::ShaderStage StageOf(int32_t stage) {
    return stage == kStagePixel ? gpu::ShaderStage::kPixel
           : stage == kStageCompute ? gpu::ShaderStage::kCompute
                                    : gpu::ShaderStage::kVertex;
}

bool ValidStage(int32_t stage) { return stage >= 0 && static_cast<uint32_t>(stage) <= kStageCompute; }

gpu::Comparison ComparisonOf(uint32_t code) { return static_cast<gpu::Comparison>((code & 7) + 1); }
gpu::StencilOp StencilOpOf(uint32_t code) { return static_cast<gpu::StencilOp>((code & 7) + 1); }

TextureViewGpu* AsTexture(IRenderResource* object) {
    return object != nullptr ? static_cast<TextureViewGpu*>(object->QueryInterface(kTagTexture)) : nullptr;
}

template <class T>
T* Ask(IRenderResource* object, uint64_t tag) {
    return object != nullptr ? static_cast<T*>(object->QueryInterface(tag)) : nullptr;
}

// A resource object as {native resource, subresource} for copies and maps.
struct ResolvedResource {
    gpu::Resource* resource = nullptr;
    uint32_t subresource = 0;
};

ResolvedResource Resolve(IRenderResource* object, uint32_t level) {
    using D = gpu::ViewDimension;
    const uint64_t tags[3] = {kTagNativeTexture, kTagNativeRenderTarget, kTagNativeDepthTarget};
    for (uint64_t tag : tags) {
        auto* pair = Ask<NativeViewPair>(object, tag);
        if (pair == nullptr || pair->resource == nullptr) continue;
        if (pair->view == nullptr) return {pair->resource, pair->resource->GetKind() == gpu::ObjectKind::kBuffer ? 0 : level};
        const gpu::ViewDesc& view = pair->view->GetDesc();
        switch (view.dimension) {
        case D::kTexture2D: return {pair->resource, view.mostDetailedMip + level};
        case D::kTexture2DArray:
        case D::kTextureCube:
        case D::kTextureCubeArray: return {pair->resource, level};
        case D::kBuffer:
        case D::kBufferEx:
        case D::kTexture2DMS: return {pair->resource, 0};
        default: return {pair->resource, level};
        }
    }
    if (auto* buffer = Ask<NativeBuffer>(object, kTagNativeVertexBuffer)) return {buffer->buffer, 0};
    if (auto* buffer = Ask<NativeBuffer>(object, kTagNativeBuffer)) return {buffer->buffer, 0};
    return {};
}

uint32_t SampleCountOf(const gpu::Resource* resource) {
    return resource->GetKind() == gpu::ObjectKind::kTexture
               ? static_cast<const gpu::Texture*>(resource)->GetDesc().sample.count
               : 1;
}

}  // namespace

void DeviceRenderingStates::ResetStateKeys() {
    dirty = 0xFFFFFFFFu;
    requested.SetDefault();
    overrideMask[0] = overrideMask[1] = 0;
    applied = RenderStateKey{};
}

void DeviceRenderingStates::ForgetBindings() {
    for (StageBindings& stage : stages) stage = StageBindings{};
    for (gpu::UnorderedAccessView*& view : accessViews) view = nullptr;
    inputLayout = nullptr;
    direct = ProgramShadersBinding{};
    directRecord = ProgramShadersRecord{};
    // A bound shader program binds its stages afresh at the next commit.
    for (ProgramStageApply& stage : program.stages) stage = ProgramStageApply{};
    if (program.program != nullptr) dirty |= kDirtyProgram;
}

void DeviceRenderingStates::Reset() {
    blendEnabled = 0;
    viewportCount = 0;
    scissorCount = 0;
    for (Viewport& v : viewports) v = Viewport{};
    for (ScissorRect& r : scissors) r = ScissorRect{};
    targets.Clear();
    ForgetBindings();
    ResetStateKeys();
}

DeviceContextGpu* DeviceContextGpu::Create(DeviceObjectGpu* device, gpu::DeviceContext* native, uint32_t flags) {
    if (native == nullptr) return nullptr;
    auto* context = new DeviceContextGpu(device, native);
    if (context == nullptr) return nullptr;
    context->stream.Reset(new ParameterStreamGpu());
    if (!context->stream) {
        context->DestroyThis();
        return nullptr;
    }
    // Flag 2 makes a context without immediate-mode geometry.
    if ((flags & 0x2) == 0 && device != nullptr && device->GetNative() != nullptr) {
        gpu::BufferDesc desc;
        desc.byteWidth = TransientRing::kCapacity;
        desc.usage = gpu::Usage::kDynamic;
        desc.cpuAccessFlags = gpu::kCpuAccessWrite;
        desc.bindFlags = gpu::kBindVertexBuffer | gpu::kBindIndexBuffer;
        if (!gpu::IsOk(device->GetNative()->CreateBuffer(desc, nullptr, &context->ring.buffer))) {
            context->DestroyThis();
            return nullptr;
        }
        context->ring.shadow.assign(TransientRing::kCapacity, 0);
    }
    return context;
}

DeviceContextGpu::DeviceContextGpu(DeviceObjectGpu* device, gpu::DeviceContext* native) : native_(native) {
    native_->AddRef();
    states.device = device;
    states.Reset();
}

DeviceContextGpu::~DeviceContextGpu() {
    if (states.program.program != nullptr) states.program.program->Release();
    gpu::ReleaseObject(ring.buffer);
    gpu::ReleaseObject(native_);
}

CommandListGpu::~CommandListGpu() { gpu::ReleaseObject(list_); }

RenderingContextGpu::RenderingContextGpu(DeviceObjectGpu* device, DeviceContextGpu* implementation)
    : impl_(implementation), device_(device) {
    if (impl_ != nullptr) impl_->AddRef();
    device_->AddRef();
}

RenderingContextGpu::~RenderingContextGpu() {
    if (pooled_ != nullptr) {
        device_->GivePooledContext(pooled_);
    } else if (impl_ != nullptr) {
        impl_->Release();
    }
    device_->Release();
}

void* RenderingContextGpu::QueryInterface(uint64_t tag) {
    return tag == kTagRenderingContextGpu || tag == kTagRenderingContext ? this : nullptr;
}

gpu::DeviceContext* RenderingContextGpu::Native() const { return impl_ != nullptr ? impl_->Native() : nullptr; }

bool RenderingContextGpu::Begin() {
    if (impl_ == nullptr) {
        DeviceContextGpu* borrowed = device_->TakePooledContext();
        if (borrowed == nullptr) return false;
        impl_ = pooled_ = borrowed;
    }
    impl_->ring.writePosition = TransientRing::kNothingWritten;
    return true;
}

void* RenderingContextGpu::AllocateTransient(uint32_t size) {
    if (impl_ == nullptr || impl_->ring.buffer == nullptr) return nullptr;
    TransientRing& ring = impl_->ring;
    const uint64_t rounded = (uint64_t{size} + 15) & ~uint64_t{15};
    if (rounded > TransientRing::kCapacity) {
        ring.mapOpen = false;
        return nullptr;
    }
    const bool fits = ring.writePosition != TransientRing::kNothingWritten &&
                      ring.writePosition + rounded <= TransientRing::kCapacity;
    ring.offset = fits ? ring.writePosition : 0;
    ring.wrapped = !fits;
    ring.size = static_cast<uint32_t>(rounded);
    ring.writePosition = ring.offset + ring.size;
    ring.mapOpen = true;
    return ring.shadow.data() + ring.offset;
}

void RenderingContextGpu::TrimTransient(uint32_t size) {
    if (impl_ == nullptr) return;
    TransientRing& ring = impl_->ring;
    if (size != ring.size) ring.size = std::min((size + 15u) & ~15u, ring.size);
}

void RenderingContextGpu::UnmapTransient() {
    if (impl_ == nullptr || !impl_->ring.mapOpen) return;
    TransientRing& ring = impl_->ring;
    ring.mapOpen = false;
    if (ring.size == 0) return;
    const gpu::Box range{ring.offset, 0, 0, ring.offset + ring.size, 1, 1};
    impl_->Native()->UpdateSubresource(ring.buffer, 0, &range, ring.shadow.data() + ring.offset, 0, 0);
}

void RenderingContextGpu::BindTransientStreams(const uint32_t* slots, const uint32_t* strides, const uint64_t* offsets,
                                               uint32_t count, uint32_t indexOffset, bool hasIndices) {
    if (impl_ == nullptr) return;
    TransientRing& ring = impl_->ring;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t offset = ring.offset + static_cast<uint32_t>(offsets[i]);
        impl_->Native()->SetVertexBuffers(slots[i], 1, &ring.buffer, &strides[i], &offset);
    }
    if (hasIndices) impl_->Native()->SetIndexBuffer(ring.buffer, gpu::kFormatR16Uint, ring.offset + indexOffset);
}

bool RenderingContextGpu::BeginStreams(const TransientStream* streams, uint32_t streamCount, uint32_t indexCount,
                                       void** pointers) {
    if (impl_ == nullptr || streamCount > TransientRing::kMaxStreams || (streams == nullptr && streamCount != 0)) {
        return false;
    }
    TransientRing& ring = impl_->ring;
    ring.streamMask = (1u << streamCount) - 1;
    uint64_t total = 0;
    for (uint32_t i = 0; i < streamCount; ++i) {
        ring.streams[i] = streams[i];
        ring.streamOffsets[i] = static_cast<uint32_t>(std::min<uint64_t>(total, TransientRing::kCapacity));
        total += (uint64_t{streams[i].vertexCount} * streams[i].stride + 7) & ~uint64_t{7};
    }
    ring.indexOffset = static_cast<uint32_t>(std::min<uint64_t>(total, TransientRing::kCapacity));
    ring.indexCount = indexCount;
    if (indexCount > 0) {
        ring.streamMask |= TransientRing::kIndicesPresent;
        total += (uint64_t{indexCount} * 2 + 7) & ~uint64_t{7};
    }
    uint8_t* base = total <= TransientRing::kCapacity ? static_cast<uint8_t*>(AllocateTransient(static_cast<uint32_t>(total)))
                                                      : nullptr;
    if (base == nullptr) {
        ring.mapOpen = false;
        ring.streamMask = 0;
        return false;
    }
    for (uint32_t i = 0; i < streamCount; ++i) pointers[i] = base + ring.streamOffsets[i];
    pointers[streamCount] = indexCount > 0 ? base + ring.indexOffset : nullptr;
    return true;
}

void RenderingContextGpu::EndStreams() {
    if (impl_ == nullptr) return;
    TransientRing& ring = impl_->ring;
    UnmapTransient();
    for (uint32_t i = 0; i < TransientRing::kMaxStreams && ((ring.streamMask >> i) & 1) != 0; ++i) {
        const uint32_t offset = ring.offset + ring.streamOffsets[i];
        impl_->Native()->SetVertexBuffers(ring.streams[i].slot, 1, &ring.buffer, &ring.streams[i].stride, &offset);
    }
    if ((ring.streamMask & TransientRing::kIndicesPresent) != 0) {
        impl_->Native()->SetIndexBuffer(ring.buffer, gpu::kFormatR16Uint, ring.offset + ring.indexOffset);
    }
    ring.streamMask = 0;
}

bool RenderingContextGpu::BeginVertices(uint32_t vertexCount, uint32_t stride, void** vertices) {
    const TransientStream stream{0, vertexCount, stride};
    void* pointers[2] = {};
    if (!BeginStreams(&stream, 1, 0, pointers)) return false;
    *vertices = pointers[0];
    return true;
}

void RenderingContextGpu::EndVertices() {
    if (impl_ == nullptr) return;
    const uint32_t count = impl_->ring.streams[0].vertexCount;
    EndStreams();
    Commit();
    impl_->Native()->Draw(count, 0);
    ResetStream();
}

bool RenderingContextGpu::BeginIndexedVertices(uint32_t indexCount, uint32_t vertexCount, uint32_t stride,
                                               void** indices, void** vertices) {
    const TransientStream stream{0, vertexCount, stride};
    const bool withVertices = vertexCount != 0 && stride != 0;
    void* pointers[2] = {};
    if (!BeginStreams(&stream, withVertices ? 1 : 0, indexCount, pointers)) return false;
    *vertices = pointers[0];
    *indices = withVertices ? pointers[1] : pointers[0];
    if (!withVertices) *vertices = *indices;
    return true;
}

void RenderingContextGpu::EndIndexedVertices() {
    if (impl_ == nullptr) return;
    const uint32_t count = impl_->ring.indexCount;
    EndStreams();
    Commit();
    impl_->Native()->DrawIndexed(count, 0, 0);
    ResetStream();
}

bool RenderingContextGpu::DrawUser(const void* vertices, uint32_t vertexCount, uint32_t stride) {
    void* space = nullptr;
    if (vertices == nullptr || !BeginVertices(vertexCount, stride, &space)) return false;
    std::memcpy(space, vertices, uint64_t{vertexCount} * stride);
    EndVertices();
    return true;
}

bool RenderingContextGpu::DrawIndexedUser(const uint16_t* indices, uint32_t indexCount, const void* vertices,
                                          uint32_t vertexCount, uint32_t stride) {
    void* indexSpace = nullptr;
    void* vertexSpace = nullptr;
    if (indices == nullptr || vertices == nullptr ||
        !BeginIndexedVertices(indexCount, vertexCount, stride, &indexSpace, &vertexSpace)) {
        return false;
    }
    std::memcpy(vertexSpace, vertices, uint64_t{vertexCount} * stride);
    std::memcpy(indexSpace, indices, uint64_t{indexCount} * 2);
    EndIndexedVertices();
    return true;
}

CommandListGpu* RenderingContextGpu::FinishCommandList() {
    CommandListGpu* result = nullptr;
    if (impl_ != nullptr && impl_->Native()->IsDeferred()) {
        impl_->states.Reset();
        gpu::CommandList* list = nullptr;
        if (gpu::IsOk(impl_->Native()->FinishCommandList(false, &list))) {
            result = new CommandListGpu(list);
            if (result != nullptr) {
                result->AddRef();
            } else {
                list->Release();
            }
        }
    }
    if (pooled_ != nullptr) {
        device_->GivePooledContext(pooled_);
        impl_ = pooled_ = nullptr;
    }
    return result;
}

bool RenderingContextGpu::ExecuteCommandList(CommandListGpu* list) {
    if (list == nullptr || impl_ == nullptr) return false;
    impl_->Native()->ExecuteCommandList(list->Native(), false);
    InvalidateStates();
    return true;
}

void RenderingContextGpu::SetKeyField(Key::Field field, uint32_t value, uint32_t dirtyFlag) {
    if (impl_ == nullptr) return;
    if (impl_->states.requested.Set(field, value)) impl_->states.dirty |= dirtyFlag;
}

void RenderingContextGpu::SetCullMode(uint32_t code) { SetKeyField(Key::kCull, code & 3, kDirtyRasterBlend); }
void RenderingContextGpu::SetSolidFill(bool solid) { SetKeyField(Key::kFill, solid, kDirtyRasterBlend); }
void RenderingContextGpu::SetScissorEnable(bool enable) { SetKeyField(Key::kScissor, enable, kDirtyRasterBlend); }
void RenderingContextGpu::SetDepthTestEnable(bool enable) { SetKeyField(Key::kDepthTest, enable, kDirtyRasterBlend); }
void RenderingContextGpu::SetDepthWriteEnable(bool enable) {
    SetKeyField(Key::kDepthWrite, enable, kDirtyRasterBlend);
}
void RenderingContextGpu::SetDepthFunction(uint32_t code) { SetKeyField(Key::kDepthFunc, code & 7, kDirtyRasterBlend); }

void RenderingContextGpu::SetColorWriteEnable(bool enable) {
    SetKeyField(Key::kColorWrite, enable, kDirtyRasterBlend);
    SetKeyField(Key::kAlphaWrite, enable, kDirtyRasterBlend);
}

void RenderingContextGpu::SetColorWriteMask(bool color, bool alpha) {
    SetKeyField(Key::kColorWrite, color, kDirtyRasterBlend);
    SetKeyField(Key::kAlphaWrite, alpha, kDirtyRasterBlend);
}

void RenderingContextGpu::SetStencil(bool enabled, uint32_t comparison, uint8_t reference, uint8_t readMask,
                                     uint32_t failOp, uint32_t depthFailOp, uint32_t passOp, uint8_t writeMask) {
    if (impl_ == nullptr) return;
    Key& key = impl_->states.requested;
    bool changed = key.Set(Key::kStencilEnable, enabled);
    changed |= key.Set(Key::kTwoSidedStencil, 0);
    const uint64_t before = key.word[0];
    key.word[0] |= 1ull << Key::kStencilWordsMarker;
    changed |= key.word[0] != before;
    changed |= key.Set(Key::kFrontFunc, comparison & 7, 1);
    changed |= key.Set(Key::kStencilRef, reference, 1);
    changed |= key.Set(Key::kStencilReadMask, readMask, 1);
    changed |= key.Set(Key::kFrontFail, failOp & 7, 1);
    changed |= key.Set(Key::kFrontDepthFail, depthFailOp & 7, 1);
    changed |= key.Set(Key::kFrontPass, passOp & 7, 1);
    changed |= key.Set(Key::kStencilWriteMask, writeMask, 1);
    if (changed) impl_->states.dirty |= kDirtyDepthStencil;
}

void RenderingContextGpu::SetStencilSeparate(bool enabled, uint32_t frontComparison, uint8_t reference,
                                             uint8_t readMask, uint32_t frontFail, uint32_t frontDepthFail,
                                             uint32_t frontPass, uint8_t writeMask, uint32_t backComparison,
                                             uint8_t backReference, uint8_t backReadMask, uint32_t backFail,
                                             uint32_t backDepthFail, uint32_t backPass) {
    // One reference and one pair of masks serve both faces.
    (void)backReference;
    (void)backReadMask;
    if (impl_ == nullptr) return;
    SetStencil(enabled, frontComparison, reference, readMask, frontFail, frontDepthFail, frontPass, writeMask);
    Key& key = impl_->states.requested;
    bool changed = key.Set(Key::kTwoSidedStencil, 1);
    changed |= key.Set(Key::kBackFunc, backComparison & 7, 1);
    changed |= key.Set(Key::kBackFail, backFail & 7, 1);
    changed |= key.Set(Key::kBackDepthFail, backDepthFail & 7, 1);
    changed |= key.Set(Key::kBackPass, backPass & 7, 1);
    if (changed) impl_->states.dirty |= kDirtyDepthStencil;
}

bool RenderingContextGpu::SetBlendDescSetting(const BlendDescSetting* settings, uint32_t count) {
    if (impl_ == nullptr) return false;
    if (count > kViewportScissorMaxCount || (settings == nullptr && count != 0)) {
        std::fprintf(stderr, "Assertion failed: rtvcount <= VIEWPORT_SCISSOR_MAX_COUNT (%u settings)\n", count);
        return false;
    }
    DeviceRenderingStates& s = impl_->states;
    s.blendSettingCount = count;
    s.dirty |= kDirtyRasterBlend;
    s.blendSettingsChanged = true;
    if (count > 0) {
        std::copy(settings, settings + count, s.blendSettings);
        s.blendEnabled = settings[0].enabled != 0 ? 1 : 0;
    }
    return true;
}

void RenderingContextGpu::SetBlendSeparate(bool enabled, uint32_t colorSource, uint32_t colorDest, uint32_t colorOp,
                                           uint32_t alphaSource, uint32_t alphaDest, uint32_t alphaOp) {
    if (impl_ == nullptr) return;
    impl_->states.requested.SetBlendSeparate(enabled, colorSource, colorDest, colorOp, alphaSource, alphaDest, alphaOp);
    impl_->states.dirty |= kDirtyRasterBlend;
    impl_->states.blendEnabled = enabled ? 1 : 0;
}

void RenderingContextGpu::SetBlend(bool enabled, uint32_t source, uint32_t dest, uint32_t op) {
    if (impl_ == nullptr) return;
    impl_->states.requested.SetBlendEnable(enabled, source, dest, op);
    impl_->states.dirty |= kDirtyRasterBlend;
    impl_->states.blendEnabled = enabled ? 1 : 0;
}

void RenderingContextGpu::SetStateOverride(bool set, const uint64_t mask[2]) {
    if (impl_ == nullptr) return;
    for (int i = 0; i < 2; ++i) {
        if (set) {
            impl_->states.overrideMask[i] |= mask[i];
        } else {
            impl_->states.overrideMask[i] &= ~mask[i];
        }
    }
}

void RenderingContextGpu::GetStateOverride(uint64_t out[2]) const {
    out[0] = impl_ != nullptr ? impl_->states.overrideMask[0] : 0;
    out[1] = impl_ != nullptr ? impl_->states.overrideMask[1] : 0;
}

void RenderingContextGpu::GetStateKey(uint64_t out[2]) const {
    out[0] = impl_ != nullptr ? impl_->states.requested.word[0] : 0;
    out[1] = impl_ != nullptr ? impl_->states.requested.word[1] : 0;
}

void RenderingContextGpu::ApplyStateKey() { ApplyKey(impl_->states.requested); }

void RenderingContextGpu::ApplyKey(const RenderStateKey& r) {
    DeviceRenderingStates& s = impl_->states;
    const uint64_t changed = r.word[0] ^ s.applied.word[0];
    const bool word1Changed = r.word[1] != s.applied.word[1];
    if (changed == 0 && !word1Changed && !s.blendSettingsChanged) return;
    s.applied = RenderStateKey::Overlay(s.applied, r);
    const RenderStateKey& a = s.applied;
    gpu::DeviceContext* native = impl_->Native();
    if ((changed & kRasterizerGroup) != 0) {
        const uint32_t index = 8 * a.Get(Key::kCull) + 4 * a.Get(Key::kFill) + 2 * a.Get(Key::kMultisample) +
                               a.Get(Key::kScissor);
        native->SetRasterizerState(device_->GetRasterizerState(index));
    }
    ApplyDepthStencil(changed, word1Changed);
    if ((changed & kBlendGroup) != 0 || s.blendSettingsChanged) ApplyBlend(changed);
    s.blendSettingsChanged = false;
}

void RenderingContextGpu::ApplyDepthStencil(uint64_t changed, bool word1Changed) {
    const RenderStateKey& a = impl_->states.applied;
    const bool depthChanged = (changed & kDepthStencilGroup) != 0;
    if (!depthChanged && !word1Changed) return;
    gpu::DeviceContext* native = impl_->Native();
    if (a.Get(Key::kStencilEnable) != 0) {
        gpu::DepthStencilDesc desc;
        std::memset(static_cast<void*>(&desc), 0, sizeof(desc));
        desc.depthEnable = a.Get(Key::kDepthTest) != 0;
        desc.depthWriteAll = a.Get(Key::kDepthWrite) != 0;
        desc.depthFunc = ComparisonOf(a.Get(Key::kDepthFunc));
        desc.stencilEnable = true;
        desc.stencilReadMask = static_cast<uint8_t>(a.Get(Key::kStencilReadMask, 1));
        desc.stencilWriteMask = static_cast<uint8_t>(a.Get(Key::kStencilWriteMask, 1));
        desc.frontFace = {StencilOpOf(a.Get(Key::kFrontFail, 1)), StencilOpOf(a.Get(Key::kFrontDepthFail, 1)),
                          StencilOpOf(a.Get(Key::kFrontPass, 1)), ComparisonOf(a.Get(Key::kFrontFunc, 1))};
        desc.backFace = {StencilOpOf(a.Get(Key::kBackFail, 1)), StencilOpOf(a.Get(Key::kBackDepthFail, 1)),
                         StencilOpOf(a.Get(Key::kBackPass, 1)), ComparisonOf(a.Get(Key::kBackFunc, 1))};
        if (gpu::DepthStencilState* state = device_->FindDepthStencilState(desc)) {
            native->SetDepthStencilState(state, a.Get(Key::kStencilRef, 1));
        }
    } else if (depthChanged) {
        const uint32_t index = a.Get(Key::kDepthTest) != 0 ? a.Get(Key::kDepthFunc) + 8 * a.Get(Key::kDepthWrite)
                                                            : DeviceObjectGpu::kDepthTestOffState;
        native->SetDepthStencilState(device_->GetDepthState(index), 0);
    }
}

void RenderingContextGpu::ApplyBlend(uint64_t changed) {
    (void)changed;
    const DeviceRenderingStates& s = impl_->states;
    const RenderStateKey& a = s.applied;
    gpu::DeviceContext* native = impl_->Native();
    static constexpr float kNoFactor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (s.blendSettingCount > 0) {
        gpu::BlendDesc desc;
        std::memset(static_cast<void*>(&desc), 0, sizeof(desc));
        desc.independentBlendEnable = true;
        for (uint32_t i = 0; i < s.blendSettingCount; ++i) {
            const BlendDescSetting& setting = s.blendSettings[i];
            gpu::RenderTargetBlendDesc& rt = desc.renderTarget[i];
            rt.writeMask = setting.writeMask;
            rt.blendEnable = setting.enabled != 0;
            if (rt.blendEnable) {
                rt.srcBlend = BlendFactorOf(static_cast<uint32_t>(setting.colorSource));
                rt.destBlend = BlendFactorOf(static_cast<uint32_t>(setting.colorDest));
                rt.blendOp = BlendOpOf(static_cast<uint32_t>(setting.colorOp));
                rt.srcBlendAlpha = BlendFactorOf(static_cast<uint32_t>(setting.alphaSource));
                rt.destBlendAlpha = BlendFactorOf(static_cast<uint32_t>(setting.alphaDest));
                rt.blendOpAlpha = BlendOpOf(static_cast<uint32_t>(setting.alphaOp));
            } else {
                rt.srcBlend = rt.srcBlendAlpha = gpu::Blend::kOne;
                rt.destBlend = rt.destBlendAlpha = gpu::Blend::kZero;
                rt.blendOp = rt.blendOpAlpha = gpu::BlendOp::kAdd;
            }
        }
        native->SetBlendState(device_->FindBlendState(desc), kNoFactor, 0xFFFFFFFFu);
        return;
    }
    const uint32_t color = a.Get(Key::kColorWrite);
    const uint32_t alpha = a.Get(Key::kAlphaWrite);
    const uint32_t enabled = a.Get(Key::kBlendEnable);
    if (color == 0 && alpha == 0) {
        native->SetBlendState(device_->GetBlendState(DeviceObjectGpu::kBlendNoWriteState), kNoFactor, 0xFFFFFFFFu);
        return;
    }
    const uint32_t source = a.Get(Key::kColorSource);
    const uint32_t dest = a.Get(Key::kColorDest);
    const uint32_t op = a.Get(Key::kColorOp);
    const bool separate = a.Get(Key::kAlphaSource) != source || a.Get(Key::kAlphaDest) != dest ||
                          a.Get(Key::kAlphaOp) != op;
    if (enabled != 0 && separate) {
        gpu::BlendDesc desc;
        std::memset(static_cast<void*>(&desc), 0, sizeof(desc));
        gpu::RenderTargetBlendDesc& rt = desc.renderTarget[0];
        rt.blendEnable = true;
        rt.srcBlend = BlendFactorOf(source);
        rt.destBlend = BlendFactorOf(dest);
        rt.blendOp = BlendOpOf(op);
        rt.srcBlendAlpha = BlendFactorOf(a.Get(Key::kAlphaSource));
        rt.destBlendAlpha = BlendFactorOf(a.Get(Key::kAlphaDest));
        rt.blendOpAlpha = BlendOpOf(a.Get(Key::kAlphaOp));
        rt.writeMask = static_cast<uint8_t>((alpha != 0 ? 8 : 0) + (color != 0 ? 7 : 0));
        native->SetBlendState(device_->FindBlendState(desc), kNoFactor, 0xFFFFFFFFu);
        return;
    }
    const uint32_t group = 2 * alpha + color - 1;
    const uint32_t within = enabled != 0 ? op + 4 * (dest + 10 * source) : DeviceObjectGpu::kBlendDisabledInGroup;
    native->SetBlendState(device_->GetBlendState(group * DeviceObjectGpu::kBlendGroupSize + within), kNoFactor,
                          0xFFFFFFFFu);
}

void RenderingContextGpu::ApplyDirectProgram() {
    DeviceRenderingStates& s = impl_->states;
    gpu::DeviceContext* native = impl_->Native();
    StageBindings& vertex = s.stages[kStageVertex];
    StageBindings& pixel = s.stages[kStagePixel];
    if (vertex.shader != s.direct.vertexShader) {
        native->SetShader(gpu::ShaderStage::kVertex, s.direct.vertexShader);
        vertex.shader = s.direct.vertexShader;
    }
    if (pixel.shader != s.direct.pixelShader) {
        native->SetShader(gpu::ShaderStage::kPixel, s.direct.pixelShader);
        pixel.shader = s.direct.pixelShader;
    }
    if (s.inputLayout != s.direct.inputLayout) {
        native->SetInputLayout(s.direct.inputLayout);
        s.inputLayout = s.direct.inputLayout;
    }
}

void RenderingContextGpu::Commit() {
    if (impl_ == nullptr) return;
    if (impl_->states.dirty == 0) return;
    if ((impl_->states.dirty & kDirtyStateKeyGroups) != 0) ApplyStateKey();
    if (impl_->states.program.program != nullptr) {
        CommitProgram();
    } else if ((impl_->states.dirty & kDirtyProgram) != 0) {
        ApplyDirectProgram();
    }
}

void RenderingContextGpu::ResetStream() {
    if (impl_ == nullptr) return;
    impl_->states.dirty = 0;
    if (impl_->stream) impl_->stream->Reset();
}

bool RenderingContextGpu::Record(bool recorded, uint32_t dirtyFlag) {
    if (!recorded) return false;
    impl_->states.dirty |= dirtyFlag;
    return true;
}

bool RenderingContextGpu::SetParameterFlag(const NameSymbolEntry* name, bool on) {
    return impl_ != nullptr && Record(impl_->stream->AddFlag(name, on), kDirtyNamedParameters);
}

bool RenderingContextGpu::SetParameterVectors(const NameSymbolEntry* name, const float* data, uint32_t count) {
    return impl_ != nullptr &&
           Record(impl_->stream->AddVectors(kStreamVectors, name, data, count), kDirtyNamedParameters);
}

bool RenderingContextGpu::SetParameterVectorsAlt(const NameSymbolEntry* name, const float* data, uint32_t count) {
    return impl_ != nullptr &&
           Record(impl_->stream->AddVectors(kStreamVectorsAlt, name, data, count), kDirtyNamedParameters);
}

bool RenderingContextGpu::SetParameterTexture(const NameSymbolEntry* name, IRenderResource* texture) {
    return impl_ != nullptr && Record(impl_->stream->AddTexture(name, texture), kDirtyNamedTextures);
}

bool RenderingContextGpu::SetParameterSampler(const NameSymbolEntry* name, const SamplerDescription* sampler) {
    return impl_ != nullptr && Record(impl_->stream->AddSampler(name, sampler), kDirtyNamedSamplers);
}

void RenderingContextGpu::DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex) {
    if (impl_ == nullptr) return;
    Commit();
    impl_->Native()->DrawIndexed(indexCount, startIndex, baseVertex);
    ResetStream();
}

void RenderingContextGpu::DrawIndexedInstanced(uint32_t indicesPerInstance, uint32_t instanceCount,
                                               uint32_t startIndex, int32_t baseVertex, uint32_t startInstance) {
    if (impl_ == nullptr) return;
    Commit();
    impl_->Native()->DrawIndexedInstanced(indicesPerInstance, instanceCount, startIndex, baseVertex, startInstance);
    ResetStream();
}

void RenderingContextGpu::DrawIndexedInstancedIndirect(IRenderResource* arguments, uint32_t offset) {
    if (impl_ == nullptr) return;
    auto* native = Ask<NativeBuffer>(arguments, kTagNativeBuffer);
    if (native == nullptr || native->buffer == nullptr) return;
    Commit();
    impl_->Native()->DrawIndexedInstancedIndirect(native->buffer, offset);
    ResetStream();
}

void RenderingContextGpu::Draw(uint32_t vertexCount, uint32_t startVertex) {
    if (impl_ == nullptr) return;
    Commit();
    impl_->Native()->Draw(vertexCount, startVertex);
    ResetStream();
}

void RenderingContextGpu::Dispatch(uint32_t x, uint32_t y, uint32_t z) {
    if (impl_ == nullptr) return;
    Commit();
    impl_->Native()->Dispatch(x, y, z);
    ResetStream();
}

void RenderingContextGpu::SetPrimitiveTopology(uint32_t code) {
    if (impl_ == nullptr) return;
    // Codes 0 to 4 are point list to triangle strip; others leave the topology undefined.
    const auto topology = code <= 4 ? static_cast<gpu::PrimitiveTopology>(code + 1) : gpu::PrimitiveTopology::kUndefined;
    impl_->Native()->SetPrimitiveTopology(topology);
}

void RenderingContextGpu::UnbindSequence() {
    gpu::DeviceContext* native = impl_->Native();
    for (uint32_t stage = 0; stage < 3; ++stage) {
        const gpu::ShaderStage s = StageOf(static_cast<int32_t>(stage));
        native->SetShader(s, nullptr);
        native->SetSamplers(s, 0, gpu::kSamplerSlots, nullptr);
        native->SetShaderResources(s, 0, gpu::kShaderResourceSlots, nullptr);
        native->SetConstantBuffers(s, 0, gpu::kConstantBufferSlots, nullptr);
    }
    native->SetComputeUnorderedAccessViews(0, gpu::kUnorderedAccessSlots, nullptr, nullptr);
    native->SetInputLayout(nullptr);
    impl_->states.ForgetBindings();
}

void RenderingContextGpu::UnbindAll() {
    if (impl_ == nullptr) return;
    impl_->states.applied = RenderStateKey{};
    impl_->states.dirty |= kDirtyStateKeyGroups;
    Commit();
    ResetStream();
    UnbindSequence();
}

void RenderingContextGpu::Flush() {
    if (impl_ != nullptr) impl_->Native()->Flush();
}

void RenderingContextGpu::ForgetBindings() {
    if (impl_ == nullptr) return;
    impl_->states.ForgetBindings();
    Flush();
}

void RenderingContextGpu::InvalidateStates() {
    if (impl_ == nullptr) return;
    impl_->states.ForgetBindings();
    impl_->states.ResetStateKeys();
}

void RenderingContextGpu::SetVertexBuffers(uint32_t startSlot, const VertexBufferBinding* bindings, uint32_t count) {
    if (impl_ == nullptr) return;
    count = std::min(count, gpu::kVertexBufferSlots);
    gpu::Buffer* buffers[gpu::kVertexBufferSlots];
    uint32_t strides[gpu::kVertexBufferSlots];
    uint32_t offsets[gpu::kVertexBufferSlots];
    for (uint32_t i = 0; i < count; ++i) {
        auto* native = Ask<NativeBuffer>(bindings[i].buffer, kTagNativeVertexBuffer);
        buffers[i] = native != nullptr ? native->buffer : nullptr;
        strides[i] = buffers[i] != nullptr ? bindings[i].stride : 0;
        offsets[i] = buffers[i] != nullptr ? bindings[i].offset : 0;
    }
    impl_->Native()->SetVertexBuffers(startSlot, count, buffers, strides, offsets);
}

void RenderingContextGpu::SetIndexBuffer(IRenderResource* buffer, uint32_t offset) {
    if (impl_ == nullptr) return;
    auto* native = Ask<NativeBuffer>(buffer, kTagNativeIndexBuffer);
    if (native == nullptr) {
        impl_->Native()->SetIndexBuffer(nullptr, gpu::kFormatR16Uint, 0);
        return;
    }
    impl_->Native()->SetIndexBuffer(native->buffer, native->format, offset);
}

bool RenderingContextGpu::SetShaderResource(int32_t stage, uint32_t slot, IRenderResource* texture, bool mark) {
    if (impl_ == nullptr || !ValidStage(stage) || slot >= gpu::kShaderResourceSlots) return false;
    TextureViewGpu* object = AsTexture(texture);
    gpu::ShaderResourceView* view = object != nullptr ? object->GetBindableView() : nullptr;
    StageBindings& bindings = impl_->states.stages[stage];
    if (mark) bindings.resourceMarks |= 1u << slot;
    bindings.resources[slot] = view;
    impl_->Native()->SetShaderResources(StageOf(stage), slot, 1, &view);
    return true;
}

bool RenderingContextGpu::SetSampler(int32_t stage, uint32_t slot, const SamplerDescription* sampler, bool mark) {
    if (impl_ == nullptr || !ValidStage(stage) || slot >= gpu::kSamplerSlots) return false;
    gpu::SamplerState* state = sampler != nullptr ? device_->GetSamplerState(*sampler) : nullptr;
    StageBindings& bindings = impl_->states.stages[stage];
    if (mark) bindings.samplerMarks |= 1u << slot;
    bindings.samplers[slot] = state;
    impl_->Native()->SetSamplers(StageOf(stage), slot, 1, &state);
    return true;
}

bool RenderingContextGpu::SetConstantBuffer(int32_t stage, uint32_t slot, IRenderResource* buffer, bool mark) {
    if (impl_ == nullptr || !ValidStage(stage) || slot >= gpu::kConstantBufferSlots) return false;
    auto* native = Ask<NativeBuffer>(buffer, kTagNativeConstantBuffer);
    gpu::Buffer* bound = native != nullptr ? native->buffer : nullptr;
    StageBindings& bindings = impl_->states.stages[stage];
    if (mark) {
        bindings.constantBufferMarks |= 1u << slot;
        bindings.constantBuffers[slot] = bound;
    }
    impl_->Native()->SetConstantBuffers(StageOf(stage), slot, 1, &bound);
    return true;
}

bool RenderingContextGpu::SetUnorderedAccessView(uint32_t slot, IRenderResource* view) {
    if (impl_ == nullptr || slot >= gpu::kUnorderedAccessSlots) return false;
    gpu::UnorderedAccessView* bound = nullptr;
    if (view != nullptr) {
        auto* access = static_cast<UnorderedAccessGpu*>(view->QueryInterface(kTagUnorderedAccess));
        if (access == nullptr) return false;
        bound = access->GetAccessView();
    }
    impl_->states.accessViews[slot] = bound;
    impl_->Native()->SetComputeUnorderedAccessViews(slot, 1, &bound, nullptr);
    return true;
}

void RenderingContextGpu::SetComputeShader(ShaderObjectGpu* shader) {
    if (impl_ == nullptr) return;
    gpu::Shader* native = shader != nullptr ? shader->GetShader(0) : nullptr;
    impl_->states.stages[kStageCompute].shader = native;
    impl_->Native()->SetShader(gpu::ShaderStage::kCompute, native);
}

void RenderingContextGpu::ClearUnorderedAccessViews() {
    if (impl_ == nullptr) return;
    for (gpu::UnorderedAccessView*& view : impl_->states.accessViews) view = nullptr;
    impl_->Native()->SetComputeUnorderedAccessViews(0, gpu::kUnorderedAccessSlots, nullptr, nullptr);
}

void RenderingContextGpu::ClearConstantBuffer(int32_t stage, uint32_t slot) {
    if (impl_ == nullptr || !ValidStage(stage) || slot >= gpu::kConstantBufferSlots) return;
    StageBindings& bindings = impl_->states.stages[stage];
    bindings.constantBufferMarks &= ~(1u << slot);
    bindings.constantBuffers[slot] = nullptr;
    impl_->Native()->SetConstantBuffers(StageOf(stage), slot, 1, nullptr);
}

void RenderingContextGpu::ClearShaderResource(int32_t stage, uint32_t slot) {
    if (impl_ == nullptr || !ValidStage(stage) || slot >= gpu::kShaderResourceSlots) return;
    StageBindings& bindings = impl_->states.stages[stage];
    bindings.resourceMarks &= ~(1u << slot);
    bindings.resources[slot] = nullptr;
    impl_->Native()->SetShaderResources(StageOf(stage), slot, 1, nullptr);
}

void RenderingContextGpu::ClearSampler(int32_t stage, uint32_t slot) {
    if (impl_ == nullptr || !ValidStage(stage) || slot >= gpu::kSamplerSlots) return;
    StageBindings& bindings = impl_->states.stages[stage];
    bindings.samplerMarks &= ~(1u << slot);
    bindings.samplers[slot] = nullptr;
    impl_->Native()->SetSamplers(StageOf(stage), slot, 1, nullptr);
}

void RenderingContextGpu::SetViewports(const Viewport* viewports, uint32_t count) {
    // More than the kept records hold is refused rather than cut.
    if (impl_ == nullptr || (viewports == nullptr && count != 0) || count > kViewportScissorMaxCount) return;
    DeviceRenderingStates& s = impl_->states;
    std::copy(viewports, viewports + count, s.viewports);
    s.viewportCount = count;
    gpu::Viewport converted[kViewportScissorMaxCount];
    for (uint32_t i = 0; i < count; ++i) {
        const Viewport& v = viewports[i];
        converted[i] = {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(std::max(v.width, 1u)),
                        static_cast<float>(std::max(v.height, 1u)), v.minDepth, v.maxDepth};
    }
    impl_->Native()->SetViewports(count, converted);
}

uint32_t RenderingContextGpu::GetViewports(Viewport* out, uint32_t maximum) const {
    if (impl_ == nullptr) return 0;
    const uint32_t count = std::min(impl_->states.viewportCount, maximum);
    std::copy(impl_->states.viewports, impl_->states.viewports + count, out);
    return count;
}

void RenderingContextGpu::SetScissorRects(const ScissorRect* rects, uint32_t count) {
    if (impl_ == nullptr || (rects == nullptr && count != 0) || count > kViewportScissorMaxCount) return;
    DeviceRenderingStates& s = impl_->states;
    std::copy(rects, rects + count, s.scissors);
    s.scissorCount = count;
    gpu::Rect converted[kViewportScissorMaxCount];
    for (uint32_t i = 0; i < count; ++i) {
        converted[i] = {static_cast<int32_t>(rects[i].left), static_cast<int32_t>(rects[i].top),
                        static_cast<int32_t>(rects[i].right), static_cast<int32_t>(rects[i].bottom)};
    }
    impl_->Native()->SetScissorRects(count, converted);
}

uint32_t RenderingContextGpu::GetScissorRects(ScissorRect* out, uint32_t maximum) const {
    if (impl_ == nullptr) return 0;
    const uint32_t count = std::min(impl_->states.scissorCount, maximum);
    std::copy(impl_->states.scissors, impl_->states.scissors + count, out);
    return count;
}

void RenderingContextGpu::SetRenderTargets(const RenderTargetSetDesc& targets) {
    if (impl_ == nullptr) return;
    impl_->states.targets = targets;
    auto* depth = Ask<NativeViewPair>(targets.depthStencil, kTagNativeDepthTarget);
    gpu::DepthStencilView* depthView = depth != nullptr ? static_cast<gpu::DepthStencilView*>(depth->view) : nullptr;
    const bool upToNull = targets.colorTargetCount == RenderTargetSetDesc::kTargetsUpToNull;
    const uint32_t n = std::min(targets.colorTargetCount, RenderTargetSetDesc::kMaxTargets);
    gpu::RenderTargetView* views[RenderTargetSetDesc::kMaxTargets] = {};
    uint32_t collected = 0;
    for (; collected < n; ++collected) {
        IRenderResource* target = targets.colorTargets[collected];
        if (target == nullptr) {
            if (upToNull) break;
            continue;
        }
        auto* pair = Ask<NativeViewPair>(target, kTagNativeRenderTarget);
        if (pair == nullptr || pair->view == nullptr) break;
        views[collected] = static_cast<gpu::RenderTargetView*>(pair->view);
    }
    impl_->Native()->SetRenderTargets(collected, views, depthView);
}

void RenderingContextGpu::GetRenderTargets(RenderTargetSetDesc* out) const {
    if (impl_ != nullptr) *out = impl_->states.targets;
}

void RenderingContextGpu::ClearRenderTarget(IRenderResource* target, const float color[4]) {
    auto* pair = Ask<NativeViewPair>(target, kTagNativeRenderTarget);
    if (impl_ == nullptr || pair == nullptr) return;
    impl_->Native()->ClearRenderTargetView(static_cast<gpu::RenderTargetView*>(pair->view), color);
}

void RenderingContextGpu::ClearDepthStencil(IRenderResource* target, uint32_t flags, float depth, uint8_t stencil) {
    auto* pair = Ask<NativeViewPair>(target, kTagNativeDepthTarget);
    if (impl_ == nullptr || pair == nullptr) return;
    impl_->Native()->ClearDepthStencilView(static_cast<gpu::DepthStencilView*>(pair->view), flags, depth, stencil);
}

bool RenderingContextGpu::Map(IRenderResource* object, uint32_t level, uint32_t mode, gpu::MappedSubresource* out,
                              bool wait) {
    if (impl_ == nullptr || out == nullptr) return false;
    const ResolvedResource resolved = Resolve(object, level);
    if (resolved.resource == nullptr) return false;
    const gpu::MapMode mapMode = mode <= 4 ? static_cast<gpu::MapMode>(mode + 1) : gpu::MapMode::kRead;
    return impl_->Native()->Map(resolved.resource, resolved.subresource, mapMode, wait ? 0 : gpu::kMapFlagDoNotWait,
                                out) == gpu::kOk;
}

void RenderingContextGpu::Unmap(IRenderResource* object, uint32_t level) {
    if (impl_ == nullptr) return;
    const ResolvedResource resolved = Resolve(object, level);
    if (resolved.resource != nullptr) impl_->Native()->Unmap(resolved.resource, resolved.subresource);
}

void RenderingContextGpu::UpdateSubresource(IRenderResource* object, uint32_t level, const gpu::Box* box,
                                            const void* data, uint32_t rowPitch, uint32_t depthPitch) {
    if (impl_ == nullptr) return;
    const ResolvedResource resolved = Resolve(object, level);
    if (resolved.resource == nullptr) return;
    impl_->Native()->UpdateSubresource(resolved.resource, resolved.subresource, box, data, rowPitch, depthPitch);
}

bool RenderingContextGpu::CopyResource(IRenderResource* destination, uint32_t destinationLevel,
                                       IRenderResource* source, uint32_t sourceLevel) {
    if (impl_ == nullptr) return false;
    const ResolvedResource to = Resolve(destination, destinationLevel);
    const ResolvedResource from = Resolve(source, sourceLevel);
    if (to.resource == nullptr || from.resource == nullptr) return false;
    const uint32_t toSamples = SampleCountOf(to.resource);
    if (toSamples != SampleCountOf(from.resource)) return false;
    const bool buffers = to.resource->GetKind() == gpu::ObjectKind::kBuffer &&
                         from.resource->GetKind() == gpu::ObjectKind::kBuffer;
    if (toSamples != 1 && !buffers) return false;
    impl_->Native()->CopyResource(to.resource, from.resource);
    return true;
}

BlobObject* RenderingContextGpu::SaveTextureToMemory(uint32_t kind, IRenderResource* texture) {
    if (impl_ == nullptr || texture == nullptr) return nullptr;
    auto* pair = Ask<NativeViewPair>(texture, kTagNativeResource);
    if (pair == nullptr || pair->resource == nullptr) return nullptr;
    gpu::Device& device = *device_->GetNative();
    if (kind == 0) return SaveTgaToMemory(device, *impl_->Native(), pair->resource);
    if (kind == 1 || kind == 2 || kind == 3) return SaveImageToMemory(device, *impl_->Native(), pair->resource, kind);
    if (kind != 4) return nullptr;
    uint32_t viewFormat = 0;
    for (uint64_t tag : {kTagTextureView, kTagRenderTargetView, kTagDepthTargetView, kTagUnorderedAccessView}) {
        if (auto* view = Ask<gpu::View>(texture, tag)) {
            viewFormat = view->GetDesc().format;
            break;
        }
    }
    return SaveDdsToMemory(device, *impl_->Native(), pair->resource, viewFormat);
}

BlobObject* RenderingContextGpu::CopyTextureBytes(TextureBytes* out, IRenderResource* texture, uint32_t subresource,
                                                  uint8_t surfaceFormat) {
    if (impl_ == nullptr || texture == nullptr || out == nullptr) return nullptr;
    auto* pair = Ask<NativeViewPair>(texture, kTagNativeResource);
    if (pair == nullptr || pair->resource == nullptr) return nullptr;
    return ReadTextureBytes(*device_->GetNative(), *impl_->Native(), pair->resource, subresource, out,
                            GetSurfaceFormatInfo(surfaceFormat).resourceFormat);
}

void RenderingContextGpu::BeginQuery(gpu::Query* query) {
    if (impl_ != nullptr && query != nullptr) impl_->Native()->Begin(query);
}

void RenderingContextGpu::EndQuery(gpu::Query* query) {
    if (impl_ != nullptr && query != nullptr) impl_->Native()->End(query);
}

void RenderingContextGpu::SetPredication(gpu::Query* predicate, bool value) {
    if (impl_ != nullptr) impl_->Native()->SetPredication(predicate, value);
}

bool RenderingContextGpu::GetQueryData(gpu::Query* query, void* data, uint32_t size) {
    if (impl_ == nullptr || query == nullptr) return false;
    const int32_t result = impl_->Native()->GetData(query, data, size, 0);
    return gpu::IsOk(result) && result != gpu::kFalse;
}

void RenderingContextGpu::SetMarker(const char* name) {
    if (name == nullptr || impl_ == nullptr) return;
    if (GpuProfilerGpu* profiler = device_->Profiler()) profiler->RecordMarker(impl_->Native(), name);
    if (impl_->Native()->IsDeferred()) return;
    if (std::strcmp(name, ">FrameStart") == 0) {
        device_->Timer().BeginFrame();
    } else if (std::strcmp(name, ">FrameEnd") == 0) {
        device_->Timer().EndFrame();
    }
}

void RenderingContextGpu::FlushUploads(UploadList& list) {
    if (impl_ != nullptr) UploadBufferPool::FlushUploads(list, *impl_->Native());
}

bool RenderingContextGpu::CopyTarget(IRenderResource* source, uint32_t sourceLevel, IRenderResource* destination,
                                     uint32_t destinationLevel) {
    if (impl_ == nullptr) return false;
    const ResolvedResource from = Resolve(source, sourceLevel);
    const ResolvedResource to = Resolve(destination, destinationLevel);
    if (from.resource == nullptr || to.resource == nullptr) return false;
    const uint32_t fromSamples = SampleCountOf(from.resource);
    const uint32_t toSamples = SampleCountOf(to.resource);
    if (fromSamples == toSamples) {
        impl_->Native()->CopySubresourceRegion(to.resource, to.subresource, 0, 0, 0, from.resource, from.subresource,
                                               nullptr);
        return true;
    }
    if (toSamples == 1 && to.resource->GetKind() == gpu::ObjectKind::kTexture) {
        const auto* texture = static_cast<const gpu::Texture*>(to.resource);
        impl_->Native()->ResolveSubresource(to.resource, to.subresource, from.resource, from.subresource,
                                            texture->GetDesc().format);
        return true;
    }
    return false;
}

bool RenderingContextGpu::CopySubresourceRegion(IRenderResource* destination, uint32_t destinationLevel,
                                                const uint32_t* position, IRenderResource* source,
                                                uint32_t sourceLevel, const gpu::Box* box) {
    if (impl_ == nullptr) return false;
    const ResolvedResource to = Resolve(destination, destinationLevel);
    const ResolvedResource from = Resolve(source, sourceLevel);
    if (to.resource == nullptr || from.resource == nullptr) return false;
    const uint32_t samples = SampleCountOf(to.resource);
    const bool buffers = to.resource->GetKind() == gpu::ObjectKind::kBuffer &&
                         from.resource->GetKind() == gpu::ObjectKind::kBuffer;
    if (samples != SampleCountOf(from.resource) || (samples != 1 && !buffers)) return false;
    const uint32_t x = position != nullptr ? position[0] : 0;
    const uint32_t y = position != nullptr ? position[1] : 0;
    const uint32_t z = position != nullptr ? position[2] : 0;
    impl_->Native()->CopySubresourceRegion(to.resource, to.subresource, x, y, z, from.resource, from.subresource, box);
    return true;
}

void RenderingContextGpu::GenerateMips(IRenderResource* texture) {
    if (impl_ == nullptr) return;
    TextureViewGpu* object = AsTexture(texture);
    impl_->Native()->GenerateMips(object != nullptr ? object->GetBindableView() : nullptr);
}

RenderStateKey RenderingContextGpu::MergeKeys(const RenderStateKey& base, const uint64_t overrideMask[2],
                                              const RenderStateKey& programKey) {
    RenderStateKey merged;
    const uint64_t take0 = RenderStateKey::FieldMask0(programKey.word[0]) & ~RenderStateKey::FieldMask0(overrideMask[0]);
    merged.word[0] = (base.word[0] & RenderStateKey::FieldMask0(base.word[0]) & ~take0) | (programKey.word[0] & take0);
    if ((base.word[0] & (1ull << RenderStateKey::kStencilWordsMarker)) != 0) {
        const uint64_t take1 =
            RenderStateKey::FieldMask1(programKey.word[1]) & ~RenderStateKey::FieldMask1(overrideMask[1]);
        merged.word[1] =
            (base.word[1] & RenderStateKey::FieldMask1(base.word[1]) & ~take1) | (programKey.word[1] & take1);
    } else {
        merged.word[1] = programKey.word[1];
    }
    return merged;
}

void RenderingContextGpu::MergeProgramKey(const RenderStateKey& programKey) {
    if (impl_ == nullptr) return;
    DeviceRenderingStates& s = impl_->states;
    RenderStateKey& r = s.requested;
    r = MergeKeys(r, s.overrideMask, programKey);
    s.dirty |= kDirtyRasterBlend;
    s.blendEnabled = r.Get(RenderStateKey::kBlendEnable);
}

void RenderingContextGpu::BindProgramShaders(const ProgramShadersBinding* binding) {
    if (impl_ == nullptr) return;
    impl_->states.direct = binding != nullptr ? *binding : ProgramShadersBinding{};
    impl_->states.dirty |= kDirtyProgram;
}

const ProgramShadersBinding* RenderingContextGpu::GetProgramShadersBinding() const {
    return impl_ != nullptr ? &impl_->states.direct : nullptr;
}

void RenderingContextGpu::PurgeStateCaches() {
    ResetStream();
    UnbindAll();
    device_->PurgeStateCaches();
}

}  // namespace rk::vadrel::ImplGpu
