#include "engine/hid/device_manager_win32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"
#include "engine/hid/gamepad_xinput.h"
#include "engine/hid/keyboard_win32.h"
#include "engine/hid/mouse_win32.h"
#include "platform/input/input_backend.h"

namespace rk::hid {
namespace {

qel::fnd::SingletonNode g_node{};

void* CreateManager() {
    qel::fnd::IAllocator* allocator = fnd::GetGlobalAllocator();
    return allocator != nullptr ? new (allocator) DeviceManagerWin32(allocator) : nullptr;
}

const qel::fnd::SingletonRegistrar g_registrar([]() -> qel::fnd::SingletonNode& {
    g_node.create = &CreateManager;
    g_node.destroy = &qel::fnd::DestroySingletonInstance<DeviceManagerWin32>;
    g_node.order = qel::fnd::ToOrder(qel::fnd::SingletonOrder::kInputDeviceManager);
    return g_node;
}());

// The system keyboard and mouse are one device each.
constexpr uint64_t kSystemKeyboard = 1;
constexpr uint64_t kSystemMouse = 2;
constexpr uint32_t kMaxJoysticks = 16;

void StartLocalUsers() {
    if (DeviceManagerWin32* manager = DeviceManagerWin32::GetInstance()) {
        fnd::user::LocalUserInfoManager& users = manager->GetUsers();
        if (const fw::UserInfoService* service = fw::GetFrameworkServices().userInfo) {
            users.SetUserInfoText(service->GetUserInfoText());
        }
        users.Initialize();
    }
}

}  // namespace

DeviceManagerWin32* DeviceManagerWin32::GetInstance() {
    DeviceManager* global = DeviceManager::GetGlobal();
    return global != nullptr ? static_cast<DeviceManagerWin32*>(static_cast<DeviceManager*>(global)) : nullptr;
}

qel::fnd::SingletonNode& DeviceManagerWin32::GetSingletonNode() { return g_node; }

DeviceManagerWin32::DeviceManagerWin32(qel::fnd::IAllocator* allocator) : DeviceManager(allocator) {
    gamepads_.reserve(kMaxPads);
    DeviceManager::SetGlobal(this);
    DeviceManager::SetUserStarter(&StartLocalUsers);
    fw::GetFrameworkServices().input = this;
}

DeviceManagerWin32::~DeviceManagerWin32() {
    if (fw::GetFrameworkServices().input == this) fw::GetFrameworkServices().input = nullptr;
    gamepads_.clear();
}

fw::InputSource* DeviceManagerWin32::GetSourceByPort(uint32_t port) const { return GetGamepadByPort(port); }
fw::InputSource* DeviceManagerWin32::GetKeyboardSource() const { return GetKeyboard(0); }
fw::InputSource* DeviceManagerWin32::GetMouseSource() const { return GetMouse(0); }

void DeviceManagerWin32::SetPortUser(int32_t port, int32_t user) {
    if (port >= 0) SetPortPad(static_cast<uint32_t>(port), user);
}

void DeviceManagerWin32::SetXInputOnly(bool on) {
    if (on) modeFlags_ |= kModeSlotOnly | kModeRebuild;
    else modeFlags_ &= static_cast<uint8_t>(~(kModeSlotOnly | kModeRebuild));
    if (started_) EnumerateGamepads();
}

void DeviceManagerWin32::Update(float deltaTime) {
    platform::input::InputBackend& backend = platform::input::GetBackend();
    backend.Update();
    if (!started_) {
        // The first frame only opens the devices; they are read from the next one on.
        started_ = true;
        backend.ConsumeDeviceChange();
        EnumerateAll();
        return;
    }
    if (backend.ConsumeDeviceChange()) RequestRescan();
    if (rescanCountdown_ > 0.0f) {
        rescanCountdown_ -= deltaTime;
        if (rescanCountdown_ <= 0.0f) {
            rescanCountdown_ = 0.0f;
            DropAll();
            EnumerateAll();
        }
    }
    FollowKeyboardLayout();
    if ((modeFlags_ & kModeSlotOnly) != 0) {
        if ((modeFlags_ & kModeRebuild) != 0) EnumerateGamepads();
        if ((modeFlags_ & kModeSlotsEveryFrame) != 0) {
            AssignSlots();
            for (uint32_t j = 0; j < GetMaxPads(); ++j) {
                if (GamepadXInput* pad = DeviceCast<GamepadXInput>(GetGamepad(static_cast<int32_t>(j)))) {
                    pad->SetXInputIndex(j < gamepads_.size() ? gamepads_[j].slot : -1);
                }
            }
        }
    }
    UpdateDevices(deltaTime);
}

void DeviceManagerWin32::FollowKeyboardLayout() {
    if (!keyboardRecord_) return;
    char name[9] = {};
    platform::input::GetBackend().GetKeyboardLayoutName(name);
    if (layoutName_ == name) return;
    layoutName_ = name;
    for (uint32_t i = 0; i < GetMaxPads(); ++i) {
        KeyboardWin32* keyboard = DeviceCast<KeyboardWin32>(GetKeyboard(static_cast<int32_t>(i)));
        if (keyboard != nullptr && keyboard->GetInstanceGuid() != 0) keyboard->ReloadKeyNames();
    }
}

void DeviceManagerWin32::EnumerateAll() {
    EnumerateGamepads();
    BindKeyboardAndMouse();
}

void DeviceManagerWin32::AddControllerRecord(const platform::input::JoystickInfo& info) {
    GamepadRecord record;
    record.instance = info.instanceId;
    record.product = MakeProductGuid(info.vendorId, info.productId);
    const uint32_t id = record.product.data1;
    record.slotServed = std::binary_search(usbIds_.begin(), usbIds_.end(), id) ? 1 : 0;
    if (record.slotServed == 0) record.joystick = info.instanceId;
    record.kind = FindKnownController(record.product).kind;
    std::snprintf(record.name, sizeof(record.name), "%s", info.name);
    gamepads_.push_back(record);
}

void DeviceManagerWin32::EnumerateGamepads() {
    if ((modeFlags_ & kModeSlotOnly) != 0) {
        gamepads_.clear();
        for (uint32_t slot = 0; slot < kMaxPads; ++slot) {
            GamepadRecord record;
            record.slotServed = 1;
            record.slot = static_cast<int32_t>(slot);
            gamepads_.push_back(record);
        }
        modeFlags_ = static_cast<uint8_t>((modeFlags_ & ~kModeRebuild) | kModeSlotsEveryFrame);
    } else {
        EnumerateUsbIds(&usbIds_);
        platform::input::JoystickInfo infos[kMaxJoysticks];
        const uint32_t count = platform::input::GetBackend().EnumerateJoysticks(infos, kMaxJoysticks);
        for (uint32_t i = 0; i < count && gamepads_.size() < GetMaxPads(); ++i) {
            const bool known = std::any_of(gamepads_.begin(), gamepads_.end(),
                                           [&](const GamepadRecord& r) { return r.instance == infos[i].instanceId; });
            if (!known) AddControllerRecord(infos[i]);
        }
    }
    AssignSlots();
    BindGamepads();
    usbIds_.clear();
    usbIds_.shrink_to_fit();
}

void DeviceManagerWin32::AssignSlots() {
    int32_t next = 0;
    platform::input::InputBackend& backend = platform::input::GetBackend();
    for (GamepadRecord& record : gamepads_) {
        if (record.slotServed == 0) continue;
        record.slot = -1;
        for (int32_t slot = next; slot < static_cast<int32_t>(kMaxPads); ++slot) {
            platform::input::PadState state;
            if (backend.GetPadState(static_cast<uint32_t>(slot), &state) == platform::input::PadResult::kOk) {
                record.slot = slot;
                next = slot + 1;
                break;
            }
        }
    }
}

void DeviceManagerWin32::BindGamepads() {
    const bool slotOnly = (modeFlags_ & kModeSlotOnly) != 0;
    for (uint32_t j = 0; j < GetMaxPads(); ++j) {
        GamepadXInput* pad = DeviceCast<GamepadXInput>(GetGamepad(static_cast<int32_t>(j)));
        if (pad == nullptr) continue;
        if (j < gamepads_.size()) {
            GamepadRecord& record = gamepads_[j];
            if (record.slotServed != 0) pad->SetXInputIndex(record.slot);
            else pad->SetDirectInputDevice(record.joystick);
            pad->SetInstanceGuid(record.instance);
            pad->SetProductInfo(record.product, record.name);
            record.kind = pad->GetControllerRecord().kind;
            if (!slotOnly) NotifyAttached(pad, true);
        } else {
            pad->SetXInputIndex(-1);
            pad->SetInstanceGuid(0);
            pad->SetProductInfo(ProductGuid{}, nullptr);
            if (!slotOnly) NotifyAttached(pad, false);
        }
    }
}

void DeviceManagerWin32::BindKeyboardAndMouse() {
    mouseRecord_ = true;
    keyboardRecord_ = true;
    char name[9] = {};
    platform::input::GetBackend().GetKeyboardLayoutName(name);
    layoutName_ = name;
    for (uint32_t i = 0; i < GetMaxPads(); ++i) {
        if (MouseWin32* mouse = DeviceCast<MouseWin32>(GetMouse(static_cast<int32_t>(i)))) {
            mouse->SetDevice(true);
            mouse->SetInstanceGuid(kSystemMouse);
            NotifyAttached(mouse, true);
        }
    }
    for (uint32_t i = 0; i < GetMaxPads(); ++i) {
        if (KeyboardWin32* keyboard = DeviceCast<KeyboardWin32>(GetKeyboard(static_cast<int32_t>(i)))) {
            keyboard->SetInstanceGuid(kSystemKeyboard);
            keyboard->SetDevice(true);
            NotifyAttached(keyboard, true);
        }
    }
}

void DeviceManagerWin32::DropAll() {
    for (uint32_t i = 0; i < GetMaxPads(); ++i) {
        if (GamepadXInput* pad = DeviceCast<GamepadXInput>(GetGamepad(static_cast<int32_t>(i)))) {
            pad->SetXInputIndex(-1);
            NotifyAttached(pad, false);
        }
    }
    gamepads_.clear();
    for (uint32_t i = 0; i < GetMaxPads(); ++i) {
        if (MouseWin32* mouse = DeviceCast<MouseWin32>(GetMouse(static_cast<int32_t>(i)))) mouse->SetDevice(false);
    }
    mouseRecord_ = false;
    for (uint32_t i = 0; i < GetMaxPads(); ++i) {
        if (KeyboardWin32* keyboard = DeviceCast<KeyboardWin32>(GetKeyboard(static_cast<int32_t>(i)))) {
            keyboard->SetDevice(false);
        }
    }
    keyboardRecord_ = false;
}

}  // namespace rk::hid
