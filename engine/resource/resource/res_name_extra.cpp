#include "engine/resource/resource/res_name_extra.h"

#include "engine/resource/container/byte_order.h"

namespace rk::fnd {
namespace {

const ResourceTypeInfo kResNameExtraTypeInfo{"ResNameExtra", "ResNameExtra", sizeof(ResNameExtra),
                                 ResourceTypeInfo::kFlagBina, &CreateResourceObject<ResNameExtra>};

}  // namespace

const ResourceTypeInfo* ResNameExtra::GetTypeInfo() { return &kResNameExtraTypeInfo; }

void ResNameExtra::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    // The header word is read only when the bytes hold it.
    if (data != nullptr && size >= 8 && LoadU32(static_cast<uint8_t*>(data) + 4) == kVersionedHeaderWord) {
        payload_ = static_cast<uint8_t*>(data) + 8;
        SetData(payload_);
        return;
    }
    payload_ = GetData();
}

}  // namespace rk::fnd
