#include "engine/ui/element/ui_list_item.h"

#include "engine/ui/element/ui_list_item_layer.h"

namespace rk::ui {

void UIListItem::SetPosition(int32_t x, int32_t y) {
    if (x == x_ && y == y_) return;
    x_ = x;
    y_ = y;
    OnPositionChanged();
}

void UIListItem::SetSize(int32_t width, int32_t height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    OnSizeChanged();
}

void UIListItem::SetData(void* data) {
    if (data == data_) return;
    data_ = data;
    OnDataChanged();
}

void UIListItem::OnSizeChanged() {
    if (view_ != nullptr) view_->OnItemSizeChanged();
}

}  // namespace rk::ui
