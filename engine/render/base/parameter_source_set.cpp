#include "engine/render/base/parameter_source_set.h"

#include <cstring>
#include <new>

#include "engine/render/base/render_allocator.h"

namespace rk::vadrel {
namespace {

bool IsBlock(const ParameterSourceDeclaration& declaration, uint32_t index) {
    return (declaration.types[index] & 0xF) == ParameterSourceDeclaration::kParameterBlock &&
           declaration.sources[index] != nullptr;
}

uint32_t CountBlocks(const ParameterSourceDeclaration& declaration) {
    uint32_t blocks = 0;
    for (uint32_t i = 0; i < declaration.count; ++i) blocks += IsBlock(declaration, i) ? 1 : 0;
    return blocks;
}

const ParameterLayout& LayoutOf(const ParameterSourceDeclaration& declaration, uint32_t index) {
    return *static_cast<const ParameterLayout*>(declaration.sources[index]);
}

}  // namespace

uint64_t ParameterSourceSet::ComputeSize(const ParameterSourceDeclaration& declaration) {
    const uint32_t blocks = CountBlocks(declaration);
    if (blocks == 0) return 0;
    uint64_t size = 8ull * declaration.count + kValueSetRecordBytes * blocks;
    for (uint32_t i = 0; i < declaration.count; ++i) {
        if (IsBlock(declaration, i)) size += ParameterLayout::GetTotalSize(LayoutOf(declaration, i));
    }
    if (declaration.wantBlockIndex) size += 2ull * blocks;
    return size;
}

ParameterSourceSet* ParameterSourceSet::Create(const ParameterSourceDeclaration& declaration) {
    const uint64_t header = (sizeof(ParameterSourceSet) + 15) / 16 * 16;
    const uint64_t size = ComputeSize(declaration);
    void* block = AllocateAligned(header + size, 16);
    if (block == nullptr) return nullptr;
    auto* set = new (block) ParameterSourceSet();
    (void)set->Build(static_cast<uint8_t*>(block) + header, declaration);
    return set;
}

uint64_t ParameterSourceSet::Build(void* memory, const ParameterSourceDeclaration& declaration) {
    ReleaseValueSets();
    const uint32_t blocks = CountBlocks(declaration);
    sourceCount_ = declaration.count;
    types_ = declaration.types;
    blockIndex_ = nullptr;
    if (blocks == 0) {
        sources_ = declaration.sources;
        blockCount_ = 0;
        return 0;
    }
    auto* base = static_cast<uint8_t*>(memory);
    auto** sources = reinterpret_cast<const void**>(base);
    valueSets_ = base + 8ull * declaration.count;
    uint64_t cursor = 8ull * declaration.count + kValueSetRecordBytes * blocks;
    uint32_t block = 0;
    for (uint32_t i = 0; i < declaration.count; ++i) {
        if (!IsBlock(declaration, i)) {
            sources[i] = declaration.sources[i];
            continue;
        }
        auto* set = new (valueSets_ + kValueSetRecordBytes * block++) ParameterValueSet();
        cursor += set->InitInPlace(base + cursor, LayoutOf(declaration, i), ParameterValueSet::kHoldsObjects);
        sources[i] = set;
    }
    blockCount_ = blocks;
    sources_ = sources;
    if (declaration.wantBlockIndex) {
        blockIndex_ = reinterpret_cast<uint16_t*>(base + cursor);
        uint32_t next = 0;
        for (uint32_t i = 0; i < declaration.count; ++i) {
            if (IsBlock(declaration, i)) blockIndex_[next++] = static_cast<uint16_t>(i);
        }
        cursor += 2ull * blocks;
    }
    return cursor;
}

ParameterValueSet* ParameterSourceSet::GetValueSet(uint32_t block) const {
    if (valueSets_ == nullptr || block >= blockCount_) return nullptr;
    return reinterpret_cast<ParameterValueSet*>(valueSets_ + kValueSetRecordBytes * block);
}

void ParameterSourceSet::ReleaseValueSets() {
    for (uint32_t i = 0; valueSets_ != nullptr && i < blockCount_; ++i) GetValueSet(i)->~ParameterValueSet();
    valueSets_ = nullptr;
}

}  // namespace rk::vadrel
