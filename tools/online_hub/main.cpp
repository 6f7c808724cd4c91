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
#include "tools/online_hub/hub_options.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

constexpr int32_t kPollMs = 100;
constexpr uint32_t kMaxDelayRuns = 3;
constexpr int64_t kMillisecondsPerSecond = 1000;

int Usage(const std::string& problem) {
    std::fprintf(stderr, "online_hub: %s\nusage: online_hub [--port=N] [--bind=any|loopback] [--db=PATH] "
                         "[--board=NAME ...] [--session-timeout=SECONDS] [--loss=PERCENT] [--seed=N]\n", problem.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace platform::online;
    online_hub::HubOptions options;
    std::string problem;
    if (!online_hub::ParseHubOptions(std::vector<std::string>(argv + 1, argv + argc), &options, &problem)) {
        return Usage(problem);
    }
    const std::string& db = options.database;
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
    for (const std::string& name : options.boards) {
        if (boards.FindBoard(name) == 0 && !boards.DefineBoard(name)) {
            std::fprintf(stderr, "online_hub: cannot define board %s\n", name.c_str());
            return 1;
        }
    }
    hub.AttachBoards(&boards);
    if (const uint32_t loss = options.lossPercent; loss > 0) {
        hub.SetLinkConditions(LinkConditions{loss, loss / 2, loss, kMaxDelayRuns, options.seed});
    }
    UdpHubServer server(&hub);
    server.SetSessionTimeout(static_cast<int64_t>(options.sessionTimeoutSeconds) * kMillisecondsPerSecond);
    if (!server.Open(UdpAddress{options.ip, options.port})) {
        std::fprintf(stderr, "online_hub: cannot listen on UDP port %u\n", static_cast<unsigned>(options.port));
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("online_hub: listening on UDP port %u\n", server.GetAddress().port);
    std::fflush(stdout);
    while (gStop == 0) (void)server.Poll(kPollMs);
    return 0;
}
