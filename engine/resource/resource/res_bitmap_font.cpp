#include "engine/resource/resource/res_bitmap_font.h"

#include "engine/resource/container/byte_order.h"

namespace rk::fnd {
namespace {

const ResourceTypeInfo kTypeInfo{"ResBitmapFont", "ResBitmapFont", sizeof(ResBitmapFont),
                                 ResourceTypeInfo::kFlagBina, &CreateResourceObject<ResBitmapFont>};

}  // namespace

const ResourceTypeInfo* ResBitmapFont::GetTypeInfo() { return &kTypeInfo; }

void ResBitmapFont::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    font_ = nullptr;
    if (data != nullptr && size >= 4 && LoadU32(data) == kTag) {
        font_ = data;
    }
}

void ResBitmapFont::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    font_ = nullptr;
}

}  // namespace rk::fnd
