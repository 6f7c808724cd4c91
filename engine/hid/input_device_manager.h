#pragma once
#include <cstdint>

#include "engine/core/object/base_object.h"
#include "engine/framework/run/framework_services.h"

namespace qel::fnd {
struct SingletonNode;
}

namespace rk::hid {

// The input device manager as the framework drives it: controller ports with their users,
// a per-frame update and the rescan after a device arrived or went. It has no devices yet.
class InputDeviceManager final : public fnd::BaseObject, public fw::InputDeviceService {
public:
    static constexpr int32_t kPortCount = 4;
    static constexpr uint8_t kNoUser = 15;
    static constexpr float kRescanDelay = 1.0f;

    InputDeviceManager();
    ~InputDeviceManager() override;

    void Initialize() override;
    void Update(float deltaTime) override;
    [[nodiscard]] int32_t GetPortCount() const override { return kPortCount; }
    void SetPortUser(int32_t port, int32_t user) override;
    void RequestRescan() override { rescanCountdown_ = kRescanDelay; }

    // 15 when the port has no user or does not exist.
    [[nodiscard]] uint8_t GetPortUser(int32_t port) const;
    [[nodiscard]] uint32_t GetRescanCount() const { return rescans_; }

    [[nodiscard]] static InputDeviceManager* GetInstance();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();

private:
    uint32_t portMap_ = 0xFFFFFFFFu;  // one nibble per port, port 0 lowest
    float rescanCountdown_ = 0.0f;
    uint32_t rescans_ = 0;
};

}  // namespace rk::hid
