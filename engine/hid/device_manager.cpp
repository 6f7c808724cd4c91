#include "engine/hid/device_manager.h"

#include <algorithm>

#include "engine/hid/controller_support.h"
#include "engine/hid/gamepad.h"
#include "engine/hid/keyboard.h"
#include "engine/hid/mouse.h"
#include "engine/hid/vibration_system.h"

namespace rk::hid {
namespace {
DeviceManager* g_manager = nullptr;
DeviceManager::UserStarter g_userStarter = nullptr;
}  // namespace

DeviceManager* DeviceManager::GetGlobal() { return g_manager; }
void DeviceManager::SetGlobal(DeviceManager* manager) { g_manager = manager; }
void DeviceManager::SetUserStarter(UserStarter starter) { g_userStarter = starter; }

DeviceManager::DeviceManager(qel::fnd::IAllocator* allocator) : vibration_(std::make_unique<VibrationSystem>()) {
    SetAllocator(allocator);
    devices_.reserve(kDeviceReserve);
    listeners_.reserve(kListenerReserve);
}

DeviceManager::~DeviceManager() {
    for (auto& object : attached_) RemoveListener(object.get());
    attached_.clear();
    for (Device* device : devices_) {
        if (device != nullptr) device->Release();
    }
    devices_.clear();
    if (g_manager == this) g_manager = nullptr;
}

void DeviceManager::Initialize() {
    vibration_->Initialize();
    OnInitialize();
}

void DeviceManager::AddDevice(Device* device) {
    devices_.push_back(device);
    if (device == nullptr) return;
    device->AddRef();
    if (Mouse* mouse = DeviceCast<Mouse>(device)) mouse_ = mouse;
    else if (Keyboard* keyboard = DeviceCast<Keyboard>(device)) keyboard_ = keyboard;
}

void DeviceManager::CreateDevices(int32_t count) {
    const uint32_t maxPads = GetMaxPads();
    const uint32_t n = count < 0 ? maxPads : std::min(maxPads, static_cast<uint32_t>(count));
    qel::fnd::IAllocator* allocator = GetAllocator();
    for (uint32_t i = 0; i < n; ++i) {
        if (Device* device = registry_.Create(device_types::Gamepad(), i, allocator)) AddDevice(device);
    }
    for (uint32_t i = 0; i < n; ++i) {
        if (Device* device = registry_.Create(device_types::Devpad(), i, allocator)) AddDevice(device);
    }
    constexpr uint32_t kAnyIndex = 0xFFFFFFFFu;
    if (Device* device = registry_.Create(device_types::Keyboard(), kAnyIndex, allocator)) AddDevice(device);
    if (Device* device = registry_.Create(device_types::Mouse(), kAnyIndex, allocator)) AddDevice(device);
    if (g_userStarter != nullptr) g_userStarter();
    auto support = std::make_unique<ControllerSupport>();
    support->Attach(this);
    attached_.push_back(std::move(support));
}

void DeviceManager::AddListener(DeviceManagerListener* listener) { listeners_.push_back(listener); }

void DeviceManager::RemoveListener(DeviceManagerListener* listener) {
    auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) listeners_.erase(found);
}

Gamepad* DeviceManager::GetGamepad(int32_t padIndex) const {
    if (padIndex == -1) return nullptr;
    for (Device* device : devices_) {
        if (device == nullptr || (device->GetCapabilities() & kCapabilityGamepad) == 0) continue;
        Gamepad* pad = DeviceCast<Gamepad>(device);
        if (pad != nullptr && pad->GetPadIndex() == padIndex) return pad;
    }
    return nullptr;
}

Gamepad* DeviceManager::GetGamepadByPort(uint32_t port) const {
    if (port >= 8) return nullptr;
    const uint32_t pad = (portMap_ >> (4 * port)) & 0xFu;
    return pad == kNoPad ? nullptr : GetGamepad(static_cast<int32_t>(pad));
}

void DeviceManager::SetPortPad(uint32_t port, int32_t padIndex) {
    if (port >= 8) return;
    const uint32_t value = padIndex < 0 || padIndex >= static_cast<int32_t>(kNoPad) ? kNoPad
                                                                                   : static_cast<uint32_t>(padIndex);
    const uint32_t shift = 4 * port;
    portMap_ = (portMap_ & ~(0xFu << shift)) | (value << shift);
}

void DeviceManager::NotifyAttached(Device* device, bool attached) {
    for (DeviceManagerListener* listener : listeners_) listener->OnDeviceAttached(device, attached);
}

void DeviceManager::UpdateDevices(float deltaTime) {
    for (Device* device : devices_) {
        if (device == nullptr) continue;
        device->Update(deltaTime);
        if ((device->GetCapabilities() & kCapabilityGamepad) == 0) continue;
        Gamepad* pad = DeviceCast<Gamepad>(device);
        if (pad == nullptr || !pad->IsValid() || pad->IgnoresConnectionChanges()) continue;
        if (pad->WasConnected() != pad->IsConnected()) {
            for (DeviceManagerListener* listener : listeners_) listener->OnConnectionChanged(pad, pad->IsConnected());
        }
    }
    for (DeviceManagerListener* listener : listeners_) listener->OnUpdate(this);
}

void DeviceManager::Update(float deltaTime) { UpdateDevices(deltaTime); }

}  // namespace rk::hid
