#include "platform/gpu/gl/gl_context.h"

#include <algorithm>
#include <cstring>

#include "platform/gpu/command_list.h"
#include "platform/gpu/format_info.h"
#include "platform/gpu/gl/gl_formats.h"
#include "platform/gpu/gl/gl_state_codes.h"
#include "platform/gpu/gl/gl_texture_io.h"

namespace platform::gpu::gl {
namespace {

GLbitfield StageBit(ShaderStage stage) {
    switch (stage) {
    case ShaderStage::kVertex: return GL_VERTEX_SHADER_BIT;
    case ShaderStage::kPixel: return GL_FRAGMENT_SHADER_BIT;
    case ShaderStage::kCompute: return GL_COMPUTE_SHADER_BIT;
    }
    return 0;
}

const Texture* AsTexture(const Resource* resource) {
    return resource != nullptr && resource->GetKind() == ObjectKind::kTexture
               ? static_cast<const Texture*>(resource)
               : nullptr;
}

const Buffer* AsBuffer(const Resource* resource) {
    return resource != nullptr && resource->GetKind() == ObjectKind::kBuffer
               ? static_cast<const Buffer*>(resource)
               : nullptr;
}

}  // namespace

// Clears must reach every texel whatever scissor and write masks are set, as they do on
// the device this layer stands for; the previous GL state comes back afterwards. Only the
// settings that would hold the clear back are touched.
class GlContext::ClearScope {
public:
    explicit ClearScope(const ClearBlockers& held) : held_(held) {
        if (held_.scissor) glDisable(GL_SCISSOR_TEST);
        if (held_.colorMask != kColorWriteAll) glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (!held_.depthMask) glDepthMask(GL_TRUE);
        if (held_.stencilMask != 0xFF) glStencilMask(0xFF);
    }
    ~ClearScope() {
        if (held_.scissor) glEnable(GL_SCISSOR_TEST);
        if (held_.colorMask != kColorWriteAll) {
            glColorMaski(0, (held_.colorMask & 1) != 0, (held_.colorMask & 2) != 0, (held_.colorMask & 4) != 0,
                         (held_.colorMask & 8) != 0);
        }
        if (!held_.depthMask) glDepthMask(GL_FALSE);
        if (held_.stencilMask != 0xFF) glStencilMask(held_.stencilMask);
    }
    ClearScope(const ClearScope&) = delete;
    ClearScope& operator=(const ClearScope&) = delete;

private:
    ClearBlockers held_;
};

GlContext::GlContext(ObjectOwner* owner) : DeviceContext(owner) {}

GlContext::~GlContext() {
    ClearState();
    ForgetAppliedVertexInput();
    for (const Framebuffer& framebuffer : framebuffers_) glDeleteFramebuffers(1, &framebuffer.name);
    glDeleteFramebuffers(2, scratchFramebuffers_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgramPipelines(1, &pipeline_);
}

bool GlContext::Initialize() {
    glCreateProgramPipelines(1, &pipeline_);
    glBindProgramPipeline(pipeline_);
    glCreateVertexArrays(1, &vertexArray_);
    glCreateFramebuffers(2, scratchFramebuffers_);
    GLint bindings = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIB_BINDINGS, &bindings);
    vertexBindingCount_ = std::min(static_cast<uint32_t>(std::max(bindings, 0)), kVertexBufferSlots);
    // Upper-left origin and a zero-to-one depth range: textures hold their top row first
    // and clip space matches what the programs were written for.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glEnable(GL_FRAMEBUFFER_SRGB);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    // Strips cut at the all-ones index (0xFFFF for 16-bit indices, 0xFFFFFFFF for 32-bit)
    // on the device this layer stands for; without this the cut would be drawn as a vertex.
    glEnable(GL_PRIMITIVE_RESTART_FIXED_INDEX);
    SetDefaultStates();
    return glGetError() == GL_NO_ERROR;
}

void GlContext::SetDefaultStates() {
    SetRasterizerState(nullptr);
    SetDepthStencilState(nullptr, 0);
    SetBlendState(nullptr, nullptr, 0xFFFFFFFFu);
}

void GlContext::ForgetView(const View& view) {
    auto uses = [&view](const Framebuffer& framebuffer) {
        return std::find(std::begin(framebuffer.views), std::end(framebuffer.views), &view) !=
               std::end(framebuffer.views);
    };
    for (auto it = framebuffers_.begin(); it != framebuffers_.end();) {
        if (uses(*it)) {
            glDeleteFramebuffers(1, &it->name);
            it = framebuffers_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlContext::SetInputLayout(InputLayout* layout) {
    if (layout == layout_) return;
    AssignObject(layout_, layout);
    vertexInputDirty_ = true;
}

void GlContext::SetVertexBuffers(uint32_t startSlot, uint32_t count, Buffer* const* buffers,
                                 const uint32_t* strides, const uint32_t* offsets) {
    for (uint32_t i = 0; i < count && startSlot + i < kVertexBufferSlots; ++i) {
        VertexStream& stream = streams_[startSlot + i];
        Buffer* buffer = buffers != nullptr ? buffers[i] : nullptr;
        const uint32_t stride = strides != nullptr ? strides[i] : 0;
        const uint32_t offset = offsets != nullptr ? offsets[i] : 0;
        if (stream.buffer == buffer && stream.stride == stride && stream.offset == offset) continue;
        AssignObject(stream.buffer, buffer);
        stream.stride = stride;
        stream.offset = offset;
        vertexInputDirty_ = true;
    }
}

void GlContext::SetIndexBuffer(Buffer* buffer, Format format, uint32_t offset) {
    // The format and offset are read at the draw; only the buffer lives in the vertex array.
    indexFormat_ = format;
    indexOffset_ = offset;
    if (buffer == indexBuffer_) return;
    AssignObject(indexBuffer_, buffer);
    vertexInputDirty_ = true;
}

void GlContext::SetPrimitiveTopology(PrimitiveTopology topology) { topology_ = ToGlTopology(topology); }

void GlContext::SetShader(ShaderStage stage, Shader* shader) {
    // A bound object is kept alive by its slot, so the same pointer is the same GL name.
    Shader*& slot = shaders_[static_cast<uint32_t>(stage)];
    if (slot == shader) return;
    AssignObject(slot, shader);
    glUseProgramStages(pipeline_, StageBit(stage), shader != nullptr ? shader->handle : 0);
}

void GlContext::SetConstantBuffers(ShaderStage stage, uint32_t startSlot, uint32_t count,
                                   Buffer* const* buffers) {
    for (uint32_t i = 0; i < count && startSlot + i < kConstantBufferSlots; ++i) {
        Buffer* buffer = buffers != nullptr ? buffers[i] : nullptr;
        Buffer*& slot = constantBuffers_[static_cast<uint32_t>(stage)][startSlot + i];
        if (slot == buffer) continue;
        AssignObject(slot, buffer);
        glBindBufferBase(GL_UNIFORM_BUFFER, UniformBinding(stage, startSlot + i),
                         buffer != nullptr ? buffer->handle : 0);
    }
}

void GlContext::SetShaderResources(ShaderStage stage, uint32_t startSlot, uint32_t count,
                                   ShaderResourceView* const* views) {
    for (uint32_t i = 0; i < count && startSlot + i < kShaderResourceSlots; ++i) {
        ShaderResourceView* view = views != nullptr ? views[i] : nullptr;
        ShaderResourceView*& slot = resources_[static_cast<uint32_t>(stage)][startSlot + i];
        if (slot == view) continue;
        AssignObject(slot, view);
        glBindTextureUnit(TextureUnit(stage, startSlot + i), view != nullptr ? view->handle : 0);
    }
}

void GlContext::SetSamplers(ShaderStage stage, uint32_t startSlot, uint32_t count,
                            SamplerState* const* samplers) {
    for (uint32_t i = 0; i < count && startSlot + i < kSamplerSlots; ++i) {
        SamplerState* sampler = samplers != nullptr ? samplers[i] : nullptr;
        SamplerState*& slot = samplers_[static_cast<uint32_t>(stage)][startSlot + i];
        if (slot == sampler) continue;
        AssignObject(slot, sampler);
        glBindSampler(TextureUnit(stage, startSlot + i), sampler != nullptr ? sampler->handle : 0);
    }
}

void GlContext::SetRasterizerState(RasterizerState* state) {
    const RasterizerDesc desc = state != nullptr ? state->GetDesc() : RasterizerDesc{};
    if (appliedRasterizer_ == desc) return;
    ApplyRasterizer(desc);
    appliedRasterizer_ = desc;
}

void GlContext::ApplyRasterizer(const RasterizerDesc& desc) {
    const RasterizerDesc* old = appliedRasterizer_ ? &*appliedRasterizer_ : nullptr;
    auto changed = [old, &desc](auto member) { return old == nullptr || old->*member != desc.*member; };
    if (changed(&RasterizerDesc::fillMode)) {
        glPolygonMode(GL_FRONT_AND_BACK, desc.fillMode == FillMode::kWireframe ? GL_LINE : GL_FILL);
    }
    if (changed(&RasterizerDesc::cullMode)) {
        if (desc.cullMode == CullMode::kNone) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(desc.cullMode == CullMode::kFront ? GL_FRONT : GL_BACK);
        }
    }
    // Winding is judged on the screen with y pointing down, as the upper-left origin gives.
    if (changed(&RasterizerDesc::frontCounterClockwise)) glFrontFace(desc.frontCounterClockwise ? GL_CCW : GL_CW);
    if (changed(&RasterizerDesc::depthBias) || changed(&RasterizerDesc::slopeScaledDepthBias)) {
        if (desc.depthBias != 0 || desc.slopeScaledDepthBias != 0.0f) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(desc.slopeScaledDepthBias, static_cast<float>(desc.depthBias));
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }
    if (changed(&RasterizerDesc::depthClipEnable)) {
        if (desc.depthClipEnable) glDisable(GL_DEPTH_CLAMP); else glEnable(GL_DEPTH_CLAMP);
    }
    if (changed(&RasterizerDesc::scissorEnable)) {
        if (desc.scissorEnable) glEnable(GL_SCISSOR_TEST); else glDisable(GL_SCISSOR_TEST);
    }
    if (changed(&RasterizerDesc::multisampleEnable)) {
        if (desc.multisampleEnable) glEnable(GL_MULTISAMPLE); else glDisable(GL_MULTISAMPLE);
    }
}

void GlContext::SetViewports(uint32_t count, const Viewport* viewports) {
    for (uint32_t i = 0; i < count && i < kViewportSlots; ++i) {
        const Viewport& v = viewports[i];
        if (appliedViewports_[i] == v) continue;
        appliedViewports_[i] = v;
        glViewportIndexedf(i, v.topLeftX, v.topLeftY, v.width, v.height);
        glDepthRangeIndexed(i, v.minDepth, v.maxDepth);
    }
}

void GlContext::SetScissorRects(uint32_t count, const Rect* rects) {
    for (uint32_t i = 0; i < count && i < kViewportSlots; ++i) {
        const Rect& r = rects[i];
        if (appliedScissors_[i] == r) continue;
        appliedScissors_[i] = r;
        glScissorIndexed(i, r.left, r.top, std::max(r.right - r.left, 0), std::max(r.bottom - r.top, 0));
    }
}

void GlContext::SetBlendState(BlendState* state, const float blendFactor[4], uint32_t sampleMask) {
    BlendSettings wanted;
    wanted.desc = state != nullptr ? state->GetDesc() : BlendDesc{};
    if (!wanted.desc.independentBlendEnable) {
        std::fill(std::begin(wanted.desc.renderTarget) + 1, std::end(wanted.desc.renderTarget),
                  wanted.desc.renderTarget[0]);
        wanted.desc.independentBlendEnable = false;
    }
    static constexpr float kWhiteFactor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::copy_n(blendFactor != nullptr ? blendFactor : kWhiteFactor, 4, wanted.factor);
    wanted.sampleMask = sampleMask;
    if (appliedBlend_ == wanted) return;
    const BlendSettings* old = appliedBlend_ ? &*appliedBlend_ : nullptr;
    if (old == nullptr || !std::equal(std::begin(old->desc.renderTarget), std::end(old->desc.renderTarget),
                                      std::begin(wanted.desc.renderTarget))) {
        ApplyTargetBlend(wanted.desc);
    }
    if (old == nullptr || !std::equal(std::begin(old->factor), std::end(old->factor), std::begin(wanted.factor))) {
        glBlendColor(wanted.factor[0], wanted.factor[1], wanted.factor[2], wanted.factor[3]);
    }
    if (old == nullptr || old->desc.alphaToCoverageEnable != wanted.desc.alphaToCoverageEnable) {
        if (wanted.desc.alphaToCoverageEnable) glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE); else glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    }
    if (old == nullptr || old->sampleMask != sampleMask) {
        if (sampleMask != 0xFFFFFFFFu) {
            glEnable(GL_SAMPLE_MASK);
            glSampleMaski(0, sampleMask);
        } else {
            glDisable(GL_SAMPLE_MASK);
        }
    }
    appliedBlend_ = wanted;
}

// Targets that all blend alike are set by the calls that reach every draw buffer at once.
void GlContext::ApplyTargetBlend(const BlendDesc& desc) {
    const RenderTargetBlendDesc& first = desc.renderTarget[0];
    const bool uniform = std::all_of(std::begin(desc.renderTarget), std::end(desc.renderTarget),
                                     [&first](const RenderTargetBlendDesc& rt) { return rt == first; });
    if (uniform) {
        if (first.blendEnable) glEnable(GL_BLEND); else glDisable(GL_BLEND);
        glBlendFuncSeparate(ToGlBlend(first.srcBlend), ToGlBlend(first.destBlend), ToGlBlend(first.srcBlendAlpha),
                            ToGlBlend(first.destBlendAlpha));
        glBlendEquationSeparate(ToGlBlendOp(first.blendOp), ToGlBlendOp(first.blendOpAlpha));
        glColorMask((first.writeMask & 1) != 0, (first.writeMask & 2) != 0, (first.writeMask & 4) != 0,
                    (first.writeMask & 8) != 0);
        return;
    }
    for (uint32_t i = 0; i < kMaxRenderTargets; ++i) {
        const RenderTargetBlendDesc& rt = desc.renderTarget[i];
        if (rt.blendEnable) glEnablei(GL_BLEND, i); else glDisablei(GL_BLEND, i);
        glBlendFuncSeparatei(i, ToGlBlend(rt.srcBlend), ToGlBlend(rt.destBlend),
                             ToGlBlend(rt.srcBlendAlpha), ToGlBlend(rt.destBlendAlpha));
        glBlendEquationSeparatei(i, ToGlBlendOp(rt.blendOp), ToGlBlendOp(rt.blendOpAlpha));
        glColorMaski(i, (rt.writeMask & 1) != 0, (rt.writeMask & 2) != 0, (rt.writeMask & 4) != 0,
                     (rt.writeMask & 8) != 0);
    }
}

void GlContext::SetDepthStencilState(DepthStencilState* state, uint32_t stencilRef) {
    DepthStencilSettings wanted;
    wanted.desc = state != nullptr ? state->GetDesc() : DepthStencilDesc{};
    // Without the stencil test its other settings reach nothing, so they need not match.
    wanted.stencilRef = wanted.desc.stencilEnable ? stencilRef : 0;
    if (appliedDepthStencil_ == wanted) return;
    ApplyDepthStencil(wanted.desc, stencilRef);
    appliedDepthStencil_ = wanted;
}

void GlContext::ApplyDepthStencil(const DepthStencilDesc& desc, uint32_t stencilRef) {
    const DepthStencilDesc* old = appliedDepthStencil_ ? &appliedDepthStencil_->desc : nullptr;
    if (old == nullptr || old->depthEnable != desc.depthEnable) {
        if (desc.depthEnable) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
    }
    if (old == nullptr || old->depthWriteAll != desc.depthWriteAll) glDepthMask(desc.depthWriteAll ? GL_TRUE : GL_FALSE);
    if (old == nullptr || old->depthFunc != desc.depthFunc) glDepthFunc(ToGlComparison(desc.depthFunc));
    if (!desc.stencilEnable) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    const auto ref = static_cast<GLint>(stencilRef & 0xFF);
    glStencilFuncSeparate(GL_FRONT, ToGlComparison(desc.frontFace.func), ref, desc.stencilReadMask);
    glStencilFuncSeparate(GL_BACK, ToGlComparison(desc.backFace.func), ref, desc.stencilReadMask);
    glStencilOpSeparate(GL_FRONT, ToGlStencilOp(desc.frontFace.failOp),
                        ToGlStencilOp(desc.frontFace.depthFailOp), ToGlStencilOp(desc.frontFace.passOp));
    glStencilOpSeparate(GL_BACK, ToGlStencilOp(desc.backFace.failOp),
                        ToGlStencilOp(desc.backFace.depthFailOp), ToGlStencilOp(desc.backFace.passOp));
    glStencilMask(desc.stencilWriteMask);
    stencilWriteMask_ = desc.stencilWriteMask;
}

// What GL holds of the settings a clear must get past; the states are set from the start.
GlContext::ClearBlockers GlContext::HeldClearState() const {
    ClearBlockers held;
    held.scissor = appliedRasterizer_.has_value() && appliedRasterizer_->scissorEnable;
    held.colorMask = appliedBlend_.has_value() ? appliedBlend_->desc.renderTarget[0].writeMask : kColorWriteAll;
    held.depthMask = !appliedDepthStencil_.has_value() || appliedDepthStencil_->desc.depthWriteAll;
    held.stencilMask = stencilWriteMask_;
    return held;
}

void GlContext::SetRenderTargets(uint32_t count, RenderTargetView* const* views,
                                 DepthStencilView* depthView) {
    count = std::min(count, kMaxRenderTargets);
    RenderTargetView* wanted[kMaxRenderTargets] = {};
    if (views != nullptr) std::copy_n(views, count, wanted);
    if (count == targetCount_ && depthView == depthTarget_ &&
        std::equal(std::begin(wanted), std::end(wanted), std::begin(targets_))) {
        return;
    }
    for (uint32_t i = 0; i < kMaxRenderTargets; ++i) {
        AssignObject(targets_[i], i < count && views != nullptr ? views[i] : nullptr);
    }
    targetCount_ = count;
    AssignObject(depthTarget_, depthView);
    targetsDirty_ = true;
}

void GlContext::SetRenderTargetsAndUnorderedAccessViews(
    uint32_t count, RenderTargetView* const* views, DepthStencilView* depthView, uint32_t uavStart,
    uint32_t uavCount, UnorderedAccessView* const* uavs, const uint32_t* initialCounts) {
    SetRenderTargets(count, views, depthView);
    SetComputeUnorderedAccessViews(uavStart, uavCount, uavs, initialCounts);
}

void GlContext::SetComputeUnorderedAccessViews(uint32_t startSlot, uint32_t count,
                                               UnorderedAccessView* const* uavs,
                                               const uint32_t* initialCounts) {
    (void)initialCounts;
    for (uint32_t i = 0; i < count && startSlot + i < kUnorderedAccessSlots; ++i) {
        UnorderedAccessView* view = uavs != nullptr ? uavs[i] : nullptr;
        if (accessViews_[startSlot + i] == view) continue;
        AssignObject(accessViews_[startSlot + i], view);
        const GLuint unit = startSlot + i;
        const Texture* texture = view != nullptr ? AsTexture(view->GetResource()) : nullptr;
        if (texture != nullptr) {
            const ViewDesc& desc = view->GetDesc();
            const bool layered = desc.arraySize > 1 || texture->GetDesc().dimension == ResourceDimension::kTexture3D;
            glBindImageTexture(unit, texture->handle, static_cast<GLint>(desc.mostDetailedMip),
                               layered ? GL_TRUE : GL_FALSE, static_cast<GLint>(desc.firstArraySlice),
                               GL_READ_WRITE, ToGlFormat(desc.format != kFormatUnknown ? desc.format
                                                                                       : texture->GetDesc().format)
                                                  .internalFormat);
            continue;
        }
        glBindImageTexture(unit, 0, 0, GL_FALSE, 0, GL_READ_WRITE, GL_R32UI);
        const Buffer* buffer = view != nullptr ? AsBuffer(view->GetResource()) : nullptr;
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, unit, buffer != nullptr ? buffer->handle : 0);
    }
}

void GlContext::AttachView(GLuint framebuffer, GLenum attachment, const View& view) {
    const Texture* texture = AsTexture(view.GetResource());
    if (texture == nullptr) return;
    const ViewDesc& desc = view.GetDesc();
    // A view texture of its own starts at the viewed mip and slice.
    const bool ownTexture = view.auxHandle != 0;
    const GLint level = ownTexture ? 0 : static_cast<GLint>(desc.mostDetailedMip);
    const GLenum target = TextureTarget(texture->GetDesc());
    const bool layeredTexture = target != GL_TEXTURE_1D && target != GL_TEXTURE_2D &&
                                target != GL_TEXTURE_2D_MULTISAMPLE;
    if (layeredTexture && desc.arraySize == 1) {
        glNamedFramebufferTextureLayer(framebuffer, attachment, view.handle, level,
                                       ownTexture ? 0 : static_cast<GLint>(desc.firstArraySlice));
    } else {
        glNamedFramebufferTexture(framebuffer, attachment, view.handle, level);
    }
}

GLuint GlContext::FindFramebuffer(RenderTargetView* const* views, uint32_t count,
                                  DepthStencilView* depthView) {
    Framebuffer key;
    for (uint32_t i = 0; i < count; ++i) key.views[i] = views[i];
    key.views[kMaxRenderTargets] = depthView;
    for (const Framebuffer& framebuffer : framebuffers_) {
        if (std::equal(std::begin(key.views), std::end(key.views), std::begin(framebuffer.views))) {
            return framebuffer.name;
        }
    }
    glCreateFramebuffers(1, &key.name);
    GLenum drawBuffers[kMaxRenderTargets];
    for (uint32_t i = 0; i < count; ++i) {
        drawBuffers[i] = views[i] != nullptr ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
        if (views[i] != nullptr) AttachView(key.name, GL_COLOR_ATTACHMENT0 + i, *views[i]);
    }
    glNamedFramebufferDrawBuffers(key.name, static_cast<GLsizei>(count), drawBuffers);
    if (depthView != nullptr) {
        const Texture* texture = AsTexture(depthView->GetResource());
        const bool stencil = texture != nullptr && ToGlStorage(texture->GetDesc().format, kBindDepthStencil).stencil;
        AttachView(key.name, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, *depthView);
    }
    framebuffers_.push_back(key);
    return key.name;
}

void GlContext::ApplyRenderTargets() {
    if (!targetsDirty_) return;
    targetsDirty_ = false;
    if (targetCount_ == 0 && depthTarget_ == nullptr) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, FindFramebuffer(targets_, targetCount_, depthTarget_));
}

