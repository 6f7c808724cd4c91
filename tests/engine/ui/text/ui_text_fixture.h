#pragma once
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "engine/resource/resource/res_scalable_font_set.h"
#include "engine/text/glyph_texture_device.h"
#include "engine/text/scalable_font.h"
#include "engine/text/scalable_font_engine.h"
#include "engine/text/tagged_text.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/text/ui_text_interface.h"
#include "tests/engine/text/text_test_support.h"
#include "tools/pactool/pack_reader.h"
#include "tools/text_pack_writer/font_set_writer.h"

namespace rk::ui::test {

// One scalable font "latin" on the given glyph device, made the way the font manager makes
// fonts of loaded font sets.
class LatinFont {
public:
    explicit LatinFont(font::GlyphTextureDevice* device) {
        font::ScalableFontEngineSetupInfo setup;
        setup.allocator = &heap_;
        setup.atlasPageCount = 1;
        engine_ = std::make_unique<font::ScalableFontEngine>(setup, device);
        engine_->Initialize();
        const auto bytes =
            text_pack_writer::WriteFontSet({"latin", font::test::ReadFile(font::test::kLatinFontPath), {}});
        buffer_ = std::make_unique<pactool::AlignedBuffer>(bytes.size());
        std::memcpy(buffer_->Data(), bytes.data(), bytes.size());
        set_ = static_cast<fnd::ResScalableFontSet*>(
            fnd::ManagedResource::CreateSimple(fnd::ResScalableFontSet::GetTypeInfo(), "latin", &files_));
        set_->AddRef();
        set_->OnLoad(buffer_->Data(), bytes.size(), nullptr);
        font_ = new (&heap_) font::ScalableFont(&heap_, *engine_);
        font_->AddRef();
        font_->Setup(font::ScalableFontSetupInfo{set_, 80});
    }
    ~LatinFont() {
        font_->Release();
        set_->Release();
    }
    LatinFont(const LatinFont&) = delete;
    LatinFont& operator=(const LatinFont&) = delete;

    [[nodiscard]] font::ScalableFont* Get() const { return font_; }

private:
    font::test::CountingAllocator heap_;
    pactool::HeapAllocator files_;
    std::unique_ptr<font::ScalableFontEngine> engine_;
    std::unique_ptr<pactool::AlignedBuffer> buffer_;
    fnd::ResScalableFontSet* set_ = nullptr;
    font::ScalableFont* font_ = nullptr;
};

// A text interface over a table of keys: set 0 is the current set, set 1 is named "other";
// the font is "latin", with any in `moreFonts` beside it.
class TableTextInterface final : public UITextInterface {
public:
    explicit TableTextInterface(font::Font* font) : font_(font) {}

    std::map<std::string, std::u16string> texts[2];
    std::map<std::string, FontStyleValues> styles;
    std::map<std::string, LayoutStyleValues> layoutStyles;
    // The cells whose own styles a key has, per set (the texts still come from `texts`).
    std::map<std::string, const TextEntry*> cells[2];
    int32_t listenersMade = 0;
    // Fonts of other names.
    std::map<std::string, font::Font*> moreFonts;

    UIText GetTextInSet(std::string_view key, int32_t set) override {
        const int32_t index = set == kCurrentSet ? 0 : set;
        if (index < 0 || index > 1) return {};
        const auto found = texts[index].find(std::string(key));
        if (found == texts[index].end()) return {};
        return {found->second.c_str(), static_cast<uint32_t>(found->second.size())};
    }
    const TextEntry* GetStyleRecord(std::string_view key, int32_t set) override {
        const int32_t index = set == kCurrentSet ? 0 : set;
        if (index < 0 || index > 1) return nullptr;
        const auto found = cells[index].find(std::string(key));
        return found != cells[index].end() ? found->second : nullptr;
    }
    font::Font* FindFont(const char* name) override {
        if (std::string(name) == "latin") return font_;
        const auto found = moreFonts.find(name);
        return found != moreFonts.end() ? found->second : nullptr;
    }
    int32_t FindTextSet(std::string_view name) override { return name == "other" ? 1 : -1; }
    bool GetFontStyle(std::string_view name, int32_t, FontStyleValues* out) override {
        const auto found = styles.find(std::string(name));
        if (found == styles.end()) return false;
        *out = found->second;
        return true;
    }
    bool GetLayoutStyle(std::string_view name, int32_t, LayoutStyleValues* out) override {
        const auto found = layoutStyles.find(std::string(name));
        if (found == layoutStyles.end()) return false;
        *out = found->second;
        return true;
    }
    std::shared_ptr<TextListenerObject> CreateTextListener() override {
        ++listenersMade;
        return std::make_shared<TextListenerObject>();
    }

private:
    font::Font* font_;
};

// "Fall " plainly, "red" in the given colour, then "block" read as "fb" in ruby.
inline std::u16string ColourAndRubyText(uint32_t rgb) {
    std::u16string text = u"Fall ";
    text += font::MakeTag(font::TagType::kColor, false, 2);
    text += static_cast<char16_t>((0xFF000000u | rgb) >> 16);
    text += static_cast<char16_t>(rgb & 0xFFFF);
    text += u"red";
    text += font::MakeTag(font::TagType::kColor, true);
    text += u" ";
    const std::u16string reading = u"fb";
    text += font::MakeTag(font::TagType::kRuby, false, static_cast<uint32_t>(reading.size() + 1));
    text += reading;
    text += u'\0';
    text += u"block";
    text += font::MakeTag(font::TagType::kRuby, true);
    return text;
}

}  // namespace rk::ui::test
