#pragma once
#include <cstdint>

namespace platform::online {

// An IPv4 UDP endpoint; addresses are in host byte order.
struct UdpAddress {
    uint32_t ip = 0;
    uint16_t port = 0;
    friend bool operator==(const UdpAddress&, const UdpAddress&) = default;
    friend bool operator<(const UdpAddress& a, const UdpAddress& b) {
        return a.ip != b.ip ? a.ip < b.ip : a.port < b.port;
    }
};

inline constexpr uint32_t kLoopbackIp = 0x7F000001;
inline constexpr uint32_t kMaxDatagram = 65507;
// The largest peer-to-peer packet a remote client can send or read: a datagram less the
// request's or answer's own fields.
inline constexpr uint32_t kMaxCarriedPacket = kMaxDatagram - 64;

// A non-blocking UDP socket.
class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Binds to the address (port 0: any free port). False when the socket cannot be made.
    [[nodiscard]] bool Open(const UdpAddress& bind);
    // Sends to and hears from this peer alone from now on, so that the system reports a peer
    // that is gone ("port unreachable") as a refusal instead of silence.
    [[nodiscard]] bool Connect(const UdpAddress& peer);
    [[nodiscard]] bool IsOpen() const { return fd_ >= 0; }
    [[nodiscard]] UdpAddress GetLocalAddress() const;
    bool SendTo(const UdpAddress& to, const void* bytes, uint32_t size);
    // What ReceiveFrom answers when the connected peer refused an earlier datagram.
    static constexpr int32_t kRefused = -2;
    // Waits up to timeoutMs for a datagram; its size, -1 when none came, or kRefused.
    int32_t ReceiveFrom(void* buffer, uint32_t capacity, UdpAddress* from, int32_t timeoutMs);

private:
    int fd_ = -1;
};

}  // namespace platform::online
