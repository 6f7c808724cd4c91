#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/referenced_object.h"

namespace rk::fnd {
class ByteStream;
}

namespace rk::dev {

// Carries the messages of the live link's channels. The program has none unless a
// developer turns the link on; then it is a loopback server (LiveLinkServer).
class LiveLinkTransport {
public:
    virtual ~LiveLinkTransport() = default;
    [[nodiscard]] virtual bool IsConnected() const = 0;
    // The next whole message of the channel; false when none waits.
    virtual bool Receive(const std::string& channel, std::vector<uint8_t>* message) = 0;
};

// One named channel of the live link, as a developer tool sees it. Without a transport it
// reports neither a connection nor messages.
class LiveLinkEndpoint : public fnd::ReferencedObject {
public:
    LiveLinkEndpoint(qel::fnd::IAllocator* allocator, const char* channel) noexcept
        : ReferencedObject(allocator), channel_(channel != nullptr ? channel : "") {}

    void SetTransport(LiveLinkTransport* transport) { transport_ = transport; }
    [[nodiscard]] const std::string& GetChannel() const { return channel_; }
    [[nodiscard]] bool IsConnected() const { return transport_ != nullptr && transport_->IsConnected(); }
    bool ReceiveMessage(fnd::ByteStream* stream);
    // Handles what waits; the endpoint's own work.
    virtual void Update() {}

private:
    std::string channel_;
    LiveLinkTransport* transport_ = nullptr;
};

}  // namespace rk::dev
