#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// How the program meets another copy of itself through a hub.
struct OnlineMatchOptions {
    bool createLobby = false;   // --create_lobby: make a two-player lobby and wait for a guest
    bool connectLobby = false;  // "+connect_lobby ID": join that lobby as an invited player
    uint64_t lobby = 0;
    std::string hostIp;  // --host_ip=A.B.C.D[:PORT]: the hub (else the services settings' hub_address)

    [[nodiscard]] bool IsOnline() const { return createLobby || connectLobby; }
};

// Reads the online options. "--create_lobby" is the program's own and is taken out; the lobby
// argument and --host_ip stay in `rest` for the framework, which keeps positional arguments
// and knows --host_ip. False with a message when they contradict each other, when the lobby
// argument has no id, one that is not all digits or one past 64 bits, or when --host_ip names
// no hub address.
[[nodiscard]] bool ExtractOnlineMatchOptions(const std::vector<std::string>& args, OnlineMatchOptions* out,
                                             std::vector<std::string>* rest, std::string* error);

void SetOnlineMatchOptions(const OnlineMatchOptions& options);
[[nodiscard]] const OnlineMatchOptions& GetOnlineMatchOptions();

}  // namespace app
