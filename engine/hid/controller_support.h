#pragma once
#include "engine/hid/device_manager.h"

namespace rk::hid {

// Listens to the device manager and does nothing with what it hears; the manager makes
// one when it creates its devices.
class ControllerSupport final : public DeviceManagerListener {
public:
    static constexpr const char* kName = "ControllerSupport";
    void Attach(DeviceManager* manager) { manager->AddListener(this); }
};

}  // namespace rk::hid
