#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/parameter_value_set.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/base/render_state_key.h"
#include "engine/render/base/type_tag.h"
#include "engine/render/device/shader_object_gpu.h"
#include "platform/gpu/gpu_device.h"

namespace rk::vadrel::ImplGpu {

class RenderingDeviceGpu;
class BufferObjectGpu;

inline constexpr uint64_t kTagShaderProgram = MakeTypeTag("GPU_SHM0");
inline constexpr uint64_t kTagShaderProgramDraw = MakeTypeTag("GPU_SMM0");

// How a program's parameter set is kept up to date (low four bits of its flag word).
enum SetUpdateClass : uint32_t {
    kSetAsItStands = 0,  // read from the program as it stands
    kSetPerDraw = 1,     // supplied by each draw
    kSetPerInstance = 2,  // copied into each instance; its booleans switch flags per draw
    kSetStatic = 3,      // fixed: its booleans fix flags and its buffers are built once
};
inline constexpr uint32_t kSetClassMask = 0xF;
inline constexpr uint32_t kSetHoldObjects = 0x10;  // the program references the set's objects
inline constexpr uint32_t kSetPrivateCopy = 0x80;  // the program keeps its own copy
inline constexpr uint32_t kProgramMaxSets = 16;
inline constexpr uint32_t kProgramStageCount = 3;
inline constexpr uint16_t kNoVariant = 0xFFFF;

// A constant-buffer member computed from float4 parameters of the program's sets: the
// tokens of the fill templates' expressions (operands, operators, groups, an end token)
// over the named operands in order.
struct ProgramExpressionDesc {
    const NameSymbolEntry* target = nullptr;
    const uint8_t* tokens = nullptr;
    uint32_t tokenCount = 0;
    const NameSymbolEntry* const* operands = nullptr;
    uint32_t operandCount = 0;
};

// One pass: the shader of each stage (any may be absent), its render state, the program's
// sets it reads, in lookup order (the last to name a parameter wins), and its computed
// members.
struct ProgramPassDesc {
    ShaderObjectGpu* stages[kProgramStageCount] = {};
    RenderStateKey state;
    const uint16_t* sets = nullptr;
    uint32_t setCount = 0;
    const ProgramExpressionDesc* expressions = nullptr;
    uint32_t expressionCount = 0;
};

struct ShaderProgramDesc {
    const ProgramPassDesc* passes = nullptr;
    uint32_t passCount = 0;
    ParameterValueSet* const* sets = nullptr;  // absent entries allowed
    const uint32_t* setFlags = nullptr;
    uint32_t setCount = 0;
    // The vertex input of the program's drawing passes; none when count is 0.
    const platform::gpu::InputElementDesc* layout = nullptr;
    uint32_t layoutCount = 0;
};

// What one distinct shader variant of a stage binds: its constant buffers, each filled by
// a template ((template << 16) | register), and per resource group (textures, samplers,
// buffer objects) entries (set << 16) | (element << 8) | register, those of per-draw sets
// first.
struct ProgramVariant {
    uint16_t block = 0;
    std::vector<uint32_t> constantBuffers;
    std::vector<uint32_t> resources[3];
    uint16_t perDrawCount[3] = {};
};

// A stage of a pass: which flags the program fixes and to what, where the free flags'
// values come from per draw ((set << 16) | (element << 8) | flag bit, per-instance sources
// first), and the variant each packed permutation of the free flags selects.
struct ProgramStage {
    ShaderObjectGpu* shader = nullptr;
    uint16_t fixedMask = 0;
    uint16_t fixedValues = 0;
    uint16_t flagCount = 0;
    uint16_t freeCount = 0;
    uint16_t defaultMask = 0;  // fixed values and, at the free bits, the shader's defaults
    std::vector<uint32_t> dynamicSources;
    uint32_t perInstanceSourceCount = 0;
    std::vector<uint16_t> permutations;  // kNoVariant where the shader has no block
    std::vector<ProgramVariant> variants;
};

struct ProgramPass {
    RenderStateKey state;
    int32_t stages[kProgramStageCount] = {-1, -1, -1};  // indices into the program's stages
    uint32_t stageMask = 0;
    uint8_t kind = 3;
    uint8_t stageCount = 0;
};

// A constant buffer's fill template, shared by every variant that fills a buffer alike.
// Templates reading only static sets have their buffer built with the program.
struct ProgramTemplate {
    std::vector<uint8_t> bytes;
    BufferObjectGpu* built = nullptr;
    std::vector<uint16_t> sets;  // the set indices the template reads
    [[nodiscard]] uint16_t Flags() const;
};

// Shaders bound per pass to the parameter value sets that feed them, with everything a
// draw needs that does not change between draws worked out once.
class ShaderProgramGpu final : public IRenderResource {
public:
    ~ShaderProgramGpu() override;
    [[nodiscard]] void* QueryInterface(uint64_t tag) override;
    void SetDebugName(const char*) override {}

    [[nodiscard]] uint32_t GetPassCount() const { return static_cast<uint32_t>(passes_.size()); }
    [[nodiscard]] const ProgramPass* GetPass(uint32_t index) const {
        return index < passes_.size() ? &passes_[index] : nullptr;
    }
    [[nodiscard]] const ProgramStage* GetStage(const ProgramPass& pass, uint32_t stage) const;
    [[nodiscard]] uint32_t GetTemplateCount() const { return static_cast<uint32_t>(templates_.size()); }
    [[nodiscard]] const ProgramTemplate* GetTemplate(uint32_t index) const {
        return index < templates_.size() ? &templates_[index] : nullptr;
    }
    [[nodiscard]] uint32_t GetSetCount() const { return static_cast<uint32_t>(sets_.size()); }
    [[nodiscard]] const ParameterValueSet* const* GetSets() const { return sets_.data(); }
    [[nodiscard]] uint32_t GetSetClass(uint32_t set) const {
        return set < setFlags_.size() ? setFlags_[set] & kSetClassMask : 0;
    }
    [[nodiscard]] platform::gpu::InputLayout* GetInputLayout() const { return layout_; }

private:
    friend class ShaderProgramBuilder;
    ShaderProgramGpu() = default;

    std::vector<const ParameterValueSet*> sets_;
    std::vector<uint32_t> setFlags_;
    std::vector<ParameterValueSetObject*> privateCopies_;
    std::vector<IRenderResource*> heldObjects_;
    std::vector<ProgramTemplate> templates_;
    std::vector<ProgramStage> stages_;
    std::vector<ProgramPass> passes_;
    platform::gpu::InputLayout* layout_ = nullptr;
};

// Builds a program (reference count 0). Null when a set index is out of range, there are
// more sets than a draw can address, or memory or the device's buffers run out. Free-flag
// permutations the shader has no block for select no variant. An expression whose operands
// the sets do not all supply, or that cannot be encoded, is dropped.
[[nodiscard]] ShaderProgramGpu* BuildShaderProgram(RenderingDeviceGpu& device, const ShaderProgramDesc& desc);

}  // namespace rk::vadrel::ImplGpu
