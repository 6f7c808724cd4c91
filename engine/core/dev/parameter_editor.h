#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflection/rfl_member_ref.h"

namespace rk::fnd {
struct RflMemberRecord;
}

namespace rk::dev {

class ParameterEditor;

// One row of the parameter editor's tree: a label, a binding to one element of a member
// (or none for a group), and child rows.
class EditorItem {
public:
    explicit EditorItem(std::string label) : label_(std::move(label)) {}
    virtual ~EditorItem() = default;
    EditorItem(const EditorItem&) = delete;
    EditorItem& operator=(const EditorItem&) = delete;

    [[nodiscard]] const std::string& GetLabel() const { return label_; }
    [[nodiscard]] const std::vector<std::unique_ptr<EditorItem>>& GetChildren() const { return children_; }
    EditorItem* AddChild(std::unique_ptr<EditorItem> child);

    // The bound element; a group row has none.
    void Bind(const fnd::RflMemberRef& member, uint32_t index) {
        member_ = member;
        index_ = index;
        bound_ = true;
    }
    [[nodiscard]] bool IsBound() const { return bound_; }
    [[nodiscard]] const fnd::RflMemberRef& GetMember() const { return member_; }
    [[nodiscard]] uint32_t GetIndex() const { return index_; }

    // A check box's state (bool rows start with the element's value).
    bool checked = false;
    // Set by the UI-attribute customisers; the editor does not read it.
    std::string customization;

private:
    std::string label_;
    std::vector<std::unique_ptr<EditorItem>> children_;
    fnd::RflMemberRef member_;
    uint32_t index_ = 0;
    bool bound_ = false;
};

// The engine's side of the developer parameter editor: the tree of rows built from a
// reflected object, told when rows are added and when a member's element changed.
class ParameterEditor {
public:
    using ItemAddedCallback = std::function<void(EditorItem*)>;
    using MemberChangedCallback = std::function<void(const fnd::RflMemberRef&, uint32_t)>;

    [[nodiscard]] EditorItem& GetRoot() { return root_; }
    void AddItemAddedCallback(ItemAddedCallback callback) { itemAdded_.push_back(std::move(callback)); }
    void SetMemberChangedCallback(MemberChangedCallback callback) { memberChanged_ = std::move(callback); }

    void NotifyItemAdded(EditorItem* item);
    void NotifyMemberChanged(const fnd::RflMemberRef& member, uint32_t index);

private:
    EditorItem root_{""};
    std::vector<ItemAddedCallback> itemAdded_;
    MemberChangedCallback memberChanged_;
};

// The label of a member: its "Caption" attribute, or its name.
[[nodiscard]] std::string GetMemberLabel(const fnd::RflMemberRecord& member);
// The label of an array element: "[%d]".
[[nodiscard]] std::string GetElementLabel(uint32_t index);

// The rows of a "bool" or "flags" member under `parent`: one bound row for a single value,
// otherwise a group row with one row per element. A member whose "UI" attribute names a
// registered customiser has each element row customised; every element row is announced.
void AddBoolMemberItems(ParameterEditor* editor, EditorItem* parent, const fnd::RflMemberRef& member);
void AddFlagsMemberItems(ParameterEditor* editor, EditorItem* parent, const fnd::RflMemberRef& member);

// Handlers a member's "UI" attribute names: item creators make the row in place of the
// standard one, item customisers adjust a standard row.
struct UiItemCreator {
    const char* name;
    std::unique_ptr<EditorItem> (*create)(ParameterEditor* editor, const std::string& label,
                                          const fnd::RflMemberRef& member, uint32_t index);
};
struct UiItemCustomizer {
    const char* name;
    void (*customize)(ParameterEditor* editor, EditorItem* item, const fnd::RflMemberRef& member, uint32_t index);
};

class UiAttributeRegistry {
public:
    // Holds the engine's own handler ("combobox_sample").
    UiAttributeRegistry();
    [[nodiscard]] static UiAttributeRegistry& GetInstance();

    void AddCreator(const UiItemCreator* creator) { creators_.push_back(creator); }
    void AddCustomizer(const UiItemCustomizer* customizer) { customizers_.push_back(customizer); }
    [[nodiscard]] const UiItemCreator* FindCreator(const char* name) const;
    [[nodiscard]] const UiItemCustomizer* FindCustomizer(const char* name) const;

private:
    std::vector<const UiItemCreator*> creators_;
    std::vector<const UiItemCustomizer*> customizers_;
};

// The first handler of that exact name; null for a null registry, an empty list or no match.
[[nodiscard]] const UiItemCreator* FindUiItemCreator(const UiAttributeRegistry* registry, const char* name);
[[nodiscard]] const UiItemCustomizer* FindUiItemCustomizer(const UiAttributeRegistry* registry, const char* name);

// The "UI" attribute text of a member, or null.
[[nodiscard]] const char* GetUiAttribute(const fnd::RflMemberRecord& member);

// A row edited by choosing a text from a drop-down list.
class VariableComboBox : public EditorItem {
public:
    using ValueChangedCallback = std::function<void()>;

    explicit VariableComboBox(std::string label) : EditorItem(std::move(label)) {}

    void AddChoice(const char* text) { choices_.emplace_back(text != nullptr ? text : ""); }
    [[nodiscard]] const std::vector<std::string>& GetChoices() const { return choices_; }
    [[nodiscard]] const std::string& GetText() const { return text_; }
    [[nodiscard]] bool IsEditing() const { return editing_; }
    [[nodiscard]] bool IsDropDownOpen() const { return dropDownOpen_; }
    void AddValueChangedCallback(ValueChangedCallback callback) { valueChanged_.push_back(std::move(callback)); }

    // Opens the drop-down on the current text (nothing when already editing).
    void BeginEdit();
    // Closes it (nothing when not editing).
    void EndEdit();
    // The developer picked `text`: a different text becomes the value.
    void OnSelectionChanged(const std::string& text);
    // The drop-down lost the focus to something else: the edit ends.
    void OnFocusLost() { EndEdit(); }

protected:
    void SetText(std::string text) { text_ = std::move(text); }
    virtual void OnValueChanged();

private:
    std::vector<std::string> choices_;
    std::string text_;
    std::vector<ValueChangedCallback> valueChanged_;
    bool editing_ = false;
    bool dropDownOpen_ = false;
};

// A combo-box row bound to one element of a reflected member's text.
class ReflectionVariableComboBox final : public VariableComboBox {
public:
    ReflectionVariableComboBox(ParameterEditor* editor, std::string label, const fnd::RflMemberRef& member,
                               uint32_t index);
    // Reads the element's current text again.
    void Refresh();

protected:
    void OnValueChanged() override;

private:
    ParameterEditor* editor_;
};

}  // namespace rk::dev
