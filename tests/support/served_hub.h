#pragma once
#include <atomic>
#include <string>
#include <thread>

#include "platform/online/hub_boards.h"
#include "platform/online/online_hub.h"
#include "platform/online/udp_hub_server.h"

namespace test {

// A hub served over loopback UDP by a thread of its own, as the hub process serves it; its
// boards live in memory. Open() says whether the loopback socket could be had.
class ServedHub {
public:
    ServedHub() : server_(&hub_) {}
    ~ServedHub() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    ServedHub(const ServedHub&) = delete;
    ServedHub& operator=(const ServedHub&) = delete;

    [[nodiscard]] bool Open() {
        std::string error;
        if (!boards_.Open(":memory:", &error)) return false;
        hub_.AttachBoards(&boards_);
        if (!server_.Open(platform::online::UdpAddress{platform::online::kLoopbackIp, 0})) return false;
        thread_ = std::thread([this] {
            while (!stop_) (void)server_.Poll(5);
        });
        return true;
    }
    // "127.0.0.1:PORT", the form the program's settings take.
    [[nodiscard]] std::string AddressText() const {
        return "127.0.0.1:" + std::to_string(server_.GetAddress().port);
    }

private:
    platform::online::HubBoards boards_;
    platform::online::OnlineHub hub_;
    platform::online::UdpHubServer server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace test
