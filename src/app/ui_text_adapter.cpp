#include "src/app/ui_text_adapter.h"

#include "engine/ui/text/text_app_module.h"
#include "engine/ui/text/text_variables.h"

namespace app {

bool UiTextAdapter::FindText(std::string_view key, std::u16string* out) {
    out->clear();
    const rk::ui::TextEntry* entry = rk::ui::FindTextProject(key);
    if (entry == nullptr) return false;
    out->assign(entry->text);
    return true;
}

void UiTextAdapter::MakePlain(std::u16string_view text, std::u16string* out) {
    out->clear();
    std::u16string expanded;
    if (rk::ui::TextVariableChain* variables = rk::ui::GetGlobalTextVariables()) {
        variables->Expand(text, &expanded);
        text = expanded;
    }
    for (rk::ui::TextCursor cursor(text.data(), text.size(), false); !cursor.AtEnd(); cursor.Next()) {
        out->push_back(*cursor.Position());
    }
}

bool HasUiText(const char* key) {
    std::string text;
    GetUITextUtf8(key, &text);
    return !text.empty();
}

}  // namespace app
