#include "src/overlay/system/text/app_ui_text_interface.h"

#include <array>

#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/ui/text/text_app_module.h"
#include "engine/ui/text/text_variables.h"
#include "src/overlay/system/text/text_manager.h"
#include "src/system/input.h"

namespace app::text {

AppTextListener::AppTextListener(TextManager& manager)
    : manager_(manager), variables_(std::make_shared<rk::ui::TextVariables>()) {
    if (rk::ui::TextVariableChain* globals = rk::ui::GetGlobalTextVariables()) globals->Add(variables_);
}

AppTextListener::~AppTextListener() {
    if (rk::ui::TextVariableChain* globals = rk::ui::GetGlobalTextVariables()) globals->Remove(variables_.get());
}

bool AppTextListener::ResolveObject(const std::string& name, const rk::font::TextStyle& style, float* width,
                                    float* height) {
    const std::string_view icon = TextManager::RemapIconName(name);
    if (!TextManager::IsKeyImageName(icon)) {
        return false;
    }
    const rk::ui::IconEntry* entry = rk::ui::FindTextIcon(icon);
    const rk::gfnd::ResTexture* atlas = FindKeyImageAtlas();
    if (entry == nullptr || atlas == nullptr) {
        return false;
    }
    const KeyImageSize size = TextManager::ComputeKeyImageSize(
        {entry->uv[0], entry->uv[1], entry->uv[2], entry->uv[3]},
        {entry->factors[0], entry->factors[1], entry->factors[2], entry->factors[3]}, style.characterSize,
        static_cast<float>(atlas->GetWidth()), static_cast<float>(atlas->GetHeight()));
    *width = size.width;
    *height = size.height;
    return true;
}

// The key images of the keyboard language the input layer reports.
const rk::gfnd::ResTexture* AppTextListener::FindKeyImageAtlas() {
    const rk::fnd::ResourceManager* resources = rk::fnd::ResourceManager::GetInstance();
    if (resources == nullptr) return nullptr;
    const int32_t language = ::Input::GetKeyboardLanguage();
    const std::string name = TextManager::KeyImageTextureName(language >= 0 ? static_cast<uint32_t>(language) : 0u);
    return static_cast<const rk::gfnd::ResTexture*>(
        resources->GetResource(name.c_str(), rk::gfnd::ResTexture::GetTypeInfo()));
}

std::shared_ptr<rk::ui::TextListenerObject> AppUITextInterface::CreateTextListener() {
    return std::make_shared<AppTextListener>(manager_);
}

}  // namespace app::text
