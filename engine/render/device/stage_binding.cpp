// The shader program side of the rendering context: binding a program with its value sets,
// and the commit that brings each shader stage up to date before a draw.
#include <algorithm>

#include "engine/render/device/constant_buffer_fill.h"
#include "engine/render/device/device_object_gpu.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/device_tags.h"
#include "engine/render/device/rendering_context_gpu.h"

namespace rk::vadrel::ImplGpu {

namespace gpu = platform::gpu;

namespace {

constexpr uint32_t kAllClasses = 0xFFFF;
// Mode -1 refreshes every set that is not supplied per draw.
constexpr uint32_t kNotPerDrawClasses = 0xFFFF & ~(1u << kSetPerDraw);
constexpr uint32_t kProgramWork = 0x78080000;
constexpr int32_t kRefreshMode = -1;
constexpr uint32_t kFlagPositions = 16;

gpu::ShaderStage NativeStage(uint32_t stage) {
    return stage == kStagePixel ? gpu::ShaderStage::kPixel
           : stage == kStageCompute ? gpu::ShaderStage::kCompute
                                    : gpu::ShaderStage::kVertex;
}

void SetMaskBit(uint16_t& mask, uint32_t bit, bool on) {
    if (bit >= kFlagPositions) return;
    if (on) {
        mask = static_cast<uint16_t>(mask | (1u << bit));
    } else {
        mask = static_cast<uint16_t>(mask & ~(1u << bit));
    }
}

gpu::Buffer* NativeConstantBuffer(IRenderResource* object) {
    auto* native = object != nullptr ? static_cast<NativeBuffer*>(object->QueryInterface(kTagNativeConstantBuffer))
                                     : nullptr;
    return native != nullptr ? native->buffer : nullptr;
}

// The binding-table group a stream record of a kind is looked up in.
uint32_t StreamGroup(uint32_t kind) {
    switch (kind) {
    case kStreamFlag: return kBindingBooleans;
    case kStreamVectorsAlt: return kBindingVectors;
    case kStreamVectors: return kBindingConstants;
    case kStreamTexture: return kBindingTextures;
    default: return kBindingSamplers;
    }
}

}  // namespace

void RenderingContextGpu::ReleaseProgram() {
    ShaderProgramState& state = impl_->states.program;
    if (state.program != nullptr) state.program->Release();
    state = ShaderProgramState{};
}

bool RenderingContextGpu::SetShaderProgram(ShaderProgramGpu* program, const ParameterValueSet* const* sets,
                                           uint32_t count, int32_t mode) {
    if (impl_ == nullptr) return false;
    DeviceRenderingStates& s = impl_->states;
    if (mode == kRefreshMode) {
        s.dirty |= kDirtyRefreshParameters;
        return true;
    }
    if (program == nullptr) {
        if (s.program.program != nullptr) s.dirty |= kDirtyProgram;
        ReleaseProgram();
        return true;
    }
    if (count > kMaxDrawSets || (count != 0 && sets == nullptr) || program->GetPassCount() == 0) return false;
    ShaderProgramState next;
    next.setCount = program->GetSetCount();
    uint32_t supplied = 0;
    for (uint32_t i = 0; i < next.setCount; ++i) {
        next.sets[i] = program->GetSets()[i];
        if (program->GetSetClass(i) != kSetPerDraw) continue;
        if (supplied >= count || sets[supplied] == nullptr) return false;
        next.sets[i] = sets[supplied++];
    }
    program->AddRef();
    ReleaseProgram();
    next.program = program;
    s.program = next;
    s.dirty |= kDirtyNamedParameters | kDirtyProgram;
    MergeProgramKey(program->GetPass(0)->state);
    return true;
}

bool RenderingContextGpu::SetShaderProgramPass(uint32_t pass) {
    if (impl_ == nullptr) return false;
    ShaderProgramState& state = impl_->states.program;
    if (state.program == nullptr || pass >= state.program->GetPassCount()) return false;
    if (state.passIndex != pass) {
        state.passIndex = pass;
        impl_->states.dirty |= kDirtyProgram;
        MergeProgramKey(state.program->GetPass(pass)->state);
    }
    return true;
}

void RenderingContextGpu::CommitProgram() {
    DeviceRenderingStates& s = impl_->states;
    if ((s.dirty & kProgramWork) == 0) return;
    const ShaderProgramGpu& program = *s.program.program;
    const ProgramPass* pass = program.GetPass(s.program.passIndex);
    if (pass == nullptr) return;
    const bool programChanged = (s.dirty & kDirtyProgram) != 0;
    const uint32_t filter = (s.dirty & kDirtyRefreshParameters) != 0 ? kNotPerDrawClasses : kAllClasses;
    uint16_t masks[3] = {};
    bool changed[3] = {};
    for (uint32_t stage = 0; stage < 3; ++stage) {
        const ProgramStage* record = program.GetStage(*pass, stage);
        if (record == nullptr) continue;
        masks[stage] = ChoosePermutation(*record);
        changed[stage] = programChanged || masks[stage] != impl_->stream->stages[stage].permutationMask ||
                         s.program.stages[stage].variant == nullptr;
    }
    for (uint32_t stage = 0; stage < 3; ++stage) {
        const ProgramStage* record = program.GetStage(*pass, stage);
        if (record == nullptr) continue;
        if (changed[stage]) {
            ApplyStage(stage, *record, masks[stage]);
        } else {
            UpdateStageParameters(stage, filter);
        }
    }
}

// The stage's default flags, switched by its flag sources in the bound sets, then by the
// draw's own flag settings.
uint16_t RenderingContextGpu::ChoosePermutation(const ProgramStage& record) const {
    const ShaderProgramState& state = impl_->states.program;
    uint16_t mask = record.defaultMask;
    for (uint32_t source : record.dynamicSources) {
        const uint32_t set = source >> 16;
        const ParameterValueSet* values = set < state.setCount ? state.sets[set] : nullptr;
        if (values != nullptr) SetMaskBit(mask, source & 0xFF, values->GetBool((source >> 8) & 0xFF) != 0);
    }
    StreamCursor cursor;
    StreamRecordView record_;
    while (impl_->stream->Next(cursor, &record_)) {
        if (record_.kind != kStreamFlag) continue;
        const int32_t bit = record.shader->FindFlagBitById(record_.name);
        if (bit >= 0) SetMaskBit(mask, static_cast<uint32_t>(bit), record_.flag != 0);
    }
    return mask;
}

void RenderingContextGpu::ApplyStage(uint32_t stage, const ProgramStage& record, uint16_t mask) {
    DeviceRenderingStates& s = impl_->states;
    ProgramStageApply& apply = s.program.stages[stage];
    apply = ProgramStageApply{};
    impl_->stream->stages[stage].permutationMask = mask;
    const uint16_t packed = PackPermutation(record.fixedMask, mask);
    const uint16_t variant = packed < record.permutations.size() ? record.permutations[packed] : kNoVariant;
    gpu::Shader* shader = nullptr;
    if (variant != kNoVariant) {
        apply.variant = &record.variants[variant];
        apply.table = record.shader->GetBindingTable(mask);
        shader = record.shader->GetShader(mask);
        FillStageBuffers(stage, kAllClasses);
        BindStageResources(stage, kAllClasses);
        ApplyStreamValues(stage);
        UploadStage(stage);
    }
    StageBindings& cache = s.stages[stage];
    if (cache.shader != shader) {
        impl_->Native()->SetShader(NativeStage(stage), shader);
        cache.shader = shader;
    }
    if (stage == kStageVertex) SetInputLayoutIfChanged(s.program.program->GetInputLayout());
}

void RenderingContextGpu::UpdateStageParameters(uint32_t stage, uint32_t classFilter) {
    if (impl_->states.program.stages[stage].variant == nullptr) return;
    FillStageBuffers(stage, classFilter);
    BindStageResources(stage, classFilter);
    ApplyStreamValues(stage);
    UploadStage(stage);
}

// Runs the fill template of every constant buffer whose sources the filter names; buffers
// built with the program are bound as they are.
void RenderingContextGpu::FillStageBuffers(uint32_t stage, uint32_t classFilter) {
    const ShaderProgramState& state = impl_->states.program;
    ProgramStageApply& apply = impl_->states.program.stages[stage];
    StageState& staging = impl_->stream->stages[stage];
    const FillSources sources{state.sets, state.setCount};
    for (uint32_t word : apply.variant->constantBuffers) {
        const uint32_t reg = word & 0xFFFF;
        const ProgramTemplate* fill = state.program->GetTemplate(word >> 16);
        if (fill == nullptr || reg >= kStageRegisterCount) continue;
        if (fill->built != nullptr) {
            apply.bound[reg] = fill->built->GetBuffer();
            continue;
        }
        const uint32_t size =
            std::min(ComputeFillSize(fill->bytes.data(), fill->bytes.size(), sources), kStagingBytes);
        staging.inUseMask = static_cast<uint16_t>(staging.inUseMask | (1u << reg));
        staging.highWater[reg] = static_cast<uint16_t>(std::max<uint32_t>(staging.highWater[reg], size));
        if ((fill->Flags() & classFilter) == 0 && fill->Flags() != 0) continue;
        FillConstantBuffer(fill->bytes.data(), fill->bytes.size(), staging.staging[reg], kStagingBytes, sources);
        staging.uploadMask = static_cast<uint16_t>(staging.uploadMask | (1u << reg));
    }
}

void RenderingContextGpu::BindStageResources(uint32_t stage, uint32_t classFilter) {
    const ShaderProgramState& state = impl_->states.program;
    ProgramStageApply& apply = impl_->states.program.stages[stage];
    for (uint32_t group = 0; group < 3; ++group) {
        for (uint32_t word : apply.variant->resources[group]) {
            const uint32_t set = word >> 16;
            const uint32_t element = (word >> 8) & 0xFF;
            const uint32_t reg = word & 0xFF;
            const ParameterValueSet* values = set < state.setCount ? state.sets[set] : nullptr;
            if (values == nullptr || ((classFilter >> state.program->GetSetClass(set)) & 1) == 0) continue;
            const auto slot = static_cast<int32_t>(stage);
            if (group == 0) {
                SetShaderResource(slot, reg, values->GetTexture(element), true);
            } else if (group == 1) {
                SetSampler(slot, reg, values->GetSamplerDesc(element), true);
            } else if (reg < kStageRegisterCount) {
                apply.bound[reg] = NativeConstantBuffer(values->GetBufferObject(element));
            }
        }
    }
}

// The draw's named values: constants go into the staging areas where the variant's block
// reads them, textures and samplers to their registers. Names the block lacks are ignored.
void RenderingContextGpu::ApplyStreamValues(uint32_t stage) {
    const VariantBindingTable* table = impl_->states.program.stages[stage].table;
    if (table == nullptr) return;
    StageState& staging = impl_->stream->stages[stage];
    StreamCursor cursor;
    StreamRecordView record;
    while (impl_->stream->Next(cursor, &record)) {
        const BindingValue* value = table->Find(StreamGroup(record.kind), record.name);
        if (value == nullptr) continue;
        const auto slot = static_cast<int32_t>(stage);
        if (record.kind == kStreamTexture) {
            SetShaderResource(slot, value->reg, record.texture, true);
            continue;
        }
        if (record.kind == kStreamSampler) {
            SetSampler(slot, value->reg, &record.sampler, true);
            continue;
        }
        const void* data = record.kind == kStreamFlag ? static_cast<const void*>(&record.flag) : record.vectors;
        const uint32_t length = record.kind == kStreamFlag ? 4 : record.count * 16;
        if (value->reg >= kStageRegisterCount || !staging.WriteStaging(value->reg, value->offset, data, length)) {
            continue;
        }
        staging.inUseMask = static_cast<uint16_t>(staging.inUseMask | (1u << value->reg));
        staging.highWater[value->reg] =
            static_cast<uint16_t>(std::max<uint32_t>(staging.highWater[value->reg], value->offset + length));
    }
}

// Every constant buffer the block reads gets either the buffer bound whole or the stage's
// own buffer with the staging area's bytes; only bindings that change reach the GPU.
void RenderingContextGpu::UploadStage(uint32_t stage) {
    ProgramStageApply& apply = impl_->states.program.stages[stage];
    StageState& staging = impl_->stream->stages[stage];
    StageBindings& cache = impl_->states.stages[stage];
    gpu::DeviceContext* native = impl_->Native();
    const uint16_t used = apply.table != nullptr ? apply.table->GetBufferRegisterMask() : 0;
    for (uint32_t reg = 0; reg < kStageRegisterCount; ++reg) {
        if (((used >> reg) & 1) == 0) continue;
        gpu::Buffer* buffer = apply.bound[reg];
        if (buffer == nullptr) {
            buffer = OwnStageBuffer(staging, reg);
            const uint32_t bytes = std::max<uint32_t>((staging.highWater[reg] + 15u) & ~15u, 16u);
            if (buffer != nullptr && (((staging.uploadMask >> reg) & 1) != 0 || cache.constantBuffers[reg] != buffer)) {
                const gpu::Box box{0, 0, 0, std::min(bytes, kStagingBytes), 1, 1};
                native->UpdateSubresource(buffer, 0, &box, staging.staging[reg], 0, 0);
            }
        }
        if (cache.constantBuffers[reg] != buffer) {
            native->SetConstantBuffers(NativeStage(stage), reg, 1, &buffer);
            cache.constantBuffers[reg] = buffer;
        }
    }
    staging.inUseMask = 0;
    staging.uploadMask = 0;
    std::fill(std::begin(staging.highWater), std::end(staging.highWater), uint16_t{0});
}

gpu::Buffer* RenderingContextGpu::OwnStageBuffer(StageState& staging, uint32_t reg) {
    gpu::Buffer*& buffer = staging.constantBuffers[reg];
    if (buffer == nullptr && device_ != nullptr && device_->GetNative() != nullptr) {
        gpu::BufferDesc desc;
        desc.byteWidth = kStagingBytes;
        desc.bindFlags = gpu::kBindConstantBuffer;
        if (!gpu::IsOk(device_->GetNative()->CreateBuffer(desc, nullptr, &buffer))) buffer = nullptr;
    }
    return buffer;
}

}  // namespace rk::vadrel::ImplGpu
