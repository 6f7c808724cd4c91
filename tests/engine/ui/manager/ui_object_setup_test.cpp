// The UI object set-up: which action names land in which slots of the object's input
// receiver, told apart by the keys that fire them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/framework/game/goc_input.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"

namespace rk::ui {
namespace {

class UIObjectSetupTest : public test::UiObjectWorld {
protected:
    rk::game::GameObject* NewObject() {
        auto* object = new (&heap_) rk::game::GameObject(&heap_);
        game_->AddGameObject(object);
        return object;
    }

    // The slots of the receiver that the key fires.
    std::vector<int32_t> SlotsFiredBy(rk::game::GOCInput* input, uint32_t key, int32_t slots) {
        PressKey(key, true);
        input_->Update(kFrame, false);
        std::vector<int32_t> fired;
        for (int32_t s = 0; s < slots; ++s) {
            if ((input->GetReceiver()->GetActionValue(s) & rk::game::kActionPressed) != 0) fired.push_back(s);
        }
        PressKey(key, false);
        input_->Update(kFrame, false);
        return fired;
    }
};

TEST_F(UIObjectSetupTest, NamesLeftOutTakeTheManagersInItsOrder) {
    UIInputSettings settings;
    settings.enabled = 1;
    rk::game::GOCInput* input = SetupUIInput(NewObject(), settings, {}, nullptr);
    ASSERT_NE(input, nullptr);
    ASSERT_NE(input->GetReceiver(), nullptr);
    EXPECT_EQ(input->GetReceiver()->GetPriority(), 40) << "the manager's setting B";
    EXPECT_EQ(SlotsFiredBy(input, test::kKeyUp, 10), std::vector<int32_t>{0});
    EXPECT_EQ(SlotsFiredBy(input, test::kKeyDown, 10), std::vector<int32_t>{1});
    EXPECT_EQ(SlotsFiredBy(input, test::kKeyEnter, 10), std::vector<int32_t>{4});
}

TEST_F(UIObjectSetupTest, AGivenNameReplacesOnlyItsSlotAndABinderAddsSlots) {
    UIInputNames names{};
    names[1] = "ExtraA";
    UIInputSettings settings;
    settings.enabled = 1;
    const UIInputBinder binder = [](std::vector<const char*>& actions, std::vector<const char*>& axes) {
        EXPECT_EQ(actions.size(), 8u);
        EXPECT_EQ(axes.size(), 1u);
        actions.push_back("ExtraB");
        actions.push_back("UICursorDown");
    };
    rk::game::GOCInput* input = SetupUIInput(NewObject(), settings, names, binder);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(SlotsFiredBy(input, test::kKeyA, 10), std::vector<int32_t>{1});
    EXPECT_EQ(SlotsFiredBy(input, test::kKeyB, 10), std::vector<int32_t>{8});
    EXPECT_EQ(SlotsFiredBy(input, test::kKeyDown, 10), std::vector<int32_t>{9});
    EXPECT_EQ(SlotsFiredBy(input, test::kKeyEnter, 10), std::vector<int32_t>{4});

    UIInputDesc desc;
    desc.settings.enabled = 1;
    const std::vector<const char*> extra{"ExtraA"};
    desc.extraActions = &extra;
    rk::game::GOCInput* extended = SetupUIInputDefault(NewObject(), desc);
    EXPECT_EQ(SlotsFiredBy(extended, test::kKeyA, 10), std::vector<int32_t>{8});
}

TEST_F(UIObjectSetupTest, AUIObjectGetsInputASpriteAndWithACollisionWorldACollider) {
    GOCSprite* plain = MakeUIObject();
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(object_->GetComponent(rk::game::GOCInput::GetStaticClass()), nullptr);
    EXPECT_EQ(object_->GetComponent(GOCUICollider::GetStaticClass()), nullptr);
    EXPECT_EQ(plain->GetRenderGroup(), UIManager::kDefaultRenderGroup);
    EXPECT_EQ(plain->GetDrawPriority(), 128);

    auto* world = static_cast<UICollisionWorld*>(
        rk::game::GameServiceClass::Instantiate(UICollisionWorld::GetStaticClass(), &heap_));
    game_->AddService(world);
    ASSERT_NE(MakeUIObject(), nullptr);
    EXPECT_NE(object_->GetComponent(GOCUICollider::GetStaticClass()), nullptr);
    game_->KillAllGameObjects();
    game_->RemoveKilledObjects();
    game_->RemoveService(world);
}

TEST_F(UIObjectSetupTest, WithoutTheManagerNoInputIsMade) {
    manager_->AddRef();
    game_->RemoveService(manager_);
    EXPECT_EQ(SetupUIInput(NewObject(), {}, {}, nullptr), nullptr);
    game_->AddService(manager_);
    manager_->Release();
}

}  // namespace
}  // namespace rk::ui
