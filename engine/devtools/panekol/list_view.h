#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/devtools/panekol/control.h"

namespace panekol {

// One row of a list view: a text per column and the item's own data.
class ListViewItem {
public:
    ListViewItem() = default;
    explicit ListViewItem(std::string text) { SetText(0, std::move(text)); }
    virtual ~ListViewItem() = default;

    void SetText(uint32_t column, std::string text);
    // The empty text for a column never written.
    [[nodiscard]] const std::string& GetText(uint32_t column) const;
    // Appends a cell after the last one; a row always has its first cell.
    void AddSubItem(std::string text);
    [[nodiscard]] uint32_t GetCellCount() const;

    void* userData = nullptr;

private:
    std::vector<std::string> texts_;
};

// Orders two rows of a list; negative, 0 or positive as a sorts before, with or after b.
class ListViewItemSorter {
public:
    virtual ~ListViewItemSorter() = default;
    [[nodiscard]] virtual int32_t Compare(const ListViewItem& a, const ListViewItem& b) const = 0;
};

// The library's sorter: the texts of one column, byte by byte.
class ListViewColumnSorter final : public ListViewItemSorter {
public:
    explicit ListViewColumnSorter(uint32_t column) : column_(column) {}
    [[nodiscard]] int32_t Compare(const ListViewItem& a, const ListViewItem& b) const override;
    [[nodiscard]] uint32_t GetColumn() const { return column_; }

private:
    uint32_t column_;
};

// A list of rows under column headers. Sorting orders the rows by the installed sorter;
// clicking a header or choosing a row raises the list's events.
class ListView : public Control {
public:
    [[nodiscard]] const char* GetClassName() const override { return "ListView"; }
    enum Sorting : int32_t { kUnsorted = 0, kAscending = 1, kDescending = 2 };

    struct Column {
        std::string title;
        int32_t width = 0;
        int32_t alignment = -1;  // -1: the list's default
    };
    using ColumnClickHandler = std::function<void(Control* sender, uint32_t column)>;
    using SelectionHandler = std::function<void(ListView* list, ListViewItem* item)>;

    void AddColumn(std::string title, int32_t width) { AddColumnAligned(std::move(title), width, -1); }
    void AddColumnAligned(std::string title, int32_t width, int32_t alignment);
    [[nodiscard]] const std::vector<Column>& GetColumns() const { return columns_; }
    void SetColumnWidth(uint32_t column, int32_t width);

    // Inserts at the index (the end for an index past it) and keeps the sorting.
    ListViewItem* Insert(uint64_t index, std::unique_ptr<ListViewItem> item);
    ListViewItem* Add(std::unique_ptr<ListViewItem> item) { return Insert(items_.size(), std::move(item)); }
    ListViewItem* AddText(std::string text) { return Add(std::make_unique<ListViewItem>(std::move(text))); }
    void Clear();
    // Releases the row and closes the gap; the selection goes with it. Indices outside the
    // rows change nothing.
    void RemoveAt(int32_t index);
    [[nodiscard]] uint64_t GetItemCount() const { return items_.size(); }
    [[nodiscard]] ListViewItem* GetItem(uint64_t index) const { return items_[index].get(); }

    void SetItemSorter(std::unique_ptr<ListViewItemSorter> sorter);
    [[nodiscard]] const ListViewItemSorter* GetItemSorter() const { return sorter_.get(); }
    void SetSorting(int32_t sorting);
    [[nodiscard]] int32_t GetSorting() const { return sorting_; }
    void Sort();

    void AddColumnClickHandler(ColumnClickHandler handler) { columnClick_.push_back(std::move(handler)); }
    void AddSelectionHandler(SelectionHandler handler) { selection_.push_back(std::move(handler)); }
    // What the library does when the developer clicks a header or picks a row.
    void ClickColumn(uint32_t column);
    void SelectItem(uint64_t index);
    // A program's choice of row: a row other than the selected one becomes the selection,
    // is scrolled into view and raises the selection event; the selected row or one past
    // the rows changes nothing.
    void SetSelectedItem(uint64_t index);
    [[nodiscard]] ListViewItem* GetSelectedItem() const { return selected_; }

    // How many rows the list shows at once (0: all of them) and the first row it shows.
    void SetVisibleRowCount(uint64_t rows);
    [[nodiscard]] uint64_t GetVisibleRowCount() const { return visibleRows_; }
    [[nodiscard]] uint64_t GetTopIndex() const { return topIndex_; }
    // Scrolls the least that brings the row into the shown rows.
    void EnsureVisible(uint64_t index);

private:
    std::vector<Column> columns_;
    std::vector<std::unique_ptr<ListViewItem>> items_;
    std::unique_ptr<ListViewItemSorter> sorter_;
    int32_t sorting_ = kUnsorted;
    std::vector<ColumnClickHandler> columnClick_;
    std::vector<SelectionHandler> selection_;
    ListViewItem* selected_ = nullptr;
    uint64_t visibleRows_ = 0;
    uint64_t topIndex_ = 0;
};

}  // namespace panekol
