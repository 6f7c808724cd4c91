#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

#include "engine/framework/game/input_manager.h"
#include "engine/framework/input/input_action_map.h"
#include "engine/framework/input/input_source.h"
#include "engine/framework/run/framework_services.h"
#include "tests/engine/core/config/counting_allocator.h"

namespace {

using rk::game::InputManager;
using rk::game::InputReceiver;
using rk::game::InputReceiverDesc;

class FakeSource final : public rk::fw::InputSource {
public:
    explicit FakeSource(uint32_t kinds) : kinds_(kinds) {}
    uint32_t GetKindMask() const override { return kinds_; }
    float GetControlValue(uint32_t code) const override {
        auto found = values.find(code);
        return found != values.end() ? found->second : 0.0f;
    }
    bool WasUsedThisFrame() const override { return used; }
    void SetKinds(uint32_t kinds) { kinds_ = kinds; }
    std::map<uint32_t, float> values;
    bool used = false;

private:
    uint32_t kinds_;
};

class FakeDevices final : public rk::fw::InputDeviceService {
public:
    void Initialize() override {}
    void Update(float) override {}
    int32_t GetPortCount() const override { return 4; }
    void SetPortUser(int32_t, int32_t) override {}
    void RequestRescan() override {}
    rk::fw::InputSource* GetSourceByPort(uint32_t port) const override { return port == 0 ? pad : nullptr; }
    rk::fw::InputSource* GetKeyboardSource() const override { return keyboard; }
    rk::fw::InputSource* GetMouseSource() const override { return nullptr; }
    FakeSource* pad = nullptr;
    FakeSource* keyboard = nullptr;
};

class RecordingListener final : public rk::game::InputListener {
public:
    void OnAction(const rk::game::InputActionEvent& event) override { actions.push_back(event.bits); }
    std::vector<uint32_t> actions;
};

constexpr uint32_t kDecide = 0x10007;
constexpr uint32_t kEnter = 0x20028;
constexpr float kStep = 1.0f / 60.0f;

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        devices_.pad = &pad_;
        devices_.keyboard = &keyboard_;
        rk::fw::GetFrameworkServices().input = &devices_;
        map_ = new (&allocator_) InputActionMap(&allocator_);
        map_->BindAction("Decide", kDecide, 1);
        map_->BindAction("Decide", kEnter, 2);
        map_->BindAction("Other", 0x10006, 1);
        map_->BindAction("Grouped", 0x10005, 1);
        map_->SetActionFlag("Decide", 1);
        map_->SetActionGroup("Decide", 1);
        map_->SetActionGroup("Grouped", 1);
        map_->BindAxis("Horizontal", 0x10008, 1.0f, 1);
        map_->BindAxis("Horizontal", 0x1000A, 1.0f, 1);
        manager_ = new (&allocator_) InputManager(&allocator_);
        manager_->AddRef();
        manager_->SetInputMaps({4, 4, nullptr});
        manager_->OnAddedToGame();
        ASSERT_TRUE(manager_->AddInputMap(map_));
    }
    void TearDown() override {
        for (InputReceiver* receiver : receivers_) receiver->Release();
        manager_->OnRemovedFromGame();
        manager_->Release();
        rk::fw::GetFrameworkServices().input = nullptr;
    }
    InputReceiver* Receiver(int8_t priority, const char* action = "Decide") {
        InputReceiverDesc desc;
        desc.priority = static_cast<uint32_t>(static_cast<uint8_t>(priority));
        desc.actionSlotCount = 2;
        desc.axisSlotCount = 1;
        InputReceiver* receiver = InputReceiver::Create(&allocator_, desc, manager_);
        receiver->AddRef();
        receiver->SetEnabled(true);
        manager_->RegisterReceiver(receiver);
        EXPECT_TRUE(receiver->BindAction(action, 0));
        receiver->BindAxis("Horizontal", 0);
        receivers_.push_back(receiver);
        return receiver;
    }

    test::CountingAllocator allocator_;
    FakeSource pad_{1};
    FakeSource keyboard_{2};
    FakeDevices devices_;
    InputActionMap* map_ = nullptr;
    InputManager* manager_ = nullptr;
    std::vector<InputReceiver*> receivers_;
};

