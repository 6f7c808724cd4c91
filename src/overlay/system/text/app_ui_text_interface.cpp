#include "src/overlay/system/text/app_ui_text_interface.h"

#include <array>

#include "engine/ui/text/text_app_module.h"
#include "engine/ui/text/text_variables.h"
#include "src/overlay/system/text/text_manager.h"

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
    if (entry == nullptr) {
        return false;
    }
    // The atlases of key images are square: their proportions change nothing.
    const KeyImageSize size =
        TextManager::ComputeKeyImageSize({entry->uv[0], entry->uv[1], entry->uv[2], entry->uv[3]},
                                         {entry->factors[0], entry->factors[1], entry->factors[2], entry->factors[3]},
                                         style.characterSize, 0.0f, 0.0f);
    *width = size.width;
    *height = size.height;
    return true;
}

std::shared_ptr<rk::ui::TextListenerObject> AppUITextInterface::CreateTextListener() {
    return std::make_shared<AppTextListener>(manager_);
}

}  // namespace app::text
