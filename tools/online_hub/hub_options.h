#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/online/udp_hub_server.h"
#include "platform/online/udp_socket.h"

namespace online_hub {

// What the hub process is started with.
struct HubOptions {
    static constexpr uint16_t kDefaultPort = 27960;
    static constexpr uint32_t kMaxSessionTimeoutSeconds = 3600;

    uint16_t port = kDefaultPort;
    uint32_t lossPercent = 0;
    uint32_t seed = 1;
    uint32_t sessionTimeoutSeconds = platform::online::UdpHubServer::kDefaultSessionTimeoutMs / 1000;
    uint32_t ip = platform::online::kLoopbackIp;
    std::string database;
    std::vector<std::string> boards;
};

// Reads the hub's options (the arguments after the program's name). False with the problem,
// and the options as far as they were read, for an unknown argument or a value out of range.
[[nodiscard]] bool ParseHubOptions(const std::vector<std::string>& args, HubOptions* out, std::string* problem);

}  // namespace online_hub
