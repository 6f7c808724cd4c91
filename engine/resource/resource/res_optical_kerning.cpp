#include "engine/resource/resource/res_optical_kerning.h"

namespace rk::fnd {
namespace {

const ResourceTypeInfo kTypeInfo{"ResOpticalKerning", "ResOpticalKerning", sizeof(ResOpticalKerning), ResourceTypeInfo::kFlagBina,
                                 &CreateResourceObject<ResOpticalKerning>};

const ResourceTypeInfo kVibrationTypeInfo{"ResVibration", "ResVibration", sizeof(ResOpticalKerning),
                                          ResourceTypeInfo::kFlagBina,
                                          &CreateResourceObject<ResOpticalKerning>};

}  // namespace

const ResourceTypeInfo* ResVibration::GetTypeInfo() { return &kVibrationTypeInfo; }

const ResourceTypeInfo* ResOpticalKerning::GetTypeInfo() { return &kTypeInfo; }

void ResOpticalKerning::OnLoad(void* data, uint64_t size, void* context) {
    (void)size;
    (void)context;
    loaded_ = data;
}

void ResOpticalKerning::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    loaded_ = nullptr;
}

}  // namespace rk::fnd
