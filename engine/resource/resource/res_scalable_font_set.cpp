#include "engine/resource/resource/res_scalable_font_set.h"

#include "engine/resource/container/bina_file.h"
#include "engine/resource/container/byte_order.h"

namespace rk::fnd {
namespace {

const ResourceTypeInfo kResScalableFontSetTypeInfo{"ResScalableFontSet", "ResScalableFontSet", sizeof(ResScalableFontSet),
                                 ResourceTypeInfo::kFlagBina,
                                 &CreateResourceObject<ResScalableFontSet>};

}  // namespace

ResScalableFontSet::ResScalableFontSet(qel::fnd::IAllocator* allocator)
    : ManagedResource(allocator), kernings_(inlineKernings_, 0, kInlineKernings, allocator) {}

const ResourceTypeInfo* ResScalableFontSet::GetTypeInfo() { return &kResScalableFontSetTypeInfo; }

void ResScalableFontSet::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    header_ = nullptr;
    body_ = nullptr;
    blockSize_ = 0;
    void* block = data;
    uint64_t room = size;
    const BinaFile bina(data, size);
    if (bina.IsValid()) {
        block = bina.GetDataBlock(-1);
        room = bina.GetDataSize(-1);
    }
    if (block != nullptr && room >= kHeaderSize && LoadU32(block) == kTag) {
        header_ = block;
        body_ = static_cast<uint8_t*>(block) + kHeaderSize;
        blockSize_ = room;
    }
}

void ResScalableFontSet::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    header_ = nullptr;
    body_ = nullptr;
    blockSize_ = 0;
    kernings_.Clear();
}

void ResScalableFontSet::AddKerning(ResOpticalKerning* kerning) { kernings_.PushBack(kerning); }

void ResScalableFontSet::RemoveKerning(ResOpticalKerning* kerning) {
    while (kernings_.Remove(kerning)) {
    }
}

}  // namespace rk::fnd
