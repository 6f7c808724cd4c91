#include "engine/resource/resource/res_raw_data.h"

namespace rk::fnd {
namespace {

const ResourceTypeInfo kTypeInfo{"ResPacGeneral", "ResRawData", sizeof(ResRawData), 0,
                                 &CreateResourceObject<ResRawData>};
const ResourceTypeInfo kVibrationHDTypeInfo{"ResVibrationHD", "ResVibrationHD", sizeof(ResRawData),
                                            ResourceTypeInfo::kFlagBina,
                                            &CreateResourceObject<ResRawData>};

}  // namespace

const ResourceTypeInfo* ResRawData::GetTypeInfo() { return &kTypeInfo; }
const ResourceTypeInfo* ResVibrationHD::GetTypeInfo() { return &kVibrationHDTypeInfo; }

}  // namespace rk::fnd
