#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/framework/input/input_action_map.h"
#include "src/system/win/input_action_tables.h"
#include "tests/engine/core/config/counting_allocator.h"

namespace {

using app::input::CreateMouseActionMap;
using app::input::CreateUIActionMap;

uint32_t CountMask(const InputActionMap& map, uint32_t mask) {
    uint32_t count = 0;
    for (const InputActionMap::Action& action : map.GetActions()) {
        for (const InputActionMap::ActionBinding& binding : action.bindings) count += binding.mask == mask ? 1 : 0;
    }
    return count;
}

TEST(InputActionTablesTest, InterfaceMapHoldsEachActionOnceWithItsGroups) {
    test::CountingAllocator allocator;
    InputActionMap* map = CreateUIActionMap(&allocator, false);
    map->AddRef();
    std::set<std::string> names;
    for (const InputActionMap::Action& action : map->GetActions()) EXPECT_TRUE(names.insert(action.name).second);
    EXPECT_EQ(map->FindAction("UICursorUp"), 0);
    EXPECT_EQ(map->FindAction("UIAccess"), 10);
    EXPECT_EQ(map->GetGroupCount(), 3u);
    EXPECT_EQ(map->GetActionGroup(map->FindAction("UICancel")), 1);
    EXPECT_EQ(map->GetActions()[0].flag, 1);
    EXPECT_EQ(map->GetActions()[0].bindings.size(), 2u);
    const auto& menuUp = map->GetActions()[static_cast<size_t>(map->FindAction("MenuUp"))].bindings;
    ASSERT_EQ(menuUp.size(), 2u);
    EXPECT_EQ(menuUp[0].code, 0x10001u);
    EXPECT_EQ(menuUp[1].code, 0x10012u);
    EXPECT_EQ(CountMask(*map, app::input::kKeyboardMask), 0u);
    EXPECT_EQ(CountMask(*map, app::input::kDummyMask), 6u);
    EXPECT_EQ(map->FindAxis("AxisVertical"), 1);
    EXPECT_EQ(map->FindAction("CharacterSelectF2"), -1);
    map->Release();
}

TEST(InputActionTablesTest, KeyboardBindingsJoinTheInterfaceMapWhenAsked) {
    test::CountingAllocator allocator;
    InputActionMap* map = CreateUIActionMap(&allocator, true);
    map->AddRef();
    const auto& cancel = map->GetActions()[static_cast<size_t>(map->FindAction("UICancel"))].bindings;
    ASSERT_EQ(cancel.size(), 3u);
    EXPECT_EQ(cancel[1].code, 0x40003u);  // right mouse button
    EXPECT_EQ(cancel[2].code, 0x20029u);  // Escape
    EXPECT_EQ(cancel[2].mask, app::input::kKeyboardMask);
    EXPECT_GE(map->FindAction("CharacterSelectF2"), 0);
    // The active user's change button, which names its key on the keyboard, has one there.
    const auto& change = map->GetActions()[static_cast<size_t>(map->FindAction("MenuChangeActiveUser"))].bindings;
    ASSERT_EQ(change.size(), 2u);
    EXPECT_EQ(change[1].code, 0x20018u);  // U
    EXPECT_EQ(change[1].mask, app::input::kKeyboardMask);
    // The top face button and the shoulders, which the online rooms' guides name on the
    // keyboard: F, A and D, after their pad buttons.
    struct Key {
        const char* action;
        uint32_t pad;
        uint32_t key;
    };
    for (const Key& k : {Key{"MenuButtonTop", 0x10005, 0x20009}, Key{"MenuLeftShoulder", 0x1000C, 0x20004},
                         Key{"MenuRightShoulder", 0x1000F, 0x20007}}) {
        const int32_t index = map->FindAction(k.action);
        ASSERT_GE(index, 0) << k.action;
        const auto& bindings = map->GetActions()[static_cast<size_t>(index)].bindings;
        ASSERT_EQ(bindings.size(), 2u) << k.action;
        EXPECT_EQ(bindings[0].code, k.pad) << k.action;
        EXPECT_EQ(bindings[1].code, k.key) << k.action;
        EXPECT_EQ(bindings[1].mask, app::input::kKeyboardMask) << k.action;
    }
    map->Release();
}

TEST(InputActionTablesTest, MouseMapTurnsTheWheelAround) {
    test::CountingAllocator allocator;
    InputActionMap* map = CreateMouseActionMap(&allocator);
    map->AddRef();
    ASSERT_EQ(map->FindAxis("MouseWheel"), 2);
    EXPECT_FLOAT_EQ(map->GetAxes()[2].bindings[0].scale, -1.0f);
    EXPECT_EQ(map->FindAction("MouseDecide"), 0);
    EXPECT_EQ(map->FindAction("MouseButton2"), 4);
    EXPECT_EQ(CountMask(*map, app::input::kMouseMask), 5u);
    map->Release();
    std::string name;
    EXPECT_TRUE(app::input::GetInputTypeName(&name, 10));
    EXPECT_EQ(name, "UIAccess");
    EXPECT_FALSE(app::input::GetInputTypeName(&name, -1));
    EXPECT_FALSE(app::input::GetInputTypeName(&name, 11));
}

}  // namespace
