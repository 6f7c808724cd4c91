#include "engine/devtools/panekol/list_view.h"

#include <algorithm>

namespace panekol {

namespace {

const std::string kEmptyText;

}  // namespace

void ListViewItem::SetText(uint32_t column, std::string text) {
    if (texts_.size() <= column) texts_.resize(column + 1);
    texts_[column] = std::move(text);
}

const std::string& ListViewItem::GetText(uint32_t column) const {
    return column < texts_.size() ? texts_[column] : kEmptyText;
}

void ListViewItem::AddSubItem(std::string text) {
    if (texts_.empty()) texts_.emplace_back();
    texts_.push_back(std::move(text));
}

uint32_t ListViewItem::GetCellCount() const {
    return texts_.empty() ? 1u : static_cast<uint32_t>(texts_.size());
}

int32_t ListViewColumnSorter::Compare(const ListViewItem& a, const ListViewItem& b) const {
    const int result = a.GetText(column_).compare(b.GetText(column_));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

void ListView::AddColumnAligned(std::string title, int32_t width, int32_t alignment) {
    columns_.push_back({std::move(title), width, alignment});
}

void ListView::SetColumnWidth(uint32_t column, int32_t width) {
    if (column < columns_.size()) columns_[column].width = width;
}

ListViewItem* ListView::Insert(uint64_t index, std::unique_ptr<ListViewItem> item) {
    ListViewItem* inserted = item.get();
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min<uint64_t>(index, items_.size())),
                  std::move(item));
    Sort();
    return inserted;
}

void ListView::Clear() {
    items_.clear();
    selected_ = nullptr;
    topIndex_ = 0;
}

void ListView::RemoveAt(int32_t index) {
    if (index < 0 || static_cast<uint64_t>(index) >= items_.size()) return;
    if (items_[static_cast<uint64_t>(index)].get() == selected_) selected_ = nullptr;
    items_.erase(items_.begin() + index);
    // The shown rows stay where they were unless the list got shorter than them.
    if (topIndex_ >= items_.size()) topIndex_ = items_.empty() ? 0 : items_.size() - 1;
}

void ListView::SetItemSorter(std::unique_ptr<ListViewItemSorter> sorter) {
    sorter_ = std::move(sorter);
    Sort();
}

void ListView::SetSorting(int32_t sorting) {
    sorting_ = sorting;
    Sort();
}

void ListView::Sort() {
    if (sorter_ == nullptr || sorting_ == kUnsorted) return;
    const bool descending = sorting_ == kDescending;
    std::stable_sort(items_.begin(), items_.end(),
                     [this, descending](const std::unique_ptr<ListViewItem>& a, const std::unique_ptr<ListViewItem>& b) {
                         const int32_t order = sorter_->Compare(*a, *b);
                         return descending ? order > 0 : order < 0;
                     });
}

void ListView::ClickColumn(uint32_t column) {
    // A handler may install a new sorter or change the handlers; walk a copy.
    const std::vector<ColumnClickHandler> handlers = columnClick_;
    for (const ColumnClickHandler& handler : handlers) handler(this, column);
}

void ListView::SelectItem(uint64_t index) {
    if (index >= items_.size()) return;
    selected_ = items_[index].get();
    const std::vector<SelectionHandler> handlers = selection_;
    for (const SelectionHandler& handler : handlers) handler(this, selected_);
}

void ListView::SetSelectedItem(uint64_t index) {
    if (index >= items_.size() || items_[index].get() == selected_) return;
    EnsureVisible(index);
    SelectItem(index);
}

void ListView::SetVisibleRowCount(uint64_t rows) { visibleRows_ = rows; }

void ListView::EnsureVisible(uint64_t index) {
    if (visibleRows_ == 0 || index >= items_.size()) return;
    if (index < topIndex_) {
        topIndex_ = index;
    } else if (index >= topIndex_ + visibleRows_) {
        topIndex_ = index - visibleRows_ + 1;
    }
}

}  // namespace panekol
