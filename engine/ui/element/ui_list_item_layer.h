#pragma once
#include <cstdint>

#include "engine/ui/element/ui_text_accessor.h"

namespace Orvanite {
class Cast;
}

namespace rk::ui {

class UIElement;
class UIListItem;
class UIListLayout;

// One of a list view's item casts, showing at most one item at a time. The texts of the
// layer it shows are the text elements below the list's child element named after the
// cast (the composition builds one for every reference cast).
class UIListItemLayer {
public:
    // `layout` (may be null) places the list's items.
    UIListItemLayer(UIElement* list, Orvanite::Cast* cast, UIListLayout* layout = nullptr)
        : list_(list), cast_(cast), layout_(layout) {}

    // Shows the item (null: none); the item learns its view.
    void Bind(UIListItem* item);
    [[nodiscard]] UIListItem* GetItem() const { return item_; }
    [[nodiscard]] int32_t GetItemIndex() const;
    [[nodiscard]] bool IsFree() const { return item_ == nullptr; }
    [[nodiscard]] Orvanite::Cast* GetCast() const { return cast_; }
    // The accessor of the layer's text elements; its root is null (it reaches nothing) when
    // no element was built for the cast.
    [[nodiscard]] UITextAccessor GetTexts() const;
    // The shown item's size changed: the items after it may move.
    void OnItemSizeChanged();

private:
    UIElement* list_;
    Orvanite::Cast* cast_;
    UIListLayout* layout_;
    UIListItem* item_ = nullptr;
};

}  // namespace rk::ui
