// The online hub as a process of its own: game processes on this machine or the LAN reach it
// over UDP.
//
//   online_hub [--port=N] [--bind=any|loopback] [--db=PATH] [--board=NAME ...] [--session-timeout=SECONDS]
//              [--loss=P --seed=S]
//
// --db keeps statistics, achievements, leaderboards, shared files and the users' secret
// hashes across restarts (one hub at a time holds a database); --session-timeout signs out a
// client that has sent nothing for that long (30 by default);
// --board names a leaderboard the games may find (boards are configuration, never made by
// a game); --loss makes the link drop,
// duplicate and reorder P percent of the unreliable packets (for tests).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/online/hub_boards.h"
#include "platform/online/hub_store.h"
#include "platform/online/online_hub.h"
#include "platform/online/udp_hub_server.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

constexpr uint16_t kDefaultPort = 27960;
constexpr int32_t kPollMs = 100;
constexpr uint32_t kMaxDelayRuns = 3;
constexpr unsigned long kMaxSessionTimeoutSeconds = 3600;
constexpr int64_t kMillisecondsPerSecond = 1000;

bool ParseNumber(const char* text, unsigned long maximum, unsigned long* out) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || value > maximum || text[0] == '-') return false;
    *out = value;
    return true;
}

int Usage(const char* problem) {
    std::fprintf(stderr, "online_hub: %s\nusage: online_hub [--port=N] [--bind=any|loopback] [--db=PATH] "
                         "[--board=NAME ...] [--session-timeout=SECONDS] [--loss=PERCENT] [--seed=N]\n", problem);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace platform::online;
    unsigned long port = kDefaultPort;
    unsigned long loss = 0;
    unsigned long seed = 1;
    unsigned long sessionTimeout = UdpHubServer::kDefaultSessionTimeoutMs / kMillisecondsPerSecond;
    uint32_t ip = kLoopbackIp;
    std::string db;
    std::vector<std::string> boardNames;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            const size_t n = std::strlen(name);
            return arg.compare(0, n, name) == 0 ? argv[i] + n : nullptr;
        };
        if (const char* v = value("--port=")) {
            if (!ParseNumber(v, 65535, &port)) return Usage("--port needs a number up to 65535");
        } else if (const char* v2 = value("--loss=")) {
            if (!ParseNumber(v2, 100, &loss)) return Usage("--loss needs a percentage");
        } else if (const char* v3 = value("--seed=")) {
            if (!ParseNumber(v3, 0xFFFFFFFFul, &seed)) return Usage("--seed needs a number");
        } else if (const char* v6 = value("--session-timeout=")) {
            if (!ParseNumber(v6, kMaxSessionTimeoutSeconds, &sessionTimeout) || sessionTimeout == 0) {
                return Usage("--session-timeout needs 1 to 3600 seconds");
            }
        } else if (const char* v4 = value("--db=")) {
            db = v4;
        } else if (const char* v5 = value("--board=")) {
            if (*v5 == '\0') return Usage("--board needs a name");
            boardNames.emplace_back(v5);
        } else if (arg == "--bind=any") {
            ip = 0;
        } else if (arg == "--bind=loopback") {
            ip = kLoopbackIp;
        } else {
            return Usage(("unknown argument: " + arg).c_str());
        }
    }
    OnlineHub hub;
    HubStore store;
    if (!db.empty()) {
        std::string error;
        if (!store.Open(db, &error)) {
            std::fprintf(stderr, "online_hub: %s\n", error.c_str());
            return 1;
        }
        hub.AttachStore(&store);
    }
    HubBoards boards;
    std::string boardError;
    if (!boards.Open(db.empty() ? ":memory:" : db, &boardError)) {
        std::fprintf(stderr, "online_hub: %s\n", boardError.c_str());
        return 1;
    }
    for (const std::string& name : boardNames) {
        if (boards.FindBoard(name) == 0 && !boards.DefineBoard(name)) {
            std::fprintf(stderr, "online_hub: cannot define board %s\n", name.c_str());
            return 1;
        }
    }
    hub.AttachBoards(&boards);
    if (loss > 0) {
        hub.SetLinkConditions(LinkConditions{static_cast<uint32_t>(loss), static_cast<uint32_t>(loss / 2),
                                             static_cast<uint32_t>(loss), kMaxDelayRuns, seed});
    }
    UdpHubServer server(&hub);
    server.SetSessionTimeout(static_cast<int64_t>(sessionTimeout) * kMillisecondsPerSecond);
    if (!server.Open(UdpAddress{ip, static_cast<uint16_t>(port)})) {
        std::fprintf(stderr, "online_hub: cannot listen on UDP port %lu\n", port);
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("online_hub: listening on UDP port %u\n", server.GetAddress().port);
    std::fflush(stdout);
    while (gStop == 0) (void)server.Poll(kPollMs);
    return 0;
}
