#include "engine/render/device/shader_object_gpu.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/render/base/chunk_reader.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/type_tag.h"
#include "engine/render/device/device_tags.h"

namespace rk::vadrel::ImplGpu {

namespace gpu = platform::gpu;

namespace {

// Diagnostics only: how many blocks of all shaders read so far had their reflection made
// into a table, and how many were skipped because their code repeats an earlier block's.
std::atomic<uint64_t> g_processedShaderVariants{0};
std::atomic<uint64_t> g_duplicateShaderVariants{0};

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

using GroupedEntries = std::vector<VariantBindingTable::GroupedEntry>;

void ReleaseEntries(GroupedEntries& entries) {
    for (VariantBindingTable::GroupedEntry& e : entries) e.entry.key->Release();
    entries.clear();
}

// One block's reflection list: u32 count, then per entry (group | kind << 8 | set << 16),
// register, offset, size and the name. False, holding nothing, when it runs past the chunk
// or a field does not fit its record.
bool ReadReflection(ChunkReader& reader, GroupedEntries* out) {
    uint32_t count = 0;
    if (!reader.ReadU32(&count) || count > reader.GetSize()) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t word = 0;
        uint32_t reg = 0;
        uint32_t offset = 0;
        uint32_t size = 0;
        const char* name = nullptr;
        if (!reader.ReadU32(&word) || !reader.ReadU32(&reg) || !reader.ReadU32(&offset) || !reader.ReadU32(&size) ||
            !reader.ReadString(&name) || reg > 0xFFFF || offset > 0xFFFF || size > 0xFFFF) {
            ReleaseEntries(*out);
            return false;
        }
        NameSymbolEntry* key = NameSymbolTable::Intern(name);
        if (key == nullptr) {
            ReleaseEntries(*out);
            return false;
        }
        BindingValue value;
        value.reg = static_cast<uint16_t>(reg);
        value.offset = static_cast<uint16_t>(offset);
        value.size = static_cast<uint16_t>(size);
        value.kind = static_cast<uint8_t>(word >> 8);
        value.set = static_cast<uint8_t>(word >> 16);
        out->push_back({word & 0xFF, {key, value}});
    }
    return true;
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

void ShaderObjectGpu::AdoptTables(std::vector<VariantBindingTable> tables, std::vector<uint16_t> tableOfBlock) {
    tables_ = std::move(tables);
    tableOfBlock_ = std::move(tableOfBlock);
}

const VariantBindingTable* ShaderObjectGpu::GetBlockBindingTable(uint16_t block) const {
    if (block >= tableOfBlock_.size()) return nullptr;
    const uint16_t table = tableOfBlock_[block];
    return table < tables_.size() ? &tables_[table] : nullptr;
}

const VariantBindingTable* ShaderObjectGpu::GetBindingTable(uint32_t mask) const {
    return GetBlockBindingTable(GetBlockIndex(mask));
}

int32_t ShaderObjectGpu::FindFlagBitById(const NameSymbolEntry* name) const {
    const auto found = std::lower_bound(flags_.begin(), flags_.end(), name, std::less<>());
    return found != flags_.end() && *found == name ? static_cast<int32_t>(found - flags_.begin()) : -1;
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

ShaderVariantCounters GetShaderVariantCounters() {
    return {g_processedShaderVariants.load(std::memory_order_relaxed),
            g_duplicateShaderVariants.load(std::memory_order_relaxed)};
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
    // A reflection section, when present, holds one list per block.
    std::vector<GroupedEntries> reflections;
    if (ok && reader.IsBefore(end)) {
        reflections.resize(blocks.size());
        for (size_t b = 0; ok && b < blocks.size(); ++b) ok = ReadReflection(reader, &reflections[b]);
    }
    if (!ok) {
        for (GroupedEntries& entries : reflections) ReleaseEntries(entries);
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
            for (GroupedEntries& entries : reflections) ReleaseEntries(entries);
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
    // One table per distinct shader, from the first block that made it; blocks whose
    // inputs lie alike share a table.
    std::vector<VariantBindingTable> tables;
    std::vector<uint16_t> tableOfShader(shaders.size(), ShaderObjectGpu::kNoBlock);
    for (size_t b = 0; b < reflections.size(); ++b) {
        const uint16_t shader = shaderOfBlock[b];
        if (shader == ShaderObjectGpu::kNoBlock || tableOfShader[shader] != ShaderObjectGpu::kNoBlock) {
            if (shader != ShaderObjectGpu::kNoBlock) g_duplicateShaderVariants.fetch_add(1, std::memory_order_relaxed);
            ReleaseEntries(reflections[b]);
            continue;
        }
        g_processedShaderVariants.fetch_add(1, std::memory_order_relaxed);
        VariantBindingTable table(std::move(reflections[b]));
        reflections[b].clear();
        uint16_t index = static_cast<uint16_t>(tables.size());
        for (size_t t = 0; t < tables.size(); ++t) {
            if (tables[t].SameAs(table)) index = static_cast<uint16_t>(t);
        }
        if (index == tables.size()) tables.push_back(std::move(table));
        tableOfShader[shader] = index;
    }
    auto* object = new ShaderObjectGpu(kind);
    if (object == nullptr) {
        ReleaseShaders(shaders);
        ReleaseFlags(flags);
        return nullptr;
    }
    object->AdoptTables(std::move(tables), std::move(tableOfShader));
    std::vector<ShaderObjectGpu::Flag> adopted;
    for (const ReadFlag& flag : sorted) adopted.push_back({flag.entry, flag.onByDefault});
    object->Adopt(std::move(adopted), std::move(variants), std::move(shaders));
    if (name != nullptr && name[0] != '\0') object->SetDebugName(name);
    return object;
}

}  // namespace rk::vadrel::ImplGpu
