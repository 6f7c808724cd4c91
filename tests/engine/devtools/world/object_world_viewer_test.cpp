#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/resource/resource/res_object_world.h"
#include "engine/devtools/world/object_world_viewer.h"
#include "tests/support/counting_allocator.h"

namespace {

using rk::game::ObjectWorldViewer;

TEST(ObjectWorldViewer, ListsTheWorldsObjectsAndTogglesTheSortOnAHeaderClick) {
    ObjectWorldViewer viewer;
    ASSERT_EQ(viewer.GetColumns().size(), 1u);
    EXPECT_EQ(viewer.GetColumns()[0].title, "オブジェクト名");
    EXPECT_EQ(viewer.GetColumns()[0].width, 150);

    const rk::game::ObjectWorldEntry ring{"ring"}, box{"box"}, cone{"cone"}, unnamed{nullptr};
    const rk::game::ObjectWorldEntry* entries[] = {&ring, &box, &cone, &unnamed};
    // The list 16 bytes in, the entry pointers after it, as a loaded world holds them.
    alignas(8) uint8_t data[16 + sizeof(rk::game::ObjectWorldObjectList) + sizeof(entries)] = {};
    uint8_t* inside = data + 16 + sizeof(rk::game::ObjectWorldObjectList);
    std::memcpy(inside, entries, sizeof(entries));
    const rk::game::ObjectWorldObjectList list{reinterpret_cast<const rk::game::ObjectWorldEntry* const*>(inside), 4};
    std::memcpy(data + 16, &list, sizeof(list));
    test_support::CountingAllocator allocator;
    auto* world = new (&allocator) rk::game::ResObjectWorld(&allocator);
    world->AddRef();
    world->OnLoad(data, sizeof(data), nullptr);

    viewer.AddText("stale");
    viewer.Fill(world);
    ASSERT_EQ(viewer.GetItemCount(), 4u);
    EXPECT_EQ(viewer.GetItem(0)->GetText(0), "ring");
    EXPECT_EQ(viewer.GetItem(3)->GetText(0), "");

    viewer.ClickColumn(0);  // unsorted -> descending
    EXPECT_EQ(viewer.GetSorting(), ObjectWorldViewer::kDescending);
    EXPECT_EQ(viewer.GetItem(0)->GetText(0), "ring");
    viewer.ClickColumn(0);  // descending -> ascending
    EXPECT_EQ(viewer.GetSorting(), ObjectWorldViewer::kAscending);
    EXPECT_EQ(viewer.GetItem(1)->GetText(0), "box");
    viewer.ClickColumn(0);
    EXPECT_EQ(viewer.GetSorting(), ObjectWorldViewer::kDescending);

    viewer.Fill(nullptr);
    EXPECT_EQ(viewer.GetItemCount(), 0u);
    world->OnUnload(nullptr, 0);
    viewer.Fill(world);  // no data: an empty list
    EXPECT_EQ(viewer.GetItemCount(), 0u);
    EXPECT_EQ(ObjectWorldViewer::GetView(0), nullptr);  // no graphics context here
    world->Release();
}

}  // namespace