TEST_F(InputManagerTest, HeldActionPressesRepeatsAndReleases) {
    InputReceiver* receiver = Receiver(0);
    RecordingListener listener;
    receiver->AddInputListener(&listener);
    pad_.values[kDecide] = 1.0f;
    std::vector<int> repeatSteps;
    for (int step = 0; step < 60; ++step) {
        manager_->Update(kStep, false);
        const uint8_t value = receiver->GetActionValue(0);
        if (step == 0) EXPECT_EQ(value, 19);
        else if ((value & rk::game::kActionRepeat) != 0) repeatSteps.push_back(step);
        else EXPECT_EQ(value, 1);
    }
    ASSERT_GE(repeatSteps.size(), 3u);
    EXPECT_NEAR(repeatSteps[0], 24, 1);
    EXPECT_NEAR(repeatSteps[1] - repeatSteps[0], 9, 1);
    pad_.values[kDecide] = 0.0f;
    manager_->Update(kStep, false);
    EXPECT_EQ(receiver->GetActionValue(0), 4);
    ASSERT_FALSE(listener.actions.empty());
    EXPECT_EQ(listener.actions.front(), 18u);  // pressed and repeat, in trigger mode 0
    receiver->RemoveInputListener(&listener);
}

// Steps with nothing held leave a state as it was: a press after them presses, repeats and
// releases on the same steps as one at the first step.
TEST_F(InputManagerTest, IdleStepsBeforeAPressChangeNothing) {
    for (const int idleSteps : {0, 1, 7}) {
        SCOPED_TRACE(idleSteps);
        InputReceiver* receiver = Receiver(0);
        for (int step = 0; step < idleSteps; ++step) {
            manager_->Update(kStep, false);
            EXPECT_EQ(receiver->GetActionValue(0), 0);
        }
        pad_.values[kDecide] = 1.0f;
        std::vector<uint8_t> values;
        for (int step = 0; step < 40; ++step) {
            manager_->Update(kStep, false);
            values.push_back(receiver->GetActionValue(0));
        }
        pad_.values[kDecide] = 0.0f;
        for (int step = 0; step < 3; ++step) {
            manager_->Update(kStep, false);
            values.push_back(receiver->GetActionValue(0));
        }
        std::vector<uint8_t> expected(43, 1);
        expected[0] = 19;
        for (size_t step = 24; step < 40; step += 9) expected[step] = 1 | rk::game::kActionRepeat;
        expected[40] = 4;
        expected[41] = 0;
        expected[42] = 0;
        EXPECT_EQ(values, expected);
        manager_->UnregisterReceiver(receiver);
    }
}

TEST_F(InputManagerTest, PressingAnotherActionRestartsTheRepeatDelay) {
    InputReceiver* receiver = Receiver(0);
    pad_.values[kDecide] = 1.0f;
    for (int step = 0; step < 20; ++step) manager_->Update(kStep, false);
    pad_.values[0x10006] = 1.0f;
    for (int step = 0; step < 20; ++step) {
        manager_->Update(kStep, false);
        EXPECT_EQ(receiver->GetActionValue(0) & rk::game::kActionRepeat, 0) << step;
    }
}

TEST_F(InputManagerTest, ConsumedActionsReachOnlyTheFirstEvaluatedReceiver) {
    InputReceiver* high = Receiver(5, "Other");
    InputReceiver* low = Receiver(1, "Other");
    pad_.values[0x10006] = 1.0f;
    manager_->Update(kStep, false);
    EXPECT_EQ(low->GetActionValue(0), 19);
    EXPECT_EQ(high->GetActionValue(0), 0);
    low->SetActionSlotFlag(0, false);
    manager_->Update(kStep, false);
    EXPECT_EQ(low->GetActionValue(0), 1);
    EXPECT_EQ(high->GetActionValue(0), 1);
}

