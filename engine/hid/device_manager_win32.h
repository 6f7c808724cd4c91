#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/run/framework_services.h"
#include "engine/hid/device_manager.h"
#include "engine/hid/known_controller.h"
#include "engine/hid/local_user_info_manager.h"

namespace qel::fnd {
struct SingletonNode;
}

namespace rk::hid {

// The device manager over the platform's input devices: it finds which controllers the pad
// slots serve and which are read raw, binds the engine's pads, keyboard and mouse to them,
// rescans a second after a controller arrives or leaves, and follows keyboard layout
// changes. In slot-only mode every pad is read from the pad slots.
class DeviceManagerWin32 final : public DeviceManager, public fw::InputDeviceService {
public:
    static constexpr uint32_t kMaxPads = 4;
    static constexpr float kRescanDelay = 1.0f;
    static constexpr uint8_t kModeSlotOnly = 0x1;
    static constexpr uint8_t kModeRebuild = 0x2;
    static constexpr uint8_t kModeSlotsEveryFrame = 0x4;

    struct GamepadRecord {
        uint8_t slotServed = 0;
        uint64_t joystick = 0;  // the raw joystick read, 0 for none
        uint64_t instance = 0;
        ProductGuid product;
        int32_t slot = -1;
        ControllerKind kind = ControllerKind::kNone;
        char name[64] = {};
    };

    explicit DeviceManagerWin32(qel::fnd::IAllocator* allocator);
    ~DeviceManagerWin32() override;

    // fw::InputDeviceService.
    void Initialize() override { DeviceManager::Initialize(); }
    void Update(float deltaTime) override;
    [[nodiscard]] int32_t GetPortCount() const override { return static_cast<int32_t>(GetMaxPads()); }
    void SetPortUser(int32_t port, int32_t user) override;
    void RequestRescan() override { rescanCountdown_ = kRescanDelay; }
    [[nodiscard]] fw::InputSource* GetSourceByPort(uint32_t port) const override;
    [[nodiscard]] fw::InputSource* GetKeyboardSource() const override;
    [[nodiscard]] fw::InputSource* GetMouseSource() const override;

    [[nodiscard]] uint32_t GetMaxPads() const override { return kMaxPads; }
    void SetXInputOnly(bool on);

    [[nodiscard]] const std::vector<GamepadRecord>& GetGamepadRecords() const { return gamepads_; }
    [[nodiscard]] uint8_t GetModeFlags() const { return modeFlags_; }
    [[nodiscard]] float GetRescanCountdown() const { return rescanCountdown_; }
    [[nodiscard]] bool IsStarted() const { return started_; }
    [[nodiscard]] fnd::user::LocalUserInfoManager& GetUsers() { return users_; }

    [[nodiscard]] static DeviceManagerWin32* GetInstance();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();

private:
    void EnumerateAll();
    void EnumerateGamepads();
    void AddControllerRecord(const platform::input::JoystickInfo& info);
    void AssignSlots();
    void BindGamepads();
    void BindKeyboardAndMouse();
    void DropAll();
    void FollowKeyboardLayout();

    bool started_ = false;
    float rescanCountdown_ = 0.0f;
    std::vector<GamepadRecord> gamepads_;
    bool mouseRecord_ = false;
    bool keyboardRecord_ = false;
    std::string layoutName_;
    std::vector<uint32_t> usbIds_;
    uint8_t modeFlags_ = 0;
    fnd::user::LocalUserInfoManager users_;
};

}  // namespace rk::hid
