#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "src/network/platform/platform_tables.h"
#include "src/overlay/error/error_inet.h"

namespace app::net {
class HubPlatform;
}  // namespace app::net
namespace app::ui {
struct OutgameContext;
}  // namespace app::ui

namespace app {

// The menus' way onto the online hub the services settings name: installed on the out-game
// context, it signs the user in at the hub with the user's secret the first time an online
// screen asks, and keeps that connection (its client, its session objects and the process's
// network manager) for the rest of the program's run.
class MenuHubConnection {
public:
    struct Settings {
        std::string hubAddress;
        uint64_t userId = 0;
        std::string userName;
        // The save folder that keeps the user's hub secret.
        std::string secretFolder;
        // Sixteen hexadecimal digits, already checked; empty: none.
        std::string scoreCheckKey;
        uint32_t hubTimeoutSeconds = 10;
    };

    explicit MenuHubConnection(Settings settings);
    ~MenuHubConnection();
    MenuHubConnection(const MenuHubConnection&) = delete;
    MenuHubConnection& operator=(const MenuHubConnection&) = delete;

    // Puts the connection where the online screens look for it; null takes it away again.
    void Install(ui::OutgameContext* context);
    // Signs in at the hub unless that is done; false, with the reason said in the log, when
    // the settings name no usable hub or user, or the hub is silent or refuses the user.
    bool Connect();
    // Once a frame, before the network manager's update: the hub's answers are delivered, and
    // a hub lost counts towards the user being offline.
    void Frame();
    [[nodiscard]] const Platform::Connectivity& GetConnectivity() const { return connectivity_; }
    [[nodiscard]] bool IsConnected() const;

private:
    static bool ConnectFromContext(void* connection);
    bool Fail(const std::string& why) const;

    Settings settings_;
    ui::OutgameContext* context_ = nullptr;
    // Declared before the platform, so that it outlives the manager the platform made.
    ui::ErrorInetSink errorSink_;
    std::unique_ptr<net::HubPlatform> platform_;
    Platform::Connectivity connectivity_;
};

}  // namespace app
