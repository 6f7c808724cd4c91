#pragma once
#include <cstdint>
#include <memory>

#include "src/game/match/netplay/net_play_port.h"

namespace platform::online {
class OnlineClient;
}

namespace app::net {

class BaseMatching;
class NetworkResult;

// The online match relay's way into the online layer: the room's matching object carries
// its packets (as the envelope's game data), the sequenced reliable channel carries the
// operation bytes, and a time-out goes to the session's result. One port per match, so two
// matches of one process (two machines in a test) each speak through their own room member.
class RelayPort final : public Gumo::NetPlayPort {
public:
    // The matching object must outlive the port; the client (whose callbacks the port runs
    // each frame) and the result may be null.
    RelayPort(BaseMatching* matching, platform::online::OnlineClient* client, NetworkResult* result);

    [[nodiscard]] bool IsInternetSession() const override;
    void SetGamePacketReceiver(PacketReceiver receiver, void* context) override;
    void NotifyTimeout() override;
    [[nodiscard]] uint8_t GetConnectedMask() const override;
    [[nodiscard]] bool IsHost() const override;
    [[nodiscard]] int32_t GetHostMember() const override;
    [[nodiscard]] uint32_t GetMemberCount() const override;
    [[nodiscard]] bool IsSpectatorRelay() const override;
    [[nodiscard]] bool IsShareRunning() const override;
    bool SendReliable(int32_t member, const uint8_t* bytes, uint32_t length) override;
    bool SendUnreliable(int32_t member, const uint8_t* bytes, uint32_t length) override;
    bool SendToAll(const uint8_t* bytes, uint32_t length) override;
    void Update() override;
    [[nodiscard]] std::unique_ptr<Gumo::LockstepChannel> CreateChannel() override;

    [[nodiscard]] bool IsMirroredPlay() const override { return mirrored_; }
    void SetMirroredPlay(bool mirrored) { mirrored_ = mirrored; }

    // Time-outs reported since the port was made (the session's result hears each).
    [[nodiscard]] uint32_t GetTimeoutCount() const { return timeouts_; }

private:
    BaseMatching* matching_;
    platform::online::OnlineClient* client_;
    NetworkResult* result_;
    uint32_t timeouts_ = 0;
    bool mirrored_ = false;
};

}  // namespace app::net
