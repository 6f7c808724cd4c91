#include "src/app/menu_hub_connection.h"

#include <algorithm>
#include <cstdio>

#include "platform/online/user_secret.h"
#include "src/network/platform/hub_platform.h"
#include "src/ui/outgame_context.h"

namespace app {

MenuHubConnection::MenuHubConnection(Settings settings) : settings_(std::move(settings)) {}

MenuHubConnection::~MenuHubConnection() {
    Install(nullptr);
    if (platform_ != nullptr) platform_->SetErrorSink(nullptr);
    platform_.reset();
}

void MenuHubConnection::Install(ui::OutgameContext* context) {
    if (context_ != nullptr) {
        context_->connectOnlineHub = nullptr;
        context_->connectOnlineHubContext = nullptr;
        context_->onlineConnectivity = nullptr;
    }
    context_ = context;
    if (context_ == nullptr) return;
    context_->connectOnlineHub = &ConnectFromContext;
    context_->connectOnlineHubContext = this;
    context_->onlineConnectivity = &connectivity_;
}

bool MenuHubConnection::ConnectFromContext(void* connection) {
    return static_cast<MenuHubConnection*>(connection)->Connect();
}

bool MenuHubConnection::IsConnected() const { return platform_ != nullptr && platform_->IsConnected(); }

bool MenuHubConnection::Fail(const std::string& why) const {
    std::fprintf(stderr, "online: cannot sign in at the hub at %s: %s\n", settings_.hubAddress.c_str(), why.c_str());
    return false;
}

bool MenuHubConnection::Connect() {
    if (IsConnected()) return true;
    platform::online::UdpAddress hub;
    if (!net::HubPlatform::ParseHubAddress(settings_.hubAddress, &hub)) {
        return Fail("the address is not A.B.C.D or A.B.C.D:PORT");
    }
    if (settings_.userId == 0) return Fail("the services settings give no hub_user_id for this machine");
    platform::online::UserSecret secret{};
    std::string error;
    if (!platform::online::LoadOrCreateUserSecret(settings_.secretFolder, &secret, &error)) return Fail(error);
    auto platform = std::make_unique<net::HubPlatform>();
    platform->SetErrorSink(&errorSink_);
    net::ScoreCheckKey key;
    if (net::ParseScoreCheckKey(settings_.scoreCheckKey, &key)) platform->SetScoreCheckKey(key);
    platform::online::HubTimeouts timeouts;
    timeouts.lostMs = static_cast<int32_t>(settings_.hubTimeoutSeconds * 1000);
    timeouts.callMs = std::min(timeouts.callMs, timeouts.lostMs);
    const std::string name =
        settings_.userName.empty() ? "player " + std::to_string(settings_.userId) : settings_.userName;
    if (!platform->Connect(hub, settings_.userId, name, secret, &error, timeouts)) {
        platform->SetErrorSink(nullptr);
        return Fail(error);
    }
    platform_ = std::move(platform);
    std::printf("online: signed in at the hub at %s\n", settings_.hubAddress.c_str());
    std::fflush(stdout);
    return true;
}

void MenuHubConnection::Frame() {
    if (platform_ == nullptr) return;
    platform_->Update();
    // No leaderboard look-up keeps the user offline here: the hub answers them all.
    (void)connectivity_.Check(!platform_->IsHubLost(), false);
}

}  // namespace app
