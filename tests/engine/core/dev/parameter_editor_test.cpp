#include "engine/core/dev/parameter_editor.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/dev/debug_draw_group.h"
#include "engine/core/reflection/rfl_attributes.h"
#include "engine/core/reflection/rfl_member_record.h"
#include "engine/core/reflection/rfl_type_code.h"

namespace rk::dev {
namespace {

using fnd::RflMemberRecord;
using fnd::RflMemberRef;

struct Switches {
    bool lamps[3];
    bool master;
    const char* mode;
};

const fnd::CaptionAttribute kLampCaption{"Lamp switches"};
const fnd::UiAttribute kMarkUi{"mark_rows"};
const fnd::UiAttribute kComboUi{"combobox_sample"};
const fnd::RflAttribute kLampAttributeEntries[] = {
    {"Caption", {&kLampCaption, &fnd::CaptionAttribute::GetRflClass()}},
    {"UI", {&kMarkUi, &fnd::UiAttribute::GetRflClass()}},
};
const fnd::RflAttributeList kLampAttributes{kLampAttributeEntries, 2};
const fnd::RflAttribute kModeAttributeEntries[] = {{"UI", {&kComboUi, &fnd::UiAttribute::GetRflClass()}}};
const fnd::RflAttributeList kModeAttributes{kModeAttributeEntries, 1};

const RflMemberRecord kLamps{"lamps", nullptr, nullptr, fnd::RflType::kBool, 0, 3, 0, offsetof(Switches, lamps),
                             &kLampAttributes};
const RflMemberRecord kMaster{"master", nullptr, nullptr, fnd::RflType::kBool, 0, 0, 0, offsetof(Switches, master),
                              nullptr};
const RflMemberRecord kMode{"mode", nullptr, nullptr, fnd::RflType::kCString, 0, 0, 0, offsetof(Switches, mode),
                            &kModeAttributes};

void MarkRow(ParameterEditor*, EditorItem* item, const RflMemberRef&, uint32_t index) {
    item->customization = "marked " + std::to_string(index);
}
const UiItemCustomizer kMarkRows{"mark_rows", &MarkRow};

RflMemberRef Ref(Switches& switches, const RflMemberRecord& record) {
    return RflMemberRef(reinterpret_cast<char*>(&switches) + record.offset, &record);
}

TEST(ParameterEditorTest, ArrayMembersMakeAGroupWithIndexedRows) {
    UiAttributeRegistry::GetInstance().AddCustomizer(&kMarkRows);
    Switches switches{{true, false, true}, false, "sample_a"};
    ParameterEditor editor;
    std::vector<std::string> announced;
    editor.AddItemAddedCallback([&](EditorItem* item) { announced.push_back(item->GetLabel()); });
    AddBoolMemberItems(&editor, &editor.GetRoot(), Ref(switches, kLamps));
    AddBoolMemberItems(&editor, &editor.GetRoot(), Ref(switches, kMaster));

    const auto& rows = editor.GetRoot().GetChildren();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->GetLabel(), "Lamp switches");
    EXPECT_FALSE(rows[0]->IsBound());
    ASSERT_EQ(rows[0]->GetChildren().size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        const EditorItem& row = *rows[0]->GetChildren()[i];
        EXPECT_EQ(row.GetLabel(), "[" + std::to_string(i) + "]");
        EXPECT_EQ(row.GetIndex(), i);
        EXPECT_EQ(row.checked, switches.lamps[i]);
        EXPECT_EQ(row.customization, "marked " + std::to_string(i));
    }
    EXPECT_EQ(rows[1]->GetLabel(), "master");  // no caption: the member name
    EXPECT_TRUE(rows[1]->IsBound());
    EXPECT_TRUE(rows[1]->customization.empty());
    EXPECT_EQ(announced, (std::vector<std::string>{"[0]", "[1]", "[2]", "master"}));
}

TEST(ParameterEditorTest, UiHandlersAreFoundByExactName) {
    const UiAttributeRegistry& registry = UiAttributeRegistry::GetInstance();
    EXPECT_NE(FindUiItemCreator(&registry, "combobox_sample"), nullptr);
    EXPECT_EQ(FindUiItemCreator(&registry, "combobox"), nullptr);
    EXPECT_EQ(FindUiItemCreator(&registry, nullptr), nullptr);
    EXPECT_EQ(FindUiItemCreator(nullptr, "combobox_sample"), nullptr);
    EXPECT_EQ(FindUiItemCustomizer(&registry, "combobox_sample"), nullptr);
    EXPECT_STREQ(GetUiAttribute(kMode), "combobox_sample");
    EXPECT_EQ(GetUiAttribute(kMaster), nullptr);
}

TEST(ParameterEditorTest, ComboBoxWritesOnlyADifferentChoice) {
    Switches switches{{}, false, "sample_a"};
    ParameterEditor editor;
    int changes = 0;
    editor.SetMemberChangedCallback([&](const RflMemberRef&, uint32_t) { ++changes; });
    auto item = FindUiItemCreator(&UiAttributeRegistry::GetInstance(), GetUiAttribute(kMode))
                    ->create(&editor, GetMemberLabel(kMode), Ref(switches, kMode), 0);
    auto* combo = static_cast<ReflectionVariableComboBox*>(item.get());
    EXPECT_EQ(combo->GetText(), "sample_a");
    EXPECT_EQ(combo->GetChoices().size(), 5u);

    combo->EndEdit();  // never begun: nothing
    EXPECT_FALSE(combo->IsEditing());
    combo->BeginEdit();
    EXPECT_TRUE(combo->IsDropDownOpen());
    combo->OnSelectionChanged("sample_a");
    EXPECT_EQ(changes, 0);
    combo->OnSelectionChanged(combo->GetChoices()[2]);
    EXPECT_EQ(changes, 1);
    EXPECT_STREQ(switches.mode, "sample_c");  // a cstring member keeps the choice's text
    combo->OnFocusLost();
    EXPECT_FALSE(combo->IsEditing());
    switches.mode = "sample_e";
    combo->Refresh();
    EXPECT_EQ(combo->GetText(), "sample_e");
}

struct CountingPrimitive final : DebugDrawPrimitive {
    void Apply(uintptr_t value) override { seen.push_back(value); }
    std::vector<uintptr_t> seen;
};

TEST(DebugDrawGroupTest, ForwardsTheValueInOrderAndKeepsTheTransform) {
    DebugDrawGroup group;
    EXPECT_FLOAT_EQ(group.GetTransform()[0], 1.0f);
    EXPECT_FLOAT_EQ(group.GetTransform()[1], 0.0f);
    CountingPrimitive a;
    CountingPrimitive b;
    group.AddPrimitive(&a);
    group.AddPrimitive(&b);
    group.ForEachPrimitive(7);
    EXPECT_EQ(a.seen, (std::vector<uintptr_t>{7}));
    EXPECT_EQ(b.seen, (std::vector<uintptr_t>{7}));
    float matrix[16];
    for (int i = 0; i < 16; ++i) matrix[i] = static_cast<float>(i);
    group.SetTransform(matrix);
    EXPECT_FLOAT_EQ(group.GetTransform()[15], 15.0f);
}

}  // namespace
}  // namespace rk::dev
