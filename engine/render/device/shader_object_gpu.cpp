#include "engine/render/device/shader_object_gpu.h"

#include <algorithm>
#include <cstring>

#include "engine/render/base/chunk_reader.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/type_tag.h"
#include "engine/render/device/device_tags.h"

namespace rk::vadrel::ImplGpu {

namespace gpu = platform::gpu;

namespace {

struct KindTags {
    uint64_t kind;
    uint64_t native;
};

KindTags TagsOf(ShaderKind kind) {
    switch (kind) {
    case ShaderKind::kVertex: return {kTagVertexShader, MakeTypeTag("GPU_VSO0")};
    case ShaderKind::kPixel: return {kTagPixelShader, MakeTypeTag("GPU_PSO0")};
    case ShaderKind::kCompute: return {kTagComputeShader, MakeTypeTag("GPU_CSO0")};
    }
    return {0, 0};
}

gpu::ShaderStage StageOf(ShaderKind kind) {
    return kind == ShaderKind::kPixel ? gpu::ShaderStage::kPixel
           : kind == ShaderKind::kCompute ? gpu::ShaderStage::kCompute
                                          : gpu::ShaderStage::kVertex;
}

struct ReadFlag {
    NameSymbolEntry* entry;
    uint32_t fileIndex;
    bool onByDefault;
};

void ReleaseFlags(std::vector<ReadFlag>& flags) {
    for (ReadFlag& flag : flags) flag.entry->Release();
    flags.clear();
}

void ReleaseShaders(std::vector<gpu::Shader*>& shaders) {
    for (gpu::Shader*& shader : shaders) gpu::ReleaseObject(shader);
    shaders.clear();
}

}  // namespace

ShaderObjectGpu::~ShaderObjectGpu() {
    for (NameSymbolEntry* flag : flags_) flag->Release();
    ReleaseShaders(blocks_);
}

void* ShaderObjectGpu::QueryInterface(uint64_t tag) {
    const KindTags tags = TagsOf(kind_);
    if (tag == tags.kind || tag == tags.native) return this;
    if (tag == kTagDebugName) return name_.text;
    if (tag == kTagShaderContainer || tag == kTagShaderObject) return this;
    return nullptr;
}

void ShaderObjectGpu::Adopt(std::vector<Flag> sortedFlags, std::vector<uint16_t> variants,
                            std::vector<gpu::Shader*> blocks) {
    defaultMask_ = 0;
    for (size_t i = 0; i < sortedFlags.size(); ++i) {
        flags_.push_back(sortedFlags[i].entry);
        if (sortedFlags[i].onByDefault) defaultMask_ |= static_cast<uint16_t>(1u << i);
    }
    variants_ = std::move(variants);
    blocks_ = std::move(blocks);
}

int32_t ShaderObjectGpu::FindFlagBit(const char* name) const {
    NameSymbolEntry* entry = NameSymbolTable::Intern(name);
    if (entry == nullptr) return -1;
    const auto found = std::lower_bound(flags_.begin(), flags_.end(), entry, std::less<>());
    const int32_t bit = found != flags_.end() && *found == entry ? static_cast<int32_t>(found - flags_.begin()) : -1;
    entry->Release();
    return bit;
}

uint16_t ShaderObjectGpu::GetBlockIndex(uint32_t mask) const {
    return mask < variants_.size() ? variants_[mask] : kNoBlock;
}

gpu::Shader* ShaderObjectGpu::GetShader(uint32_t mask) const {
    const uint16_t block = GetBlockIndex(mask);
    return block != kNoBlock && block < blocks_.size() ? blocks_[block] : nullptr;
}

ShaderObjectGpu* ReadShaderContainer(gpu::Device& device, ShaderKind kind, const void* data, uint64_t size) {
    if (data == nullptr) return nullptr;
    ChunkReader reader;
    reader.Init(data, size);
    const char* name = nullptr;
    uint64_t end = 0;
    if (!reader.EnterChunk("RKVADREL", &end, &name)) return nullptr;
    uint32_t version = 1;
    if (!reader.EnterChunk("RVSHV001", &end, nullptr)) {
        if (!reader.EnterChunk("RVSHV002", &end, nullptr)) return nullptr;
        version = 2;
    }
    uint32_t flagCount = 0;
    if (!reader.ReadU32(&flagCount) || flagCount > ShaderObjectGpu::kMaxFlags) return nullptr;

    std::vector<ReadFlag> flags;
    for (uint32_t i = 0; i < flagCount; ++i) {
        uint32_t word = 0;
        const char* flagName = nullptr;
        NameSymbolEntry* entry = nullptr;
        if (!reader.ReadU32(&word) || !reader.ReadString(&flagName) ||
            (entry = NameSymbolTable::Intern(flagName)) == nullptr) {
            ReleaseFlags(flags);
            return nullptr;
        }
        flags.push_back({entry, i, (word & 1) != 0});
    }
    // Two flags of one name would make two bits mean the same thing.
    std::vector<ReadFlag> sorted = flags;
    std::sort(sorted.begin(), sorted.end(),
              [](const ReadFlag& a, const ReadFlag& b) { return std::less<>()(a.entry, b.entry); });
    const bool repeated = std::adjacent_find(sorted.begin(), sorted.end(), [](const ReadFlag& a, const ReadFlag& b) {
                              return a.entry == b.entry;
                          }) != sorted.end();
    uint32_t remap[ShaderObjectGpu::kMaxFlags] = {};
    for (uint32_t i = 0; i < sorted.size(); ++i) remap[sorted[i].fileIndex] = i;

    const uint32_t combinations = 1u << flagCount;
    std::vector<uint32_t> fileEntries(combinations);
    bool ok = !repeated;
    for (uint32_t j = 0; ok && j < combinations; ++j) {
        if (version == 1) {
            fileEntries[j] = j;
        } else {
            ok = reader.ReadU32(&fileEntries[j]);
        }
    }
    uint32_t blockCount = combinations;
    if (ok && version == 2) ok = reader.ReadU32(&blockCount);
    struct Block {
        const char* code;
        uint32_t size;
    };
    std::vector<Block> blocks;
    for (uint32_t b = 0; ok && b < blockCount; ++b) {
        uint32_t length = 0;
        // A block length counts its own 4 bytes and may not run past the data.
        ok = reader.ReadInnerSize(&length) && reader.GetSize() - reader.GetPosition() >= length;
        if (ok) {
            blocks.push_back({reinterpret_cast<const char*>(reader.GetCurrent()), length});
            reader.SetPosition(reader.GetPosition() + length);
        }
    }
    if (!ok) {
        ReleaseFlags(flags);
        return nullptr;
    }

    std::vector<uint16_t> variants(combinations, ShaderObjectGpu::kNoBlock);
    for (uint32_t j = 0; j < combinations; ++j) {
        uint32_t mask = 0;
        for (uint32_t k = 0; k < flagCount; ++k) {
            if ((j >> k) & 1) mask |= 1u << remap[k];
        }
        // Entries that name no block stay absent instead of indexing past the table.
        variants[mask] = fileEntries[j] < blocks.size() ? static_cast<uint16_t>(fileEntries[j]) : ShaderObjectGpu::kNoBlock;
    }
    // One GPU shader per distinct block: permutations whose blocks hold the same code share
    // it. An empty block is a variant without code, whose permutations answer none.
    std::vector<gpu::Shader*> shaders;
    std::vector<uint16_t> shaderOfBlock(blocks.size(), ShaderObjectGpu::kNoBlock);
    for (size_t b = 0; b < blocks.size(); ++b) {
        if (blocks[b].size == 0) continue;
        for (size_t earlier = 0; earlier < b; ++earlier) {
            if (blocks[earlier].size == blocks[b].size &&
                std::memcmp(blocks[earlier].code, blocks[b].code, blocks[b].size) == 0) {
                shaderOfBlock[b] = shaderOfBlock[earlier];
                break;
            }
        }
        if (shaderOfBlock[b] != ShaderObjectGpu::kNoBlock) continue;
        gpu::Shader* shader = nullptr;
        if (!gpu::IsOk(device.CreateShader(StageOf(kind), blocks[b].code, blocks[b].size, &shader))) {
            ReleaseShaders(shaders);
            ReleaseFlags(flags);
            return nullptr;
        }
        shaderOfBlock[b] = static_cast<uint16_t>(shaders.size());
        shaders.push_back(shader);
    }
    for (uint16_t& variant : variants) {
        if (variant != ShaderObjectGpu::kNoBlock) variant = shaderOfBlock[variant];
    }
    auto* object = new ShaderObjectGpu(kind);
    if (object == nullptr) {
        ReleaseShaders(shaders);
        ReleaseFlags(flags);
        return nullptr;
    }
    std::vector<ShaderObjectGpu::Flag> adopted;
    for (const ReadFlag& flag : sorted) adopted.push_back({flag.entry, flag.onByDefault});
    object->Adopt(std::move(adopted), std::move(variants), std::move(shaders));
    if (name != nullptr && name[0] != '\0') object->SetDebugName(name);
    return object;
}

}  // namespace rk::vadrel::ImplGpu
