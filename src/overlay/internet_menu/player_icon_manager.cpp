#include "src/overlay/internet_menu/player_icon_manager.h"

#include <array>
#include <cstdio>

#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"

namespace app::ui {
namespace {

struct PlayerIconPartNames {
    const char* cast;
    const char* texture;
    const char* placeholder;
};

constexpr std::array<PlayerIconPartNames, 3> kPlayerIconParts{{
    {"bg", "playericon_bg_%03d", "uiMIRVEK_dummy_playericon_bg%02d"},
    {"chara", "playericon_chara_%03d", "uiMIRVEK_dummy_playericon_chara%02d"},
    {"frame", "playericon_frame_%03d", "uiMIRVEK_dummy_playericon_frame%02d"},
}};

const PlayerIconPartNames& PlayerIconNamesOf(PlayerIconManager::Part part) {
    return kPlayerIconParts[static_cast<size_t>(part)];
}

std::string FormatPlayerIconName(const char* format, int32_t number) {
    char name[48];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

const rk::gfnd::ResTexture* FindLoadedPlayerIconTexture(const std::string& name) {
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    if (manager == nullptr) return nullptr;
    return static_cast<const rk::gfnd::ResTexture*>(
        manager->GetResource(name.c_str(), rk::gfnd::ResTexture::GetTypeInfo()));
}

}  // namespace

rk::ui::LayerController* PlayerIconManager::Append(rk::ui::LayerController* icon) {
    if (icon == nullptr) return nullptr;
    icon->SetVisible(false);
    icons_.push_back(icon);
    return icon;
}

rk::ui::LayerController* PlayerIconManager::ShowIcon() {
    if (sprite_ == nullptr) return nullptr;
    return Append(sprite_->DuplicateLayerByName(kTemplateScene, kTemplateLayer, NextIconId()));
}

rk::ui::LayerController* PlayerIconManager::BindIconCasts(rk::ui::LayerController* layer, std::string_view castName) {
    if (layer == nullptr) return nullptr;
    return Append(layer->GetRefCastLayer(castName, NextIconId()));
}

rk::ui::LayerController* PlayerIconManager::AddIconCast(rk::ui::LayerController* icon) { return Append(icon); }

rk::ui::LayerController* PlayerIconManager::GetIcon(int32_t index) const {
    if (index < 0 || index >= GetIconCount()) return nullptr;
    return icons_[static_cast<size_t>(index)];
}

void PlayerIconManager::SetIconVisible(int32_t index, bool visible) {
    if (rk::ui::LayerController* icon = GetIcon(index)) icon->SetVisible(visible);
}

std::string PlayerIconManager::TextureName(Part part, int32_t number) {
    return FormatPlayerIconName(PlayerIconNamesOf(part).texture, number);
}

std::string PlayerIconManager::PlaceholderName(Part part, int32_t iconIndex) {
    return FormatPlayerIconName(PlayerIconNamesOf(part).placeholder, iconIndex + 1);
}

const rk::gfnd::ResTexture* PlayerIconManager::ChooseTexture(Part part, int32_t choice, const TextureFinder& finder) {
    const TextureFinder& find = finder ? finder : TextureFinder(FindLoadedPlayerIconTexture);
    if (const rk::gfnd::ResTexture* own = find(TextureName(part, choice + 1))) return own;
    return find(TextureName(part, kFallbackNumber));
}

void PlayerIconManager::LoadIconTextures(int32_t index, int32_t background, int32_t character, int32_t frame) {
    rk::ui::LayerController* icon = GetIcon(index);
    if (icon == nullptr) return;
    const std::array<std::pair<Part, int32_t>, 3> choices{
        {{Part::kBackground, background}, {Part::kCharacter, character}, {Part::kFrame, frame}}};
    rk::ui::ProjectInstance* instance = sprite_ != nullptr ? sprite_->GetProjectInstance() : nullptr;
    for (const auto& [part, choice] : choices) {
        // Each icon draws its part through the placeholder of its own index, so that two
        // icons of one screen can show different players.
        if (!icon->SetCastCropIndex(PlayerIconNamesOf(part).cast, 0, index)) continue;
        const rk::gfnd::ResTexture* texture = ChooseTexture(part, choice, finder_);
        if (texture == nullptr || instance == nullptr) continue;
        // A project without the shared icon list keeps the placeholders in its own first list.
        const std::string placeholder = PlaceholderName(part, index);
        if (!rk::ui::SetProjectTexture(texture, *instance, kTextureList, placeholder)) {
            (void)rk::ui::SetProjectTexture(texture, *instance, "", placeholder);
        }
    }
}

}  // namespace app::ui
