#include "engine/ui/text/text_object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/string/text_conversion.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/orvanite/user_data.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/text/deco_manager.h"
#include "engine/ui/text/letter_feed.h"
#include "engine/ui/text/text_app_module.h"
#include "engine/ui/text/text_decoration.h"
#include "engine/ui/text/text_list.h"
#include "engine/ui/text/text_texture.h"
#include "engine/ui/text/text_variables.h"
#include "engine/ui/text/ui_text_interface.h"

namespace rk::ui {

namespace {

constexpr float kBuiltLineSpacing = 10.0f;

// "FONT" names through the text interface: a font set gives its members in order, otherwise
// the single font of that name.
class InterfaceFontResolver final : public TextFontResolver {
public:
    explicit InterfaceFontResolver(UITextInterface& text) : text_(text) {}

    void ResolveFontList(std::string_view name, std::vector<font::Font*>* out) const override {
        out->clear();
        const std::string wanted(name);
        const FontEntry* set = FindFontEntry(wanted);
        if (set == nullptr || set->members.empty()) {
            Append(wanted.c_str(), out);
            return;
        }
        for (const char* member : set->members) {
            const FontEntry* alias = FindFontEntry(member);
            Append(alias != nullptr && !alias->members.empty() ? alias->members.front() : member, out);
        }
    }

private:
    void Append(const char* name, std::vector<font::Font*>* out) const {
        if (font::Font* found = text_.FindFont(name)) out->push_back(found);
    }
    UITextInterface& text_;
};

uint32_t PackColor(const uint8_t rgba[4]) {
    return (uint32_t{rgba[0]} << 24) | (uint32_t{rgba[1]} << 16) | (uint32_t{rgba[2]} << 8) | rgba[3];
}

}  // namespace

TextObject::TextObject(std::shared_ptr<UITextInterface> text, Orvanite::Cast* cast,
                       std::shared_ptr<TextListenerObject> textListener, TextObjectServices services)
    : cast_(cast), text_(std::move(text)), services_(services), textListener_(std::move(textListener)) {
    if (services_.decorator != nullptr && services_.decos != nullptr) {
        decoration_ = std::make_unique<TextDecoration>(*services_.decorator);
    }
    if (services_.observer != nullptr) services_.observer->OnTextObjectCreated(*this);
}

TextObject::~TextObject() {
    if (services_.observer != nullptr) services_.observer->OnTextObjectDestroyed(*this);
    Clear();
}

bool TextObject::SetText(const char* key) {
    textSet_ = -1;
    flags_ &= static_cast<uint8_t>(~kReadyReported);
    return ApplyText(key);
}

bool TextObject::SetTextWithStyle(const char* key, std::string_view setName) {
    textSet_ = text_ != nullptr ? text_->FindTextSet(setName) : -1;
    flags_ &= static_cast<uint8_t>(~kReadyReported);
    return ApplyText(key);
}

bool TextObject::SetLiteralText(const char* text, int32_t encoding) {
    textSet_ = -1;
    flags_ &= static_cast<uint8_t>(~kReadyReported);
    if (text == nullptr) {
        Clear();
        return false;
    }
    return SetTextDirect(MakeTextListEncoded(text, encoding));
}

bool TextObject::SetUtf16Text(const char16_t* text, size_t length) {
    textSet_ = -1;
    flags_ &= static_cast<uint8_t>(~kReadyReported);
    if (text == nullptr) {
        Clear();
        return false;
    }
    return SetTextDirect(MakeTextListUtf16(text, length));
}

bool TextObject::ApplyText(const char* key) {
    TextFormat format;
    if (key == nullptr || !BuildFormat(key, &format)) {
        Clear();
        return false;
    }
    const UIText found = text_->GetTextInSet(key, textSet_);
    if (!found.Found()) {
        Clear();
        return false;
    }
    // The database's text is copied at once: it stays valid only while its set is loaded.
    const std::u16string text(found.text, found.length);
    if (texture_ == nullptr || !texture_->GetFormat().Equals(format)) {
        CreateTexture(text);
        SetupTexture(format);
    }
    key_ = key;
    texture_->SetText(text);
    if (IsShown()) Show();
    return true;
}

bool TextObject::SetTextDirect(std::u16string text) {
    key_.clear();
    TextFormat format;
    if (!BuildFormat(nullptr, &format)) {
        Clear();
        return false;
    }
    if (texture_ == nullptr || !texture_->GetFormat().Equals(format)) {
        CreateTexture(text);
        SetupTexture(format);
    }
    texture_->SetText(text);
    if (IsShown()) Show();
    return true;
}

bool TextObject::BuildFormat(const char* key, TextFormat* format) {
    if (text_ == nullptr || cast_ == nullptr) {
        return false;
    }
    format->lineSpacing = kBuiltLineSpacing;
    ApplyFontStyle(key, format);
    ApplyLayoutStyle(key, format);
    const InterfaceFontResolver fonts(*text_);
    ApplyCastUserData(*cast_, &fonts, services_.decos, format);
    TextBuildInfo info{this, cast_, format, key, textSet_, FindCell(key)};
    for (TextObjectListener* listener : listeners_) {
        listener->OnBuildFormat(info);
    }
    if (format->fonts.empty()) {
        return false;
    }
    SetTextArea(cast_->GetWidth(), cast_->GetHeight(), format);
    return true;
}

bool TextObject::ReadFormat(std::shared_ptr<UITextInterface> text, Orvanite::Cast* cast, const char* key, TextFormat* format) {
    TextObject probe(std::move(text), cast);
    return probe.BuildFormat(key, format);
}

const TextEntry* TextObject::FindCell(const char* key) const {
    return key != nullptr && text_ != nullptr ? text_->GetStyleRecord(key, textSet_) : nullptr;
}

namespace {

// The style name a cast gives under `userKey`; empty when it gives none (an empty name counts
// as none: the key's own style is used).
std::string_view CastStyleName(const Orvanite::Cast& cast, std::string_view userKey) {
    const std::optional<Orvanite::UserDataValue> name = Orvanite::FindUserData(cast, userKey);
    return name && name->IsString() ? name->text : std::string_view{};
}

}  // namespace

// The font style the cast names in the text's language, else the one the key's own cell
// names; its fields replace the format's where the style sets them.
void TextObject::ApplyFontStyle(const char* key, TextFormat* format) {
    FontStyleValues style;
    const std::string_view named = CastStyleName(*cast_, "FONT_STYLE");
    if (!named.empty()) {
        if (!text_->GetFontStyle(named, textSet_, &style)) return;
    } else if (const TextEntry* cell = FindCell(key); cell != nullptr && cell->fontStyle != nullptr && cell->view != nullptr) {
        style = ReadFontStyle(StyleRecord{cell->view, cell->fontStyle});
    } else {
        return;
    }
    const auto sets = [&style](uint32_t bit) { return (style.set & bit) != 0; };
    if (sets(FontStyleValues::kFont)) InterfaceFontResolver(*text_).ResolveFontList(style.font, &format->fonts);
    if (sets(FontStyleValues::kSize)) format->fontSize = style.characterSize;
    if (sets(FontStyleValues::kLineSpacing)) format->lineSpacing = style.lineSpacing;
    if (sets(FontStyleValues::kCharacterSpacing)) format->charSpacing = style.characterSpacing;
    if (sets(FontStyleValues::kColor)) format->color = PackColor(style.color);
    if (sets(FontStyleValues::kKerning)) {
        format->kerningSet = style.kerning ? 1 : 0;
        format->kerningMode = static_cast<uint8_t>(style.kerningMode);
    }
    if (sets(FontStyleValues::kOblique)) format->oblique = style.oblique ? 1 : 0;
    if (sets(FontStyleValues::kDecoration) && services_.decos != nullptr &&
        services_.decos->GetTechParam(style.decorationIndex) != nullptr) {
        format->decoIndex = style.decorationIndex;
        format->hasDeco = 1;
    }
    if (sets(FontStyleValues::kRubyFont)) {
        format->rubyFont = text_->FindFont(style.rubyFont);
        format->rubyEnabled = 1;
    }
    if (sets(FontStyleValues::kRubyRatio)) format->rubyRatio = style.rubyRatio;
    if (sets(FontStyleValues::kRubyValueA)) format->rubyValue1 = style.rubyValueA;
    if (sets(FontStyleValues::kRubyValueB)) format->rubyValue2 = style.rubyValueB;
}

// The layout style, found as the font style is ("LAYOUT_STYLE", else the key's own).
void TextObject::ApplyLayoutStyle(const char* key, TextFormat* format) {
    LayoutStyleValues style;
    const std::string_view named = CastStyleName(*cast_, "LAYOUT_STYLE");
    if (!named.empty()) {
        if (!text_->GetLayoutStyle(named, textSet_, &style)) return;
    } else if (const TextEntry* cell = FindCell(key); cell != nullptr && cell->layoutStyle != nullptr && cell->view != nullptr) {
        style = ReadLayoutStyle(StyleRecord{cell->view, cell->layoutStyle});
    } else {
        return;
    }
    const auto sets = [&style](uint32_t bit) { return (style.set & bit) != 0; };
    if (sets(LayoutStyleValues::kAlignH)) format->alignH = static_cast<uint8_t>(style.alignH);
    if (sets(LayoutStyleValues::kAlignV)) format->alignV = static_cast<uint8_t>(style.alignV);
    if (sets(LayoutStyleValues::kFitting)) format->fitting = style.fitting;
    if (sets(LayoutStyleValues::kAutoLineBreak)) format->autoLineBreak = style.autoLineBreak ? 1 : 0;
    if (sets(LayoutStyleValues::kLineInterval)) format->lineInterval = style.lineInterval;
    if (sets(LayoutStyleValues::kMargin)) {
        format->margin = {style.margin[0], style.margin[1], style.margin[2], style.margin[3]};
    }
    if (sets(LayoutStyleValues::kRubyAlignmentV)) format->useRubyAlignmentV = style.useRubyAlignmentV ? 1 : 0;
}

void TextObject::CreateTexture(std::u16string_view text) {
    std::shared_ptr<TextListenerObject> listener = texture_ != nullptr ? texture_->GetTextListener() : nullptr;
    Clear();
    if (listener == nullptr) listener = textListener_;
    if (listener == nullptr && text_ != nullptr) listener = text_->CreateTextListener();
    if (letterFeed_ != nullptr) letterFeed_->Attach(nullptr, {});
    texture_ = std::make_unique<TextTexture>(text);
    texture_->SetTextListener(std::move(listener));
    if (variables_ != nullptr) texture_->GetVariableChain().Add(variables_);
    texture_->SetWaitForGlyphs(waitForGlyphs_);
}

void TextObject::SetupTexture(const TextFormat& format) {
    // A new format makes a new layout: the feed leaves the old one first.
    if (letterFeed_ != nullptr) letterFeed_->Attach(nullptr, {});
    (void)texture_->SetFormat(format);
    (void)texture_->SetRasterScale(DrawnScale());
    binding_.visible = false;
    const std::optional<Orvanite::UserDataValue> smooth = Orvanite::FindUserData(*cast_, "SMOOTH_POS");
    binding_.smoothPosition = smooth && !smooth->IsString() && smooth->AsInt() != 0;
    InstallBinding();
    TextFeedSettings feed;
    if (!ReadFeedSettings(*cast_, &feed)) {
        return;
    }
    const uint32_t mode = feed.mode + 1u;
    if (feed.mode == TextFeedSettings::kLayer) {
        if (letterFeed_ == nullptr) letterFeed_ = std::make_unique<LetterFeed>();
        LetterFeedSettings settings;
        settings.cast = cast_;
        settings.sceneName = feed.sceneName;
        settings.layerName = feed.layerName;
        letterFeed_->Setup(settings);
        letterFeed_->Attach(texture_->GetLayout(), texture_->GetAreaOffset(), texture_->GetRasterScale());
    }
    if (feed.bySpeed != 0) {
        texture_->SetFeedSpeed(mode, feed.value);
    } else {
        texture_->SetFeedTime(mode, feed.value);
    }
}

void TextObject::Clear() {
    flags_ &= static_cast<uint8_t>(~kShowPending);
    RemoveBinding();
    if (letterFeed_ != nullptr) letterFeed_->Attach(nullptr, {});
    texture_.reset();
    key_.clear();
}

void TextObject::Show() {
    if (texture_ == nullptr && cast_ != nullptr) {
        const std::optional<Orvanite::UserDataValue> key = Orvanite::FindUserData(*cast_, "TEXT");
        if (key && key->IsString() && !key->text.empty()) {
            (void)SetText(std::string(key->text).c_str());
        }
    }
    flags_ |= kShown;
    if (texture_ == nullptr) return;
    if (texture_->IsReady()) {
        ShowTexture();
    } else {
        flags_ |= kShowPending;
    }
}

void TextObject::ShowTexture() {
    texture_->MarkShown();
    binding_.visible = true;
}

void TextObject::Hide() {
    binding_.visible = false;
    flags_ &= static_cast<uint8_t>(~kShown);
}

float TextObject::DrawnScaleOf(const Orvanite::Cast& cast) {
    const Orvanite::Layer* layer = cast.GetLayer();
    const Orvanite::Scene* scene = layer != nullptr ? layer->GetScene() : nullptr;
    if (scene == nullptr) return 1.0f;
    const Orvanite::ScreenSize screen = scene->GetProject()->GetScreenSize();
    return Orvanite::FitScale(screen.width, screen.height, scene->GetWidth(), scene->GetHeight());
}

void TextObject::FollowDrawnScale() {
    if (texture_ == nullptr || !texture_->SetRasterScale(DrawnScale())) return;
    if (letterFeed_ != nullptr) {
        letterFeed_->Attach(texture_->GetLayout(), texture_->GetAreaOffset(), texture_->GetRasterScale());
    }
    // The words shown keep being drawn from their last quads until the new size is built.
    if (IsShown()) flags_ |= kShowPending;
}

void TextObject::Update(float seconds) {
    FollowDrawnScale();
    if (texture_ != nullptr) texture_->Update(seconds);
    if (letterFeed_ != nullptr) letterFeed_->Update();
    if ((flags_ & kShowPending) != 0 && texture_ != nullptr && texture_->IsReady()) {
        ShowTexture();
        flags_ &= static_cast<uint8_t>(~kShowPending);
    }
    if ((flags_ & kReadyReported) == 0 && IsReady()) {
        NotifyReady();
    }
}

void TextObject::NotifyReady() {
    flags_ |= kReadyReported;
    for (TextObjectListener* listener : listeners_) {
        listener->OnTextReady(*this);
    }
}

bool TextObject::IsReady() const { return texture_ == nullptr || texture_->IsReady(); }

void TextObject::RefreshMesh() {
    if (texture_ != nullptr) texture_->RefreshMesh();
}

TextVariables& TextObject::GetVariables() {
    if (variables_ == nullptr) {
        variables_ = std::make_shared<TextVariables>();
        if (texture_ != nullptr) texture_->GetVariableChain().Add(variables_);
    }
    return *variables_;
}

void TextObject::SetVariable(std::string_view name, const char* value) {
    if (value == nullptr) {
        GetVariables().Remove(name);
    } else {
        GetVariables().SetUtf8Text(name, value);
    }
}

void TextObject::SetVariableText(std::string_view name, const char16_t* value, size_t length) {
    if (value == nullptr) {
        GetVariables().Remove(name);
    } else {
        GetVariables().SetText(name, std::u16string_view(value, length));
    }
}

void TextObject::SetVariableKey(std::string_view name, std::string_view key) { GetVariables().SetKey(name, key); }

void TextObject::ClearVariables() {
    if (variables_ != nullptr) variables_->Clear();
}

void TextObject::RemoveListener(TextObjectListener* listener) {
    const auto at = std::find(listeners_.begin(), listeners_.end(), listener);
    if (at == listeners_.end()) return;
    *at = listeners_.back();
    listeners_.pop_back();
}

void TextObject::InstallBinding() {
    if (cast_ != nullptr && !bindingInstalled_) {
        cast_->SetDrawHook(&binding_);
        bindingInstalled_ = true;
    }
}

void TextObject::RemoveBinding() {
    binding_.visible = false;
    if (bindingInstalled_ && cast_->GetDrawHook() == &binding_) {
        cast_->SetDrawHook(nullptr);
    }
    bindingInstalled_ = false;
}

}  // namespace rk::ui
