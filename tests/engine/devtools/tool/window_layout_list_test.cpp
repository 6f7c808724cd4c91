#include "engine/devtools/tool/window_layout_list.h"

#include <gtest/gtest.h>

#include "engine/devtools/panekol/tool_window.h"
#include "engine/devtools/tool/property_entry_base.h"
#include "tests/support/counting_allocator.h"

namespace {

using rk::dbg::ToolWindow;
using rk::dbg::WindowLayoutList;

TEST(WindowLayoutList, OneLayoutPerNameTheLastSaveWins) {
    test_support::CountingAllocator heap;
    {
        WindowLayoutList list(&heap);
        ToolWindow first("SoundViewer", &heap);
        first.SetName("Cues");
        first.SetSize(100, 50);
        rk::dbg::SaveLayout(list, first);
        ToolWindow second("SoundViewer", &heap);
        second.SetName("Cues");
        second.SetSize(400, 300);
        rk::dbg::SaveLayout(list, second);
        ASSERT_EQ(list.nodes.Count(), 1u);
        EXPECT_EQ(*list.nodes[0]->FindAttribute("Width"), "400");
        EXPECT_EQ(*list.nodes[0]->FindAttribute(rk::dbg::kWindowClassNameKey), "SoundViewer");
        EXPECT_EQ(*list.nodes[0]->FindAttribute(rk::dbg::kWindowNameKey), "Cues");

        ToolWindow named("Log", &heap);
        named.SetName("Log");
        rk::dbg::SaveLayout(list, named);
        ASSERT_EQ(list.nodes.Count(), 2u);
        EXPECT_NE(list.nodes[1]->FindAttribute(rk::dbg::kWindowClassNameKey), nullptr);
        EXPECT_EQ(list.nodes[1]->FindAttribute(rk::dbg::kWindowNameKey), nullptr);  // same as its class
    }
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST(WindowLayoutList, HooksSaveOnCloseAndRestoreOnOpen) {
    test_support::CountingAllocator heap;
    WindowLayoutList list(&heap);
    ToolWindow unsaved("Viewer", &heap);
    unsaved.SetName("Never saved");
    unsaved.SetSize(11, 22);
    rk::dbg::RestoreLayout(list, unsaved);
    EXPECT_EQ(unsaved.GetRequestedWidth(), 11);  // nothing saved under its name: unchanged

    {
        ToolWindow closing("Viewer", &heap);
        closing.SetName("Models");
        ASSERT_TRUE(rk::dbg::InstallLayoutHooks(list, closing));
        closing.SetSize(640, 480);
        closing.RunSaveHooks();
    }
    ToolWindow opening("Viewer", &heap);
    opening.SetName("Models");
    ASSERT_TRUE(rk::dbg::InstallLayoutHooks(list, opening));
    opening.RunRestoreHooks();
    EXPECT_EQ(opening.GetRequestedWidth(), 640);
    EXPECT_EQ(opening.GetRequestedHeight(), 480);
}

TEST(WindowLayoutList, NoMemoryForAHookOrANodeIsNoCrash) {
    test_support::CountingAllocator heap;
    WindowLayoutList list(&heap);
    ToolWindow window("Viewer", &heap);
    heap.SetRefuseAll(true);
    EXPECT_FALSE(rk::dbg::InstallLayoutHooks(list, window));
    rk::dbg::SaveLayout(list, window);
    EXPECT_EQ(list.nodes.Count(), 0u);
    heap.SetRefuseAll(false);
}

class CountedTarget final : public rk::fnd::ReferencedObject {
public:
    explicit CountedTarget(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator) {}
};

TEST(PropertyEntryBase, HoldsItsTargetAndFiveItemsWithoutAllocating) {
    test_support::CountingAllocator heap;
    auto* target = new (&heap) CountedTarget(&heap);
    target->AddRef();
    {
        rk::dbg::PropertyEntryBase entry(&heap);
        EXPECT_EQ(entry.index, -1);
        entry.SetTarget(target);
        EXPECT_EQ(target->GetReferenceCount(), 2u);
        const uint64_t before = heap.Allocations();
        int values[6] = {};
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(entry.GetItems().PushBack(&values[i]));
        EXPECT_EQ(heap.Allocations(), before);
        ASSERT_TRUE(entry.GetItems().PushBack(&values[5]));  // the sixth moves them out
        EXPECT_EQ(heap.Allocations(), before + 1);
        EXPECT_EQ(entry.GetItems()[0], &values[0]);
    }
    EXPECT_EQ(target->GetReferenceCount(), 1u);
    target->Release();
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

}  // namespace
