#include "engine/devtools/live_link/live_link_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/config/config_store.h"
#include "engine/resource/reload/reloader_access.h"

namespace rk::dev {

namespace {

constexpr uint32_t kLengthSize = 4;
constexpr size_t kReadChunk = 4096;

bool SetNonBlocking(int socket) {
    const int flags = fcntl(socket, F_GETFL, 0);
    return flags >= 0 && fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

LiveLinkAccess LiveLinkAccess::FromConfig() {
    LiveLinkAccess access;
    const fnd::ConfigStore* config = fnd::ConfigStore::GetInstance();
    if (config == nullptr) return access;
    access.enabled = config->GetBool(kConfigSection, kConfigKey, false);
    const int32_t port = config->GetInt(kConfigSection, kPortKey, kDefaultPort);
    access.port = port >= 0 && port <= UINT16_MAX ? static_cast<uint16_t>(port) : kDefaultPort;
    return access;
}

std::unique_ptr<LiveLinkServer> LiveLinkServer::Start(const LiveLinkAccess& access) {
    if (!access.enabled) return nullptr;
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return nullptr;
    const int reuse = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(access.port);
    socklen_t length = sizeof(address);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listener, 1) != 0 ||
        !SetNonBlocking(listener) || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(listener);
        return nullptr;
    }
    return std::unique_ptr<LiveLinkServer>(new LiveLinkServer(listener, ntohs(address.sin_port)));
}

LiveLinkServer::~LiveLinkServer() {
    Disconnect();
    close(listener_);
}

void LiveLinkServer::Accept() {
    sockaddr_storage peer{};
    socklen_t length = sizeof(peer);
    const int socket = accept(listener_, reinterpret_cast<sockaddr*>(&peer), &length);
    if (socket < 0) return;
    bool loopback = false;
    if (peer.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&peer);
        loopback = fnd::IsLoopbackPeer(reinterpret_cast<const uint8_t*>(&v4->sin_addr), 4);
    } else if (peer.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&peer);
        loopback = fnd::IsLoopbackPeer(reinterpret_cast<const uint8_t*>(&v6->sin6_addr), 16);
    }
    if (!loopback || !SetNonBlocking(socket)) {
        close(socket);
        return;
    }
    peer_ = socket;
    pending_.clear();
}

void LiveLinkServer::Disconnect() {
    if (peer_ >= 0) close(peer_);
    peer_ = -1;
    pending_.clear();
}

void LiveLinkServer::Poll() {
    if (peer_ < 0) Accept();
    if (peer_ < 0) return;
    uint8_t chunk[kReadChunk];
    for (;;) {
        const ssize_t read = recv(peer_, chunk, sizeof(chunk), 0);
        if (read > 0) {
            pending_.insert(pending_.end(), chunk, chunk + read);
            if (!TakeFrames(&pending_)) {
                Disconnect();
                return;
            }
            continue;
        }
        if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        Disconnect();  // the peer closed or the connection failed
        return;
    }
}

bool LiveLinkServer::TakeFrames(std::vector<uint8_t>* buffer) {
    size_t position = 0;
    while (buffer->size() - position >= kLengthSize) {
        const uint8_t* p = buffer->data() + position;
        const uint32_t size = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
        if (size > kMaxFrameSize) return false;
        if (buffer->size() - position - kLengthSize < size) break;
        const uint8_t* frame = p + kLengthSize;
        const uint8_t* nameEnd = std::find(frame, frame + size, uint8_t{0});
        if (nameEnd == frame + size) return false;
        const std::string channel(frame, nameEnd);
        auto queue = queues_.find(channel);
        if (queue == queues_.end() && queues_.size() < kMaxChannels) queue = queues_.emplace(channel, Queue{}).first;
        if (queue != queues_.end() && queue->second.size() < kMaxQueuedPerChannel) {
            queue->second.emplace_back(nameEnd + 1, frame + size);
        }
        position += kLengthSize + size;
    }
    buffer->erase(buffer->begin(), buffer->begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

bool LiveLinkServer::Receive(const std::string& channel, std::vector<uint8_t>* message) {
    const auto found = queues_.find(channel);
    if (found == queues_.end() || found->second.empty()) return false;
    *message = std::move(found->second.front());
    found->second.pop_front();
    return true;
}

}  // namespace rk::dev
