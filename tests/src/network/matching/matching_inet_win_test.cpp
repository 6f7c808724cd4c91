#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/state/game_state.h"
#include "src/network/base64.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/network_result.h"
#include "src/network/wire.h"

namespace app::net {
namespace {

namespace online = platform::online;

RoomRecord MakeRoom(uint8_t rule, uint8_t maxPlayers, uint8_t maxSpectators, uint8_t tag = 0) {
    RoomRecord record{};
    record.bytes[room::kRule] = rule;
    record.bytes[room::kMaxPlayers] = maxPlayers;
    record.bytes[room::kMaxSpectators] = maxSpectators;
    record.bytes[room::kTag] = tag;
    return record;
}

struct Machine {
    Machine(online::OnlineHub* hub, online::UserId id)
        : client(hub, id), result(1, nullptr), matching(&client) {
        EXPECT_TRUE(hub->SignIn(id, "player" + std::to_string(id)));
        matching.SetResult(&result);
        matching.SetGamePacketCallback(
            [](void* context, int32_t sender, const uint8_t* payload, uint32_t length) {
                static_cast<Machine*>(context)->got.push_back(
                    std::to_string(sender) + ":" + std::string(reinterpret_cast<const char*>(payload), length));
            },
            this);
    }
    void Step() {
        client.RunCallbacks();
        matching.Update();
    }
    [[nodiscard]] int32_t PostedCode() const {
        return result.HasPending() ? result.GetShownEntry().code : 0;
    }
    online::OnlineClient client;
    NetworkResult result;
    MatchingInet_Win matching;
    std::vector<std::string> got;
};

class MatchingInetTest : public ::testing::Test {
protected:
    Machine& Add(online::UserId id) {
        machines_.push_back(std::make_unique<Machine>(&hub_, id));
        return *machines_.back();
    }
    void Settle(int rounds = 6) {
        for (int i = 0; i < rounds; ++i) {
            for (auto& m : machines_) m->Step();
        }
    }
    // The host makes a room; every guest finds it by a club search and joins.
    uint64_t MakeRoomWith(Machine& host, const RoomRecord& record, std::vector<Machine*> guests) {
        host.matching.CreateRoom(record);
        Settle();
        for (Machine* guest : guests) {
            guest->matching.SearchClubRooms(record.bytes[room::kRule], 0, false, false);
            Settle(1);
            EXPECT_EQ(guest->matching.GetFoundRoomCount(), 1u);
            EXPECT_TRUE(guest->matching.JoinFoundRoom(0));
            Settle();
        }
        return host.matching.GetLobbyId();
    }