TEST_F(InputManagerTest, AFiredGroupSilencesItsOtherActions) {
    InputReceiver* first = Receiver(1, "Decide");
    InputReceiver* second = Receiver(5, "Grouped");
    pad_.values[kDecide] = 1.0f;
    pad_.values[0x10005] = 1.0f;
    manager_->Update(kStep, false);
    EXPECT_EQ(first->GetActionValue(0), 19);
    EXPECT_EQ(second->GetActionValue(0), 0);
}

TEST_F(InputManagerTest, ExclusiveReceiverClearsTheOnesAfterIt) {
    InputReceiver* later = Receiver(5, "Other");
    InputReceiver* exclusive = Receiver(1, "Decide");
    pad_.values[0x10006] = 1.0f;
    manager_->Update(kStep, false);
    EXPECT_EQ(later->GetActionValue(0), 19);
    exclusive->SetExclusive(true);
    manager_->Update(kStep, false);
    EXPECT_EQ(later->GetActionValue(0), 0);
}

TEST_F(InputManagerTest, PausedStepsMoveOnlyReceiversThatRunWhilePaused) {
    InputReceiver* normal = Receiver(1);
    InputReceiver* pausing = Receiver(2, "Other");
    pausing->SetRunsWhilePaused(true);
    pad_.values[kDecide] = 1.0f;
    pad_.values[0x10006] = 1.0f;
    manager_->Update(kStep, true);
    EXPECT_EQ(normal->GetActionValue(0), 0);
    EXPECT_EQ(pausing->GetActionValue(0), 19);
}

TEST_F(InputManagerTest, KeyboardBindingsNeedTheDeviceFlag) {
    InputReceiver* receiver = Receiver(0);
    keyboard_.values[kEnter] = 1.0f;
    manager_->SetDeviceInputFlags(1);
    manager_->Update(kStep, false);
    EXPECT_EQ(receiver->GetActionValue(0), 0);
    manager_->SetDeviceInputFlags(3);
    manager_->Update(kStep, false);
    EXPECT_EQ(receiver->GetActionValue(0), 19);
    manager_->SetPlayerValue(0, 1);  // pad bindings only
    manager_->Update(kStep, false);
    EXPECT_EQ(receiver->GetActionValue(0), 4);
}

// What a step reads of the devices is worked out once and kept: every change that decides it
// must show on the next step.
TEST_F(InputManagerTest, StepsFollowChangesToTheBindingsAndTheDevices) {
    InputReceiver* receiver = Receiver(0, "Other");
    constexpr uint32_t kLaterCode = 0x10004;
    manager_->Update(kStep, false);
    pad_.values[kLaterCode] = 1.0f;
    manager_->Update(kStep, false);
    EXPECT_EQ(receiver->GetActionValue(0), 0) << "not bound yet";
    map_->BindAction("Other", kLaterCode, 1);
    manager_->Update(kStep, false);
    EXPECT_EQ(receiver->GetActionValue(0), 19) << "a binding added to a bound action";
    pad_.SetKinds(0);
    manager_->Update(kStep, false);
    EXPECT_EQ(receiver->GetActionValue(0), 4) << "the pad reads no pad codes any more";
    pad_.SetKinds(1);
    manager_->Update(kStep, false);
    EXPECT_EQ(receiver->GetActionValue(0), 19) << "the pad reads them again";
}

TEST_F(InputManagerTest, ActionsSharingAControlAreAllHeld) {
    map_->BindAction("Twin", kDecide, 1);
    map_->BindAction("Twin", kEnter, 2);
    InputReceiver* decide = Receiver(0, "Decide");
    InputReceiver* twin = Receiver(1, "Twin");
    struct Case {
        float pad;
        float keyboard;
        uint8_t expected;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 19}, {1.0f, 1.0f, 1}, {0.0f, 1.0f, 1}, {0.0f, 0.0f, 4}, {0.005f, 0.0f, 0}, {-1.0f, 0.0f, 19},
    };
    for (const Case& c : cases) {
        pad_.values[kDecide] = c.pad;
        keyboard_.values[kEnter] = c.keyboard;
        manager_->Update(kStep, false);
        EXPECT_EQ(decide->GetActionValue(0), c.expected) << c.pad << " " << c.keyboard;
        EXPECT_EQ(twin->GetActionValue(0), c.expected) << c.pad << " " << c.keyboard;
    }
}