void GlContext::ApplyVertexInput() {
    if (!vertexInputDirty_) return;
    vertexInputDirty_ = false;
    const GLuint vertexArray = layout_ != nullptr ? layout_->handle : vertexArray_;
    // The layout is held while applied, so its array is never a deleted name reused.
    if (!vertexArrayKnown_ || layout_ != appliedLayout_) {
        // Another array holds bindings of its own, unknown here: all are set afresh.
        ForgetAppliedVertexInput();
        glBindVertexArray(vertexArray);
        AssignObject(appliedLayout_, layout_);
        vertexArrayKnown_ = true;
    }
    for (uint32_t slot = 0; slot < vertexBindingCount_; ++slot) {
        const VertexStream& stream = streams_[slot];
        VertexStream& applied = appliedStreams_[slot];
        const bool fresh = slot >= appliedStreamCount_;
        if (!fresh && applied.buffer == stream.buffer && applied.offset == stream.offset &&
            applied.stride == stream.stride) {
            continue;
        }
        glVertexArrayVertexBuffer(vertexArray, slot, stream.buffer != nullptr ? stream.buffer->handle : 0,
                                  stream.offset, static_cast<GLsizei>(stream.stride));
        AssignObject(applied.buffer, stream.buffer);
        applied.offset = stream.offset;
        applied.stride = stream.stride;
    }
    appliedStreamCount_ = vertexBindingCount_;
    if (!indexBufferKnown_ || appliedIndexBuffer_ != indexBuffer_) {
        glVertexArrayElementBuffer(vertexArray, indexBuffer_ != nullptr ? indexBuffer_->handle : 0);
        AssignObject(appliedIndexBuffer_, indexBuffer_);
        indexBufferKnown_ = true;
    }
}

