#include "platform/online/udp_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::online {

namespace {
sockaddr_in ToSockaddr(const UdpAddress& address) {
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_addr.s_addr = htonl(address.ip);
    out.sin_port = htons(address.port);
    return out;
}
}  // namespace

UdpSocket::~UdpSocket() {
    if (fd_ >= 0) close(fd_);
}

bool UdpSocket::Open(const UdpAddress& bind) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const sockaddr_in address = ToSockaddr(bind);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return false;
    }
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
    return true;
}

bool UdpSocket::Connect(const UdpAddress& peer) {
    if (fd_ < 0) return false;
    const sockaddr_in address = ToSockaddr(peer);
    return ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

UdpAddress UdpSocket::GetLocalAddress() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (fd_ < 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
    return UdpAddress{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

bool UdpSocket::SendTo(const UdpAddress& to, const void* bytes, uint32_t size) {
    if (fd_ < 0 || size > kMaxDatagram) return false;
    const sockaddr_in address = ToSockaddr(to);
    return sendto(fd_, bytes, size, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
           static_cast<ssize_t>(size);
}

int32_t UdpSocket::ReceiveFrom(void* buffer, uint32_t capacity, UdpAddress* from, int32_t timeoutMs) {
    if (fd_ < 0) return -1;
    pollfd waiting{fd_, POLLIN, 0};
    if (poll(&waiting, 1, timeoutMs) <= 0) return -1;
    sockaddr_in address{};
    socklen_t length = sizeof address;
    const ssize_t got = recvfrom(fd_, buffer, capacity, 0, reinterpret_cast<sockaddr*>(&address), &length);
    if (got < 0) return errno == ECONNREFUSED ? kRefused : -1;
    if (from != nullptr) *from = UdpAddress{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
    return static_cast<int32_t>(got);
}

}  // namespace platform::online
