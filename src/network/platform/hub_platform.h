#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/online/online_callbacks.h"
#include "platform/online/udp_hub_port.h"
#include "platform/online/udp_socket.h"
#include "platform/online/user_secret.h"
#include "src/network/league/score_check_file.h"

namespace platform::online {
class OnlineClient;
}  // namespace platform::online
namespace Platform {
class PlatformBoards;
}

namespace app::net {

class INetworkErrorSink;
class InternetSessionFactory;
class NetworkManager;

// The program's platform side on a hub reached over UDP: the signed-in client, its boards,
// the objects of an internet session and the network manager that runs them. It is also
// where a lobby-join request lands, as if the player had accepted an invitation.
class HubPlatform {
public:
    static constexpr uint16_t kDefaultHubPort = 27960;

    HubPlatform();
    ~HubPlatform();
    HubPlatform(const HubPlatform&) = delete;
    HubPlatform& operator=(const HubPlatform&) = delete;

    // "A.B.C.D" or "A.B.C.D:PORT" (the default port when none is given); false for anything
    // else, including a port of 0 or above 65535.
    [[nodiscard]] static bool ParseHubAddress(std::string_view text, platform::online::UdpAddress* out);

    // Signs the user in at the hub with its secret and makes the session's objects and the
    // network manager; false with a reason when the hub does not answer or refuses the user.
    // Connects once. The user is signed out when the platform goes.
    [[nodiscard]] bool Connect(const platform::online::UdpAddress& hub, uint64_t user, const std::string& name,
                               const platform::online::UserSecret& secret, std::string* error,
                               const platform::online::HubTimeouts& timeouts = {});
    // True once the hub has not answered for the lost time-out: nothing online can go on.
    [[nodiscard]] bool IsHubLost() const;
    // Whether the hub answered the last call (it may still refuse it).
    [[nodiscard]] bool IsHubAnswering() const;
    // True once the hub said that this user signed in from another machine, which ended
    // this session.
    [[nodiscard]] bool IsSessionReplaced() const;
    // The score check key of the session's ranking objects; takes effect with the next
    // session started.
    void SetScoreCheckKey(const ScoreCheckKey& key);
    // Once a frame before the network manager's update: delivers the hub's results and
    // notifications and the boards' answers.
    void Update();
    // Starts the invitation check with the 16-byte request {lobby, friend}; dropped while a
    // check runs. False when it was dropped. A friend's invitation delivered by the hub
    // arrives here too.
    bool OnLobbyJoinRequested(uint64_t lobby, uint64_t friendId);

    // The screens the manager's grave reports go to: given to the manager when it is made,
    // or at once when it exists; null removes it. The owner removes it before the sink ends.
    void SetErrorSink(INetworkErrorSink* sink);

    [[nodiscard]] bool IsConnected() const { return client_ != nullptr; }
    // Null once the process's shutdown has deleted the manager.
    [[nodiscard]] NetworkManager* GetManager() const;
    [[nodiscard]] platform::online::OnlineClient* GetClient() const { return client_.get(); }
    [[nodiscard]] InternetSessionFactory* GetSessionObjects() const { return factory_.get(); }

private:
    // The client's join requests reach the platform's own handler.
    struct JoinRequests final : platform::online::ILobbyJoinRequestListener {
        explicit JoinRequests(HubPlatform* owner) : owner_(owner) {}
        void OnLobbyJoinRequested(platform::online::LobbyId lobby, platform::online::UserId friendId) override {
            (void)owner_->OnLobbyJoinRequested(lobby, friendId);
        }
        HubPlatform* owner_;
    };

    JoinRequests joinRequests_{this};
    std::unique_ptr<platform::online::UdpHubPort> port_;
    std::unique_ptr<platform::online::OnlineClient> client_;
    std::unique_ptr<Platform::PlatformBoards> boards_;
    std::unique_ptr<InternetSessionFactory> factory_;
    ScoreCheckKey scoreCheckKey_;
    INetworkErrorSink* errorSink_ = nullptr;
    // The process's manager (deleted by its shutdown); it runs the session's objects.
    NetworkManager* manager_ = nullptr;
};

}  // namespace app::net
