#include "engine/devtools/panekol/layout_node.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/devtools/panekol/check_box.h"
#include "engine/devtools/panekol/control.h"
#include "tests/support/counting_allocator.h"

namespace {

using panekol::Control;
using panekol::LayoutNode;

// A panel holding a plain control and a check box, each of its own size.
std::unique_ptr<panekol::Panel> WindowWithTwoChildren() {
    auto window = std::make_unique<panekol::Panel>();
    window->SetSize(300, 200);
    window->AddChild(std::make_unique<Control>())->SetSize(10, 10);
    Control* box = window->AddChild(std::make_unique<panekol::CheckBox>("show"));
    box->SetName("show");
    box->SetSize(40, 12);
    return window;
}

TEST(LayoutNode, CaptureKeepsStatefulChildrenAndDropsPlainOnes) {
    test_support::CountingAllocator heap;
    LayoutNode* node = LayoutNode::Make(&heap);
    ASSERT_NE(node, nullptr);
    auto window = WindowWithTwoChildren();
    ASSERT_TRUE(node->Capture(*window));
    EXPECT_EQ(*node->FindAttribute("Class"), "Panel");
    EXPECT_EQ(*node->FindAttribute("Width"), "300");
    ASSERT_EQ(node->GetChildren().Count(), 1u);
    EXPECT_EQ(node->GetChildren()[0]->GetName(), "show");
    EXPECT_EQ(*node->GetChildren()[0]->FindAttribute("Class"), "CheckBox");
    // Capturing again replaces what was kept instead of adding to it.
    ASSERT_TRUE(node->Capture(*window));
    EXPECT_EQ(node->GetChildren().Count(), 1u);
    node->Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST(LayoutNode, ApplyRestoresSizesOnlyWhileTheChildrenStillMatch) {
    test_support::CountingAllocator heap;
    LayoutNode* node = LayoutNode::Make(&heap);
    auto saved = std::make_unique<panekol::Panel>();
    saved->SetSize(320, 240);
    saved->AddChild(std::make_unique<panekol::CheckBox>("a"))->SetSize(50, 20);
    ASSERT_TRUE(node->Capture(*saved));

    panekol::Panel same;
    Control* child = same.AddChild(std::make_unique<panekol::CheckBox>("a"));
    node->Apply(same);
    EXPECT_EQ(same.GetRequestedWidth(), 320);
    EXPECT_EQ(child->GetRequestedWidth(), 50);

    panekol::Panel grown;
    Control* first = grown.AddChild(std::make_unique<panekol::CheckBox>("a"));
    grown.AddChild(std::make_unique<panekol::CheckBox>("b"));
    node->Apply(grown);
    EXPECT_EQ(grown.GetRequestedHeight(), 240);  // the window itself still takes its size
    EXPECT_EQ(first->GetRequestedWidth(), 0);   // but not children that no longer match
    node->Release();
}

TEST(LayoutNode, MalformedNumbersLeaveTheWindowAsItIs) {
    test_support::CountingAllocator heap;
    LayoutNode* node = LayoutNode::Make(&heap);
    node->SetAttribute("Width", "12x");
    node->SetAttribute("Height", "40");
    node->SetAttribute("Dock", "99");
    panekol::Panel window;
    window.SetSize(7, 8);
    node->Apply(window);
    EXPECT_EQ(window.GetRequestedWidth(), 7);
    EXPECT_EQ(window.GetDock(), panekol::Dock::kNone);
    node->Release();
}

TEST(LayoutNodeArray, EraseAndReleaseDropTheirReferences) {
    test_support::CountingAllocator heap;
    qel::ut::Array<LayoutNode*> nodes(&heap);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(nodes.PushBack(LayoutNode::Make(&heap)));
    nodes[2]->SetName("last");
    nodes[1]->SetName("middle");
    EXPECT_EQ(rk::dbg::EraseLayoutNode(nodes, 0), 0u);
    EXPECT_EQ(nodes[0]->GetName(), "middle");
    const uint64_t afterLast = rk::dbg::EraseLayoutNode(nodes, 1);
    EXPECT_EQ(afterLast, nodes.Count());  // the last: the end position
    const uint64_t capacity = nodes.Capacity();
    rk::dbg::ReleaseLayoutNodes(nodes);
    EXPECT_EQ(nodes.Count(), 0u);
    EXPECT_EQ(nodes.Capacity(), capacity);  // the buffer stays
    rk::dbg::ReleaseLayoutNodes(nodes);     // empty: only the count
    nodes.Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

}  // namespace