// A press from an idle state is seen on whichever control it comes, the first read or the
// last, beside a reading that is not a number.
TEST_F(InputManagerTest, APressFromIdleIsSeenOnAnyControl) {
    constexpr uint32_t kOther = 0x10006;
    constexpr uint32_t kGrouped = 0x10005;
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    InputReceiver* decide = Receiver(0, "Decide");
    InputReceiver* other = Receiver(1, "Other");
    InputReceiver* grouped = Receiver(2, "Grouped");
    struct Case {
        float padDecide;
        float keyboardEnter;
        float padOther;
        float padGrouped;
        uint8_t expectedDecide;
        uint8_t expectedOther;
        uint8_t expectedGrouped;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 0.0f, 19, 0, 0},        {0.0f, 1.0f, 0.0f, 0.0f, 19, 0, 0},
        {0.0f, 0.0f, -1.0f, 0.0f, 0, 19, 0},       {0.0f, 0.0f, 0.0f, 1.0f, 0, 0, 19},
        {1.0f, notANumber, 0.0f, 0.0f, 19, 0, 0},  {notANumber, 0.0f, 0.0f, 0.0f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.padDecide << " " << c.keyboardEnter << " " << c.padOther << " "
                                        << c.padGrouped);
        for (int idle = 0; idle < 2; ++idle) {  // released, then clear
            pad_.values.clear();
            keyboard_.values.clear();
            manager_->Update(kStep, false);
        }
        ASSERT_EQ(decide->GetActionValue(0), 0);
        pad_.values[kDecide] = c.padDecide;
        keyboard_.values[kEnter] = c.keyboardEnter;
        pad_.values[kOther] = c.padOther;
        pad_.values[kGrouped] = c.padGrouped;
        manager_->Update(kStep, false);
        EXPECT_EQ(decide->GetActionValue(0), c.expectedDecide);
        EXPECT_EQ(other->GetActionValue(0), c.expectedOther);
        EXPECT_EQ(grouped->GetActionValue(0), c.expectedGrouped);
    }
}

TEST_F(InputManagerTest, AxesTakeTheStrongestReadingBeyondTheDeadZone) {
    InputReceiver* receiver = Receiver(0);
    pad_.values[0x10008] = 0.1f;
    manager_->Update(kStep, false);
    EXPECT_EQ(receiver->GetAxisValue(0), 0.0f);
    pad_.values[0x10008] = 0.11f;
    manager_->Update(kStep, false);
    EXPECT_FLOAT_EQ(receiver->GetAxisValue(0), 0.11f);
    pad_.values[0x10008] = 0.5f;
    pad_.values[0x1000A] = -0.6f;
    manager_->Update(kStep, false);
    EXPECT_FLOAT_EQ(receiver->GetAxisValue(0), -0.6f);
}

TEST_F(InputManagerTest, InactivePlayersAndUnregisteredReceiversGetNothing) {
    InputReceiver* receiver = Receiver(0);
    manager_->SetPlayerActive(0, false);
    pad_.values[kDecide] = 1.0f;
    manager_->Update(kStep, false);
    EXPECT_EQ(receiver->GetActionValue(0), 0);
    manager_->SetPlayerActive(0, true);
    manager_->UnregisterReceiver(receiver);
    manager_->Update(kStep, false);
    EXPECT_EQ(receiver->GetActionValue(0), 0);
    EXPECT_EQ(receiver->GetManager(), nullptr);
    EXPECT_FALSE(receiver->BindAction("Nothing", 1));
}

}  // namespace
