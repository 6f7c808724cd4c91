#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object/base_object.h"
#include "engine/hid/device_registry.h"

namespace rk::hid {

class DeviceManager;
class Gamepad;
class Keyboard;
class Mouse;
class VibrationSystem;

class DeviceManagerListener {
public:
    virtual ~DeviceManagerListener() = default;
    // Once a frame after every device updated.
    virtual void OnUpdate(DeviceManager* /*manager*/) {}
    // The manager bound a device to hardware (true) or unbound it (false).
    virtual void OnDeviceAttached(Device* /*device*/, bool /*attached*/) {}
    // A gamepad's connection differs from the previous frame's.
    virtual void OnConnectionChanged(Gamepad* /*gamepad*/, bool /*connected*/) {}
};

// Owns the devices, creates them through its registry, keeps the controller-port map,
// tells listeners about devices and updates every device once a frame.
class DeviceManager : public fnd::BaseObject {
public:
    static constexpr uint32_t kInitialPortMap = 0x76543210u;
    static constexpr uint32_t kNoPad = 15;

    explicit DeviceManager(qel::fnd::IAllocator* allocator);
    ~DeviceManager() override;

    virtual void Update(float deltaTime);
    [[nodiscard]] virtual uint32_t GetMaxPads() const { return 8; }
    virtual void OnInitialize() {}

    void Initialize();
    void AddDevice(Device* device);
    void CreateDevices(int32_t count);
    void AddListener(DeviceManagerListener* listener);
    void RemoveListener(DeviceManagerListener* listener);

    [[nodiscard]] Keyboard* GetKeyboard(int32_t index) const { return index == 0 ? keyboard_ : nullptr; }
    [[nodiscard]] Mouse* GetMouse(int32_t index) const { return index == 0 ? mouse_ : nullptr; }
    [[nodiscard]] Gamepad* GetGamepad(int32_t padIndex) const;
    [[nodiscard]] Gamepad* GetGamepadByPort(uint32_t port) const;
    void SetPortPad(uint32_t port, int32_t padIndex);
    [[nodiscard]] uint32_t GetPortMap() const { return portMap_; }
    [[nodiscard]] VibrationSystem* GetVibrationSystem() const { return vibration_.get(); }
    [[nodiscard]] DeviceRegistry& GetRegistry() { return registry_; }
    [[nodiscard]] const std::vector<Device*>& GetDevices() const { return devices_; }
    [[nodiscard]] const std::vector<DeviceManagerListener*>& GetListeners() const { return listeners_; }

    // The process's manager; set by whoever creates it.
    [[nodiscard]] static DeviceManager* GetGlobal();
    static void SetGlobal(DeviceManager* manager);
    // Called by device creation once the devices exist, to read the local users.
    using UserStarter = void (*)();
    static void SetUserStarter(UserStarter starter);

protected:
    void NotifyAttached(Device* device, bool attached);
    void UpdateDevices(float deltaTime);

private:
    static constexpr size_t kDeviceReserve = 32;
    static constexpr size_t kListenerReserve = 8;

    std::vector<Device*> devices_;
    std::vector<DeviceManagerListener*> listeners_;
    std::vector<std::unique_ptr<DeviceManagerListener>> attached_;
    uint32_t portMap_ = kInitialPortMap;
    Keyboard* keyboard_ = nullptr;
    Mouse* mouse_ = nullptr;
    std::unique_ptr<VibrationSystem> vibration_;
    DeviceRegistry registry_;
};

}  // namespace rk::hid
