#include "engine/ui/element/ui_text_element.h"

#include <string>

#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/text/text_texture.h"

namespace rk::ui {
namespace {

// Sub-kind of the text event sent when the text is hidden.
constexpr uint32_t kTextHidden = 1;

std::shared_ptr<UITextInterface> TextInterfaceOf(rk::game::GOComponent* owner) {
    const auto* composition = dynamic_cast<const GOCUIComposition*>(owner);
    return composition != nullptr ? composition->GetTextInterface() : nullptr;
}

}  // namespace

UITextElement::UITextElement(qel::fnd::IAllocator* allocator, Orvanite::Cast* cast, rk::game::GOComponent* owner)
    : UIElement(allocator, cast, owner), text_(TextInterfaceOf(owner), cast) {
    SetTypeName(kTypeName);
}

UITextElement::~UITextElement() {
    text_.Hide();
    TellHidden();
}

void UITextElement::TellHidden() {
    UIElementEvent event{kEventText, nullptr, this, kTextHidden};
    NotifyListeners(event);
}

void UITextElement::Stop() {
    text_.Hide();
    TellHidden();
}

void UITextElement::SetLiteralText(std::string_view utf8) { text_.SetLiteralText(std::string(utf8).c_str(), TextObject::kEncodingUtf8); }

void UITextElement::SetText(std::string_view key) { text_.SetText(std::string(key).c_str()); }

void UITextElement::SetTextWithStyle(std::string_view key, std::string_view style) {
    text_.SetTextWithStyle(std::string(key).c_str(), style);
}

void UITextElement::SetVariable(std::string_view name, std::string_view value) {
    text_.SetVariable(name, std::string(value).c_str());
}

void UITextElement::Refresh() {
    if (TextTexture* texture = text_.GetTexture()) texture->Update(0.0f);
}

}  // namespace rk::ui
