#include "src/overlay/system/text/text_manager.h"

#include <cmath>
#include <cstdio>

#include "engine/ui/text/text_variables.h"

namespace app::text {

namespace {

// The texts that differ by platform or region, as variables naming the key they stand for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kPlatformTerms = {{
    {"friend_zh", "zh_friend_Other"},
    {"load_zh", "zh_load_SONY_Steam"},
    {"user_zh", "zh_user_Other"},
    {"savedata_zh", "zh_savedata_Steam"},
    {"save_zh", "zh_save_Other"},
    {"vibration_zhs", "zhs_vibration_Other"},
    {"controller_zhs", "zhs_controller_MS"},
    {"button_full_zhs", "zhs_button_full_Other"},
    {"button_zhs", "zhs_button_Other"},
    {"account_zhs", "zhs_account_Other"},
    {"friend_zhs", "zhs_friend_Other"},
    {"button_zh", "zh_button_Other"},
}};

constexpr std::array<const char*, 4> kErrorMessages = {
    "unknown error.",
    "pirlam not exists.",
    "pirlam exception.",
    "pirlam canceled.",
};

constexpr std::array<std::string_view, TextManager::kKeyboardLanguageCount> kKeyboardLanguages = {
    "en", "fr", "it", "de", "es", "ko", "zhs", "zh", "ja"};

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kLessonButtons = {{
    {"button_lesson_TurnRight", "button_right"},
    {"button_lesson_TurnLeft", "button_bottom"},
    {"button_lesson_HOLD_left", "button_left_shoulder"},
    {"button_lesson_HOLD_right", "button_right_shoulder"},
    {"button_lesson_skill0", "button_left"},
    {"button_lesson_skill1", "button_top"},
    {"button_lesson_skill2", "button_right_trigger"},
}};

}  // namespace

TextManager::TextManager() : platformTerms_(std::make_shared<rk::ui::TextVariables>()) {
    for (const auto& [variable, key] : kPlatformTerms) {
        platformTerms_->SetKey(variable, key);
    }
}

TextManager::~TextManager() = default;

void TextManager::Start(rk::ui::TextVariableChain& globals) { globals.Add(platformTerms_); }

void TextManager::Stop(rk::ui::TextVariableChain& globals) { globals.Remove(platformTerms_.get()); }

std::string TextManager::GetErrorMessage(int32_t code, std::string* second) const {
    const bool known = code >= 0 && static_cast<size_t>(code) < kErrorMessages.size();
    std::string message = known ? kErrorMessages[static_cast<size_t>(code)] : kUnexpectedError;
    if (message.size() >= kMessageCapacity) {
        message.resize(kMessageCapacity - 1);
    }
    if (second != nullptr) {
        *second = message;
    }
    return message;
}

std::string_view TextManager::KeyboardLanguageCode(uint32_t language) {
    return language < kKeyboardLanguages.size() ? kKeyboardLanguages[language] : kKeyboardLanguages[0];
}

std::string TextManager::KeyImageTextureName(uint32_t language) {
    return "ui_cmn_keyimg_pltf_" + std::string(KeyboardLanguageCode(language));
}

std::string_view TextManager::RemapIconName(std::string_view name) {
    // This platform never reports the alternative face-button layout.
    if (name == "button_decide") return "button_bottom";
    if (name == "button_cancel") return "button_right";
    for (const auto& [tag, icon] : kLessonButtons) {
        if (name == tag) return icon;
    }
    return name;
}

bool TextManager::IsKeyImageName(std::string_view name) {
    return name.find("keyboard_") != std::string_view::npos || name.find("mouse_") != std::string_view::npos;
}

KeyImageSize TextManager::ComputeKeyImageSize(const std::array<float, 4>& rect, const std::array<float, 4>& factors,
                                              float characterSize, float atlasWidth, float atlasHeight) {
    const float rectHeight = std::fabs(rect[1] - rect[3]);
    float aspect = rectHeight != 0.0f ? std::fabs(rect[0] - rect[2]) / rectHeight : 1.0f;
    if (atlasWidth != atlasHeight && atlasWidth != 0.0f && atlasHeight != 0.0f) {
        aspect = aspect * atlasWidth / atlasHeight;
    }
    return {aspect * characterSize * factors[0], characterSize * factors[1], characterSize * factors[2],
            characterSize * factors[3]};
}

}  // namespace app::text
