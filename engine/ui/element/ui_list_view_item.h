#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/object/referenced_object.h"
#include "engine/ui/text/text_settings_record.h"

namespace rk::ui {

class UIListItemLayer;

// What a list view keeps of every item: the item layer showing it (null while it is out of
// view), its index in the list, whether cursors may stop on it, and whether it was focused
// while no layer showed it.
class UIListViewItemBase : public rk::fnd::ReferencedObject {
public:
    explicit UIListViewItemBase(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator) {}

    [[nodiscard]] UIListItemLayer* GetView() const { return view_; }
    [[nodiscard]] int32_t GetIndex() const { return index_; }
    [[nodiscard]] bool IsSelectable() const { return selectable_; }
    void SetSelectable(bool selectable) { selectable_ = selectable; }
    [[nodiscard]] bool IsFocusPending() const { return focusPending_; }
    void SetFocusPending(bool pending) { focusPending_ = pending; }

    // Brings a newly bound view up to date with what the item keeps.
    virtual void Update() {}

private:
    friend class UIListItemLayer;
    friend class UIListViewElement;

    UIListItemLayer* view_ = nullptr;
    int32_t index_ = -1;
    bool selectable_ = true;
    bool focusPending_ = false;
};

// An item with the caller's value and the texts a screen set on it. The item layers are
// few and reused while the list scrolls, so the last text request and every variable are
// kept and replayed whenever a layer starts showing the item.
class UIListViewItem final : public UIListViewItemBase {
public:
    UIListViewItem(qel::fnd::IAllocator* allocator, uint64_t value) : UIListViewItemBase(allocator), value_(value) {}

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
