#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/devtools/panekol/container_control.h"
#include "engine/devtools/panekol/list_view.h"
#include "engine/devtools/panekol/tree_view.h"

namespace {

TEST(PanekolTypeInfo, KindsAreTestedAlongTheBaseChain) {
    panekol::Control plain;
    panekol::TreeView tree;
    panekol::ContainerControl container;
    panekol::Form form;
    const panekol::ControlTypeInfo* containerKind = &panekol::ContainerControl::kTypeInfo;
    const panekol::ControlTypeInfo* scrollableKind = &panekol::ScrollableControl::kTypeInfo;
    struct Case {
        const panekol::Control* control;
        bool container;
        bool scrollable;
    };
    for (const Case& c : {Case{&plain, false, false}, Case{&tree, false, true}, Case{&container, true, true},
                          Case{&form, true, true}}) {
        SCOPED_TRACE(c.control->GetTypeInfo()->name);
        EXPECT_EQ(c.control->GetTypeInfo()->IsKindOf(containerKind), c.container);
        EXPECT_EQ(c.control->GetTypeInfo()->IsKindOf(scrollableKind), c.scrollable);
        EXPECT_TRUE(c.control->GetTypeInfo()->IsKindOf(&panekol::Control::kTypeInfo));
    }
    EXPECT_EQ(container.GetTypeInfo(), containerKind);
    EXPECT_EQ(panekol::TreeView::kTypeInfo.base, scrollableKind);
    EXPECT_EQ(panekol::Form::kTypeInfo.base, containerKind);
}

TEST(PanekolContainerControl, AFocusedControlBecomesTheNearestContainersActiveControl) {
    panekol::Form form;
    EXPECT_EQ(form.GetActiveControl(), nullptr);
    auto* inner = static_cast<panekol::ContainerControl*>(form.AddChild(std::make_unique<panekol::ContainerControl>()));
    auto* panel = inner->AddChild(std::make_unique<panekol::Panel>());
    auto* tree = panel->AddChild(std::make_unique<panekol::TreeView>());
    auto* beside = form.AddChild(std::make_unique<panekol::TreeView>());

    tree->Focus();  // through a plain panel to the inner container, not the form
    EXPECT_EQ(inner->GetActiveControl(), tree);
    EXPECT_EQ(form.GetActiveControl(), nullptr);
    beside->Focus();
    EXPECT_EQ(form.GetActiveControl(), beside);
    inner->Focus();  // a container is the nearest container of itself
    EXPECT_EQ(inner->GetActiveControl(), inner);

    panekol::TreeView alone;
    alone.Focus();  // no container: nothing happens
    EXPECT_EQ(alone.GetParent(), nullptr);
}

TEST(PanekolTreeView, NodesKeepTheirOrderAndClearingKeepsTheRoot) {
    panekol::TreeView view;
    panekol::TreeNode* root = view.GetRoot();
    panekol::TreeNode* a = root->AppendChild(std::make_unique<panekol::TreeNode>("a"));
    a->AppendChild(std::make_unique<panekol::TreeNode>("a1"));
    root->AppendChild(std::make_unique<panekol::TreeNode>("b"));
    ASSERT_EQ(root->GetChildren().size(), 2u);
    EXPECT_EQ(root->GetChildren()[1]->GetText(), "b");
    EXPECT_EQ(a->GetChildren()[0]->GetParent(), a);

    view.PerformLayout();
    EXPECT_EQ(view.GetVisibleRowCount(), 0u) << "a collapsed root shows nothing";
    root->Expand();
    view.PerformLayout();
    EXPECT_EQ(view.GetVisibleRowCount(), 2u);
    a->Expand();
    view.PerformLayout();
    EXPECT_EQ(view.GetVisibleRowCount(), 3u);

    view.SetSelectedNode(a->GetChildren()[0].get());
    view.ClearNodes();
    EXPECT_EQ(view.GetRoot(), root);
    EXPECT_TRUE(root->GetChildren().empty());
    EXPECT_EQ(view.GetSelectedNode(), nullptr) << "the selected node went with the others";
    EXPECT_EQ(view.GetVisibleRowCount(), 0u);
}

TEST(PanekolListView, RowsGrowByCellsAndGoByIndex) {
    panekol::ListView list;
    panekol::ListViewItem* first = list.AddText("first");
    first->AddSubItem("second cell");
    EXPECT_EQ(first->GetCellCount(), 2u);
    EXPECT_EQ(first->GetText(1), "second cell");
    panekol::ListViewItem blank;
    EXPECT_EQ(blank.GetCellCount(), 1u);
    blank.AddSubItem("x");
    EXPECT_EQ(blank.GetCellCount(), 2u) << "the first cell stays, empty";
    EXPECT_EQ(blank.GetText(0), "");

    for (const char* text : {"b", "c", "d"}) list.AddText(text);
    list.SetVisibleRowCount(2);
    list.SetSelectedItem(3);
    EXPECT_EQ(list.GetTopIndex(), 2u);
    for (int32_t outside : {-1, 4, 100}) {
        list.RemoveAt(outside);
        EXPECT_EQ(list.GetItemCount(), 4u) << outside;
    }
    list.RemoveAt(1);
    ASSERT_EQ(list.GetItemCount(), 3u);
    EXPECT_EQ(list.GetItem(1)->GetText(0), "c") << "the gap is closed";
    EXPECT_NE(list.GetSelectedItem(), nullptr) << "another row went";
    list.RemoveAt(2);
    EXPECT_EQ(list.GetSelectedItem(), nullptr) << "the selected row went";
    EXPECT_LT(list.GetTopIndex(), list.GetItemCount());
    list.RemoveAt(0);
    list.RemoveAt(0);
    EXPECT_EQ(list.GetItemCount(), 0u);
    EXPECT_EQ(list.GetTopIndex(), 0u);
}

}  // namespace
