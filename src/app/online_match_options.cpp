#include "src/app/online_match_options.h"

#include "src/network/platform/hub_platform.h"
#include "src/overlay/title/title_flow_rules.h"

namespace app {
namespace {

constexpr std::string_view kCreateLobbyOption = "--create_lobby";
constexpr std::string_view kHostIpOption = "--host_ip=";

constexpr std::string_view kConnectLobbyKeyword = "+connect_lobby";

OnlineMatchOptions g_onlineMatchOptions;

// The lobby id as the title flow finds it: the text after the keyword and one separator, up
// to the next blank.
std::string_view LobbyIdText(std::string_view commandLine) {
    const size_t keyword = commandLine.find(kConnectLobbyKeyword);
    if (keyword == std::string_view::npos) return {};
    const size_t start = keyword + kConnectLobbyKeyword.size() + 1;
    if (start >= commandLine.size()) return {};
    const size_t end = commandLine.find(' ', start);
    return commandLine.substr(start, end == std::string_view::npos ? end : end - start);
}

// The title flow joins the lobby of the digits it finds before any other character, lobby 0
// for none: an id the program is given must be digits only, or it would join a lobby nobody
// named.
bool IsWholeLobbyId(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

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
        if (arg.starts_with(kHostIpOption)) {
            out->hostIp = arg.substr(kHostIpOption.size());
            platform::online::UdpAddress hub;
            if (!net::HubPlatform::ParseHubAddress(out->hostIp, &hub)) {
                *error = "--host_ip needs the hub as A.B.C.D or A.B.C.D:PORT, as in --host_ip=127.0.0.1:27960";
                return false;
            }
        }
        rest->push_back(arg);
    }
    // The title flow reads the invitation the same way when it decides to join the lobby.
    const TitleFlow::LobbyRequest request = TitleFlow::ParseConnectLobbyArgument(commandLine);
    if (!request.error.empty()) {
        *error = request.error;
        return false;
    }
    if (request.requested && !IsWholeLobbyId(LobbyIdText(commandLine))) {
        *error = "+connect_lobby needs the lobby id as a decimal number, as in +connect_lobby 123";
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
