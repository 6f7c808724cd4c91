#include <gtest/gtest.h>

#include "engine/hid/device_manager_win32.h"
#include "engine/hid/gamepad_xinput.h"
#include "engine/hid/keyboard_win32.h"
#include "engine/hid/mouse_win32.h"
#include "tests/engine/hid/hid_test_support.h"

namespace {

using rk::hid::DeviceManager;
using rk::hid::Gamepad;
using rk::hid::GamepadXInput;

class RecordingListener final : public rk::hid::DeviceManagerListener {
public:
    void OnUpdate(DeviceManager*) override { ++updates; }
    void OnConnectionChanged(Gamepad* pad, bool connected) override {
        changes.push_back({pad->GetPadIndex(), connected});
    }
    struct Change {
        int32_t pad;
        bool connected;
    };
    int updates = 0;
    std::vector<Change> changes;
};

TEST(DeviceRegistryTest, OnlyKnownTypesTakeACreatorAndTheFirstOneWins) {
    test::HidFixture hid;
    rk::hid::DeviceRegistry& registry = hid.manager->GetRegistry();
    const uint32_t before = registry.GetCreatorCount();
    registry.Register("Gamepad", [](uint32_t, qel::fnd::IAllocator*) -> rk::hid::Device* { return nullptr; });
    registry.Register("Joystick", [](uint32_t, qel::fnd::IAllocator*) -> rk::hid::Device* { return nullptr; });
    EXPECT_EQ(registry.GetCreatorCount(), before);

    EXPECT_EQ(registry.Create(rk::hid::device_types::Devpad(), 0, &hid.allocator), nullptr);
    EXPECT_EQ(registry.Create(rk::hid::device_types::MotionSensor(), 0, &hid.allocator), nullptr);
    rk::hid::Device* pad = registry.Create(rk::hid::device_types::Gamepad(), 2, &hid.allocator);
    ASSERT_NE(pad, nullptr);
    pad->AddRef();
    EXPECT_EQ(static_cast<Gamepad*>(pad)->GetPadIndex(), 2);
    pad->Release();
}

TEST(DeviceManagerTest, CreatesOnePadPerPortAKeyboardAndAMouseOnce) {
    test::HidFixture hid;
    int pads = 0;
    for (rk::hid::Device* device : hid.manager->GetDevices()) {
        if (rk::hid::IsKindOf(device, Gamepad::GetDeviceClass())) ++pads;
    }
    EXPECT_EQ(pads, 4);
    EXPECT_NE(hid.manager->GetKeyboard(0), nullptr);
    EXPECT_NE(hid.manager->GetMouse(0), nullptr);
    EXPECT_EQ(hid.manager->GetKeyboard(1), nullptr);
    const size_t count = hid.manager->GetDevices().size();
    rk::hid::RegisterDefaultInputDevices();
    EXPECT_EQ(hid.manager->GetDevices().size(), count);
    // Only pad 0 has a pointer; every pad has motors.
    EXPECT_NE(hid.manager->GetGamepad(0)->FindFeature(rk::hid::device_types::Pointing()), nullptr);
    EXPECT_EQ(hid.manager->GetGamepad(1)->FindFeature(rk::hid::device_types::Pointing()), nullptr);
    EXPECT_NE(hid.manager->GetGamepad(3)->FindFeature(rk::hid::device_types::Vibration()), nullptr);
}

TEST(DeviceManagerTest, PortsMapToPadsUntilUnmapped) {
    test::HidFixture hid;
    EXPECT_EQ(hid.manager->GetGamepadByPort(2)->GetPadIndex(), 2);
    hid.manager->SetPortPad(2, -1);
    EXPECT_EQ(hid.manager->GetGamepadByPort(2), nullptr);
    hid.manager->SetPortUser(0, 3);
    EXPECT_EQ(hid.manager->GetGamepadByPort(0)->GetPadIndex(), 3);
    EXPECT_EQ(hid.manager->GetGamepad(-1), nullptr);
}

TEST(DeviceManagerTest, ReportsAConnectionChangeOnceInTheFrameItHappens) {
    test::HidFixture hid;
    RecordingListener listener;
    hid.manager->AddListener(&listener);
    hid.backend.ConnectPad(0);
    hid.Frame();  // opens the devices
    hid.Frame();  // first report: no change
    EXPECT_TRUE(listener.changes.empty());
    EXPECT_TRUE(hid.manager->GetGamepad(0)->IsConnected());
    hid.backend.DisconnectPad(0);
    hid.Frame();
    hid.Frame();
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_EQ(listener.changes[0].pad, 0);
    EXPECT_FALSE(listener.changes[0].connected);
    EXPECT_EQ(listener.updates, 3);
    hid.manager->RemoveListener(&listener);
}

TEST(DeviceManagerTest, AFailedReadForgetsTheConnectionSoNoChangeIsReported) {
    test::HidFixture hid;
    RecordingListener listener;
    hid.backend.ConnectPad(0);
    hid.Frame();
    hid.Frame();
    hid.manager->AddListener(&listener);
    hid.backend.SetPadFailing(0, true);
    hid.Frame();
    EXPECT_FALSE(hid.manager->GetGamepad(0)->IsValid());
    hid.backend.SetPadFailing(0, false);
    hid.backend.DisconnectPad(0);
    hid.backend.ConsumeDeviceChange();
    hid.Frame();
    EXPECT_TRUE(listener.changes.empty());
    hid.manager->RemoveListener(&listener);
}

TEST(DeviceManagerTest, RescansOneSecondAfterTheLastNotification) {
    test::HidFixture hid;
    hid.Frame();
    EXPECT_EQ(static_cast<GamepadXInput*>(hid.manager->GetGamepad(1))->GetInstanceGuid(), 0u);
    hid.backend.ConnectPad(0);
    hid.backend.ConnectPad(1);
    hid.Frame(0.5f);
    EXPECT_FLOAT_EQ(hid.manager->GetRescanCountdown(), 0.5f);
    hid.manager->RequestRescan();
    hid.Frame(0.6f);
    EXPECT_EQ(static_cast<GamepadXInput*>(hid.manager->GetGamepad(1))->GetInstanceGuid(), 0u);
    hid.Frame(0.5f);
    EXPECT_EQ(static_cast<GamepadXInput*>(hid.manager->GetGamepad(1))->GetXInputIndex(), 1);
}

TEST(DeviceManagerTest, SlotOnlyModeHandsOutTheSlotsThatAnswer) {
    test::HidFixture hid;
    hid.backend.ConnectPad(1);
    hid.backend.ConnectPad(3);
    hid.Frame();
    hid.manager->SetXInputOnly(true);
    hid.Frame();
    auto slot = [&](int32_t pad) { return static_cast<GamepadXInput*>(hid.manager->GetGamepad(pad))->GetXInputIndex(); };
    EXPECT_EQ(slot(0), 1);
    EXPECT_EQ(slot(1), 3);
    EXPECT_EQ(slot(2), -1);
    EXPECT_EQ(slot(3), -1);
    EXPECT_NE(hid.manager->GetModeFlags() & rk::hid::DeviceManagerWin32::kModeSlotsEveryFrame, 0);
}

}  // namespace

namespace {

TEST(DeviceManagerTest, CreatesNoMorePadsThanThePlatformHasSlots) {
    test::HidFixture hid;
    auto* second = new (&hid.allocator) rk::hid::DeviceManagerWin32(&hid.allocator);
    rk::hid::RegisterGamepadXInputFactory(second->GetRegistry());
    rk::hid::RegisterVibrationXInputFactory(second->GetRegistry());
    second->CreateDevices(10);
    int pads = 0;
    for (rk::hid::Device* device : second->GetDevices()) {
        if (rk::hid::IsKindOf(device, Gamepad::GetDeviceClass())) ++pads;
    }
    EXPECT_EQ(pads, 4);
    EXPECT_EQ(second->GetKeyboard(0), nullptr);  // no creator registered for it
    delete second;
    rk::hid::DeviceManager::SetGlobal(hid.manager);
}

}  // namespace
