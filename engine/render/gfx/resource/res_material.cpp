#include "engine/render/gfx/resource/res_material.h"

#include "engine/render/resource/material.h"
#include "engine/render/resource/material_reader.h"
#include "engine/render/resource/record_view.h"
#include "engine/render/resource/relocatable_data.h"
#include "engine/resource/resource/resource_type_info.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::gfnd {
namespace {

const fnd::ResourceTypeInfo kResMaterialType{"ResMaterial", "ResVantelMaterial", sizeof(ResMaterial), 0,
                                             &fnd::CreateResourceObject<ResMaterial>};
fnd::ResourceTypeRegistration g_resMaterialRegistration{&kResMaterialType, "material"};
fnd::ResourceTypeRegistrationEntry g_resMaterialEntry(g_resMaterialRegistration);

template <typename Object>
void HoldMaterialObject(Object*& held, Object* object) {
    if (object != nullptr) object->AddRef();
    if (held != nullptr) held->Release();
    held = object;
}

}  // namespace

const fnd::ResourceTypeInfo* ResMaterial::GetTypeInfo() { return &kResMaterialType; }

ResMaterial::~ResMaterial() {
    HoldMaterialObject(binding_, static_cast<vadrel::MaterialRef*>(nullptr));
    HoldMaterialObject(material_, static_cast<vadrel::Material*>(nullptr));
}

void ResMaterial::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    (void)Build(data, size);
}

void ResMaterial::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    HoldMaterialObject(binding_, static_cast<vadrel::MaterialRef*>(nullptr));
    HoldMaterialObject(material_, static_cast<vadrel::Material*>(nullptr));
}

void ResMaterial::OnReload(void* data, uint64_t size) { (void)Build(data, size); }

bool ResMaterial::Build(void* data, uint64_t size, const char** reason) {
    if (data == nullptr) {
        if (reason != nullptr) *reason = "no data";
        return false;
    }
    const vadrel::RelocationResult resolved = vadrel::RelocatableData::ResolveOffsets(data, size);
    if (!resolved.done) {
        if (reason != nullptr) *reason = resolved.reason;
        return false;
    }
    vadrel::Material* made = nullptr;
    const bool built = vadrel::BuildMaterial(vadrel::RecordView(data, size), 0, true, &made, reason);
    (void)vadrel::RelocatableData::UnresolveOffsets(data, size);
    if (!built || made == nullptr) return false;
    made->SetDebugName(GetName());
    HoldMaterialObject(material_, made);
    made->Release();  // BuildMaterial's reference: the resource holds its own
    vadrel::MaterialRef* binding = vadrel::MaterialRef::Create();
    HoldMaterialObject(binding_, binding);
    return true;
}

void ResMaterial::ResolveReferences(fnd::ResourceResolver* resolver) {
    (void)resolver;
    if (binding_ == nullptr || material_ == nullptr) return;
    // A binding object already bound keeps its material: the renderer keeps no builder that
    // would bind the material's named textures and shaders anew.
    if (binding_->QueryInterface(vadrel::kTagMaterial) != nullptr) return;
    binding_->SetReferred(material_);
}

}  // namespace rk::gfnd
