#include "engine/core/dev/parameter_editor.h"

#include <cstdio>
#include <cstring>

#include "engine/core/reflection/rfl_attributes.h"
#include "engine/core/reflection/rfl_member_record.h"

namespace rk::dev {

namespace {

constexpr const char* kSampleChoices[] = {"sample_a", "sample_b", "sample_c", "sample_d", "sample_e"};

std::unique_ptr<EditorItem> CreateSampleComboBox(ParameterEditor* editor, const std::string& label,
                                                 const fnd::RflMemberRef& member, uint32_t index) {
    auto item = std::make_unique<ReflectionVariableComboBox>(editor, label, member, index);
    for (const char* choice : kSampleChoices) {
        item->AddChoice(choice);
    }
    return item;
}

const UiItemCreator kSampleComboBoxCreator = {"combobox_sample", &CreateSampleComboBox};

template <class Handler>
const Handler* FindByName(const std::vector<const Handler*>& handlers, const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    for (const Handler* handler : handlers) {
        if (std::strcmp(handler->name, name) == 0) {
            return handler;
        }
    }
    return nullptr;
}

void AddElementItems(ParameterEditor* editor, EditorItem* parent, const fnd::RflMemberRef& member,
                     bool startsWithValue) {
    const fnd::RflMemberRecord* record = member.GetRecord();
    const std::string label = GetMemberLabel(*record);
    const UiItemCustomizer* customizer =
        FindUiItemCustomizer(&UiAttributeRegistry::GetInstance(), GetUiAttribute(*record));
    auto addElement = [&](EditorItem* under, std::string elementLabel, uint32_t index) {
        auto item = std::make_unique<EditorItem>(std::move(elementLabel));
        item->Bind(member, index);
        if (startsWithValue) {
            item->checked = member.GetBool(index);
        }
        EditorItem* added = under->AddChild(std::move(item));
        if (customizer != nullptr) {
            customizer->customize(editor, added, member, index);
        }
        editor->NotifyItemAdded(added);
    };
    const uint32_t length = record->GetArrayLength();
    if (length == 0) {
        addElement(parent, label, 0);
        return;
    }
    EditorItem* group = parent->AddChild(std::make_unique<EditorItem>(label));
    for (uint32_t i = 0; i < length; ++i) {
        addElement(group, GetElementLabel(i), i);
    }
}

}  // namespace

EditorItem* EditorItem::AddChild(std::unique_ptr<EditorItem> child) {
    children_.push_back(std::move(child));
    return children_.back().get();
}

void ParameterEditor::NotifyItemAdded(EditorItem* item) {
    for (auto& callback : itemAdded_) {
        callback(item);
    }
}

void ParameterEditor::NotifyMemberChanged(const fnd::RflMemberRef& member, uint32_t index) {
    if (memberChanged_) {
        memberChanged_(member, index);
    }
}

std::string GetMemberLabel(const fnd::RflMemberRecord& member) {
    const fnd::RflAttributeValue* caption = member.FindAttribute("Caption");
    if (caption != nullptr && caption->value != nullptr) {
        const auto* attribute = static_cast<const fnd::CaptionAttribute*>(caption->value);
        if (attribute->caption != nullptr) {
            return attribute->caption;
        }
    }
    return member.name != nullptr ? member.name : "";
}

std::string GetElementLabel(uint32_t index) {
    char text[16];
    std::snprintf(text, sizeof(text), "[%d]", static_cast<int32_t>(index));
    return text;
}

const char* GetUiAttribute(const fnd::RflMemberRecord& member) {
    const fnd::RflAttributeValue* ui = member.FindAttribute("UI");
    if (ui == nullptr || ui->value == nullptr) {
        return nullptr;
    }
    return static_cast<const fnd::UiAttribute*>(ui->value)->ui;
}

void AddBoolMemberItems(ParameterEditor* editor, EditorItem* parent, const fnd::RflMemberRef& member) {
    AddElementItems(editor, parent, member, true);
}

void AddFlagsMemberItems(ParameterEditor* editor, EditorItem* parent, const fnd::RflMemberRef& member) {
    AddElementItems(editor, parent, member, false);
}

UiAttributeRegistry::UiAttributeRegistry() { creators_.push_back(&kSampleComboBoxCreator); }

UiAttributeRegistry& UiAttributeRegistry::GetInstance() {
    static UiAttributeRegistry registry;
    return registry;
}

const UiItemCreator* UiAttributeRegistry::FindCreator(const char* name) const { return FindByName(creators_, name); }

const UiItemCustomizer* UiAttributeRegistry::FindCustomizer(const char* name) const {
    return FindByName(customizers_, name);
}

const UiItemCreator* FindUiItemCreator(const UiAttributeRegistry* registry, const char* name) {
    return registry != nullptr ? registry->FindCreator(name) : nullptr;
}

const UiItemCustomizer* FindUiItemCustomizer(const UiAttributeRegistry* registry, const char* name) {
    return registry != nullptr ? registry->FindCustomizer(name) : nullptr;
}

void VariableComboBox::BeginEdit() {
    if (editing_) {
        return;
    }
    dropDownOpen_ = true;
    editing_ = true;
}

void VariableComboBox::EndEdit() {
    if (!editing_) {
        return;
    }
    dropDownOpen_ = false;
    editing_ = false;
}

void VariableComboBox::OnSelectionChanged(const std::string& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    OnValueChanged();
}

void VariableComboBox::OnValueChanged() {
    for (auto& callback : valueChanged_) {
        callback();
    }
}

ReflectionVariableComboBox::ReflectionVariableComboBox(ParameterEditor* editor, std::string label,
                                                       const fnd::RflMemberRef& member, uint32_t index)
    : VariableComboBox(std::move(label)), editor_(editor) {
    Bind(member, index);
    Refresh();
}

void ReflectionVariableComboBox::Refresh() {
    const char* text = GetMember().GetText(GetIndex());
    SetText(text != nullptr ? text : "");
}

void ReflectionVariableComboBox::OnValueChanged() {
    GetMember().SetText(GetText().c_str(), GetIndex());
    VariableComboBox::OnValueChanged();
    if (editor_ != nullptr) {
        editor_->NotifyMemberChanged(GetMember(), GetIndex());
    }
}

}  // namespace rk::dev
