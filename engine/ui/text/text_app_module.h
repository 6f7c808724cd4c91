#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resource/resource/font_manager.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/ui/text/res_text.h"
#include "engine/ui/text/text_language.h"

namespace rk::ui {

class TextVariableChain;

// Owns the text database: it hears of text resources being loaded and unloaded, sorts the
// cells into one table per language and answers lookups. There is no fallback between
// languages: a key the current language lacks has no text.
class TextAppModule {
public:
    TextAppModule();
    ~TextAppModule();
    TextAppModule(const TextAppModule&) = delete;
    TextAppModule& operator=(const TextAppModule&) = delete;

    // The module the global lookups use (the last one made), or null.
    [[nodiscard]] static TextAppModule* GetInstance();

    // Announces the text resources already loaded (projects, then metas, then texts) and
    // listens for the manager's later loads and unloads of the three types. With a font
    // registry the module holds a reference to it, hears of its fonts and finds fonts there.
    void Initialize(fnd::ResourceManager& manager, font::FontManager* fonts = nullptr);
    void OnResourceLoaded(fnd::ManagedResource* resource);
    void OnResourceUnloaded(fnd::ManagedResource* resource);
    // Applies the metas' adjustments for this font name (and, without a registry, remembers
    // the font for metas loaded later).
    void OnFontAdded(font::Font* font, const char* name);
    void OnFontRemoved(font::Font* font);
    void Shutdown();

    void SetLanguage(std::string_view name) { language_ = name; }
    [[nodiscard]] const std::string& GetLanguage() const { return language_; }
    [[nodiscard]] const TextEntry* GetTextCell(std::string_view key) const;
    // -1 is the current language; any other index without a language gives null.
    [[nodiscard]] const TextEntry* GetTextCellOfLanguage(std::string_view key, int32_t languageIndex) const;
    [[nodiscard]] const StyleRecord* FindFontStyle(std::string_view name, int32_t languageIndex) const;
    [[nodiscard]] const StyleRecord* FindLayoutStyle(std::string_view name, int32_t languageIndex) const;
    [[nodiscard]] int32_t GetLanguageIndex(std::string_view name) const;
    [[nodiscard]] font::Font* FindFont(const char* name) const;
    [[nodiscard]] const FontEntry* FindFontEntry(std::string_view name) const;
    [[nodiscard]] const IconEntry* FindTextIcon(std::string_view name) const;
    [[nodiscard]] TextVariableChain* GetGlobalVariables() const { return globals_.get(); }
    [[nodiscard]] const TextLanguageTable& GetLanguages() const { return languages_; }

private:
    [[nodiscard]] TextLanguage* SelectLanguage(int32_t languageIndex) const;
    void ApplyFontAdjustments(font::Font* font, const char* name) const;

    // Forwards the manager's notifications to the module.
    class ResourceHook final : public fnd::ResourceManager::ResourceListener {
    public:
        explicit ResourceHook(TextAppModule& module) : module_(module) {}
        void OnResourceAdded(fnd::ManagedResource* resource) override { module_.OnResourceLoaded(resource); }
        void OnResourceRemoved(fnd::ManagedResource* resource) override { module_.OnResourceUnloaded(resource); }

    private:
        TextAppModule& module_;
    };

    class FontHook final : public font::FontManager::FontListener {
    public:
        explicit FontHook(TextAppModule& module) : module_(module) {}
        void OnFontAdded(font::FontManager*, font::Font* font, const char* name) override {
            module_.OnFontAdded(font, name);
        }
        void OnFontRemoved(font::FontManager*, font::Font* font, const char*) override { module_.OnFontRemoved(font); }

    private:
        TextAppModule& module_;
    };

    struct KnownFont {
        font::Font* font;
        std::string name;
    };

    std::string language_ = "en";
    const ResTextProject* project_ = nullptr;
    std::vector<const ResTextMeta*> metas_;
    TextLanguageTable languages_;
    std::vector<KnownFont> fonts_;
    std::unique_ptr<TextVariableChain> globals_;
    ResourceHook hook_{*this};
    FontHook fontHook_{*this};
    fnd::ResourceManager* manager_ = nullptr;
    font::FontManager* registry_ = nullptr;
};

// Lookups through the current module; null, 0 or -1 without one.
const TextEntry* FindTextProject(std::string_view key);
const TextEntry* GetTextCellOfLanguage(std::string_view key, int32_t languageIndex);
const StyleRecord* FindFontStyle(std::string_view name, int32_t languageIndex);
const StyleRecord* FindLayoutStyle(std::string_view name, int32_t languageIndex);
int32_t GetLanguageIndex(std::string_view name);
font::Font* FindFont(const char* name);
const FontEntry* FindFontEntry(std::string_view name);
const IconEntry* FindTextIcon(std::string_view name);
TextVariableChain* GetGlobalTextVariables();
void SetTextLanguage(std::string_view name);

}  // namespace rk::ui
