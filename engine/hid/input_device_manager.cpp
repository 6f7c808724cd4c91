#include "engine/hid/input_device_manager.h"

#include "engine/core/memory/global_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"

namespace rk::hid {
namespace {

qel::fnd::SingletonNode g_node{};

void* CreateManager() {
    qel::fnd::IAllocator* allocator = fnd::GetGlobalAllocator();
    return allocator != nullptr ? new (allocator) InputDeviceManager() : nullptr;
}

const qel::fnd::SingletonRegistrar g_registrar([]() -> qel::fnd::SingletonNode& {
    g_node.create = &CreateManager;
    g_node.destroy = &qel::fnd::DestroySingletonInstance<InputDeviceManager>;
    g_node.order = qel::fnd::ToOrder(qel::fnd::SingletonOrder::kInputDeviceManager);
    return g_node;
}());

}  // namespace

InputDeviceManager::InputDeviceManager() { fw::GetFrameworkServices().input = this; }

InputDeviceManager::~InputDeviceManager() {
    if (fw::GetFrameworkServices().input == this) {
        fw::GetFrameworkServices().input = nullptr;
    }
}

void InputDeviceManager::Initialize() { rescanCountdown_ = 0.0f; }

void InputDeviceManager::Update(float deltaTime) {
    if (rescanCountdown_ <= 0.0f) {
        return;
    }
    rescanCountdown_ -= deltaTime;
    if (rescanCountdown_ <= 0.0f) {
        ++rescans_;  // no device kinds are registered yet, so a rescan finds nothing
    }
}

void InputDeviceManager::SetPortUser(int32_t port, int32_t user) {
    if (port < 0 || port >= kPortCount) {
        return;
    }
    const uint32_t nibble = user < 0 || user >= kNoUser ? kNoUser : static_cast<uint32_t>(user);
    const uint32_t shift = static_cast<uint32_t>(port) * 4;
    portMap_ = (portMap_ & ~(0xFu << shift)) | (nibble << shift);
}

uint8_t InputDeviceManager::GetPortUser(int32_t port) const {
    if (port < 0 || port >= kPortCount) {
        return kNoUser;
    }
    return static_cast<uint8_t>((portMap_ >> (static_cast<uint32_t>(port) * 4)) & 0xFu);
}

InputDeviceManager* InputDeviceManager::GetInstance() {
    return static_cast<InputDeviceManager*>(g_node.instance);
}

qel::fnd::SingletonNode& InputDeviceManager::GetSingletonNode() { return g_node; }

}  // namespace rk::hid
