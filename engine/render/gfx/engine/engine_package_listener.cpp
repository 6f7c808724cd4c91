#include "engine/render/gfx/engine/engine_package_listener.h"

#include <cstring>

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/renderer_type_id.h"
#include "engine/render/gfx/engine/shader_list_tables.h"
#include "engine/render/gfx/resource/res_shader_list.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_atmosphere.h"
#include "engine/resource/pack/packfile.h"

namespace rk::gfx {
namespace {

constexpr const char* kEngineDefaultTextureNames[kEngineDefaultTextureCount] = {
    "env_brdf",     "ColorGradingLUT_default", "ColorGradingLUT_wb", "mip_color",     "Common_CDRF",
    "noise_low_freq", "noise_hi_freq",         "noise_curl",         "weather_storm", "moon"};
constexpr uint32_t kRegistryTextureType = vadrel::RendererTypeId("Texture");
constexpr uint32_t kGradingDefaultSlot = 0;
constexpr uint32_t kGradingWhiteSlot = 1;

// The table entry of a texture name, or kCount for a name outside it.
EngineDefaultTexture FindEngineDefaultTexture(const char* name) {
    if (name == nullptr) return EngineDefaultTexture::kCount;
    for (uint32_t i = 0; i < kEngineDefaultTextureCount; ++i) {
        if (std::strcmp(name, kEngineDefaultTextureNames[i]) == 0) return static_cast<EngineDefaultTexture>(i);
    }
    return EngineDefaultTexture::kCount;
}

void SetAtmosphereTexture(vadrel::RenderScene* scene, vadrel::SCAtmosphere::Slot slot,
                          vadrel::IRenderResource* texture) {
    if (auto* atmosphere = scene != nullptr ? scene->Find<vadrel::SCAtmosphere>() : nullptr) {
        atmosphere->SetTexture(slot, texture);
    }
}

void SetGradingTexture(vadrel::RenderScene* scene, uint32_t slot, vadrel::IRenderResource* texture) {
    if (auto* grading = scene != nullptr ? scene->Find<vadrel::SCColorGradingLUT>() : nullptr) {
        grading->SetLUT(texture, slot);
    }
}

void RegisterBrdfTexture(vadrel::RenderManager& manager, vadrel::IRenderResource* texture) {
    vadrel::RenderResourceRegistry* registry = manager.GetResourceRegistry();
    if (registry == nullptr) return;
    vadrel::NameSymbolEntry* name = vadrel::NameSymbolTable::Intern(kEngineDefaultTextureNames[0]);
    (void)registry->Register(kRegistryTextureType, name, texture);
    if (name != nullptr) name->Release();
}

void BindDefaultTexture(vadrel::RenderManager& manager, EngineDefaultTexture which, vadrel::IRenderResource* texture) {
    vadrel::RenderScene* scene = manager.FindScene(nullptr);
    switch (which) {
        case EngineDefaultTexture::kEnvironmentBrdf: RegisterBrdfTexture(manager, texture); break;
        case EngineDefaultTexture::kColorGradingDefault: SetGradingTexture(scene, kGradingDefaultSlot, texture); break;
        case EngineDefaultTexture::kColorGradingWhite: SetGradingTexture(scene, kGradingWhiteSlot, texture); break;
        case EngineDefaultTexture::kMipColor: manager.SetMipColorTexture(texture); break;
        case EngineDefaultTexture::kCommonCdrf: manager.SetCommonCdrfTexture(texture); break;
        case EngineDefaultTexture::kNoiseLowFrequency:
            SetAtmosphereTexture(scene, vadrel::SCAtmosphere::kNoiseLowFrequency, texture);
            break;
        case EngineDefaultTexture::kNoiseHighFrequency:
            SetAtmosphereTexture(scene, vadrel::SCAtmosphere::kNoiseHighFrequency, texture);
            break;
        case EngineDefaultTexture::kNoiseCurl: SetAtmosphereTexture(scene, vadrel::SCAtmosphere::kNoiseCurl, texture); break;
        case EngineDefaultTexture::kWeatherStorm:
            SetAtmosphereTexture(scene, vadrel::SCAtmosphere::kDefaultWeather, texture);
            break;
        case EngineDefaultTexture::kMoon: SetAtmosphereTexture(scene, vadrel::SCAtmosphere::kMoon, texture); break;
        case EngineDefaultTexture::kCount: break;
    }
}

void BindEngineDefaultTextures(fnd::Packfile& package, vadrel::RenderManager& manager) {
    const fnd::ResourceTypeInfo* type = gfnd::ResTexture::GetTypeInfo();
    const int32_t count = package.GetResourceCount(type);
    for (int32_t i = 0; i < count; ++i) {
        auto* texture = static_cast<gfnd::ResTexture*>(package.GetResourceAt(type, i));
        if (texture == nullptr) continue;
        const EngineDefaultTexture which = FindEngineDefaultTexture(texture->GetName());
        // A texture the device could not make leaves its target as it was.
        if (which != EngineDefaultTexture::kCount && texture->GetTexture() != nullptr) {
            BindDefaultTexture(manager, which, texture->GetTexture());
        }
    }
}

void FillShaderListTables(fnd::Packfile& package, ShaderListTables& tables) {
    tables.Clear();
    const fnd::ResourceTypeInfo* type = gfnd::ResShaderList::GetTypeInfo();
    const int32_t count = package.GetResourceCount(type);
    if (count <= 0) return;
    tables.Reserve(static_cast<uint32_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const auto* list = static_cast<const gfnd::ResShaderList*>(package.GetResourceAt(type, i));
        if (list != nullptr) tables.Insert(list->GetName(), list->GetBody(), list->GetNameMap());
    }
}

}  // namespace

const char* GetEngineDefaultTextureName(EngineDefaultTexture texture) {
    const auto index = static_cast<uint32_t>(texture);
    return index < kEngineDefaultTextureCount ? kEngineDefaultTextureNames[index] : nullptr;
}

EnginePackageListener::EnginePackageListener(qel::fnd::IAllocator* allocator, void* owner, const char* watchedName,
                                             PackageHandler handler)
    : fnd::ReferencedObject(allocator),
      owner_(owner),
      watchedName_(watchedName != nullptr ? watchedName : ""),
      handler_(handler) {}

void EnginePackageListener::OnResourceAdded(fnd::ManagedResource* resource) {
    auto* package = dynamic_cast<fnd::Packfile*>(resource);
    if (package == nullptr || handler_ == nullptr || package->GetName() == nullptr) return;
    if (std::strcmp(package->GetName(), watchedName_.c_str()) != 0) return;
    handler_(owner_, *package);
}

void BindEnginePackage(fnd::Packfile& package, vadrel::RenderManager& manager, ShaderListTables* tables) {
    BindEngineDefaultTextures(package, manager);
    if (tables == nullptr) return;
    FillShaderListTables(package, *tables);
    manager.SetShaderListTables(tables);
}

}  // namespace rk::gfx
