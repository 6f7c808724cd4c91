#include "engine/render/gfx/resource/res_vertex_animation_texture.h"

#include <bit>

#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/resource/resource_resolver.h"
#include "engine/resource/resource/resource_type_info.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::gfnd {
namespace {

const fnd::ResourceTypeInfo kResVertexAnimationTextureType{
    "ResVertexAnimationTexture", "ResVertexAnimationTexture", sizeof(ResVertexAnimationTexture),
    fnd::ResourceTypeInfo::kFlagBina, &fnd::CreateResourceObject<ResVertexAnimationTexture>};
fnd::ResourceTypeRegistration g_resVertexAnimationTextureRegistration{&kResVertexAnimationTextureType, "vat"};
fnd::ResourceTypeRegistrationEntry g_resVertexAnimationTextureEntry(g_resVertexAnimationTextureRegistration);

}  // namespace

const DataBlockRule ResVertexAnimationTexture::kRule{DataBlockRule::Word::First, DataBlockRule::Test::Equal, 0, 0,
                                                     false};

const fnd::ResourceTypeInfo* ResVertexAnimationTexture::GetTypeInfo() { return &kResVertexAnimationTextureType; }

ResVertexAnimationTexture::~ResVertexAnimationTexture() {
    for (ResTexture*& texture : textures_) {
        if (texture != nullptr) texture->Release();
        texture = nullptr;
    }
}

void ResVertexAnimationTexture::ResolveReferences(fnd::ResourceResolver* resolver) {
    if (resolver == nullptr || !HasOwnData()) return;
    const uint64_t nameFields[2] = {kFirstNameAt, kSecondNameAt};
    for (uint32_t i = 0; i < 2; ++i) {
        const auto* name = reinterpret_cast<const char*>(static_cast<uintptr_t>(ReadBlockPointer(nameFields[i])));
        if (!NameInBlock(name)) continue;
        fnd::ManagedResource* found = resolver->GetResource(GetAllocator(), name, ResTexture::GetTypeInfo());
        if (found == nullptr || found->GetTypeInfo() != ResTexture::GetTypeInfo()) continue;
        found->AddRef();
        if (textures_[i] != nullptr) textures_[i]->Release();
        textures_[i] = static_cast<ResTexture*>(found);
    }
}

std::pair<float, float> ResVertexAnimationTexture::GetFrameRange() const {
    if (!HasOwnData()) return {0.0f, 1.0f};
    const float start = std::bit_cast<float>(ReadBlockWord(kFrameStartAt));
    const float end = std::bit_cast<float>(ReadBlockWord(kFrameEndAt));
    // A block too short for its range reads as zeroes, an empty range.
    if (!(start < end)) return {0.0f, 1.0f};
    return {start, end};
}

}  // namespace rk::gfnd
