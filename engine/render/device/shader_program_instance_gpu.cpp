#include "engine/render/device/shader_program_instance_gpu.h"

#include <algorithm>

#include "engine/render/device/constant_buffer_fill.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/device_types.h"
#include "engine/render/device/rendering_device_gpu.h"

namespace rk::vadrel::ImplGpu {

namespace {

constexpr uint32_t kMinimumBake = 32;
// Templates an instance may bake read per-instance sets and no per-draw or program sets.
constexpr uint16_t kNotBakeableClasses = (1u << kSetAsItStands) | (1u << kSetPerDraw);

}  // namespace

ShaderProgramInstanceGpu::ShaderProgramInstanceGpu(ShaderProgramGpu& program) : program_(&program) {
    program.AddRef();
}

ShaderProgramInstanceGpu* ShaderProgramInstanceGpu::Create(ShaderProgramGpu& program) {
    auto* instance = new ShaderProgramInstanceGpu(program);
    if (instance == nullptr) return nullptr;
    instance->copies_.assign(program.GetSetCount(), nullptr);
    instance->baked_.assign(program.GetTemplateCount(), nullptr);
    for (uint32_t i = 0; i < program.GetSetCount(); ++i) {
        const ParameterValueSet* set = program.GetSets()[i];
        if (program.GetSetClass(i) != kSetPerInstance || set == nullptr || !set->HasBlock()) continue;
        instance->copies_[i] = ParameterValueSet::Create(set->AsLayout(), set->GetFlags());
        if (instance->copies_[i] == nullptr) {
            instance->DestroyThis();
            return nullptr;
        }
        instance->copies_[i]->AddRef();
    }
    return instance;
}

ShaderProgramInstanceGpu::~ShaderProgramInstanceGpu() {
    for (BufferObjectGpu* buffer : baked_) {
        if (buffer != nullptr) buffer->Release();
    }
    for (ParameterValueSetObject* copy : copies_) {
        if (copy != nullptr) copy->Release();
    }
    program_->Release();
}

const ParameterValueSet* ShaderProgramInstanceGpu::GetSet(uint32_t set) const {
    if (set < copies_.size() && copies_[set] != nullptr) return &copies_[set]->Set();
    return set < program_->GetSetCount() ? program_->GetSets()[set] : nullptr;
}

ParameterValueSet* ShaderProgramInstanceGpu::GetOwnSet(uint32_t set) const {
    return set < copies_.size() && copies_[set] != nullptr ? &copies_[set]->Set() : nullptr;
}

bool ShaderProgramInstanceGpu::Bakeable(const ProgramTemplate& fill) const {
    for (uint16_t set : fill.sets) {
        const bool baked = set < 32 && ((bakedSets_ >> set) & 1) != 0;
        if (!baked && program_->GetSetClass(set) != kSetStatic) return false;
    }
    return true;
}

BufferObjectGpu* ShaderProgramInstanceGpu::Bake(RenderingDeviceGpu& device, const ProgramTemplate& fill) const {
    std::vector<const ParameterValueSet*> sets(program_->GetSetCount());
    for (uint32_t i = 0; i < sets.size(); ++i) sets[i] = GetSet(i);
    const FillSources sources{sets.data(), static_cast<uint32_t>(sets.size())};
    const uint32_t size = std::max(ComputeFillSize(fill.bytes.data(), fill.bytes.size(), sources), kMinimumBake);
    std::vector<uint8_t> image((size + 15u) & ~15u, 0);
    FillConstantBuffer(fill.bytes.data(), fill.bytes.size(), image.data(), static_cast<uint32_t>(image.size()),
                       sources);
    BufferDesc desc;
    desc.size = static_cast<uint32_t>(image.size());
    desc.initialData = reinterpret_cast<uintptr_t>(image.data());
    desc.bindFlags = kEngineBindConstantBuffer;
    desc.usage = kEngineUsageImmutable;
    BufferObjectGpu* buffer = device.CreateConstantBuffer(desc);
    if (buffer != nullptr) buffer->AddRef();
    return buffer;
}

uint32_t ShaderProgramInstanceGpu::SetParameterSetBaked(RenderingDeviceGpu& device, uint32_t set, bool bake) {
    if (set >= program_->GetSetCount() || set >= 32 || program_->GetSetClass(set) != kSetPerInstance) return 0;
    const bool baked = ((bakedSets_ >> set) & 1) != 0;
    if (baked == bake) return 0;
    bakedSets_ = bake ? bakedSets_ | (1u << set) : bakedSets_ & ~(1u << set);
    uint32_t changed = 0;
    for (uint32_t t = 0; t < program_->GetTemplateCount(); ++t) {
        const ProgramTemplate& fill = *program_->GetTemplate(t);
        const uint16_t classes = fill.Flags() & kSetClassMask;
        if ((classes & kNotBakeableClasses) != 0 || (classes & (1u << kSetPerInstance)) == 0) continue;
        const bool bakeable = Bakeable(fill);
        if (bakeable && baked_[t] == nullptr) {
            baked_[t] = Bake(device, fill);
            if (baked_[t] != nullptr) ++changed;
        } else if (!bakeable && baked_[t] != nullptr) {
            baked_[t]->Release();
            baked_[t] = nullptr;
            ++changed;
        }
    }
    return changed;
}

}  // namespace rk::vadrel::ImplGpu