    online::OnlineHub hub_;
    std::vector<std::unique_ptr<Machine>> machines_;
};

TEST_F(MatchingInetTest, HostAndGuestsAgreeOnPlayerNumbersInJoiningOrder) {
    Machine& host = Add(1);
    Machine& a = Add(2);
    Machine& b = Add(3);
    const uint64_t lobby = MakeRoomWith(host, MakeRoom(4, 3, 0), {&a, &b});
    ASSERT_NE(lobby, 0u);
    EXPECT_EQ(hub_.GetLobbyData(lobby, host.matching.GetPrefix() + "_Club"), "TRUE");
    EXPECT_EQ(host.matching.GetPrefix(), "GumoKlot2_unknown_01000002");
    for (Machine* m : {&host, &a, &b}) {
        EXPECT_EQ(m->matching.GetMemberPlatformId(0), 1u);
        EXPECT_EQ(m->matching.GetMemberPlatformId(1), 2u);
        EXPECT_EQ(m->matching.GetMemberPlatformId(2), 3u);
        EXPECT_EQ(m->matching.GetHostPlayerNo(), 0);
        EXPECT_FALSE(m->matching.IsBusy());
    }
    EXPECT_EQ(a.matching.GetOwnPlayerNo(), 1);
    EXPECT_EQ(b.matching.GetOwnPlayerNo(), 2);
    RoomRecord published{};
    ASSERT_TRUE(DecodeBase64Exact(hub_.GetLobbyData(lobby, "roominfo"), published.bytes, sizeof published.bytes));
    EXPECT_EQ(published.bytes[room::kPlayers], 3);
}

TEST_F(MatchingInetTest, ClubSearchFiltersOnRuleAndTagAndSpectatorSeatsIgnoreThem) {
    Machine& h1 = Add(1);
    Machine& h2 = Add(2);
    Machine& h3 = Add(3);
    Machine& seeker = Add(9);
    h1.matching.CreateRoom(MakeRoom(1, 2, 0, 5));
    h2.matching.CreateRoom(MakeRoom(2, 2, 2));
    h3.matching.CreateRoom(MakeRoom(1, 2, 0));
    Settle();
    struct Search { uint8_t rule; uint8_t tag; bool spectate; uint32_t found; };
    const Search searches[] = {{1, 0, false, 2}, {1, 5, false, 1}, {2, 0, false, 1},
                               {3, 0, false, 0}, {7, 9, true, 1}};
    for (const Search& s : searches) {
        seeker.matching.SearchClubRooms(s.rule, s.tag, s.spectate, false);
        EXPECT_TRUE(seeker.matching.IsBusy());
        Settle(1);
        EXPECT_EQ(seeker.matching.GetFoundRoomCount(), s.found)
            << "rule " << int(s.rule) << " tag " << int(s.tag) << " spectate " << s.spectate;
    }
    RoomRecord untouched = MakeRoom(42, 42, 42);
    EXPECT_FALSE(seeker.matching.GetFoundRoomInfo(5, &untouched));
    EXPECT_EQ(untouched.bytes[room::kRule], 42);
}

// A room made at the hub from the lobby data alone (as a hub-side player of the screen tour
// makes one) carries what a host's room carries, and the searches find it as theirs.
TEST_F(MatchingInetTest, ARoomMadeFromItsLobbyDataIsFoundAsAHostsRoomIs) {
    Machine& host = Add(1);
    const uint64_t hosted = MakeRoomWith(host, MakeRoom(0, 2, 2, 1), {});
    RoomRecord published{};
    ASSERT_TRUE(DecodeBase64Exact(hub_.GetLobbyData(hosted, "roominfo"), published.bytes, sizeof published.bytes));
    for (const auto& [key, value] : MatchingInet_Win::ClubRoomLobbyData(published, 1, nullptr)) {
        EXPECT_EQ(hub_.GetLobbyData(hosted, key), value) << key;
    }
    host.matching.LeaveRoom();
    Settle();

    constexpr online::UserId kMaker = 7;
    ASSERT_TRUE(hub_.SignIn(kMaker, "maker"));
    const auto make = [&](const std::vector<MatchingInet_Win::LobbyDataEntry>& data) {
        hub_.RequestCreateLobby(kMaker, online::LobbyType::kPublic, 4);
        std::vector<online::HubEvent> events;
        hub_.TakeEvents(kMaker, &events);
        online::LobbyId lobby = online::kNoLobby;
        for (const online::HubEvent& event : events) {
            if (event.kind == online::HubEvent::Kind::kLobbyCreated && event.ok) lobby = event.lobby;
        }
        EXPECT_NE(lobby, online::kNoLobby);
        for (const auto& [key, value] : data) EXPECT_TRUE(hub_.SetLobbyData(kMaker, lobby, key, value)) << key;
        return lobby;
    };
    const online::LobbyId club = make(MatchingInet_Win::ClubRoomLobbyData(MakeRoom(0, 2, 2, 1), kMaker, nullptr));
    const online::LobbyId league =
        make(MatchingInet_Win::LeagueRoomLobbyData(MakeRoom(0, 2, 0), kMaker, 1000, nullptr));

    Machine& seeker = Add(9);
    for (const bool spectate : {false, true}) {
        seeker.matching.SearchClubRooms(0, 0, spectate, false);
        Settle(1);
        EXPECT_EQ(seeker.matching.GetFoundRoomCount(), 1u) << "the club room alone, spectate " << spectate;
    }
    constexpr uint32_t kPuzzleLeagueFirstRule = (1u << 13) | 1u;
    seeker.matching.SearchLeagueRooms(kPuzzleLeagueFirstRule, 1200);
    Settle();
    EXPECT_EQ(seeker.matching.GetLobbyId(), league) << "the league room is joined, not made";
    EXPECT_NE(seeker.matching.GetLobbyId(), club);
    EXPECT_TRUE(seeker.matching.IsBusy()) << "its host never numbers the one who joined";
}

// A host that takes a joiner into its lobby but never numbers it: the join gives up after its
// time-out, leaves the room, keeps why for the screen and passes the host over from then on.
TEST_F(MatchingInetTest, AJoinTheHostNeverConfirmsIsGivenUpAfterItsTimeOut) {
    constexpr online::UserId kSilent = 7;
    ASSERT_TRUE(hub_.SignIn(kSilent, "silent"));
    const auto make = [&](const std::vector<MatchingInet_Win::LobbyDataEntry>& data) {
        hub_.RequestCreateLobby(kSilent, online::LobbyType::kPublic, 4);
        std::vector<online::HubEvent> events;
        hub_.TakeEvents(kSilent, &events);
        online::LobbyId lobby = online::kNoLobby;
        for (const online::HubEvent& event : events) {
            if (event.kind == online::HubEvent::Kind::kLobbyCreated && event.ok) lobby = event.lobby;
        }
        EXPECT_NE(lobby, online::kNoLobby);
        for (const auto& [key, value] : data) EXPECT_TRUE(hub_.SetLobbyData(kSilent, lobby, key, value)) << key;
        return lobby;
    };
    const online::LobbyId club = make(MatchingInet_Win::ClubRoomLobbyData(MakeRoom(0, 2, 0), kSilent, nullptr));

    Machine& seeker = Add(9);
    seeker.matching.SearchClubRooms(0, 0, false, false);
    Settle(1);
    ASSERT_EQ(seeker.matching.GetFoundRoomCount(), 1u);
    ASSERT_TRUE(seeker.matching.JoinFoundRoom(0));
    Settle(1);
    ASSERT_EQ(seeker.matching.GetLobbyId(), club);
    // Settle(1) stepped the first frame of the join.
    for (uint32_t frame = 1; frame < MatchingInet_Win::kJoinTimeoutFrames; ++frame) seeker.Step();
    EXPECT_TRUE(seeker.matching.IsBusy()) << "the time-out's last frame still waits";
    seeker.Step();
    EXPECT_FALSE(seeker.matching.IsBusy());
    EXPECT_FALSE(seeker.matching.IsInLobby());
    EXPECT_EQ(seeker.matching.GetStatusFlag(), 0);
    EXPECT_EQ(seeker.matching.GetLastRoomError(), error::kJoinTimedOut);
    EXPECT_EQ(seeker.PostedCode(), 0) << "the waiting screen tells the player, not the error screen";
    EXPECT_EQ(hub_.GetMemberCount(club), 1u) << "the room was left";

    // The same host's league room is passed over: the search makes a room of its own.
    const online::LobbyId league =
        make(MatchingInet_Win::LeagueRoomLobbyData(MakeRoom(0, 2, 0), kSilent, 1000, nullptr));
    constexpr uint32_t kPuzzleLeagueFirstRule = (1u << 13) | 1u;
    seeker.matching.SearchLeagueRooms(kPuzzleLeagueFirstRule, 1000);
    Settle();
    EXPECT_NE(seeker.matching.GetLobbyId(), league);
    EXPECT_TRUE(seeker.matching.IsHost());
}

// A join the hub has not answered when it is given up: an answer that comes later does not
// leave this machine in the room.
TEST_F(MatchingInetTest, AJoinAnsweredOnlyAfterItWasGivenUpLeavesTheRoomAgain) {
    Machine& host = Add(1);
    const uint64_t lobby = MakeRoomWith(host, MakeRoom(0, 2, 0), {});
    Machine& late = Add(2);
    late.matching.JoinLobby(lobby);
    // The hub's answers wait: only the matching object runs.
    for (uint32_t frame = 0; frame <= MatchingInet_Win::kJoinTimeoutFrames; ++frame) late.matching.Update();
    ASSERT_FALSE(late.matching.IsBusy());
    EXPECT_EQ(late.matching.GetLastRoomError(), error::kJoinTimedOut);
    Settle();
    EXPECT_FALSE(late.matching.IsInLobby());
    EXPECT_EQ(hub_.GetMemberCount(lobby), 1u) << "the late entry was left at once";
    EXPECT_EQ(host.matching.GetRoomPlayerCount(), 1u);
}

TEST_F(MatchingInetTest, AThirdPlayerInARoomForTwoIsSentAwayAsRoomFull) {
    Machine& host = Add(1);
    Machine& a = Add(2);
    Machine& late = Add(3);
    const uint64_t lobby = MakeRoomWith(host, MakeRoom(1, 2, 1), {&a});
    late.matching.JoinLobby(lobby);
    Settle();
    EXPECT_EQ(late.PostedCode(), error::kRoomFull);
    EXPECT_EQ(late.result.GetShownEntry().level, level::kRoomFailed);
    EXPECT_EQ(late.matching.GetLastRoomError(), error::kRoomFull) << "kept for the screen that tells why";
    EXPECT_EQ(a.PostedCode(), 0);
    EXPECT_EQ(a.matching.GetLastRoomError(), 0);
    // A new join starts without the old reason.
    late.matching.JoinLobby(lobby);
    EXPECT_EQ(late.matching.GetLastRoomError(), 0);
}

TEST_F(MatchingInetTest, OnlyTheOwnersSendAwayMessageIsObeyed) {
    Machine& host = Add(1);
    Machine& a = Add(2);
    Machine& b = Add(3);
    const uint64_t lobby = MakeRoomWith(host, MakeRoom(1, 3, 0), {&a, &b});
    // b forges the owner's message against a.
    KickMessage forged{};
    wire::PutU64(forged.bytes + 8, 2);
    ASSERT_TRUE(b.client.SendLobbyChatMsg(lobby, forged.bytes, sizeof forged.bytes));
    Settle();
    EXPECT_EQ(a.PostedCode(), 0) << "a guest cannot kick";

    host.matching.KickMember(1);
    Settle();
    EXPECT_EQ(a.PostedCode(), error::kKicked);
    EXPECT_EQ(b.PostedCode(), 0);
}

TEST_F(MatchingInetTest, WhenTheHostLeavesTheNextMemberTakesOverAndRenumbers) {
    Machine& host = Add(1);
    Machine& a = Add(2);
    Machine& b = Add(3);
    const uint64_t lobby = MakeRoomWith(host, MakeRoom(1, 3, 0), {&a, &b});
    host.matching.LeaveRoom();
    Settle();
    EXPECT_EQ(hub_.GetLobbyOwner(lobby), 2u);
    EXPECT_TRUE(a.matching.IsHost());
    for (Machine* m : {&a, &b}) {
        EXPECT_EQ(m->matching.GetMemberPlatformId(0), 2u);
        EXPECT_EQ(m->matching.GetMemberPlatformId(1), 3u);
        EXPECT_EQ(m->matching.GetMemberPlatformId(2), ~0ull);
    }
    RoomRecord published{};
    ASSERT_TRUE(DecodeBase64Exact(hub_.GetLobbyData(lobby, "roominfo"), published.bytes, sizeof published.bytes));
    EXPECT_EQ(published.bytes[room::kPlayers], 2);
    EXPECT_EQ(wire::GetU16(published.bytes + room::kHostName), 'p') << "the new host writes its name";
}

TEST_F(MatchingInetTest, GameDataFlowsOnlyBetweenNumberedMembers) {
    Machine& host = Add(1);
    Machine& a = Add(2);
    Machine& outsider = Add(7);
    MakeRoomWith(host, MakeRoom(1, 2, 0), {&a});
    const std::string hello = "hi";
    ASSERT_TRUE(host.matching.SendGameDataUnreliable(1, reinterpret_cast<const uint8_t*>(hello.data()), 2));
    ASSERT_TRUE(a.matching.SendGameDataReliableToAll(reinterpret_cast<const uint8_t*>(hello.data()), 2));
    // An outsider's packet never opens a session and never reaches the game.
    uint8_t packet[6] = {0, 0, 2, 0, 'x', 'x'};
    ASSERT_TRUE(outsider.client.SendP2PPacket(2, packet, sizeof packet, online::SendType::kReliable));
    a.client.RunCallbacks();
    uint32_t size = 0;
    while (a.client.IsP2PPacketAvailable(&size)) {
        uint8_t buffer[64];
        online::UserId from = 0;
        ASSERT_TRUE(a.client.ReadP2PPacket(buffer, sizeof buffer, &size, &from));
        EXPECT_NE(from, 7u) << "the outsider's session was accepted";
        a.matching.OnReceivePacket(a.matching.GetHostPlayerNo(), buffer, size);
    }
    Settle();
    EXPECT_EQ(a.got, (std::vector<std::string>{"0:hi"}));
    EXPECT_EQ(host.got, (std::vector<std::string>{"1:hi"}));
    EXPECT_TRUE(host.matching.SendGameDataReliable(0, packet, 2)) << "sending to oneself sends nothing";
}

TEST_F(MatchingInetTest, UnreliableSendsToAllReachThePlayersAndTheSpectators) {
    Machine& host = Add(1);
    Machine& player = Add(2);
    Machine& spectator = Add(3);
    MakeRoomWith(host, MakeRoom(2, 2, 2), {&player});
    spectator.matching.SetSpectatorMode(1);
    spectator.matching.SearchClubRooms(2, 0, true, false);
    Settle(1);
    ASSERT_EQ(spectator.matching.GetFoundRoomCount(), 1u);
    ASSERT_TRUE(spectator.matching.JoinFoundRoom(0));
    Settle();
    ASSERT_EQ(spectator.matching.GetOwnPlayerNo(), 2) << "spectators are numbered from the maximum players";
    const std::string hello = "hi";
    EXPECT_TRUE(host.matching.SendGameDataUnreliableToAllWithSpectators(reinterpret_cast<const uint8_t*>(hello.data()), 2));
    Settle();
    EXPECT_EQ(player.got, (std::vector<std::string>{"0:hi"}));
    EXPECT_EQ(spectator.got, (std::vector<std::string>{"0:hi"}));
    EXPECT_TRUE(host.got.empty()) << "nothing is sent to oneself";
}

TEST_F(MatchingInetTest, AnAnnouncedMemberIsOnEveryMachinesListUntilItLeavesIt) {
    Machine& host = Add(1);
    Machine& guest = Add(2);
    MakeRoomWith(host, MakeRoom(1, 2, 0), {&guest});
    guest.matching.AnnounceMember(true, true);
    Settle();
    for (Machine* m : {&host, &guest}) {
        ASSERT_EQ(m->matching.GetAnnouncedCount(), 1);
        EXPECT_EQ(m->matching.GetAnnouncedId(0), 2u);
        EXPECT_EQ(m->matching.GetAnnouncedFlagCount(), 1u);
    }
    guest.matching.AnnounceMember(false, false);
    Settle();
    for (Machine* m : {&host, &guest}) EXPECT_EQ(m->matching.GetAnnouncedCount(), 0);
}

std::string SetupName(const char16_t* name) { return std::string(name, name + std::char_traits<char16_t>::length(name)); }

TEST_F(MatchingInetTest, MemberRecordsNameThePlayersSetupsAlikeOnEveryMachine) {
    Machine& host = Add(1);
    Machine& guest = Add(2);
    MakeRoomWith(host, MakeRoom(1, 2, 0), {&guest});
    for (Machine* m : {&host, &guest}) {
        GameState::Reset();
        SetPlayerCount(3);  // the third number has no member: its setup stays as it was
        uint32_t third = 2;
        GameState::PlayerSetup* kept = GetPlayerSetup(&third);
        kept->rating = 1234;
        kept->secondName[0] = u'k';
        m->matching.ApplyMemberRecordsToSetups();
        for (uint32_t number = 0; number < 2; ++number) {
            const GameState::PlayerSetup* setup = GetPlayerSetup(&number);
            EXPECT_EQ(SetupName(setup->secondName), "player" + std::to_string(number + 1));
            const bool own = static_cast<int32_t>(number) == m->matching.GetOwnPlayerNo();
            if (!own) {
                EXPECT_EQ(SetupName(setup->name), "player" + std::to_string(number + 1));
            }
            EXPECT_EQ(setup->gamesWon, 0);
        }
        EXPECT_EQ(kept->rating, 1234);
        EXPECT_EQ(kept->secondName[0], u'k');
    }
    GameState::Reset();
}

TEST_F(MatchingInetTest, RecordsOfTheWrongSizeCountAsAbsent) {
    Machine& host = Add(1);
    Machine& a = Add(2);
    const uint64_t lobby = MakeRoomWith(host, MakeRoom(1, 3, 0), {&a});
    // A member whose user record is one byte long stays pending: never numbered.
    Machine& odd = Add(3);
    odd.client.JoinLobby(lobby);
    const uint8_t longRecord[81] = {};
    for (int i = 0; i < 3; ++i) {
        odd.client.RunCallbacks();
        odd.client.SetLobbyMemberData(lobby, "userdata", EncodeBase64(longRecord, sizeof longRecord));
        host.Step();
        a.Step();
    }
    EXPECT_EQ(host.matching.GetMemberPlatformId(2), ~0ull);
    EXPECT_EQ(host.matching.GetMemberCount(), 2u);

    // A numbering record of the wrong size changes nothing on the guest.
    NumberingRecord forged{};
    forged.bytes[0] = 2;
    const std::string tooLong = EncodeBase64(forged.bytes, sizeof forged.bytes) + "AAAA";
    ASSERT_TRUE(host.client.SetLobbyData(lobby, "playerno", tooLong));
    a.Step();
    EXPECT_EQ(a.matching.GetOwnPlayerNo(), 1);
}

}  // namespace
}  // namespace app::net

