#include "engine/ui/text/text_app_module.h"

#include <algorithm>
#include <atomic>

#include "engine/framework/font/font.h"
#include "engine/text/scalable_font.h"
#include "engine/ui/text/text_variables.h"

namespace rk::ui {
namespace {

std::atomic<TextAppModule*> gInstance{nullptr};

template <class T>
bool IsOfType(const fnd::ManagedResource* resource) {
    return resource != nullptr && resource->GetTypeInfo() == T::GetTypeInfo();
}

}  // namespace

TextAppModule::TextAppModule() : globals_(std::make_unique<TextVariableChain>()) {
    metas_.reserve(32);
    gInstance.store(this);
}

TextAppModule::~TextAppModule() {
    Shutdown();
    TextAppModule* self = this;
    gInstance.compare_exchange_strong(self, nullptr);
}

TextAppModule* TextAppModule::GetInstance() { return gInstance.load(); }

void TextAppModule::Initialize(fnd::ResourceManager& manager, font::FontManager* fonts) {
    if (fonts != nullptr && registry_ == nullptr) {
        fonts->AddRef();
        registry_ = fonts;
        registry_->AddFontListener(&fontHook_);
    }
    const fnd::ResourceTypeInfo* types[] = {ResTextProject::GetTypeInfo(), ResTextMeta::GetTypeInfo(), ResText::GetTypeInfo()};
    for (const fnd::ResourceTypeInfo* type : types) {
        for (fnd::ManagedResource* resource : manager.GetResourceList(type)) {
            OnResourceLoaded(resource);
        }
    }
    for (const fnd::ResourceTypeInfo* type : types) {
        manager.AddListener(&hook_, type);
    }
    manager_ = &manager;
}

void TextAppModule::OnResourceLoaded(fnd::ManagedResource* resource) {
    if (IsOfType<ResTextProject>(resource)) {
        if (project_ != nullptr) {
            return;  // one project in force at a time
        }
        const auto* project = static_cast<const ResTextProject*>(resource);
        project_ = project;
        for (const LanguageEntry& entry : project->GetLanguages()) {
            TextLanguage* language = languages_.GetOrCreate(entry.name, entry.index);
            if (language == nullptr) {
                continue;
            }
            const std::vector<StyleRecord> fonts = project->GetStyles(entry.name, false);
            if (!fonts.empty()) {
                language->SetFontStyles(fonts);
            }
            const std::vector<StyleRecord> layouts = project->GetStyles(entry.name, true);
            if (!layouts.empty()) {
                language->SetLayoutStyles(layouts);
            }
        }
    } else if (IsOfType<ResTextMeta>(resource)) {
        const auto* meta = static_cast<const ResTextMeta*>(resource);
        if (!meta->IsValid()) {
            return;
        }
        metas_.push_back(meta);
        if (registry_ != nullptr) {
            for (uint64_t i = 0; i < registry_->GetEntryCount(); ++i) {
                const font::FontManager::Entry* entry = registry_->GetEntryAt(static_cast<int32_t>(i));
                ApplyFontAdjustments(entry->font, entry->name.GetCString());
            }
        }
        for (const KnownFont& known : fonts_) {
            ApplyFontAdjustments(known.font, known.name.c_str());
        }
    } else if (IsOfType<ResText>(resource)) {
        const auto* text = static_cast<const ResText*>(resource);
        if (!text->IsValid()) {
            return;
        }
        if (TextLanguage* language = languages_.GetOrCreate(text->GetLanguageName(), text->GetLanguageIndex())) {
            language->AddText(text);
        }
    }
}

void TextAppModule::OnResourceUnloaded(fnd::ManagedResource* resource) {
    if (IsOfType<ResTextProject>(resource)) {
        if (project_ != nullptr && project_ != resource) {
            return;
        }
        for (const auto& language : languages_.GetLanguages()) {
            if (language != nullptr) {
                language->SetFontStyles({});
                language->SetLayoutStyles({});
            }
        }
        project_ = nullptr;
    } else if (IsOfType<ResTextMeta>(resource)) {
        const auto found = std::find(metas_.begin(), metas_.end(), resource);
        if (found != metas_.end()) {
            *found = metas_.back();
            metas_.pop_back();
        }
    } else if (IsOfType<ResText>(resource)) {
        const auto* text = static_cast<const ResText*>(resource);
        if (TextLanguage* language = languages_.GetByIndex(text->GetLanguageIndex())) {
            language->RemoveText(text);
        }
    }
}

void TextAppModule::OnFontAdded(font::Font* font, const char* name) {
    if (font == nullptr || name == nullptr) {
        return;
    }
    if (registry_ == nullptr) {
        fonts_.push_back({font, name});
    }
    ApplyFontAdjustments(font, name);
}

void TextAppModule::OnFontRemoved(font::Font* font) {
    std::erase_if(fonts_, [font](const KnownFont& known) { return known.font == font; });
}

font::Font* TextAppModule::FindFont(const char* name) const {
    return registry_ != nullptr && name != nullptr ? registry_->FindFont(name) : nullptr;
}

void TextAppModule::ApplyFontAdjustments(font::Font* font, const char* name) const {
    const FontEntry* entry = FindFontEntry(name);
    if (entry == nullptr || !entry->members.empty()) {
        return;  // none, or an alias
    }
    font->SetSizeScale(entry->adjustments[0]);
    font->SetFirstOffsetFactor(entry->adjustments[1]);
    font->SetSecondOffsetFactor(entry->adjustments[2]);
    if (font->IsKindOf(font::ScalableFont::GetStaticClassInfo())) {
        (void)static_cast<font::ScalableFont*>(font)->SetRasterizerSetting(entry->rasterizer);
    }
}

void TextAppModule::Shutdown() {
    if (manager_ != nullptr) {
        manager_->RemoveListener(&hook_, ResText::GetTypeInfo());
        manager_->RemoveListener(&hook_, ResTextMeta::GetTypeInfo());
        manager_->RemoveListener(&hook_, ResTextProject::GetTypeInfo());
        manager_ = nullptr;
    }
    if (registry_ != nullptr) {
        registry_->RemoveFontListener(&fontHook_);
        registry_->Release();
        registry_ = nullptr;
    }
    fonts_.clear();
    languages_.Clear();
    project_ = nullptr;
}

TextLanguage* TextAppModule::SelectLanguage(int32_t languageIndex) const {
    return languageIndex == -1 ? languages_.FindByName(language_) : languages_.GetByIndex(languageIndex);
}

const TextEntry* TextAppModule::GetTextCell(std::string_view key) const { return GetTextCellOfLanguage(key, -1); }

const TextEntry* TextAppModule::GetTextCellOfLanguage(std::string_view key, int32_t languageIndex) const {
    const TextLanguage* language = SelectLanguage(languageIndex);
    return language != nullptr ? language->FindCell(key) : nullptr;
}

const StyleRecord* TextAppModule::FindFontStyle(std::string_view name, int32_t languageIndex) const {
    const TextLanguage* language = SelectLanguage(languageIndex);
    return language != nullptr ? language->FindFontStyle(name) : nullptr;
}

const StyleRecord* TextAppModule::FindLayoutStyle(std::string_view name, int32_t languageIndex) const {
    const TextLanguage* language = SelectLanguage(languageIndex);
    return language != nullptr ? language->FindLayoutStyle(name) : nullptr;
}

int32_t TextAppModule::GetLanguageIndex(std::string_view name) const {
    if (const TextLanguage* language = languages_.FindByName(name)) {
        return static_cast<int32_t>(language->GetIndex());
    }
    if (project_ != nullptr) {
        for (const LanguageEntry& entry : project_->GetLanguages()) {
            if (name == entry.name) {
                return entry.index;
            }
        }
    }
    return -1;
}

const FontEntry* TextAppModule::FindFontEntry(std::string_view name) const {
    for (const ResTextMeta* meta : metas_) {
        for (const FontEntry& entry : meta->GetFonts()) {
            if (name == entry.name) {
                return &entry;
            }
        }
    }
    return nullptr;
}

const IconEntry* TextAppModule::FindTextIcon(std::string_view name) const {
    for (const ResTextMeta* meta : metas_) {
        for (const IconEntry& icon : meta->GetIcons()) {
            if (name == icon.name) {
                return &icon;
            }
        }
    }
    return nullptr;
}

const TextEntry* FindTextProject(std::string_view key) {
    const TextAppModule* module = TextAppModule::GetInstance();
    return module != nullptr ? module->GetTextCell(key) : nullptr;
}

const TextEntry* GetTextCellOfLanguage(std::string_view key, int32_t languageIndex) {
    const TextAppModule* module = TextAppModule::GetInstance();
    return module != nullptr ? module->GetTextCellOfLanguage(key, languageIndex) : nullptr;
}

const StyleRecord* FindFontStyle(std::string_view name, int32_t languageIndex) {
    const TextAppModule* module = TextAppModule::GetInstance();
    return module != nullptr ? module->FindFontStyle(name, languageIndex) : nullptr;
}

const StyleRecord* FindLayoutStyle(std::string_view name, int32_t languageIndex) {
    const TextAppModule* module = TextAppModule::GetInstance();
    return module != nullptr ? module->FindLayoutStyle(name, languageIndex) : nullptr;
}

int32_t GetLanguageIndex(std::string_view name) {
    const TextAppModule* module = TextAppModule::GetInstance();
    return module != nullptr ? module->GetLanguageIndex(name) : -1;
}

font::Font* FindFont(const char* name) {
    const TextAppModule* module = TextAppModule::GetInstance();
    return module != nullptr ? module->FindFont(name) : nullptr;
}

const FontEntry* FindFontEntry(std::string_view name) {
    const TextAppModule* module = TextAppModule::GetInstance();
    return module != nullptr ? module->FindFontEntry(name) : nullptr;
}

const IconEntry* FindTextIcon(std::string_view name) {
    const TextAppModule* module = TextAppModule::GetInstance();
    return module != nullptr ? module->FindTextIcon(name) : nullptr;
}

TextVariableChain* GetGlobalTextVariables() {
    const TextAppModule* module = TextAppModule::GetInstance();
    return module != nullptr ? module->GetGlobalVariables() : nullptr;
}

void SetTextLanguage(std::string_view name) {
    if (TextAppModule* module = TextAppModule::GetInstance()) {
        module->SetLanguage(name);
    }
}

}  // namespace rk::ui
