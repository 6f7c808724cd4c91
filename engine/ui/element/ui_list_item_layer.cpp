#include "engine/ui/element/ui_list_item_layer.h"

#include "engine/ui/element/ui_element.h"
#include "engine/ui/element/ui_list_item.h"
#include "engine/ui/element/ui_list_layout.h"
#include "engine/ui/orvanite/cast.h"

namespace rk::ui {

void UIListItemLayer::Bind(UIListItem* item) {
    if (item_ == item) return;
    if (item_ != nullptr && item_->view_ == this) item_->view_ = nullptr;
    item_ = item;
    if (item_ != nullptr) item_->view_ = this;
}

int32_t UIListItemLayer::GetItemIndex() const { return item_ != nullptr ? item_->GetIndex() : -1; }

void UIListItemLayer::OnItemSizeChanged() {
    if (layout_ != nullptr) layout_->Arrange();
}

UITextAccessor UIListItemLayer::GetTexts() const {
    if (list_ == nullptr || cast_ == nullptr) return UITextAccessor(nullptr);
    return UITextAccessor(list_->FindChild(cast_->GetName()));
}

}  // namespace rk::ui
