#pragma once
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/core/memory/global_allocator.h"
#include "tools/pactool/pack_reader.h"

namespace fuzz {

// The engine reads containers in place from 64-byte aligned buffers it owns; every input is
// copied into one.
inline std::unique_ptr<pactool::AlignedBuffer> Copy(const uint8_t* data, size_t size) {
    auto buffer = std::make_unique<pactool::AlignedBuffer>(size);
    if (size != 0) std::memcpy(buffer->Data(), data, size);
    return buffer;
}

// Publishes a C-heap allocator as the process-wide default once.
inline qel::fnd::IAllocator* Heap() {
    static pactool::HeapAllocator heap;
    static rk::fnd::AllocatorHolder holder = [] {
        rk::fnd::AllocatorHolder h = &heap;
        return h;
    }();
    static const bool published = [] {
        rk::fnd::SetGlobalAllocatorHolder(&holder);
        return true;
    }();
    (void)published;
    return &heap;
}

}  // namespace fuzz
