#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace rk::ui {

class UIListItem;

// Places a list's items and measures what they cover. A grid puts item i in cell (i mod
// columns, i / columns) of equal cells, row by row; a list stacks the items downwards, each
// below the one before it by that one's height, each keeping its own x. Holds one reference
// on every item.
class UIListLayout {
public:
    enum class Kind : uint8_t { kGrid, kList };

    // A list (the default) or a grid; columns and cell sizes below 1 count as 1.
    UIListLayout() = default;
    static UIListLayout Grid(int32_t columns, int32_t cellWidth, int32_t cellHeight);
    ~UIListLayout() { Clear(); }
    UIListLayout(const UIListLayout&) = delete;
    UIListLayout& operator=(const UIListLayout&) = delete;
    UIListLayout(UIListLayout&& other) noexcept { *this = std::move(other); }
    UIListLayout& operator=(UIListLayout&& other) noexcept;

    // Appends the item and places it after the others.
    void AddItem(UIListItem* item);
    void Clear();
    // Places every item again (after an item's size changed).
    void Arrange();

    [[nodiscard]] Kind GetKind() const { return kind_; }
    [[nodiscard]] int32_t GetItemCount() const { return static_cast<int32_t>(items_.size()); }
    // Item i, or null outside the items.
    [[nodiscard]] UIListItem* GetItem(int32_t index) const;
    // A grid: its rows times the cell height; a list: the sum of the items' heights.
    [[nodiscard]] int32_t GetContentHeight() const { return contentHeight_; }
    // A grid: its columns times the cell width; a list: the right edge of its widest item.
    [[nodiscard]] int32_t GetContentWidth() const;

private:
    void Place(UIListItem& item, int32_t index);

    Kind kind_ = Kind::kList;
    int32_t columns_ = 1;
    int32_t cellWidth_ = 1;
    int32_t cellHeight_ = 1;
    int32_t contentHeight_ = 0;
    std::vector<UIListItem*> items_;
};

}  // namespace rk::ui
