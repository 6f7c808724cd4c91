#include "engine/ui/element/ui_list_view_item.h"

#include <string>

#include "engine/core/string/converted_string.h"
#include "engine/text/text_utility.h"
#include "engine/ui/element/ui_list_item_layer.h"

namespace rk::ui {

void UIListViewItem::SetItemLiteralText(std::string_view element, const char* text, uint32_t encoding) {
    if (text == nullptr) return;
    // Text elements take UTF-8; a Shift_JIS text is converted once, here.
    qel::ut::ConvertedString converted;
    if (encoding == font::kEncodingShiftJis) {
        qel::ut::ShiftJisToUtf8String(converted, text, GetAllocator());
        if (converted.text == nullptr) return;
    }
    const std::string_view utf8 = converted.text != nullptr ? converted.text : text;
    if (GetView() != nullptr) GetView()->GetTexts().SetLiteralText(element, utf8);
    requests_.SetLiteralText(element, utf8, encoding);
}

void UIListViewItem::SetItemText(std::string_view element, std::string_view key) {
    if (GetView() != nullptr) GetView()->GetTexts().SetText(element, key);
    requests_.SetText(element, key);
}

void UIListViewItem::SetItemVariable(std::string_view name, std::string_view value) {
    if (GetView() != nullptr) GetView()->GetTexts().SetVariableAll(name, value);
    requests_.AddVariable(name, value);
}

void UIListViewItem::SetItemVariableKey(std::string_view name, std::string_view key) {
    if (GetView() != nullptr) GetView()->GetTexts().SetVariableKeyAll(name, key);
    requests_.AddVariableKey(name, key);
}

void UIListViewItem::Update() {
    const bool anyRequest = requests_.GetKind() != TextSettingsRecord::kNone || !requests_.GetVariables().empty();
    if (GetView() == nullptr || !anyRequest) return;
    UITextAccessor texts = GetView()->GetTexts();
    requests_.Apply(texts);
}

}  // namespace rk::ui
