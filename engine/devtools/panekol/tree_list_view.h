#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/devtools/panekol/control.h"

namespace panekol {

class TreeListView;

// One row of a tree list: a name, a value text and the rows below it, which it owns. A row
// taken out of its owner is handed back to the caller and may be added again.
class TreeListViewItem {
public:
    explicit TreeListViewItem(std::string name) : name_(std::move(name)) {}
    virtual ~TreeListViewItem() = default;
    TreeListViewItem(const TreeListViewItem&) = delete;
    TreeListViewItem& operator=(const TreeListViewItem&) = delete;

    [[nodiscard]] const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The value column's text.
    [[nodiscard]] const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // The type column's text.
    [[nodiscard]] virtual const char* GetTypeName() const { return ""; }

    TreeListViewItem* AddChild(std::unique_ptr<TreeListViewItem> child);
    [[nodiscard]] const std::vector<std::unique_ptr<TreeListViewItem>>& GetChildren() const { return children_; }
    [[nodiscard]] TreeListViewItem* GetParent() const { return parent_; }
    // The first child of that name; null.
    [[nodiscard]] TreeListViewItem* FindChild(const std::string& name) const;
    // Null when the row has no owner.
    std::unique_ptr<TreeListViewItem> RemoveFromOwner();
    [[nodiscard]] bool HasOwner() const { return parent_ != nullptr; }
    void RemoveAllChildren() { children_.clear(); }

private:
    std::unique_ptr<TreeListViewItem> Detach(TreeListViewItem* child);

    std::string name_;
    std::string text_;
    TreeListViewItem* parent_ = nullptr;
    std::vector<std::unique_ptr<TreeListViewItem>> children_;
};

// A plain row of a property list.
class Variable : public TreeListViewItem {
public:
    using TreeListViewItem::TreeListViewItem;
};

// A text row.
class StringVariable final : public Variable {
public:
    using Variable::Variable;
    [[nodiscard]] const char* GetTypeName() const override { return "string"; }
};

// The value column's text of a number row.
[[nodiscard]] std::string FormatVariableValue(float value);
[[nodiscard]] std::string FormatVariableValue(int32_t value);

// A number row: the value stays inside its range; a different value is stored, shown and
// handed to the change handler, an equal one changes nothing.
template <class T>
class NumberVariable : public Variable {
public:
    using ChangeHandler = std::function<void(T value)>;

    NumberVariable(std::string name, T value, T minimum, T maximum, T step)
        : Variable(std::move(name)), minimum_(minimum), maximum_(maximum), step_(step) {
        value_ = Clamp(value);
        SetText(FormatVariableValue(value_));
    }

    // False when the clamped value equals the current one.
    bool SetValue(T value) {
        const T clamped = Clamp(value);
        if (clamped == value_) return false;
        value_ = clamped;
        SetText(FormatVariableValue(value_));
        if (change_) change_(value_);
        return true;
    }
    [[nodiscard]] T GetValue() const { return value_; }
    [[nodiscard]] T GetMinimum() const { return minimum_; }
    [[nodiscard]] T GetMaximum() const { return maximum_; }
    [[nodiscard]] T GetStep() const { return step_; }
    void SetChangeHandler(ChangeHandler handler) { change_ = std::move(handler); }

private:
    [[nodiscard]] T Clamp(T value) const {
        // NaN stays out: it would never compare equal and would flood the handler.
        if (!(value >= minimum_)) return minimum_;
        return value > maximum_ ? maximum_ : value;
    }

    T value_{};
    T minimum_;
    T maximum_;
    T step_;
    ChangeHandler change_;
};

class FloatVariable final : public NumberVariable<float> {
public:
    using NumberVariable::NumberVariable;
    [[nodiscard]] const char* GetTypeName() const override { return "float"; }
};

class Int32Variable final : public NumberVariable<int32_t> {
public:
    using NumberVariable::NumberVariable;
    [[nodiscard]] const char* GetTypeName() const override { return "int"; }
};

// A list of rows in a tree. A property list shows them under "Name", "Value" and "Type".
class TreeListView : public Control {
public:
    [[nodiscard]] const char* GetClassName() const override { return "TreeListView"; }
    enum ViewMode : int32_t { kViewTree = 0, kViewList = 1 };

    TreeListView() : root_(std::make_unique<TreeListViewItem>("")) {}

    TreeListViewItem* AddItemToRoot(std::unique_ptr<TreeListViewItem> item) { return root_->AddChild(std::move(item)); }
    // Under `parent`, or at the root for a null parent.
    TreeListViewItem* AddItem(TreeListViewItem* parent, std::unique_ptr<TreeListViewItem> item);
    [[nodiscard]] TreeListViewItem* GetRoot() const { return root_.get(); }
    void ClearItems();
    void SetViewMode(int32_t mode) { viewMode_ = mode; }
    [[nodiscard]] int32_t GetViewMode() const { return viewMode_; }
    [[nodiscard]] const std::vector<std::string>& GetColumnTitles() const { return columns_; }

protected:
    void SetColumnTitles(std::vector<std::string> titles) { columns_ = std::move(titles); }

private:
    std::unique_ptr<TreeListViewItem> root_;
    int32_t viewMode_ = kViewTree;
    std::vector<std::string> columns_ = {"Name"};
};

class PropertyListView : public TreeListView {
public:
    PropertyListView() { SetColumnTitles({"Name", "Value", "Type"}); }
};

}  // namespace panekol
