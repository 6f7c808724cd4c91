#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/device/variant_binding_table.h"
#include "platform/gpu/gpu_device.h"

namespace rk::vadrel::ImplGpu {

enum class ShaderKind : uint32_t { kVertex = 0, kPixel = 1, kCompute = 2 };

// Every permutation of one shader: named on/off flags, a table from each combination of
// flags to one compiled block, and the blocks as GPU shaders. Bit k of a mask stands for
// the k-th flag in the order of the flags' interned name entries, which may differ between
// runs: flags are found by name, never by a fixed bit.
class ShaderObjectGpu final : public IRenderResource {
public:
    static constexpr uint32_t kMaxFlags = 16;
    static constexpr uint16_t kNoBlock = 0xFFFF;

    explicit ShaderObjectGpu(ShaderKind kind) : kind_(kind) {}
    ~ShaderObjectGpu() override;

    [[nodiscard]] void* QueryInterface(uint64_t tag) override;
    void SetDebugName(const char* name) override { name_.Set(name); }
    [[nodiscard]] const char* GetDebugName() const { return name_.text; }

    [[nodiscard]] ShaderKind GetShaderKind() const { return kind_; }
    [[nodiscard]] uint32_t GetFlagCount() const { return static_cast<uint32_t>(flags_.size()); }
    // Distinct shaders: blocks of identical code share one.
    [[nodiscard]] uint32_t GetBlockCount() const { return static_cast<uint32_t>(blocks_.size()); }
    [[nodiscard]] uint16_t GetDefaultMask() const { return defaultMask_; }
    // The mask bit of a flag, or -1 when the shader has no flag of that name.
    [[nodiscard]] int32_t FindFlagBit(const char* name) const;
    // The shader ordinal a combination selects, or kNoBlock (no block, or a block without code).
    [[nodiscard]] uint16_t GetBlockIndex(uint32_t mask) const;
    // The GPU shader of a combination; null when the combination has no block.
    [[nodiscard]] platform::gpu::Shader* GetShader(uint32_t mask) const;
    // Where a combination's block reads its named inputs; null when the container carried
    // no reflection or the combination has no block.
    [[nodiscard]] const VariantBindingTable* GetBindingTable(uint32_t mask) const;
    [[nodiscard]] const VariantBindingTable* GetBlockBindingTable(uint16_t block) const;
    // Distinct binding tables: blocks whose inputs lie alike share one.
    [[nodiscard]] uint32_t GetBindingTableCount() const { return static_cast<uint32_t>(tables_.size()); }
    // The flag names in bit order, and the bit of an interned name (-1 when absent).
    [[nodiscard]] NameSymbolEntry* GetFlagName(uint32_t bit) const {
        return bit < flags_.size() ? flags_[bit] : nullptr;
    }
    [[nodiscard]] int32_t FindFlagBitById(const NameSymbolEntry* name) const;

    // Reading side (the device's shader reader).
    struct Flag {
        NameSymbolEntry* entry;
        bool onByDefault;
    };
    void Adopt(std::vector<Flag> sortedFlags, std::vector<uint16_t> variants,
               std::vector<platform::gpu::Shader*> blocks);
    // One table index per block (kNoBlock: none) into the distinct tables.
    void AdoptTables(std::vector<VariantBindingTable> tables, std::vector<uint16_t> tableOfBlock);

private:
    ShaderKind kind_;
    std::vector<NameSymbolEntry*> flags_;  // sorted by entry address, one reference each
    uint16_t defaultMask_ = 0;
    std::vector<uint16_t> variants_;       // one per combination of sorted flags
    std::vector<platform::gpu::Shader*> blocks_;
    std::vector<VariantBindingTable> tables_;
    std::vector<uint16_t> tableOfBlock_;
    DebugName name_;
};

// Process-wide diagnostics of ReadShaderContainer: blocks whose reflection was read into a
// binding table, and blocks skipped because their code repeats an earlier block's.
struct ShaderVariantCounters {
    uint64_t processed = 0;
    uint64_t duplicates = 0;
};
[[nodiscard]] ShaderVariantCounters GetShaderVariantCounters();

// Reads a shader container ("RKVADREL" holding one "RVSHV001" or "RVSHV002" chunk) and
// makes the shader object with one GPU shader per block. Null when the container is
// malformed (a chunk missing, a read past the end, more flags than masks hold, a block
// length that cannot count itself or runs past the data, a reflection section that does
// not hold one list per block) or the device refuses a block.
[[nodiscard]] ShaderObjectGpu* ReadShaderContainer(platform::gpu::Device& device, ShaderKind kind,
                                                   const void* data, uint64_t size);

}  // namespace rk::vadrel::ImplGpu