void GlContext::ForgetAppliedVertexInput() {
    for (VertexStream& applied : appliedStreams_) {
        ReleaseObject(applied.buffer);
        applied = {};
    }
    appliedStreamCount_ = 0;
    ReleaseObject(appliedIndexBuffer_);
    indexBufferKnown_ = false;
    ReleaseObject(appliedLayout_);
    vertexArrayKnown_ = false;
}

void GlContext::PrepareDraw() {
    ApplyVertexInput();
    ApplyRenderTargets();
}

uint32_t GlContext::IndexSize() const { return indexFormat_ == kFormatR32Uint ? 4 : 2; }

void GlContext::Draw(uint32_t vertexCount, uint32_t startVertex) {
    PrepareDraw();
    glDrawArrays(topology_, static_cast<GLint>(startVertex), static_cast<GLsizei>(vertexCount));
}

void GlContext::DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex) {
    DrawIndexedInstanced(indexCount, 1, startIndex, baseVertex, 0);
}

void GlContext::DrawInstanced(uint32_t vertexCount, uint32_t instanceCount, uint32_t startVertex,
                              uint32_t startInstance) {
    PrepareDraw();
    glDrawArraysInstancedBaseInstance(topology_, static_cast<GLint>(startVertex),
                                      static_cast<GLsizei>(vertexCount),
                                      static_cast<GLsizei>(instanceCount), startInstance);
}

