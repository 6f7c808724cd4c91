// Fuzz target of the internet matching's routing: a room of the in-process hub with a host,
// a guest and a third member, and a signed-in stranger outside it. Each input is a list of
// messages (see peer_fuzz_support.h); the kind says who receives the message's bytes as a
// packet (the guest reliably or unreliably, or the host) or which room event happens, the
// sender byte who sends it. Every machine runs a frame after each message, so the packets
// are routed by the matching objects themselves: taken only from numbered members, split
// into messages and handed to the game, the data sharing, the announcements and the
// standby sync.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/matching/room_record.h"
#include "src/network/network_result.h"
#include "tests/fuzz/peer_fuzz_support.h"

namespace {

namespace online = platform::online;
using namespace fuzz::peer;

constexpr uint32_t kSettleRounds = 6;

struct Member {
    Member(online::OnlineHub* hub, online::UserId id) : client(hub, id), result(1, nullptr), matching(&client) {
        (void)hub->SignIn(id, "member" + std::to_string(id));
        matching.SetResult(&result);
        matching.SetGamePacketCallback(
            [](void* context, int32_t, const uint8_t*, uint32_t length) { *static_cast<uint32_t*>(context) += length; },
            &gameBytes);
    }
    void Step() {
        client.RunCallbacks();
        matching.Update();
    }
    online::OnlineClient client;
    app::net::NetworkResult result;
    app::net::MatchingInet_Win matching;
    uint32_t gameBytes = 0;
};

class Room {
public:
    Room() : stranger_(&hub_, kStrangerId) {
        (void)hub_.SignIn(kStrangerId, "stranger");
        app::net::RoomRecord record{};
        record.bytes[app::net::room::kRule] = 1;
        record.bytes[app::net::room::kMaxPlayers] = 3;
        record.bytes[app::net::room::kMaxSpectators] = 1;
        host_.matching.CreateRoom(record);
        Settle();
        lobby_ = host_.matching.GetLobbyId();
        guest_.matching.JoinLobby(lobby_);
        Settle();
        third_.matching.JoinLobby(lobby_);
        Settle();
    }

    void Deliver(uint8_t kind, uint8_t sender, const uint8_t* bytes, uint32_t length) {
        switch (kind % kInetKindCount) {
            case kToGuest: Send(sender, kGuestId, bytes, length, online::SendType::kReliable); break;
            case kToGuestUnreliable: Send(sender, kGuestId, bytes, length, online::SendType::kUnreliable); break;
            case kToHost: Send(sender, kHostId, bytes, length, online::SendType::kReliable); break;
            default: Happen(sender); break;
        }
    }

    void Frame() {
        for (Member* member : {&host_, &guest_, &third_}) member->Step();
        stranger_.RunCallbacks();
    }

    void Settle() {
        for (uint32_t round = 0; round < kSettleRounds; ++round) Frame();
    }

private:
    // The sender byte picks the host, the guest, the third member or the stranger.
    online::OnlineClient& SenderClient(uint8_t sender) {
        switch (sender % 4) {
            case 0: return host_.client;
            case 1: return guest_.client;
            case 2: return third_.client;
            default: return stranger_;
        }
    }

    void Send(uint8_t sender, online::UserId to, const uint8_t* bytes, uint32_t length, online::SendType type) {
        online::OnlineClient& from = SenderClient(sender);
        if (from.GetUserId() != to) (void)from.SendP2PPacket(to, bytes, length, type);
    }

    void Happen(uint8_t event) {
        switch (event % kRoomEventCount) {
            case kThirdLeaves: third_.matching.Leave(); break;
            case kThirdJoins: third_.matching.JoinLobby(lobby_); break;
            case kMatchBegins:
                for (Member* member : {&host_, &guest_, &third_}) member->matching.BeginMatch();
                break;
            case kHostKicksThird: host_.matching.KickMember(2); break;
            default: stranger_.JoinLobby(lobby_); break;
        }
    }

    static constexpr online::UserId kHostId = 1;
    static constexpr online::UserId kGuestId = 2;
    static constexpr online::UserId kThirdId = 3;
    static constexpr online::UserId kStrangerId = 4;

    online::OnlineHub hub_;
    Member host_{&hub_, kHostId};
    Member guest_{&hub_, kGuestId};
    Member third_{&hub_, kThirdId};
    online::OnlineClient stranger_;
    uint64_t lobby_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Room room;
    // The hub copies each packet at its exact size.
    ForEachMessage(data, size, [&room](uint8_t kind, uint8_t sender, const uint8_t* bytes, uint32_t length) {
        room.Deliver(kind, sender, bytes, length);
        room.Frame();
    });
    // Packets held until a session was accepted arrive now.
    room.Settle();
    return 0;
}
