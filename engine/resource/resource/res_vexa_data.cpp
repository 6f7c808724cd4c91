#include "engine/resource/resource/res_vexa_data.h"

namespace rk::fnd {
namespace {

const ResourceTypeInfo kResVexaDataTypeInfo{"ResVexaData", "ResVexaData", sizeof(ResVexaData),
                                 ResourceTypeInfo::kFlagBina, &CreateResourceObject<ResVexaData>};

}  // namespace

const ResourceTypeInfo* ResVexaData::GetTypeInfo() { return &kResVexaDataTypeInfo; }

void ResVexaData::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    (void)unused_;
    data_ = data;
    dataAgain_ = data;
    size_ = static_cast<uint32_t>(size);
}

}  // namespace rk::fnd
