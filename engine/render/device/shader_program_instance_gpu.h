#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/device/shader_program_gpu.h"

namespace rk::vadrel::ImplGpu {

// A program bound for one material: its own copies of the program's per-instance sets,
// which the owner changes, and constant buffers built once for the templates that read
// only sets the owner has declared baked (settled) or static ones.
class ShaderProgramInstanceGpu final : public RefCountObject {
public:
    // A new instance (count 0) holding a reference on the program; null when memory runs out.
    [[nodiscard]] static ShaderProgramInstanceGpu* Create(ShaderProgramGpu& program);
    ~ShaderProgramInstanceGpu() override;

    [[nodiscard]] const ShaderProgramGpu& GetProgram() const { return *program_; }
    // The set a draw of this instance reads: the instance's copy for per-instance sets, the
    // program's own otherwise.
    [[nodiscard]] const ParameterValueSet* GetSet(uint32_t set) const;
    // The instance's copy of a per-instance set, or null for other sets.
    [[nodiscard]] ParameterValueSet* GetOwnSet(uint32_t set) const;
    // Declares a per-instance set baked or not and builds or drops the buffers of the
    // templates that become (or stop being) bakeable. Returns how many changed; 0 for a
    // set that is not per instance or already in the state asked for.
    uint32_t SetParameterSetBaked(RenderingDeviceGpu& device, uint32_t set, bool bake);
    // The buffer the instance built for a template, or null.
    [[nodiscard]] BufferObjectGpu* GetBakedBuffer(uint32_t templateIndex) const {
        return templateIndex < baked_.size() ? baked_[templateIndex] : nullptr;
    }

private:
    explicit ShaderProgramInstanceGpu(ShaderProgramGpu& program);
    [[nodiscard]] bool Bakeable(const ProgramTemplate& fill) const;
    [[nodiscard]] BufferObjectGpu* Bake(RenderingDeviceGpu& device, const ProgramTemplate& fill) const;

    ShaderProgramGpu* program_;
    std::vector<ParameterValueSetObject*> copies_;  // per set; null except per-instance sets
    std::vector<BufferObjectGpu*> baked_;           // per template
    uint32_t bakedSets_ = 0;
};

}  // namespace rk::vadrel::ImplGpu
