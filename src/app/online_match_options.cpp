#include "src/app/online_match_options.h"

#include "src/overlay/title/title_flow_rules.h"

namespace app {
namespace {

constexpr std::string_view kCreateLobbyOption = "--create_lobby";
constexpr std::string_view kHostIpOption = "--host_ip=";

OnlineMatchOptions g_onlineMatchOptions;

}  // namespace

void SetOnlineMatchOptions(const OnlineMatchOptions& options) { g_onlineMatchOptions = options; }
const OnlineMatchOptions& GetOnlineMatchOptions() { return g_onlineMatchOptions; }

bool ExtractOnlineMatchOptions(const std::vector<std::string>& args, OnlineMatchOptions* out,
                               std::vector<std::string>* rest, std::string* error) {
    *out = OnlineMatchOptions{};
    rest->clear();
    std::string commandLine;
    for (const std::string& arg : args) {
        if (!commandLine.empty()) commandLine += ' ';
        commandLine += arg;
        if (arg == kCreateLobbyOption) {
            out->createLobby = true;
            continue;
        }
        if (arg.starts_with(kHostIpOption)) out->hostIp = arg.substr(kHostIpOption.size());
        rest->push_back(arg);
    }
    // The title flow reads the invitation the same way when it decides to join the lobby.
    const TitleFlow::LobbyRequest request = TitleFlow::ParseConnectLobbyArgument(commandLine);
    if (!request.error.empty()) {
        *error = request.error;
        return false;
    }
    out->connectLobby = request.requested;
    out->lobby = request.lobbyId;
    if (out->createLobby && out->connectLobby) {
        *error = "--create_lobby and +connect_lobby exclude each other: one copy makes the lobby, the other joins it";
        return false;
    }
    return true;
}

}  // namespace app
