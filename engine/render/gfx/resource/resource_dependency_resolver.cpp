#include "engine/render/gfx/resource/resource_dependency_resolver.h"

#include <algorithm>

#include "engine/render/gfx/resource/res_material.h"
#include "engine/render/gfx/resource/res_model.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/render/gfx/resource/res_vantel_shader.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/resource/resource/managed_resource.h"
#include "engine/resource/resource/resource_resolver.h"

namespace rk::gfnd {

void ResourceDependencies::Add(fnd::ManagedResource* resource) {
    if (resource == nullptr || std::find(held_.begin(), held_.end(), resource) != held_.end()) return;
    resource->AddRef();
    held_.push_back(resource);
}

void ResourceDependencies::Clear() {
    for (fnd::ManagedResource* resource : held_) resource->Release();
    held_.clear();
}

vadrel::IRenderResource* ResourceDependencyResolver::Resolve(uint64_t tag, const char* name) {
    if (name == nullptr || search_ == nullptr) return nullptr;
    if (tag == kTextureTag) {
        auto* found = static_cast<ResTexture*>(search_->GetResource(nullptr, name, ResTexture::GetTypeInfo()));
        if (found == nullptr || found->GetTypeInfo() != ResTexture::GetTypeInfo()) return nullptr;
        OnResolved(tag, found);
        return found->GetTexture();
    }
    if (tag == kModelTag) {
        for (const fnd::ResourceTypeInfo* type : {ResModel::GetTypeInfo(), ResTerrainModel::GetTypeInfo()}) {
            fnd::ManagedResource* found = search_->GetResource(nullptr, name, type);
            if (found == nullptr || found->GetTypeInfo() != type) continue;
            OnResolved(tag, found);
            return static_cast<ResModel*>(found)->GetModelData();
        }
    }
    if (tag == kMaterialReferenceTag) {
        fnd::ManagedResource* found = search_->GetResource(nullptr, name, ResMaterial::GetTypeInfo());
        if (found == nullptr || found->GetTypeInfo() != ResMaterial::GetTypeInfo()) return nullptr;
        OnResolved(tag, found);
        return static_cast<ResMaterial*>(found)->GetBinding();
    }
    if (tag == kVertexShaderTag || tag == kPixelShaderTag) {
        const fnd::ResourceTypeInfo* type =
            tag == kVertexShaderTag ? ResVantelVertexShader::GetTypeInfo() : ResVantelPixelShader::GetTypeInfo();
        fnd::ManagedResource* found = search_->GetResource(nullptr, name, type);
        if (found == nullptr || found->GetTypeInfo() != type) return nullptr;
        OnResolved(tag, found);
        return static_cast<ResVantelShader*>(found)->GetShader();
    }
    return nullptr;
}

void ResourceDependencyResolver::OnResolved(uint64_t tag, fnd::ManagedResource* resource) {
    (void)tag;
    if (dependencies_ != nullptr) dependencies_->Add(resource);
}

}  // namespace rk::gfnd
