#include "src/network/platform/hub_platform.h"

#include <charconv>
#include <cstring>

#include "platform/online/online_client.h"
#include "platform/online/udp_hub_port.h"
#include "src/network/league/internet_session_factory.h"
#include "src/network/league/network_invite_checker_task.h"
#include "src/network/network_manager.h"
#include "src/network/platform/platform_leaderboard.h"

namespace app::net {
namespace {

constexpr uint32_t kHubAddressOctets = 4;
constexpr uint32_t kHubOctetMax = 255;
constexpr uint32_t kHubPortMax = 65535;
// Frames a closing connection gets to finish with the hub's answers.
constexpr uint32_t kHubStopFrames = 600;

// A decimal number that fills the whole text and stays within `maximum`.
bool ParseHubNumber(std::string_view text, uint32_t maximum, uint32_t* out) {
    if (text.empty()) return false;
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > maximum) return false;
    *out = value;
    return true;
}

}  // namespace

HubPlatform::HubPlatform() = default;

HubPlatform::~HubPlatform() {
    // The process's manager is deleted by its own shutdown, which the legacy layer may have
    // run already; the session's objects go before the client they listen to. They stop with
    // the hub's answers still delivered, so that an object waiting for one can finish.
    if (NetworkManager* manager = GetManager()) {
        // A report raised while the session winds down here must not send the screens
        // anywhere: the program is leaving the connection on purpose.
        manager->SetErrorSink(nullptr);
        manager->Stop();
        for (uint32_t frame = 0; frame < kHubStopFrames && manager->IsActive(); ++frame) {
            client_->RunCallbacks();
            manager->Update();
        }
        NetworkManager::Shutdown();
    }
    manager_ = nullptr;
    factory_.reset();
    boards_.reset();
    client_.reset();
    port_.reset();
}

bool HubPlatform::ParseHubAddress(std::string_view text, platform::online::UdpAddress* out) {
    uint32_t port = kDefaultHubPort;
    const size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        if (!ParseHubNumber(text.substr(colon + 1), kHubPortMax, &port) || port == 0) return false;
        text = text.substr(0, colon);
    }
    uint32_t ip = 0;
    for (uint32_t octet = 0; octet < kHubAddressOctets; ++octet) {
        const size_t dot = text.find('.');
        const bool last = octet + 1 == kHubAddressOctets;
        if (last != (dot == std::string_view::npos)) return false;
        uint32_t value = 0;
        if (!ParseHubNumber(text.substr(0, dot), kHubOctetMax, &value)) return false;
        ip = (ip << 8) | value;
        text = last ? std::string_view() : text.substr(dot + 1);
    }
    *out = platform::online::UdpAddress{ip, static_cast<uint16_t>(port)};
    return true;
}

bool HubPlatform::Connect(const platform::online::UdpAddress& hub, uint64_t user, const std::string& name,
                          const platform::online::UserSecret& secret, std::string* error,
                          const platform::online::HubTimeouts& timeouts) {
    if (client_ != nullptr) {
        *error = "already connected to a hub";
        return false;
    }
    if (user == platform::online::kNoUser) {
        *error = "user id 0 cannot sign in at a hub";
        return false;
    }
    if (NetworkManager::GetInstance() != nullptr) {
        *error = "another network manager runs in this process";
        return false;
    }
    auto port = std::make_unique<platform::online::UdpHubPort>();
    if (!port->Connect(hub, user, name, secret, timeouts)) {
        *error = !port->WasLastCallAnswered() ? "the hub did not answer"
                 : port->WasLastAnswerBusy()  ? "the hub is busy (its database is in use); try again later"
                                              : "the hub refused the user (another secret holds the id, or this "
                                                "address has claimed too many new ids)";
        return false;
    }
    port_ = std::move(port);
    client_ = std::make_unique<platform::online::OnlineClient>(port_.get(), user);
    client_->SetJoinRequestListener(&joinRequests_);
    boards_ = std::make_unique<Platform::PlatformBoards>(client_.get(), std::string());
    boards_->FindAll();
    factory_ = std::make_unique<InternetSessionFactory>(client_.get(), boards_.get());
    factory_->SetScoreCheckKey(scoreCheckKey_);
    // The process's manager: the legacy layer's shutdown deletes it.
    manager_ = new NetworkManager(factory_.get(), errorSink_);
    return true;
}

void HubPlatform::SetScoreCheckKey(const ScoreCheckKey& key) {
    scoreCheckKey_ = key;
    if (factory_ != nullptr) factory_->SetScoreCheckKey(key);
}

void HubPlatform::SetErrorSink(INetworkErrorSink* sink) {
    errorSink_ = sink;
    if (NetworkManager* manager = GetManager()) manager->SetErrorSink(sink);
}

bool HubPlatform::IsHubLost() const { return port_ != nullptr && port_->IsHubLost(); }

bool HubPlatform::IsHubAnswering() const { return port_ != nullptr && port_->WasLastCallAnswered() && !port_->IsHubLost(); }

bool HubPlatform::IsSessionReplaced() const { return port_ != nullptr && port_->IsSessionReplaced(); }

NetworkManager* HubPlatform::GetManager() const {
    return manager_ != nullptr && NetworkManager::GetInstance() == manager_ ? manager_ : nullptr;
}

void HubPlatform::Update() {
    if (client_ == nullptr) return;
    client_->RunCallbacks();
    boards_->Update();
}

bool HubPlatform::OnLobbyJoinRequested(uint64_t lobby, uint64_t friendId) {
    uint8_t request[NetworkInviteCheckerTask::kRequestSize] = {};
    std::memcpy(request, &lobby, sizeof lobby);
    std::memcpy(request + sizeof lobby, &friendId, sizeof friendId);
    return NetworkInviteCheckerTask::Create(request, sizeof request) != nullptr;
}

}  // namespace app::net