#include <atomic>
#include <thread>

#include "platform/online/udp_hub_port.h"
#include "platform/online/udp_hub_server.h"
#include "tests/support/hub_test_secret.h"

namespace app::net {
namespace {

TEST(MatchingOverUdpTest, TwoMachinesOfOtherProcessesMeetAndExchangeGameData) {
    online::OnlineHub hub;
    online::UdpHubServer server(&hub);
    ASSERT_TRUE(server.Open(online::UdpAddress{online::kLoopbackIp, 0}));
    std::atomic<bool> stop{false};
    std::thread serving([&] {
        while (!stop) (void)server.Poll(5);
    });
    {
        online::UdpHubPort hostPort, guestPort;
        ASSERT_TRUE(hostPort.Connect(server.GetAddress(), 1, "host", test::HubTestSecret(1)));
        ASSERT_TRUE(guestPort.Connect(server.GetAddress(), 2, "guest", test::HubTestSecret(2)));
        online::OnlineClient hostClient(&hostPort, 1), guestClient(&guestPort, 2);
        NetworkResult hostResult(1, nullptr), guestResult(1, nullptr);
        MatchingInet_Win host(&hostClient), guest(&guestClient);
        host.SetResult(&hostResult);
        guest.SetResult(&guestResult);
        std::vector<std::string> got;
        guest.SetGamePacketCallback(
            [](void* context, int32_t sender, const uint8_t* payload, uint32_t length) {
                static_cast<std::vector<std::string>*>(context)->push_back(
                    std::to_string(sender) + ":" + std::string(reinterpret_cast<const char*>(payload), length));
            },
            &got);
        auto settle = [&] {
            for (int i = 0; i < 6; ++i) {
                hostClient.RunCallbacks();
                host.Update();
                guestClient.RunCallbacks();
                guest.Update();
            }
        };
        host.CreateRoom(MakeRoom(2, 2, 0));
        settle();
        guest.SearchClubRooms(2, 0, false, false);
        settle();
        ASSERT_EQ(guest.GetFoundRoomCount(), 1u);
        ASSERT_TRUE(guest.JoinFoundRoom(0));
        settle();
        EXPECT_EQ(guest.GetOwnPlayerNo(), 1);
        EXPECT_EQ(host.GetMemberPlatformId(1), 2u);
        const uint8_t op[2] = {'o', 'k'};
        ASSERT_TRUE(host.SendGameDataUnreliable(1, op, sizeof op));
        settle();
        EXPECT_EQ(got, (std::vector<std::string>{"0:ok"}));
    }
    stop = true;
    serving.join();
}

}  // namespace
}  // namespace app::net
