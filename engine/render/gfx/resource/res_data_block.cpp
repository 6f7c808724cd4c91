#include "engine/render/gfx/resource/res_data_block.h"

#include <cstring>

#include "engine/resource/container/bina_file.h"
#include "engine/resource/resource/resource_type_info.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::gfnd {
namespace {

constexpr int32_t kDataBlockCopyAlignment = 16;
// Zero bytes the types fall back to; never written, so every resource may show them.
alignas(16) constexpr uint8_t kDataBlockZeroes[ResDataBlock::kLargestFallback] = {};

uint32_t DataBlockWord(const void* data, uint64_t index) {
    uint32_t word;
    std::memcpy(&word, static_cast<const uint8_t*>(data) + 4 * index, sizeof(word));
    return word;
}

}  // namespace

using Word = DataBlockRule::Word;
using Test = DataBlockRule::Test;
const DataBlockRule ResProbe::kRule{Word::Version, Test::Above, 1, 256, true};
const DataBlockRule ResDecalPointCloud::kRule{Word::Version, Test::Equal, 1, 0, true};
const DataBlockRule ResAtmosphericFog::kRule{Word::Version, Test::Equal, 1, 256, true};
const DataBlockRule ResDensityInstance::kRule{Word::Version, Test::Equal, 2, 88, true};
const DataBlockRule ResDensitySetting::kRule{Word::Version, Test::Equal, 7, 520, true};
const DataBlockRule ResDensityPointCloud::kRule{Word::Version, Test::Equal, 3, 32, true};
const DataBlockRule ResVertexLinkInfo::kRule{Word::First, Test::Equal, 0, 0, false};

#define FALLBLOCK_DATA_BLOCK_RECORD(ClassName, TypeName)                                                 \
    namespace {                                                                                          \
    const fnd::ResourceTypeInfo k##ClassName##Type{TypeName, TypeName, sizeof(ClassName),                \
                                                   fnd::ResourceTypeInfo::kFlagBina,                     \
                                                   &fnd::CreateResourceObject<ClassName>};               \
    fnd::ResourceTypeRegistration g_##ClassName##Registration{&k##ClassName##Type, nullptr};             \
    fnd::ResourceTypeRegistrationEntry g_##ClassName##Entry(g_##ClassName##Registration);                \
    }                                                                                                    \
    const fnd::ResourceTypeInfo* ClassName::GetTypeInfo() { return &k##ClassName##Type; }
FALLBLOCK_DATA_BLOCK_RECORD(ResProbe, "ResProbe")
FALLBLOCK_DATA_BLOCK_RECORD(ResDecalPointCloud, "ResDecalPointCloud")
FALLBLOCK_DATA_BLOCK_RECORD(ResAtmosphericFog, "ResAtmosphericFog")
FALLBLOCK_DATA_BLOCK_RECORD(ResDensityInstance, "ResDensityInstance")
FALLBLOCK_DATA_BLOCK_RECORD(ResDensitySetting, "ResDensitySetting")
FALLBLOCK_DATA_BLOCK_RECORD(ResDensityPointCloud, "ResDensityPointCloud")
FALLBLOCK_DATA_BLOCK_RECORD(ResVertexLinkInfo, "ResVertexLinkInfo")
#undef FALLBLOCK_DATA_BLOCK_RECORD

namespace {
const fnd::ResourceTypeInfo kTerrainMaterialType{"ResTerrainMaterial", "ResTerrainMaterial",
                                                 sizeof(ResDecalPointCloud), fnd::ResourceTypeInfo::kFlagBina,
                                                 &fnd::CreateResourceObject<ResDecalPointCloud>};
fnd::ResourceTypeRegistration g_terrainMaterialRegistration{&kTerrainMaterialType, nullptr};
fnd::ResourceTypeRegistrationEntry g_terrainMaterialEntry(g_terrainMaterialRegistration);
}  // namespace

const fnd::ResourceTypeInfo* GetTerrainMaterialTypeInfo() { return &kTerrainMaterialType; }

bool ResDataBlock::Passes(const DataBlockRule& rule, const void* data, uint64_t size) {
    const uint64_t index = rule.word == Word::First ? 0 : 1;
    if (data == nullptr || size < 4 * (index + 1)) return false;
    const uint32_t word = DataBlockWord(data, index);
    switch (rule.test) {
        case Test::Equal: return word == rule.value;
        case Test::AtLeast: return word >= rule.value;
        case Test::Above: return word > rule.value;
    }
    return false;
}

void ResDataBlock::Install(void* data, uint64_t size) {
    if (Passes(rule_, data, size)) {
        block_ = static_cast<uint8_t*>(data);
        blockSize_ = size;
        usingFallback_ = false;
        OnInstalled();
        return;
    }
    usingFallback_ = rule_.fallbackBytes != 0;
    block_ = usingFallback_ ? const_cast<uint8_t*>(kDataBlockZeroes) : nullptr;
    blockSize_ = rule_.fallbackBytes;
}

void ResDataBlock::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    Install(data, size);
}

void ResDataBlock::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
}

void ResDataBlock::OnReload(void* data, uint64_t size) {
    if (!rule_.reloads || data == nullptr || size == 0 || allocator_ == nullptr) return;
    void* copy = allocator_->Alloc(size, kDataBlockCopyAlignment);
    if (copy == nullptr) return;
    std::memcpy(copy, data, size);
    // New bytes arrive as a container; bytes that are none are taken as the block itself.
    void* block = copy;
    uint64_t blockSize = size;
    const fnd::BinaFile bina(copy, size);
    if (bina.IsValid() && bina.GetDataBlock(-1) != nullptr) {
        block = bina.GetDataBlock(-1);
        blockSize = bina.GetDataSize(-1);
    }
    if (!Passes(rule_, block, blockSize)) {
        allocator_->Free(copy);
        return;
    }
    FreeCopy();
    ownedCopy_ = copy;
    Install(block, blockSize);
}

bool ResDataBlock::RangeInBlock(const void* at, uint64_t bytes) const {
    const uint8_t* block = GetWritableBlock();
    if (block == nullptr || at == nullptr) return false;
    const auto begin = reinterpret_cast<uintptr_t>(block);
    const auto start = reinterpret_cast<uintptr_t>(at);
    return start >= begin && start - begin <= blockSize_ && bytes <= blockSize_ - (start - begin);
}

bool ResDataBlock::NameInBlock(const char* name) const {
    if (!RangeInBlock(name, 1)) return false;
    const uint64_t room = blockSize_ - static_cast<uint64_t>(reinterpret_cast<const uint8_t*>(name) - block_);
    return std::memchr(name, 0, room) != nullptr;
}

uint64_t ResDataBlock::ReadBlockPointer(uint64_t offset) const {
    uint64_t value = 0;
    if (GetWritableBlock() != nullptr && offset <= blockSize_ && blockSize_ - offset >= sizeof(value)) {
        std::memcpy(&value, block_ + offset, sizeof(value));
    }
    return value;
}

uint32_t ResDataBlock::ReadBlockWord(uint64_t offset) const {
    uint32_t value = 0;
    if (GetWritableBlock() != nullptr && offset <= blockSize_ && blockSize_ - offset >= sizeof(value)) {
        std::memcpy(&value, block_ + offset, sizeof(value));
    }
    return value;
}

void ResDataBlock::FreeCopy() {
    if (ownedCopy_ != nullptr && allocator_ != nullptr) allocator_->Free(ownedCopy_);
    ownedCopy_ = nullptr;
}

}  // namespace rk::gfnd
