#include "engine/render/gfx/resource/res_shader_list.h"

#include <cstring>

#include "engine/resource/resource/resource_type_info.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::gfnd {
namespace {

const fnd::ResourceTypeInfo kResShaderListType{"ResShaderList", "ResShaderList", sizeof(ResShaderList),
                                               fnd::ResourceTypeInfo::kFlagBina,
                                               &fnd::CreateResourceObject<ResShaderList>};
fnd::ResourceTypeRegistration g_resShaderListRegistration{&kResShaderListType, nullptr};
fnd::ResourceTypeRegistrationEntry g_resShaderListEntry(g_resShaderListRegistration);

template <class T>
T ReadShaderListWord(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// The table and its names must lie inside the loaded bytes: a damaged file must not send
// the reads elsewhere.
bool ShaderListRangeInside(const uint8_t* block, uint64_t size, const void* at, uint64_t bytes) {
    const auto begin = reinterpret_cast<uintptr_t>(block);
    const auto start = reinterpret_cast<uintptr_t>(at);
    return start >= begin && start - begin <= size && bytes <= size - (start - begin);
}

bool ShaderListNameInside(const uint8_t* block, uint64_t size, const char* name) {
    if (!ShaderListRangeInside(block, size, name, 1)) return false;
    const uint64_t room = size - static_cast<uint64_t>(reinterpret_cast<const uint8_t*>(name) - block);
    return std::memchr(name, 0, room) != nullptr;
}

}  // namespace

const fnd::ResourceTypeInfo* ResShaderList::GetTypeInfo() { return &kResShaderListType; }

void ResShaderList::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    body_ = nullptr;
    names_.Clear();
    const auto* block = static_cast<const uint8_t*>(data);
    if (block == nullptr || size < kMinimumBlock) return;
    const auto version = ReadShaderListWord<uint32_t>(block + sizeof(uint32_t));
    if (version < kFirstVersion) return;
    body_ = block + kBodyOffset;
    if (version < kNameMapVersion) return;
    const auto count = ReadShaderListWord<int32_t>(body_ + kPairCountOffset);
    const auto* pairs = ReadShaderListWord<const NamePair*>(body_ + kPairsOffset);
    // A table that is not aligned for its pairs is as damaged as one outside the block.
    if (count <= 0 || reinterpret_cast<uintptr_t>(pairs) % alignof(NamePair) != 0 ||
        !ShaderListRangeInside(block, size, pairs, uint64_t{sizeof(NamePair)} * count)) {
        return;
    }
    (void)names_.Reserve(static_cast<uint64_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        if (ShaderListNameInside(block, size, pairs[i].name)) (void)names_.Insert(pairs[i].name, pairs[i].value);
    }
}

void ResShaderList::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    body_ = nullptr;
    names_.Clear();
}

}  // namespace rk::gfnd
