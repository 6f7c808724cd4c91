#pragma once
#include <cstdint>

#include "engine/ui/element/ui_text_accessor.h"

namespace Orvanite {
class Cast;
}

namespace rk::ui {

class UIElement;
class UIListViewItemBase;

// One of a list view's item casts, showing at most one item at a time. The texts of the
// layer it shows are the text elements below the list's child element named after the
// cast (the composition builds one for every reference cast).
class UIListItemLayer {
public:
    UIListItemLayer(UIElement* list, Orvanite::Cast* cast) : list_(list), cast_(cast) {}

    // Shows the item (null: none); the item learns its view.
    void Bind(UIListViewItemBase* item);
    [[nodiscard]] UIListViewItemBase* GetItem() const { return item_; }
    [[nodiscard]] int32_t GetItemIndex() const;
    [[nodiscard]] bool IsFree() const { return item_ == nullptr; }
    [[nodiscard]] Orvanite::Cast* GetCast() const { return cast_; }
    // The accessor of the layer's text elements; its root is null (it reaches nothing) when
    // no element was built for the cast.
    [[nodiscard]] UITextAccessor GetTexts() const;

private:
    UIElement* list_;
    Orvanite::Cast* cast_;
    UIListViewItemBase* item_ = nullptr;
};

}  // namespace rk::ui
