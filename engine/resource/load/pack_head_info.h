#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/string/dynamic_string.h"
#include "engine/resource/container/pac_format.h"

namespace rk::fnd {

// What the head of a version '4' pack file says about its body: where it lies, how large it
// is stored and unpacked, how it is compressed (with the LZ4 chunk list), how long the head
// is, and the names of the split packs that hold the rest of its data.
struct PackHeadInfo {
    explicit PackHeadInfo(qel::fnd::IAllocator* allocator = nullptr)
        : allocator(allocator), chunks(allocator), splitNames(allocator) {}

    void Clear() {
        bodyOffset = 0;
        storedSize = 0;
        size = 0;
        compression = 0;
        chunkCount = 0;
        headSize = 0;
        chunks.Clear();
        splitNames.Clear();
    }

    qel::fnd::IAllocator* allocator;
    uint64_t bodyOffset = 0;
    uint64_t storedSize = 0;
    uint64_t size = 0;
    uint16_t compression = 0;
    int32_t chunkCount = 0;
    uint64_t headSize = 0;
    qel::ut::Array<PacChunk> chunks;
    qel::ut::Array<qel::ut::DynamicString> splitNames;
};

}  // namespace rk::fnd
