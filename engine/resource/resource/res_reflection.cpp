#include "engine/resource/resource/res_reflection.h"

namespace rk::fnd {
namespace {

const ResourceTypeInfo kResReflectionTypeInfo{"ResReflection", "ResReflection", sizeof(ResReflection),
                                 ResourceTypeInfo::kFlagBina, &CreateResourceObject<ResReflection>};

}  // namespace

const ResourceTypeInfo* ResReflection::GetTypeInfo() { return &kResReflectionTypeInfo; }

void ResReflection::OnLoad(void* data, uint64_t size, void* context) {
    (void)size;
    (void)context;
    loaded_ = data;
}

void ResReflection::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    loaded_ = nullptr;
}

void* ResReflection::GetData(const RflTypeRecord* type) const {
    (void)type;
    return override_ != nullptr ? override_ : loaded_;
}

void ResReflection::SetData(const RflTypeRecord* type, void* data) {
    overrideType_ = type;
    override_ = data;
}

}  // namespace rk::fnd
