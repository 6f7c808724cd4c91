#include "engine/framework/dev/dmenu_input_object.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/framework/game/input_manager.h"
#include "engine/framework/input/input_action_map.h"
#include "engine/framework/input/input_source.h"
#include "engine/framework/run/framework_services.h"
#include "tests/support/counting_allocator.h"

namespace rk::game {
namespace {

using Input = DmenuInputObject;

TEST(DmenuInputBitsTest, ActionStatesMapToMenuBits) {
    struct Case {
        uint8_t values[Input::kActionCount];
        uint32_t bits;
    };
    const uint8_t down = kActionDown;
    const uint8_t pressed = kActionDown | kActionPressed;
    const uint8_t repeat = kActionDown | kActionRepeat;
    const Case cases[] = {
        {{pressed, 0, 0, 0, 0, 0, 0}, Input::kBitDecide},
        {{down, pressed, 0, 0, 0, 0, 0}, Input::kBitCancel},  // a held decide is not a press
        {{0, 0, 0, repeat, pressed, 0, 0}, Input::kBitUp},  // cursors fire on repeats only
        {{0, 0, 0, 0, 0, 0, repeat}, Input::kBitRight | Input::kBitIncrease},
        {{0, 0, down, 0, 0, 0, repeat}, Input::kBitRight | Input::kBitIncrease | Input::kBitIncreaseFast},
        {{0, 0, pressed, 0, 0, repeat, 0}, Input::kBitLeft | Input::kBitDecrease | Input::kBitDecreaseFast},
        {{0, 0, down, 0, repeat, 0, 0}, Input::kBitDown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Input::ComputeInputBits(c.values), c.bits) << std::hex << c.bits;
    }
}

class OnePad final : public fw::InputSource {
public:
    uint32_t GetKindMask() const override { return 1; }
    float GetControlValue(uint32_t code) const override {
        auto found = values.find(code);
        return found != values.end() ? found->second : 0.0f;
    }
    bool WasUsedThisFrame() const override { return true; }
    std::map<uint32_t, float> values;
};

class OnePadDevices final : public fw::InputDeviceService {
public:
    void Initialize() override {}
    void Update(float) override {}
    int32_t GetPortCount() const override { return 1; }
    void SetPortUser(int32_t, int32_t) override {}
    void RequestRescan() override {}
    fw::InputSource* GetSourceByPort(uint32_t port) const override { return port == 0 ? pad : nullptr; }
    fw::InputSource* GetKeyboardSource() const override { return nullptr; }
    fw::InputSource* GetMouseSource() const override { return nullptr; }
    OnePad* pad = nullptr;
};

TEST(DmenuInputObjectTest, ReadsTheBoundMenuActionsOnceEnabled) {
    constexpr uint32_t kDecideButton = 0x10007;
    test_support::CountingAllocator allocator;
    OnePad pad;
    OnePadDevices devices;
    devices.pad = &pad;
    fw::GetFrameworkServices().input = &devices;
    auto* map = new (&allocator) InputActionMap(&allocator);
    map->BindAction("DmenuDecide", kDecideButton, 1);
    auto* manager = new (&allocator) InputManager(&allocator);
    manager->AddRef();
    manager->SetInputMaps({4, 4, nullptr});
    manager->OnAddedToGame();
    ASSERT_TRUE(manager->AddInputMap(map));
    {
        DmenuInputObject input(&allocator, manager);
        ASSERT_NE(input.GetReceiver(), nullptr);
        EXPECT_EQ(input.GetReceiver()->GetName(), "DmenuControl");
        EXPECT_EQ(input.GetReceiver()->GetManager(), manager);
        pad.values[kDecideButton] = 1.0f;
        manager->Update(1.0f / 60.0f, false);
        input.Update();
        EXPECT_EQ(input.GetInputBits(), 0u) << "made disabled";
        input.SetEnabled(true);
        pad.values[kDecideButton] = 0.0f;
        manager->Update(1.0f / 60.0f, false);
        pad.values[kDecideButton] = 1.0f;
        manager->Update(1.0f / 60.0f, false);
        input.Update();
        EXPECT_EQ(input.GetInputBits(), DmenuInputObject::kBitDecide);
    }
    manager->OnRemovedFromGame();
    manager->Release();
    fw::GetFrameworkServices().input = nullptr;
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

}  // namespace
}  // namespace rk::game
