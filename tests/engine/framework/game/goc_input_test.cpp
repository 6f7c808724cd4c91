#include <gtest/gtest.h>

#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/goc_input.h"
#include "engine/framework/input/input_action_map.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace rk::game::test {
namespace {

class RecordingManagerListener final : public InputManagerListener {
public:
    void OnReceiverRegistered(InputManager*, InputReceiver* receiver) override { registered.push_back(receiver); }
    void OnReceiverUnregistered(InputManager*, InputReceiver* receiver) override { unregistered.push_back(receiver); }
    std::vector<InputReceiver*> registered;
    std::vector<InputReceiver*> unregistered;
};

class GOCInputTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        input = static_cast<InputManager*>(GameServiceClass::Instantiate(InputManager::GetStaticClass(), &heap));
        ASSERT_NE(input, nullptr);
        auto* map = new (&heap) InputActionMap(&heap);
        map->BindAction("Jump", 0x10007, 1);
        input->SetInputMaps({1, 2, map});
        manager->AddService(input);
        input->AddListener(&listener);
        object = new (&heap) TestObject(&heap, &log, "player");
        manager->AddGameObject(object);
    }

    InputManager* input = nullptr;
    TestObject* object = nullptr;
    RecordingManagerListener listener;
};

TEST_F(GOCInputTest, AttachingRegistersAReceiverAndDetachingUnregistersIt) {
    auto* component = static_cast<GOCInput*>(object->CreateComponent(GOCInput::GetStaticClass()));
    ASSERT_NE(component, nullptr);
    GOCInputSetup setup;
    setup.playerIndex = 0;
    setup.priority = 3;
    setup.actionSlotCount = 1;
    component->Setup(setup);
    object->AddComponent(component);
    InputReceiver* receiver = component->GetReceiver();
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(listener.registered, std::vector<InputReceiver*>{receiver});
    EXPECT_TRUE(receiver->IsEnabled());
    EXPECT_EQ(receiver->GetPriority(), 3);
    EXPECT_EQ(receiver->GetLayer(), object->GetLayer());
    EXPECT_TRUE(receiver->BindAction("Jump", 0));
    EXPECT_EQ(receiver->GetManager(), input);
    object->RemoveComponent(component);
    EXPECT_EQ(listener.unregistered, std::vector<InputReceiver*>{receiver});
    EXPECT_EQ(component->GetReceiver(), nullptr);
    input->RemoveListener(&listener);
}

}  // namespace
}  // namespace rk::game::test
