#include <gtest/gtest.h>

#include "engine/framework/input/input_action_map.h"
#include "tests/engine/core/config/counting_allocator.h"

namespace {

TEST(InputActionMapTest, ActionsAreMadeOnTheirFirstBindingAndFoundByExactName) {
    test::CountingAllocator allocator;
    auto* map = new (&allocator) InputActionMap(&allocator);
    map->AddRef();
    EXPECT_EQ(map->FindAction("UIDecide"), -1);
    EXPECT_EQ(map->GetGroupCount(), 1u);
    EXPECT_FLOAT_EQ(map->GetRepeatDelay(), 0.4f);
    EXPECT_FLOAT_EQ(map->GetRepeatInterval(), 0.15f);
    map->BindAction("UICursorUp", 0x10001, 1);
    map->BindAction("UIDecide", 0x10007, 1);
    map->BindAction("UICursorUp", 0x10012, 1);
    map->BindAction("UICursorUp", 0x10012, 1);
    map->SetActionFlag("UICursorUp", 1);
    EXPECT_EQ(map->FindAction("UICursorUp"), 0);
    EXPECT_EQ(map->FindAction("UIDecide"), 1);
    EXPECT_EQ(map->FindAction("uidecide"), -1);
    EXPECT_EQ(map->GetActions()[0].bindings.size(), 3u);
    EXPECT_EQ(map->GetActions()[0].flag, 1);
    EXPECT_EQ(map->GetActions()[0].bindings[1].code, 0x10012u);

    map->SetActionGroup("Missing", 9);
    EXPECT_EQ(map->GetGroupCount(), 1u);
    map->SetActionGroup("UIDecide", 0);
    EXPECT_EQ(map->GetGroupCount(), 1u);
    map->SetActionGroup("UIDecide", 5);
    EXPECT_EQ(map->GetGroupCount(), 6u);
    EXPECT_EQ(map->GetActionGroup(1), 5);
    map->SetActionGroup("UICursorUp", 2);
    EXPECT_EQ(map->GetGroupCount(), 6u);

    map->BindAxis("AxisHorizontal", 0x10008, 2.0f, 1);
    EXPECT_EQ(map->FindAxis("AxisHorizontal"), 0);
    EXPECT_FLOAT_EQ(map->GetAxes()[0].bindings[0].deadZone, 0.1f);
    EXPECT_FLOAT_EQ(map->GetAxes()[0].bindings[0].scale, 2.0f);
    map->Release();
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

}  // namespace
