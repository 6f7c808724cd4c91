#include "engine/ui/text/text_settings_record.h"

#include "engine/ui/element/ui_text_accessor.h"

namespace rk::ui {

void TextSettingsRecord::ClearStrings() {
    element_.clear();
    key_.clear();
    style_.clear();
    literal_.clear();
}

void TextSettingsRecord::SetLiteralText(std::string_view element, std::string_view utf8, uint32_t value) {
    ClearStrings();
    kind_ = kLiteralText;
    element_ = element;
    literal_ = utf8;
    value_ = value;
}

void TextSettingsRecord::SetText(std::string_view element, std::string_view key) {
    ClearStrings();
    kind_ = kTextKey;
    element_ = element;
    key_ = key;
}

void TextSettingsRecord::SetTextWithStyle(std::string_view element, std::string_view key, std::string_view style) {
    ClearStrings();
    kind_ = kTextKeyWithStyle;
    element_ = element;
    key_ = key;
    style_ = style;
}

void TextSettingsRecord::ClearText(std::string_view element) {
    ClearStrings();
    kind_ = kClearText;
    element_ = element;
}

void TextSettingsRecord::AddVariable(std::string_view name, std::string_view utf8) {
    variables_.push_back({kVariableValue, {}, std::string(utf8), std::string(name), {}});
}

void TextSettingsRecord::AddVariableText(std::string_view name, std::u16string_view text) {
    variables_.push_back({kVariableValue, {}, {}, std::string(name), std::u16string(text)});
}

void TextSettingsRecord::AddVariableKey(std::string_view name, std::string_view key) {
    variables_.push_back({kVariableKey, std::string(key), {}, std::string(name), {}});
}

void TextSettingsRecord::Reset() {
    kind_ = kNone;
    ClearStrings();
    value_ = 0;
}

void TextSettingsRecord::Apply(UITextAccessor& accessor) const {
    switch (kind_) {
        case kLiteralText:
            accessor.SetLiteralText(element_, literal_);
            break;
        case kTextKey:
            accessor.SetText(element_, key_);
            break;
        case kTextKeyWithStyle:
            accessor.SetTextWithStyle(element_, key_, style_);
            break;
        case kClearText:
            accessor.ClearText(element_);
            break;
        default:
            break;
    }
    accessor.ClearVariablesAll();
    for (const Variable& variable : variables_) {
        if (variable.kind == kVariableValue && !variable.value.empty()) {
            accessor.SetVariableAll(variable.name, variable.value);
        } else if (variable.kind == kVariableValue) {
            accessor.SetVariableTextAll(variable.name, variable.text.data(), variable.text.size());
        } else if (variable.kind == kVariableKey) {
            accessor.SetVariableKeyAll(variable.name, variable.key);
        }
    }
}

}  // namespace rk::ui
