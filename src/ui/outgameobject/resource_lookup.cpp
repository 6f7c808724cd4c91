#include "src/ui/outgameobject/resource_lookup.h"

#include <string>

#include "engine/render/base/render_resource.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/loader/resource_loader.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/resource_manager.h"
#include "src/graphic/res_tex.h"
#include "src/graphic/sprite.h"

namespace app::ui {
namespace {
constexpr float kVirtualWidth = 1920.0f;
constexpr float kVirtualHeight = 1080.0f;
}  // namespace

rk::fnd::Packfile* GetPackfileResource(const char* name) {
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    if (manager == nullptr || name == nullptr) return nullptr;
    return static_cast<rk::fnd::Packfile*>(manager->GetResource(name, rk::fnd::Packfile::GetTypeInfo()));
}

void LoadPackfileByName(rk::fnd::ResourceLoader* loader, const char* path, bool wait) {
    if (loader == nullptr || path == nullptr) return;
    const std::string file = std::string(path) + ".pac";
    loader->LoadFile(file.c_str(), wait ? rk::fnd::ResourceLoader::kModeWait : rk::fnd::ResourceLoader::kModeAsync);
}

rk::gfnd::ResTexture* GetTextureResource(const char* name) {
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    if (manager == nullptr || name == nullptr) return nullptr;
    return static_cast<rk::gfnd::ResTexture*>(manager->GetRequiredResource(name, rk::gfnd::ResTexture::GetTypeInfo()));
}

ResTex* MakeTaskTexture(TaskBase* owner, const char* name) {
    auto* texture = new ResTex(owner, 0);
    rk::gfnd::ResTexture* resource = GetTextureResource(name);
    rk::vadrel::IRenderResource* native = resource != nullptr ? resource->GetTexture() : nullptr;
    if (texture == nullptr || native == nullptr) return texture;
    // The legacy texture holds its own reference, released with it.
    native->AddRef();
    if (!texture->SetTexture(native, resource->GetWidth(), resource->GetHeight())) native->Release();
    return texture;
}

Sprite* MakeScreenSprite(TaskBase* owner, ResTex* texture, uint8_t priority) {
    auto* sprite = new Sprite(owner, texture);
    if (sprite == nullptr) return nullptr;
    sprite->SetPriority(priority);
    const bool shown = texture != nullptr && texture->GetNativeTexture() != nullptr && texture->GetWidth() != 0 &&
                       texture->GetHeight() != 0;
    sprite->SetVisible(shown);
    if (!shown) return sprite;
    const float width = texture->GetWidth();
    const float height = texture->GetHeight();
    sprite->SetRect(0.0f, 0.0f, width, height);
    const float scale[2] = {kVirtualWidth / width, kVirtualHeight / height};
    sprite->SetScale(scale);
    return sprite;
}

}  // namespace app::ui
