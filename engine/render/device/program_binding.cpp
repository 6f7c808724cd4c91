#include "engine/render/device/program_binding.h"

#include <cstring>

#include "engine/render/device/device_tags.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/shader_object_gpu.h"

namespace rk::vadrel::ImplGpu {

namespace gpu = platform::gpu;

namespace {

constexpr uint32_t kProgramBindingCountsPerStage = 4;
constexpr uint64_t kCullBits = 0x3ull << 41;
constexpr uint64_t kCullMarker = 1ull << 43;
constexpr uint32_t kDirtyStateApplied = kDirtyDepthStencil | kDirtyRasterBlend;

uint64_t RoundUp8(uint64_t value) { return (value + 7) & ~uint64_t{7}; }

template <class T>
T ReadPointer(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

uint64_t ReadU64(const uint8_t* at) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | at[i];
    return value;
}

gpu::ShaderStage StageCode(uint32_t stage) { return static_cast<gpu::ShaderStage>(stage); }

}  // namespace

uint64_t ProgramBindingSize(uint32_t stageCount, uint32_t valueCount) {
    return kBindingHeaderBytes + 8ull * stageCount + RoundUp8(kProgramBindingCountsPerStage * stageCount) + 9ull * valueCount;
}

ProgramBindingView ReadProgramBinding(const uint8_t* blob) {
    ProgramBindingView view;
    if (blob == nullptr || blob[0] == 0) return view;
    view.valid = true;
    view.valueCount = static_cast<uint16_t>(blob[2] | (blob[3] << 8));
    view.state.word[0] = ReadU64(blob + 8);
    view.state.word[1] = ReadU64(blob + 16);
    view.stageMask = blob[24];
    view.stageCount = blob[25];
    view.shaders = blob + kBindingHeaderBytes;
    view.counts = view.shaders + 8ull * view.stageCount;
    view.values = view.counts + RoundUp8(kProgramBindingCountsPerStage * view.stageCount);
    view.slots = view.values + 8ull * view.valueCount;
    return view;
}

// Where the next stage reads in the blob.
struct RenderingContextGpu::BindingCursor {
    const ProgramBindingView* view;
    uint32_t value = 0;
    uint32_t stage = 0;
};

void RenderingContextGpu::BindStage(uint32_t stage, gpu::Shader* const* shaderOverride, BindingCursor& cursor) {
    const ProgramBindingView& view = *cursor.view;
    StageBindings& cache = impl_->states.stages[stage];
    gpu::DeviceContext* native = impl_->Native();
    const gpu::ShaderStage code = StageCode(stage);
    if (cursor.stage >= view.stageCount) return;
    const uint8_t* counts = view.counts + kProgramBindingCountsPerStage * cursor.stage;
    for (uint32_t run = 0; run < kProgramBindingCountsPerStage; ++run) {
        for (uint32_t i = 0; i < counts[run] && cursor.value < view.valueCount; ++i, ++cursor.value) {
            const uint32_t slot = view.slots[cursor.value];
            void* object = ReadPointer<void*>(view.values + 8ull * cursor.value);
            if (run == 1) {
                if (slot >= gpu::kShaderResourceSlots || cache.resources[slot] == object) continue;
                auto* resource = static_cast<gpu::ShaderResourceView*>(object);
                cache.resources[slot] = resource;
                native->SetShaderResources(code, slot, 1, &resource);
            } else if (run == 2) {
                if (slot >= gpu::kSamplerSlots || cache.samplers[slot] == object) continue;
                auto* sampler = static_cast<gpu::SamplerState*>(object);
                cache.samplers[slot] = sampler;
                native->SetSamplers(code, slot, 1, &sampler);
            } else {
                if (slot >= gpu::kConstantBufferSlots || cache.constantBuffers[slot] == object) continue;
                auto* buffer = static_cast<gpu::Buffer*>(object);
                cache.constantBuffers[slot] = buffer;
                native->SetConstantBuffers(code, slot, 1, &buffer);
            }
        }
    }
    gpu::Shader* shader = shaderOverride != nullptr ? *shaderOverride
                                                    : ReadPointer<gpu::Shader*>(view.shaders + 8ull * cursor.stage);
    if (cache.shader != shader) {
        native->SetShader(code, shader);
        cache.shader = shader;
    }
    ++cursor.stage;
}

void RenderingContextGpu::UnbindAbsentStages(uint8_t stageMask) {
    for (uint32_t stage = 0; stage < 3; ++stage) {
        StageBindings& cache = impl_->states.stages[stage];
        if ((stageMask & (1u << stage)) != 0 || cache.shader == nullptr) continue;
        impl_->Native()->SetShader(StageCode(stage), nullptr);
        cache.shader = nullptr;
    }
}

void RenderingContextGpu::BindStagesByMask(BindingCursor& cursor) {
    for (uint32_t stage = 0; stage < 3; ++stage) {
        if ((cursor.view->stageMask & (1u << stage)) != 0) BindStage(stage, nullptr, cursor);
    }
}

void RenderingContextGpu::BindOverrideStages(BindingCursor& cursor) {
    const ProgramShadersBinding& overrides = impl_->states.overrides;
    BindStage(kStageVertex, &overrides.vertexShader, cursor);
    if (overrides.pixelShader != nullptr && (cursor.view->stageMask & 0x2) != 0) {
        BindStage(kStagePixel, &overrides.pixelShader, cursor);
    }
}

void RenderingContextGpu::ApplyKeyNow(const RenderStateKey& key) {
    impl_->states.dirty &= ~kDirtyStateApplied;
    ApplyKey(key);
}

void RenderingContextGpu::SetInputLayoutIfChanged(gpu::InputLayout* layout) {
    if (layout == nullptr || layout == impl_->states.inputLayout) return;
    impl_->Native()->SetInputLayout(layout);
    impl_->states.inputLayout = layout;
}

void RenderingContextGpu::ApplyProgramBindingWithOptions(const ProgramBindingOptions& options) {
    if (impl_ == nullptr || options.binding == nullptr) return;
    const ProgramBindingView view = ReadProgramBinding(options.binding->blob);
    if (!view.valid) return;
    const DeviceRenderingStates& s = impl_->states;
    const bool mergeExtra = (options.flags & kBindingMergeExtraState) != 0 && options.extraState != nullptr;
    if ((options.flags & kBindingKeepRenderState) == 0 && (mergeExtra || view.state.word[0] != 0)) {
        RenderStateKey key = MergeKeys(s.requested, s.overrideMask, view.state);
        if (mergeExtra) key = MergeKeys(key, s.overrideMask, *options.extraState);
        ApplyKeyNow(key);
    }
    if ((options.flags & kBindingKeepInputLayout) == 0) SetInputLayoutIfChanged(options.binding->inputLayout);
    if ((options.flags & kBindingKeepStages) == 0) {
        SupersedeDirectProgram();
        BindingCursor cursor{&view};
        if ((options.flags & kBindingUseOverrideShaders) != 0) {
            BindOverrideStages(cursor);
        } else {
            BindStagesByMask(cursor);
        }
        UnbindAbsentStages(view.stageMask);
    }
}

void RenderingContextGpu::ApplyProgramBinding(const ProgramBinding& binding) {
    if (impl_ == nullptr) return;
    const ProgramBindingView view = ReadProgramBinding(binding.blob);
    if (!view.valid) return;
    const DeviceRenderingStates& s = impl_->states;
    SupersedeDirectProgram();
    BindingCursor cursor{&view};
    if (s.overrides.vertexShader != nullptr) {
        if (view.state.word[0] != 0 && (view.state.word[0] & kCullMarker) != 0) {
            // Only the blob's culling counts over the override shaders.
            RenderStateKey key = s.requested;
            key.word[0] = (key.word[0] & ~kCullBits) | (view.state.word[0] & kCullBits) | kCullMarker;
            ApplyKeyNow(key);
        }
        SetInputLayoutIfChanged(s.overrides.inputLayout != nullptr ? s.overrides.inputLayout : binding.inputLayout);
        BindOverrideStages(cursor);
    } else {
        if (view.state.word[0] != 0) ApplyKeyNow(MergeKeys(s.requested, s.overrideMask, view.state));
        SetInputLayoutIfChanged(binding.inputLayout);
        BindStagesByMask(cursor);
    }
    UnbindAbsentStages(view.stageMask);
}

// Shaders bound from a binding replace those of an earlier direct binding that has not
// reached the GPU yet; otherwise the next commit would put the direct ones back.
void RenderingContextGpu::SupersedeDirectProgram() {
    DeviceRenderingStates& s = impl_->states;
    if (s.program.program != nullptr) return;
    s.direct = ProgramShadersBinding{};
    s.dirty &= ~kDirtyProgram;
}

void RenderingContextGpu::BindProgramShaders(const ProgramShadersRecord* record) {
    if (impl_ == nullptr) return;
    DeviceRenderingStates& s = impl_->states;
    if (s.directRecord.kind == ProgramShadersRecord::kKindProgram) s.direct = ProgramShadersBinding{};
    s.directRecord = record != nullptr && record->kind == ProgramShadersRecord::kKindProgram ? *record
                                                                                             : ProgramShadersRecord{};
    if (s.directRecord.kind != ProgramShadersRecord::kKindProgram || s.directRecord.program == nullptr) return;
    auto* program = static_cast<ShaderProgramGpu*>(s.directRecord.program->QueryInterface(kTagShaderProgram));
    const ProgramPass* pass = program != nullptr ? program->GetPass(0) : nullptr;
    if (pass == nullptr) return;
    // Clearing the program and committing with no shaders kept unbinds what was set.
    s.direct = ProgramShadersBinding{};
    (void)SetShaderProgram(nullptr, nullptr, 0, 0);
    Commit();
    ResetStream();
    MergeProgramKey(pass->state);
    const ProgramStage* vertex = program->GetStage(*pass, kStageVertex);
    const ProgramStage* pixel = program->GetStage(*pass, kStagePixel);
    ProgramShadersBinding shaders;
    if (vertex != nullptr && vertex->shader != nullptr) shaders.vertexShader = vertex->shader->GetShader(vertex->defaultMask);
    if (pixel != nullptr && pixel->shader != nullptr && !pixel->variants.empty()) {
        shaders.pixelShader = pixel->shader->GetShader(pixel->defaultMask);
    }
    shaders.inputLayout = program->GetInputLayout();
    gpu::DeviceContext* native = impl_->Native();
    StageBindings& vertexCache = s.stages[kStageVertex];
    StageBindings& pixelCache = s.stages[kStagePixel];
    if (vertexCache.shader != shaders.vertexShader) {
        native->SetShader(gpu::ShaderStage::kVertex, shaders.vertexShader);
        vertexCache.shader = shaders.vertexShader;
    }
    if (pixelCache.shader != shaders.pixelShader) {
        native->SetShader(gpu::ShaderStage::kPixel, shaders.pixelShader);
        pixelCache.shader = shaders.pixelShader;
    }
    SetInputLayoutIfChanged(shaders.inputLayout);
    s.direct = shaders;
    Commit();
    ResetStream();
}

const ProgramShadersRecord* RenderingContextGpu::GetProgramShadersRecord() const {
    return impl_ != nullptr ? &impl_->states.directRecord : nullptr;
}

void RenderingContextGpu::SetOverrideShaders(const ProgramShadersBinding* overrides) {
    if (impl_ != nullptr) impl_->states.overrides = overrides != nullptr ? *overrides : ProgramShadersBinding{};
}

}  // namespace rk::vadrel::ImplGpu
