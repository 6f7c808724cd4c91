#include "src/app/online_match_options.h"

#include <charconv>

namespace app {
namespace {

constexpr std::string_view kConnectLobbyArgument = "+connect_lobby";
constexpr std::string_view kCreateLobbyOption = "--create_lobby";
constexpr std::string_view kHostIpOption = "--host_ip=";

OnlineMatchOptions g_onlineMatchOptions;

}  // namespace

void SetOnlineMatchOptions(const OnlineMatchOptions& options) { g_onlineMatchOptions = options; }
const OnlineMatchOptions& GetOnlineMatchOptions() { return g_onlineMatchOptions; }

bool ParseConnectLobbyArgument(std::string_view commandLine, uint64_t* lobby) {
    const size_t found = commandLine.find(kConnectLobbyArgument);
    if (found == std::string_view::npos) return false;
    // One separator follows the argument; a command line that ends there asks for nothing.
    const size_t start = found + kConnectLobbyArgument.size() + 1;
    if (start > commandLine.size()) return false;
    std::string_view text = commandLine.substr(start);
    text = text.substr(0, text.find(' '));
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    *lobby = error == std::errc() && end == text.data() + text.size() ? value : 0;
    return true;
}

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
    out->connectLobby = ParseConnectLobbyArgument(commandLine, &out->lobby);
    if (out->createLobby && out->connectLobby) {
        *error = "--create_lobby and +connect_lobby exclude each other: one copy makes the lobby, the other joins it";
        return false;
    }
    return true;
}

}  // namespace app
