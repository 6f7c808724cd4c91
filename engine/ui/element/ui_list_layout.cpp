#include "engine/ui/element/ui_list_layout.h"

#include <algorithm>
#include <utility>

#include "engine/ui/element/ui_list_item.h"

namespace rk::ui {

UIListLayout UIListLayout::Grid(int32_t columns, int32_t cellWidth, int32_t cellHeight) {
    UIListLayout layout;
    layout.kind_ = Kind::kGrid;
    layout.columns_ = std::max(columns, 1);
    layout.cellWidth_ = std::max(cellWidth, 1);
    layout.cellHeight_ = std::max(cellHeight, 1);
    return layout;
}

UIListLayout& UIListLayout::operator=(UIListLayout&& other) noexcept {
    if (this == &other) return *this;
    Clear();
    kind_ = other.kind_;
    columns_ = other.columns_;
    cellWidth_ = other.cellWidth_;
    cellHeight_ = other.cellHeight_;
    contentHeight_ = std::exchange(other.contentHeight_, 0);
    items_ = std::exchange(other.items_, {});
    return *this;
}

void UIListLayout::AddItem(UIListItem* item) {
    if (item == nullptr) return;
    item->AddRef();
    items_.push_back(item);
    Place(*item, GetItemCount() - 1);
}

void UIListLayout::Clear() {
    for (UIListItem* item : items_) item->Release();
    items_.clear();
    contentHeight_ = 0;
}

void UIListLayout::Arrange() {
    contentHeight_ = 0;
    for (int32_t i = 0; i < GetItemCount(); ++i) Place(*items_[static_cast<size_t>(i)], i);
}

void UIListLayout::Place(UIListItem& item, int32_t index) {
    if (kind_ == Kind::kGrid) {
        item.SetPosition((index % columns_) * cellWidth_, (index / columns_) * cellHeight_);
        const int32_t rows = (index + columns_) / columns_;
        contentHeight_ = rows * cellHeight_;
        return;
    }
    item.SetPosition(item.GetX(), contentHeight_);
    contentHeight_ += item.GetHeight();
}

UIListItem* UIListLayout::GetItem(int32_t index) const {
    return index >= 0 && index < GetItemCount() ? items_[static_cast<size_t>(index)] : nullptr;
}

int32_t UIListLayout::GetContentWidth() const {
    if (kind_ == Kind::kGrid) return columns_ * cellWidth_;
    int32_t width = 0;
    for (const UIListItem* item : items_) width = std::max(width, item->GetX() + item->GetWidth());
    return width;
}

}  // namespace rk::ui
