#pragma once
#include <cstdint>
#include <string_view>

#include "engine/ui/element/ui_list_item.h"
#include "engine/ui/text/text_settings_record.h"

namespace rk::ui {

// An item with the caller's value and the texts a screen set on it. The item layers are
// few and reused while the list scrolls, so the last text request and every variable are
// kept and replayed whenever a layer starts showing the item.
class UIListViewItem final : public UIListItem {
public:
    UIListViewItem(qel::fnd::IAllocator* allocator, uint64_t value) : UIListItem(allocator), value_(value) {}

    [[nodiscard]] uint64_t GetValue() const { return value_; }

    // The text element of that name in the item's layer (the first one for an empty name)
    // shows the text now when the item is shown, and whenever it is shown again. The
    // encoding is the text module's: 1 UTF-8, 2 Shift_JIS.
    void SetItemLiteralText(std::string_view element, const char* text, uint32_t encoding);
    void SetItemText(std::string_view element, std::string_view key);
    // Variables reach every text element of the item's layer.
    void SetItemVariable(std::string_view name, std::string_view value);
    void SetItemVariableKey(std::string_view name, std::string_view key);

    void Update() override;

    [[nodiscard]] const TextSettingsRecord& GetTextRequests() const { return requests_; }

private:
    uint64_t value_;
    TextSettingsRecord requests_;
};

}  // namespace rk::ui
