#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "engine/framework/game/game_service.h"
#include "engine/hid/device_manager.h"
#include "src/ui/outgameobject/disconnected_device_notice.h"

namespace rk::game {
class GameManager;
class GameObjectClass;
class GameServiceClass;
}  // namespace rk::game
namespace app::ui {

// What decides whether a disconnected pad matters: the screen, what is being played and by
// whom, and which device was used last.
struct DisconnectionFacts {
    struct Player {
        uint16_t control = 0;  // the seat's control bits; remote or computer seats have 0x78 set
        uint8_t pad = 0;       // the pad byte of the seat
        bool mappedToPort = false;  // the seat's player reads the disconnected port
    };
    uint32_t scene = 0;
    bool playActivity = false;
    bool internetSession = false;
    int32_t playContext = 0;
    uint32_t playerCount = 0;
    std::array<Player, 4> players{};
    bool keyboardLast = false;
};

// True when the banner shows for a pad disconnected from `port`.
[[nodiscard]] bool ShouldShowDisconnectionNotice(const DisconnectionFacts& facts, int32_t port);

// Listens to the input devices and, when a pad that matters is disconnected, plays the
// banner. Notices are off until the program's start-up has passed its first notices.
class DeviceDisconnectionManager final : public rk::game::GameService, public rk::hid::DeviceManagerListener {
public:
    [[nodiscard]] static const rk::game::GameServiceClass* GetClassRecordStatic();
    [[nodiscard]] static rk::game::GameService* Create(qel::fnd::IAllocator* allocator);
    // The game's service, or null.
    [[nodiscard]] static DeviceDisconnectionManager* Find(rk::game::GameManager* manager);

    explicit DeviceDisconnectionManager(qel::fnd::IAllocator* allocator);
    ~DeviceDisconnectionManager() override;

    void OnRemovedFromGame() override;
    // Makes the banner object once, on the resident heap.
    void CreateNotice();
    void SetNoticeEnabled(bool enabled) { enabled_ = enabled ? 1 : 0; }
    [[nodiscard]] bool IsNoticeEnabled() const { return enabled_ != 0; }
    [[nodiscard]] DisconnectedDeviceNotice* GetNotice() const;

    void OnConnectionChanged(rk::hid::Gamepad* gamepad, bool connected) override;
    // The decision and the banner for a pad of that port, with the facts given.
    void HandleDisconnection(const DisconnectionFacts& facts, int32_t port);

    // The facts of the running program: the scene sequence, the presence, the network, the
    // match settings and the input layer.
    [[nodiscard]] static DisconnectionFacts ReadFacts(int32_t port);

private:
    rk::hid::DeviceManager* devices_ = nullptr;
    rk::game::GameObjectHandle notice_;
    uint8_t enabled_ = 0;
};

}  // namespace app::ui
