#include "src/overlay/system/text/text_manager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/string/text_conversion.h"
#include "engine/framework/game/class_node.h"
#include "engine/framework/game/error_viewer.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/resource/resource/font_manager.h"
#include "engine/resource/resource/res_scalable_font_set.h"
#include "engine/ui/text/scalable_font_loader.h"
#include "engine/ui/text/text_app_module.h"
#include "engine/ui/text/text_variables.h"

namespace app::text {

namespace {

// The texts that differ by platform or region, as variables naming the key they stand for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kPlatformTerms = {{
    {"friend_zh", "zh_friend_Other"},
    {"load_zh", "zh_load_Console_PC"},
    {"user_zh", "zh_user_Other"},
    {"savedata_zh", "zh_savedata_PC"},
    {"save_zh", "zh_save_Other"},
    {"vibration_zhs", "zhs_vibration_Other"},
    {"controller_zhs", "zhs_controller_Pad"},
    {"button_full_zhs", "zhs_button_full_Other"},
    {"button_zhs", "zhs_button_Other"},
    {"account_zhs", "zhs_account_Other"},
    {"friend_zhs", "zhs_friend_Other"},
    {"button_zh", "zh_button_Other"},
}};

// An error's message: the text of its key when it has one, else the literal.
struct ErrorRow {
    const char* key;
    const char* literal;
};
constexpr std::array<ErrorRow, 4> kErrorMessages = {{
    {nullptr, "unknown error."},
    {nullptr, "pirlam not exists."},
    {nullptr, "pirlam exception."},
    {nullptr, "pirlam canceled."},
}};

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

const rk::game::GameServiceClass kTextManagerClass{"TextManager", &TextManager::Create};
const rk::game::ClassNode kTextManagerNode{&rk::game::GameService::kClassNode};

bool IsFontSet(const rk::fnd::ManagedResource* resource) {
    return resource != nullptr && resource->GetTypeInfo() == rk::fnd::ResScalableFontSet::GetTypeInfo();
}

}  // namespace

const rk::game::GameServiceClass* TextManager::GetStaticClass() { return &kTextManagerClass; }

rk::game::GameService* TextManager::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) TextManager(allocator);
}

const void* TextManager::GetClass() const { return &kTextManagerNode; }

TextManager::TextManager(qel::fnd::IAllocator* allocator)
    : GameService(allocator), platformTerms_(std::make_shared<rk::ui::TextVariables>()) {
    for (const auto& [variable, key] : kPlatformTerms) {
        platformTerms_->SetKey(variable, key);
    }
}

TextManager::~TextManager() {
    LeaveServices();
    StopFontSets();
}

void TextManager::RegisterFontSets(rk::fnd::ResourceManager& resources, rk::ui::ScalableFontLoader& fonts) {
    StopFontSets();
    fonts_ = &fonts;
    for (rk::fnd::ManagedResource* resource : resources.GetResourceList(rk::fnd::ResScalableFontSet::GetTypeInfo())) {
        OnResourceAdded(resource);
    }
    resources.AddListener(this, rk::fnd::ResScalableFontSet::GetTypeInfo());
    resources_ = &resources;
}

void TextManager::StopFontSets() {
    if (resources_ != nullptr) resources_->RemoveListener(this, rk::fnd::ResScalableFontSet::GetTypeInfo());
    resources_ = nullptr;
    fonts_ = nullptr;
}

void TextManager::OnResourceAdded(rk::fnd::ManagedResource* resource) {
    if (fonts_ != nullptr && IsFontSet(resource)) fonts_->OnResourceAdded(resource);
}

void TextManager::OnResourceRemoved(rk::fnd::ManagedResource* resource) {
    if (fonts_ != nullptr && IsFontSet(resource)) fonts_->OnResourceRemoved(resource);
}

void TextManager::Start(rk::ui::TextVariableChain& globals, const rk::ui::TextAppModule* texts,
                        const TextServices& services) {
    services_ = services;
    if (services_.errors != nullptr) services_.errors->SetListener(this);
    if (services_.resident != nullptr) services_.resident->AddListener(this);
    globals.Add(platformTerms_);
    texts_ = texts;
}

void TextManager::Stop(rk::ui::TextVariableChain& globals) {
    globals.Remove(platformTerms_.get());
    texts_ = nullptr;
    LeaveServices();
    StopFontSets();
}

void TextManager::LeaveServices() {
    if (services_.errors != nullptr) services_.errors->RemoveListener(this);
    if (services_.resident != nullptr) services_.resident->RemoveListener(this);
    services_ = {};
}

void TextManager::OnResidentGroupLoaded(uint32_t group) {
    rk::font::FontManager* registry = fonts_ != nullptr ? fonts_->GetRegistry() : nullptr;
    if (group != fnd::kFontResidentGroup || registry == nullptr) return;
    if (rk::font::Font* font = registry->FindFont(kDefaultFontName)) registry->SetDefaultFont(font);
}

void TextManager::OnResidentGroupUnloaded(uint32_t) {}

bool TextManager::FindText(std::string_view key, std::u16string_view* text) const {
    const rk::ui::TextEntry* cell = texts_ != nullptr ? texts_->GetTextCell(key) : nullptr;
    if (cell == nullptr || cell->text.data() == nullptr) return false;
    *text = cell->text;
    return true;
}

std::string TextManager::KeyMessage(std::string_view key) const {
    std::u16string_view text;
    if (!FindText(key, &text)) return kUnexpectedError;
    // Converted whole characters at a time: a long text is cut short, never inside one.
    const std::u16string terminated(text.substr(0, text.find(u'\0')));
    std::array<char, kMessageCapacity> buffer{};
    (void)qel::ut::ConvertUtf16ToUtf8(buffer.data(), terminated.c_str(), buffer.size());
    return buffer.data();
}

void TextManager::GetErrorMessage(int32_t code, std::string* text, std::string* second) const {
    if (text == nullptr) return;
    const bool known = code >= 0 && static_cast<size_t>(code) < kErrorMessages.size();
    const ErrorRow row = known ? kErrorMessages[static_cast<size_t>(code)] : ErrorRow{nullptr, nullptr};
    if (row.key != nullptr) {
        *text = KeyMessage(row.key);
    } else {
        *text = row.literal != nullptr ? row.literal : kUnexpectedError;
        if (text->size() >= kMessageCapacity) text->resize(kMessageCapacity - 1);
    }
    if (second != nullptr && second != text) *second = *text;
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
