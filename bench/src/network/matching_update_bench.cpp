// The internet matching object's per-frame update in a room of two over the in-process hub:
// reading this frame's packets, the standby synchronisation and the data sharing, while the
// peer sends one game-data packet a frame.
#include <benchmark/benchmark.h>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/network/matching/matching_inet_win.h"

namespace {

namespace online = platform::online;
using app::net::MatchingInet_Win;
using app::net::RoomRecord;

void BM_MatchingUpdateInARoomOfTwo(benchmark::State& state) {
    online::OnlineHub hub;
    (void)hub.SignIn(1, "host");
    (void)hub.SignIn(2, "guest");
    online::OnlineClient hostClient(&hub, 1), guestClient(&hub, 2);
    MatchingInet_Win host(&hostClient), guest(&guestClient);
    uint64_t received = 0;
    host.SetGamePacketCallback([](void* context, int32_t, const uint8_t*, uint32_t) { ++*static_cast<uint64_t*>(context); },
                               &received);
    auto frame = [&] {
        hostClient.RunCallbacks();
        host.Update();
        guestClient.RunCallbacks();
        guest.Update();
    };
    RoomRecord room{};
    room.bytes[app::net::room::kMaxPlayers] = 2;
    host.CreateRoom(room);
    for (int i = 0; i < 4; ++i) frame();
    guest.JoinLobby(host.GetLobbyId());
    for (int i = 0; i < 8; ++i) frame();
    const uint8_t operation[16] = {};
    for (auto _ : state) {
        (void)guest.SendGameDataUnreliable(0, operation, sizeof operation);
        hostClient.RunCallbacks();
        host.Update();
    }
    state.counters["packets_received"] = static_cast<double>(received);
}
BENCHMARK(BM_MatchingUpdateInARoomOfTwo);

}  // namespace
