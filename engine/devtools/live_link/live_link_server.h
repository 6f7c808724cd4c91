#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/devtools/live_link/live_link_endpoint.h"

namespace rk::dev {

// Whether the live link runs and where. A developer tool on this machine steers the game
// through it, so it stays off unless a developer turns it on.
struct LiveLinkAccess {
    static constexpr const char* kConfigSection = "developer";
    static constexpr const char* kConfigKey = "live_link";
    static constexpr const char* kPortKey = "live_link_port";
    static constexpr uint16_t kDefaultPort = 50710;

    bool enabled = false;
    uint16_t port = kDefaultPort;  // 0: any free port

    // The switch and port from the configuration store (off when there is none).
    [[nodiscard]] static LiveLinkAccess FromConfig();
};

// The live link's transport: a TCP server on the loopback address that takes one peer at a
// time, and only a peer on this machine. A frame is a u32 length (most significant byte
// first) and that many bytes: the channel name, NUL-terminated, then the message. A frame
// longer than the limit or without a channel name ends the connection; messages beyond a
// channel's queue limit, or for a channel past the channel limit, are dropped.
class LiveLinkServer final : public LiveLinkTransport {
public:
    static constexpr uint32_t kMaxFrameSize = 1u << 20;
    static constexpr uint32_t kMaxQueuedPerChannel = 256;
    static constexpr uint32_t kMaxChannels = 32;

    // Null when the access leaves the link off or the port cannot be opened.
    [[nodiscard]] static std::unique_ptr<LiveLinkServer> Start(const LiveLinkAccess& access);
    ~LiveLinkServer() override;
    LiveLinkServer(const LiveLinkServer&) = delete;
    LiveLinkServer& operator=(const LiveLinkServer&) = delete;

    // Takes a waiting peer and reads what it sent; never blocks.
    void Poll();
    [[nodiscard]] bool IsConnected() const override { return peer_ >= 0; }
    bool Receive(const std::string& channel, std::vector<uint8_t>* message) override;
    [[nodiscard]] uint16_t GetPort() const { return port_; }

    // Splits whole frames off the front of `buffer` into the queues; false for a frame the
    // link refuses (the connection is then dropped).
    bool TakeFrames(std::vector<uint8_t>* buffer);

private:
    LiveLinkServer(int listener, uint16_t port) : listener_(listener), port_(port) {}
    void Accept();
    void Disconnect();

    int listener_;
    uint16_t port_;
    int peer_ = -1;
    std::vector<uint8_t> pending_;
    using Queue = std::deque<std::vector<uint8_t>>;
    std::map<std::string, Queue> queues_;
};

}  // namespace rk::dev