void GlContext::DrawIndexedInstanced(uint32_t indexCount, uint32_t instanceCount, uint32_t startIndex,
                                     int32_t baseVertex, uint32_t startInstance) {
    PrepareDraw();
    const uintptr_t offset = indexOffset_ + static_cast<uintptr_t>(startIndex) * IndexSize();
    glDrawElementsInstancedBaseVertexBaseInstance(
        topology_, static_cast<GLsizei>(indexCount), IndexSize() == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
        reinterpret_cast<const void*>(offset), static_cast<GLsizei>(instanceCount), baseVertex, startInstance);
}

void GlContext::DrawIndexedInstancedIndirect(Buffer* arguments, uint32_t offset) {
    if (arguments == nullptr) return;
    PrepareDraw();
    glBindBuffer(GL_DRAW_INDIRECT_BUFFER, arguments->handle);
    glDrawElementsIndirect(topology_, IndexSize() == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
}

void GlContext::DrawInstancedIndirect(Buffer* arguments, uint32_t offset) {
    if (arguments == nullptr) return;
    PrepareDraw();
    glBindBuffer(GL_DRAW_INDIRECT_BUFFER, arguments->handle);
    glDrawArraysIndirect(topology_, reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
}

void GlContext::Dispatch(uint32_t x, uint32_t y, uint32_t z) {
    glDispatchCompute(x, y, z);
    // What a dispatch writes is seen by every later command, as the device this layer
    // stands for orders them.
    glMemoryBarrier(GL_ALL_BARRIER_BITS);
}

void GlContext::ClearRenderTargetView(RenderTargetView* view, const float color[4]) {
    if (view == nullptr) return;
    RenderTargetView* views[1] = {view};
    const GLuint framebuffer = FindFramebuffer(views, 1, nullptr);
    const ClearScope scope(HeldClearState());
    glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, color);
}

void GlContext::ClearDepthStencilView(DepthStencilView* view, uint32_t flags, float depth, uint8_t stencil) {
    if (view == nullptr || (flags & (kClearDepth | kClearStencil)) == 0) return;
    const GLuint framebuffer = FindFramebuffer(nullptr, 0, view);
    const ClearScope scope(HeldClearState());
    if ((flags & kClearDepth) != 0 && (flags & kClearStencil) != 0) {
        glClearNamedFramebufferfi(framebuffer, GL_DEPTH_STENCIL, 0, depth, stencil);
    } else if ((flags & kClearDepth) != 0) {
        glClearNamedFramebufferfv(framebuffer, GL_DEPTH, 0, &depth);
    } else {
        const GLint value = stencil;
        glClearNamedFramebufferiv(framebuffer, GL_STENCIL, 0, &value);
    }
}

void GlContext::ClearUnorderedAccessViewUint(UnorderedAccessView* view, const uint32_t values[4]) {
    if (view == nullptr) return;
    if (const Texture* texture = AsTexture(view->GetResource())) {
        const GlFormat format = ToGlFormat(texture->GetDesc().format);
        if (format.integer) {
            glClearTexImage(texture->handle, static_cast<GLint>(view->GetDesc().mostDetailedMip),
                            GL_RGBA_INTEGER, GL_UNSIGNED_INT, values);
        } else {
            const float asFloat[4] = {static_cast<float>(values[0]), static_cast<float>(values[1]),
                                      static_cast<float>(values[2]), static_cast<float>(values[3])};
            glClearTexImage(texture->handle, static_cast<GLint>(view->GetDesc().mostDetailedMip), GL_RGBA,
                            GL_FLOAT, asFloat);
        }
    } else if (const Buffer* buffer = AsBuffer(view->GetResource())) {
        glClearNamedBufferData(buffer->handle, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, values);
    }
}

void GlContext::CopyResource(Resource* destination, Resource* source) {
    const Buffer* sourceBuffer = AsBuffer(source);
    const Buffer* destinationBuffer = AsBuffer(destination);
    if (sourceBuffer != nullptr && destinationBuffer != nullptr) {
        const uint32_t size = std::min(sourceBuffer->GetDesc().byteWidth, destinationBuffer->GetDesc().byteWidth);
        glCopyNamedBufferSubData(sourceBuffer->handle, destinationBuffer->handle, 0, 0, size);
        return;
    }
    const Texture* sourceTexture = AsTexture(source);
    const Texture* destinationTexture = AsTexture(destination);
    if (sourceTexture == nullptr || destinationTexture == nullptr) return;
    const uint32_t count = std::min(sourceTexture->GetSubresourceCount(), destinationTexture->GetSubresourceCount());
    for (uint32_t i = 0; i < count; ++i) {
        CopySubresourceRegion(destination, i, 0, 0, 0, source, i, nullptr);
    }
}

void GlContext::CopySubresourceRegion(Resource* destination, uint32_t destinationSubresource, uint32_t x,
                                      uint32_t y, uint32_t z, Resource* source, uint32_t sourceSubresource,
                                      const Box* box) {
    const Buffer* sourceBuffer = AsBuffer(source);
    const Buffer* destinationBuffer = AsBuffer(destination);
    if (sourceBuffer != nullptr && destinationBuffer != nullptr) {
        const uint32_t left = box != nullptr ? box->left : 0;
        const uint32_t right = box != nullptr ? box->right : sourceBuffer->GetDesc().byteWidth;
        if (right <= left || x + (right - left) > destinationBuffer->GetDesc().byteWidth) return;
        glCopyNamedBufferSubData(sourceBuffer->handle, destinationBuffer->handle, left, x, right - left);
        return;
    }
    const Texture* src = AsTexture(source);
    const Texture* dst = AsTexture(destination);
    if (src == nullptr || dst == nullptr) return;
    const SubresourceIndex s = SplitSubresource(*src, sourceSubresource);
    const SubresourceIndex d = SplitSubresource(*dst, destinationSubresource);
    Box region{0, 0, 0, src->MipWidth(s.mip), src->MipHeight(s.mip), src->MipDepth(s.mip)};
    if (box != nullptr) region = *box;
    if (region.right <= region.left || region.bottom <= region.top || region.back <= region.front) return;
    const bool source3D = src->GetDesc().dimension == ResourceDimension::kTexture3D;
    const bool destination3D = dst->GetDesc().dimension == ResourceDimension::kTexture3D;
    glCopyImageSubData(src->handle, TextureTarget(src->GetDesc()), static_cast<GLint>(s.mip),
                       static_cast<GLint>(region.left), static_cast<GLint>(region.top),
                       static_cast<GLint>(source3D ? region.front : s.slice), dst->handle,
                       TextureTarget(dst->GetDesc()), static_cast<GLint>(d.mip), static_cast<GLint>(x),
                       static_cast<GLint>(y), static_cast<GLint>(destination3D ? z : d.slice),
                       static_cast<GLsizei>(region.right - region.left),
                       static_cast<GLsizei>(region.bottom - region.top),
                       static_cast<GLsizei>(source3D ? region.back - region.front : 1));
}

void GlContext::ResolveSubresource(Resource* destination, uint32_t destinationSubresource, Resource* source,
                                   uint32_t sourceSubresource, Format format) {
    (void)format;
    const Texture* src = AsTexture(source);
    const Texture* dst = AsTexture(destination);
    if (src == nullptr || dst == nullptr) return;
    const SubresourceIndex s = SplitSubresource(*src, sourceSubresource);
    const SubresourceIndex d = SplitSubresource(*dst, destinationSubresource);
    glNamedFramebufferTextureLayer(scratchFramebuffers_[0], GL_COLOR_ATTACHMENT0, src->handle, 0,
                                   static_cast<GLint>(s.slice));
    if (TextureTarget(src->GetDesc()) == GL_TEXTURE_2D_MULTISAMPLE) {
        glNamedFramebufferTexture(scratchFramebuffers_[0], GL_COLOR_ATTACHMENT0, src->handle, 0);
    }
    if (TextureTarget(dst->GetDesc()) == GL_TEXTURE_2D) {
        glNamedFramebufferTexture(scratchFramebuffers_[1], GL_COLOR_ATTACHMENT0, dst->handle,
                                  static_cast<GLint>(d.mip));
    } else {
        glNamedFramebufferTextureLayer(scratchFramebuffers_[1], GL_COLOR_ATTACHMENT0, dst->handle,
                                       static_cast<GLint>(d.mip), static_cast<GLint>(d.slice));
    }
    const auto width = static_cast<GLint>(dst->MipWidth(d.mip));
    const auto height = static_cast<GLint>(dst->MipHeight(d.mip));
    const ClearScope scope(HeldClearState());
    glBlitNamedFramebuffer(scratchFramebuffers_[0], scratchFramebuffers_[1], 0, 0, width, height, 0, 0,
                           width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GlContext::UpdateSubresource(Resource* destination, uint32_t subresource, const Box* box,
                                  const void* data, uint32_t rowPitch, uint32_t depthPitch) {
    if (data == nullptr) return;
    if (const Buffer* buffer = AsBuffer(destination)) {
        const uint32_t left = box != nullptr ? box->left : 0;
        const uint32_t right = box != nullptr ? box->right : buffer->GetDesc().byteWidth;
        if (right <= left || right > buffer->GetDesc().byteWidth) return;
        glNamedBufferSubData(buffer->handle, left, right - left, data);
        return;
    }
    if (const Texture* texture = AsTexture(destination)) {
        if (subresource >= texture->GetSubresourceCount()) return;
        UploadSubresource(*texture, subresource, box, data, rowPitch, depthPitch);
    }
}

int32_t GlContext::Map(Resource* resource, uint32_t subresource, MapMode mode, uint32_t flags,
                       MappedSubresource* mapped) {
    (void)flags;
    if (resource == nullptr || mapped == nullptr) return kErrorInvalidArgument;
    *mapped = {};
    const bool reads = mode == MapMode::kRead || mode == MapMode::kReadWrite;
    if (const Buffer* buffer = AsBuffer(resource)) {
        const BufferDesc& desc = buffer->GetDesc();
        if (subresource != 0) return kErrorInvalidArgument;
        if (desc.usage == Usage::kDynamic && !reads) {
            GLbitfield access = GL_MAP_WRITE_BIT;
            access |= mode == MapMode::kWriteNoOverwrite ? GL_MAP_UNSYNCHRONIZED_BIT : GL_MAP_INVALIDATE_BUFFER_BIT;
            mapped->data = glMapNamedBufferRange(buffer->handle, 0, desc.byteWidth, access);
        } else if (desc.usage == Usage::kStaging) {
            resource->bytes.resize(desc.byteWidth);
            if (reads) glGetNamedBufferSubData(buffer->handle, 0, desc.byteWidth, resource->bytes.data());
            mapped->data = resource->bytes.data();
        } else {
            return kErrorInvalidArgument;
        }
        mapped->rowPitch = desc.byteWidth;
        mapped->depthPitch = desc.byteWidth;
        return mapped->data != nullptr ? kOk : kErrorFail;
    }
    const Texture* texture = AsTexture(resource);
    if (texture == nullptr || subresource >= texture->GetSubresourceCount()) return kErrorInvalidArgument;
    const TextureDesc& desc = texture->GetDesc();
    if (desc.usage != Usage::kStaging && !(desc.usage == Usage::kDynamic && !reads)) return kErrorInvalidArgument;
    const uint64_t size = SubresourceSize(*texture, subresource);
    resource->bytes.resize(size);
    if (reads) DownloadSubresource(*texture, subresource, resource->bytes.data(), size);
    const SubresourceIndex index = SplitSubresource(*texture, subresource);
    mapped->data = resource->bytes.data();
    mapped->rowPitch = static_cast<uint32_t>(RowPitch(desc.format, texture->MipWidth(index.mip)));
    mapped->depthPitch = mapped->rowPitch * RowCount(desc.format, texture->MipHeight(index.mip));
    staging_ = *mapped;
    // Writes go back at Unmap; a read-only map writes nothing back.
    staging_.depthPitch = reads && mode == MapMode::kRead ? 0 : mapped->depthPitch;
    return kOk;
}

void GlContext::Unmap(Resource* resource, uint32_t subresource) {
    if (resource == nullptr) return;
    if (const Buffer* buffer = AsBuffer(resource)) {
        if (buffer->GetDesc().usage == Usage::kDynamic) {
            glUnmapNamedBuffer(buffer->handle);
        } else if (buffer->GetDesc().usage == Usage::kStaging && !resource->bytes.empty()) {
            glNamedBufferSubData(buffer->handle, 0, buffer->GetDesc().byteWidth, resource->bytes.data());
        }
        return;
    }
    const Texture* texture = AsTexture(resource);
    if (texture == nullptr || subresource >= texture->GetSubresourceCount()) return;
    if (staging_.data == resource->bytes.data() && staging_.depthPitch != 0) {
        UploadSubresource(*texture, subresource, nullptr, resource->bytes.data(), staging_.rowPitch,
                          staging_.depthPitch);
    }
    staging_ = {};
}

void GlContext::GenerateMips(ShaderResourceView* view) {
    if (view != nullptr && view->handle != 0) glGenerateTextureMipmap(view->handle);
}

void GlContext::Begin(Query* query) {
    if (query == nullptr) return;
    query->ended = false;
    switch (query->GetDesc().kind) {
    case QueryKind::kOcclusion: glBeginQuery(GL_SAMPLES_PASSED, query->handle); break;
    case QueryKind::kOcclusionPredicate: glBeginQuery(GL_ANY_SAMPLES_PASSED, query->handle); break;
    default: break;
    }
}

void GlContext::End(Query* query) {
    if (query == nullptr) return;
    switch (query->GetDesc().kind) {
    case QueryKind::kOcclusion: glEndQuery(GL_SAMPLES_PASSED); break;
    case QueryKind::kOcclusionPredicate: glEndQuery(GL_ANY_SAMPLES_PASSED); break;
    case QueryKind::kTimestamp: glQueryCounter(query->handle, GL_TIMESTAMP); break;
    default: break;
    }
    query->ended = true;
}

int32_t GlContext::GetData(Query* query, void* data, uint32_t size, uint32_t flags) {
    (void)flags;
    if (query == nullptr || !query->ended) return kErrorInvalidArgument;
    const QueryKind kind = query->GetDesc().kind;
    if (kind == QueryKind::kEvent || kind == QueryKind::kTimestampDisjoint) {
        // GL timestamps count nanoseconds and a context never loses them.
        if (kind == QueryKind::kEvent && data != nullptr && size >= sizeof(uint32_t)) {
            const uint32_t done = 1;
            std::memcpy(data, &done, sizeof(done));
        }
        if (kind == QueryKind::kTimestampDisjoint && data != nullptr && size >= sizeof(TimestampDisjointData)) {
            const TimestampDisjointData result{1000000000ull, 0};
            std::memcpy(data, &result, sizeof(result));
        }
        return kOk;
    }
    GLuint available = 0;
    glGetQueryObjectuiv(query->handle, GL_QUERY_RESULT_AVAILABLE, &available);
    if (available == 0) return kFalse;
    GLuint64 value = 0;
    glGetQueryObjectui64v(query->handle, GL_QUERY_RESULT, &value);
    if (data == nullptr) return kOk;
    if (kind == QueryKind::kOcclusionPredicate) {
        if (size < sizeof(uint32_t)) return kErrorInvalidArgument;
        const uint32_t passed = value != 0 ? 1 : 0;
        std::memcpy(data, &passed, sizeof(passed));
    } else {
        if (size < sizeof(uint64_t)) return kErrorInvalidArgument;
        const uint64_t result = value;
        std::memcpy(data, &result, sizeof(result));
    }
    return kOk;
}

void GlContext::SetPredication(Query* predicate, bool value) {
    glEndConditionalRender();
    glGetError();  // ending without a conditional render in effect is allowed to complain
    if (predicate != nullptr) {
        // Drawing is skipped when the predicate equals `value`.
        glBeginConditionalRender(predicate->handle, value ? GL_QUERY_NO_WAIT_INVERTED : GL_QUERY_NO_WAIT);
    }
}

void GlContext::ClearState() {
    for (uint32_t stage = 0; stage < kStageCount; ++stage) {
        const auto s = static_cast<ShaderStage>(stage);
        SetShader(s, nullptr);
        SetConstantBuffers(s, 0, kConstantBufferSlots, nullptr);
        SetShaderResources(s, 0, kShaderResourceSlots, nullptr);
        SetSamplers(s, 0, kSamplerSlots, nullptr);
    }
    SetComputeUnorderedAccessViews(0, kUnorderedAccessSlots, nullptr, nullptr);
    SetInputLayout(nullptr);
    SetVertexBuffers(0, kVertexBufferSlots, nullptr, nullptr, nullptr);
    SetIndexBuffer(nullptr, kFormatUnknown, 0);
    topology_ = GL_TRIANGLES;
    SetRenderTargets(0, nullptr, nullptr);
    SetDefaultStates();
    ApplyVertexInput();
    ApplyRenderTargets();
}

void GlContext::Flush() { glFlush(); }

int32_t GlContext::FinishCommandList(bool restoreState, CommandList** list) {
    (void)restoreState;
    if (list != nullptr) *list = nullptr;
    return kErrorInvalidArgument;
}

void GlContext::ExecuteCommandList(CommandList* list, bool restoreState) {
    (void)restoreState;
    if (list == nullptr) return;
    // A list was recorded from the default state and leaves the default state behind.
    ClearState();
    list->Replay(*this);
    ClearState();
}

}  // namespace platform::gpu::gl
