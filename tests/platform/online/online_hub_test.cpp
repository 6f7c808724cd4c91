#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "tests/support/temp_directory.h"

namespace platform::online {
namespace {

// Records what a client hears, in order, as short strings.
struct Recorder : IOnlineCallbacks {
    std::vector<std::string> heard;
    LobbyId lastLobby = kNoLobby;
    void OnLobbyCreated(bool ok, LobbyId lobby) override {
        heard.push_back(ok ? "created" : "create-failed");
        lastLobby = lobby;
    }
    void OnLobbyEntered(bool ok, LobbyId lobby) override {
        heard.push_back(ok ? "entered" : "enter-failed");
        if (ok) lastLobby = lobby;
    }
    void OnLobbyList(uint32_t count) override { heard.push_back("list " + std::to_string(count)); }
    void OnLobbyDataChanged(LobbyId, UserId member) override {
        heard.push_back("data " + std::to_string(member));
    }
    void OnLobbyMembersChanged(LobbyId, UserId member, UserId, uint32_t change) override {
        heard.push_back("members " + std::to_string(member) + " " + std::to_string(change));
    }
    void OnLobbyChatMessage(LobbyId, UserId sender, uint32_t index) override {
        heard.push_back("chat " + std::to_string(sender) + " " + std::to_string(index));
    }
    void OnP2PSessionRequest(UserId peer) override {
        heard.push_back("session " + std::to_string(peer));
    }
};

struct Machine {
    Machine(OnlineHub* hub, UserId id) : client(hub, id) {
        EXPECT_TRUE(hub->SignIn(id, "user" + std::to_string(id)));
        client.SetListener(&recorder);
    }
    std::vector<std::string> Run() {
        recorder.heard.clear();
        client.RunCallbacks();
        return recorder.heard;
    }
    OnlineClient client;
    Recorder recorder;
};

using Heard = std::vector<std::string>;

TEST(OnlineHubTest, ResultsWaitForTheCallbackRun) {
    OnlineHub hub;
    Machine host(&hub, 10);
    host.client.CreateLobby(LobbyType::kPublic, 4);
    EXPECT_TRUE(host.recorder.heard.empty());
    EXPECT_EQ(host.Run(), (Heard{"created", "entered"}));
    EXPECT_EQ(host.client.GetLobbyOwner(host.recorder.lastLobby), 10u);
}

TEST(OnlineHubTest, OwnershipPassesToTheEarliestRemainingMemberAndAnEmptyLobbyCloses) {
    OnlineHub hub;
    Machine a(&hub, 1), b(&hub, 2), c(&hub, 3);
    a.client.CreateLobby(LobbyType::kPublic, 3);
    a.Run();
    const LobbyId lobby = a.recorder.lastLobby;
    b.client.JoinLobby(lobby);
    c.client.JoinLobby(lobby);
    EXPECT_EQ(b.Run(), (Heard{"members 2 1", "entered", "members 3 1"}));
    c.Run();

    a.client.LeaveLobby(lobby);
    EXPECT_EQ(hub.GetLobbyOwner(lobby), 2u);
    EXPECT_EQ(c.Run(), (Heard{"members 1 2", "data 0"}));
    EXPECT_FALSE(a.client.SetLobbyData(lobby, "k", "v")) << "a former owner writes nothing";
    EXPECT_TRUE(b.client.SetLobbyData(lobby, "k", "v"));

    b.client.LeaveLobby(lobby);
    c.client.LeaveLobby(lobby);
    EXPECT_EQ(hub.GetMemberCount(lobby), 0u);
    Machine d(&hub, 4);
    d.client.JoinLobby(lobby);
    EXPECT_EQ(d.Run(), (Heard{"enter-failed"}));
}

TEST(OnlineHubTest, OnlyTheOwnerWritesLobbyDataLimitsAndOwnership) {
    OnlineHub hub;
    Machine a(&hub, 1), b(&hub, 2);
    a.client.CreateLobby(LobbyType::kPublic, 2);
    a.Run();
    const LobbyId lobby = a.recorder.lastLobby;
    b.client.JoinLobby(lobby);
    EXPECT_FALSE(b.client.SetLobbyData(lobby, "rule", "1"));
    EXPECT_FALSE(b.client.SetLobbyOwner(lobby, 2));
    EXPECT_FALSE(b.client.SetLobbyMemberLimit(lobby, 8));
    EXPECT_FALSE(b.client.SetLobbyJoinable(lobby, false));
    EXPECT_FALSE(a.client.SetLobbyOwner(lobby, 99)) << "ownership goes only to a member";
    EXPECT_TRUE(a.client.SetLobbyOwner(lobby, 2));
    EXPECT_EQ(hub.GetLobbyOwner(lobby), 2u);
    b.client.SetLobbyMemberData(lobby, "userdata", "abc");
    EXPECT_EQ(a.client.GetLobbyMemberData(lobby, 2, "userdata"), "abc");
}

TEST(OnlineHubTest, FullOrClosedLobbiesRefuseJoins) {
    OnlineHub hub;
    Machine a(&hub, 1), b(&hub, 2), c(&hub, 3);
    a.client.CreateLobby(LobbyType::kPublic, 2);
    a.Run();
    const LobbyId lobby = a.recorder.lastLobby;
    b.client.JoinLobby(lobby);
    c.client.JoinLobby(lobby);
    EXPECT_EQ(c.Run(), (Heard{"enter-failed"}));
    b.client.LeaveLobby(lobby);
    ASSERT_TRUE(a.client.SetLobbyJoinable(lobby, false));
    c.client.JoinLobby(lobby);
    EXPECT_EQ(c.Run(), (Heard{"enter-failed"}));
}

struct FilterCase {
    const char* name;
    std::vector<OnlineHub::ListFilter> filters;
    std::vector<int> expected;  // indices of the lobbies below, oldest first
};

TEST(OnlineHubTest, LobbyListKeepsPublicJoinableLobbiesWithRoomThatPassEveryFilter) {
    OnlineHub hub;
    Machine a(&hub, 1), b(&hub, 2), c(&hub, 3), d(&hub, 4), seeker(&hub, 9);
    struct Made { Machine* owner; LobbyType type; const char* rule; const char* rate; };
    const Made made[] = {{&a, LobbyType::kPublic, "0", "1500"},
                         {&b, LobbyType::kPublic, "1", "1700"},
                         {&c, LobbyType::kPrivate, "0", "1500"},
                         {&d, LobbyType::kPublic, "0", "2000"}};
    std::vector<LobbyId> lobbies;
    for (const Made& m : made) {
        m.owner->client.CreateLobby(m.type, 4);
        m.owner->Run();
        lobbies.push_back(m.owner->recorder.lastLobby);
        ASSERT_TRUE(m.owner->client.SetLobbyData(lobbies.back(), "rule", m.rule));
        ASSERT_TRUE(m.owner->client.SetLobbyData(lobbies.back(), "LeagueRate", m.rate));
    }
    const FilterCase cases[] = {
        {"none", {}, {0, 1, 3}},
        {"rule equal", {{"rule", "0", FilterCompare::kEqual, false}}, {0, 3}},
        {"rule not equal", {{"rule", "0", FilterCompare::kNotEqual, false}}, {1}},
        {"rate below", {{"LeagueRate", "1800", FilterCompare::kLess, true}}, {0, 1}},
        {"both", {{"rule", "0", FilterCompare::kEqual, false},
                  {"LeagueRate", "1800", FilterCompare::kGreater, true}}, {3}},
        {"missing key", {{"tag", "x", FilterCompare::kEqual, false}}, {}},
    };
    for (const FilterCase& fc : cases) {
        hub.RequestLobbyList(9, fc.filters, 50);
        seeker.Run();
        std::vector<int> found;
        for (uint32_t i = 0; seeker.client.GetLobbyByIndex(i) != kNoLobby; ++i) {
            for (size_t k = 0; k < lobbies.size(); ++k) {
                if (lobbies[k] == seeker.client.GetLobbyByIndex(i)) found.push_back(static_cast<int>(k));
            }
        }
        EXPECT_EQ(found, fc.expected) << fc.name;
    }
    seeker.client.AddRequestLobbyListResultCountFilter(1);
    seeker.client.RequestLobbyList();
    EXPECT_EQ(seeker.Run(), (Heard{"list 1"}));
}

TEST(OnlineHubTest, PacketsOfAnUnacceptedPeerWaitForTheSessionAndCloseDropsThem) {
    OnlineHub hub;
    Machine a(&hub, 1), b(&hub, 2), c(&hub, 3);
    const char first[] = "one";
    const char second[] = "two";
    ASSERT_TRUE(a.client.SendP2PPacket(2, first, sizeof first, SendType::kReliable));
    ASSERT_TRUE(a.client.SendP2PPacket(2, second, sizeof second, SendType::kReliable));
    ASSERT_TRUE(c.client.SendP2PPacket(2, first, sizeof first, SendType::kReliable));
    EXPECT_EQ(b.Run(), (Heard{"session 1", "session 3"})) << "one request per peer";
    EXPECT_FALSE(b.client.IsP2PPacketAvailable(nullptr));

    b.client.AcceptP2PSessionWithUser(1);
    b.client.CloseP2PSessionWithUser(3);
    char buffer[8];
    uint32_t size = 0;
    UserId from = 0;
    ASSERT_TRUE(b.client.ReadP2PPacket(buffer, sizeof buffer, &size, &from));
    EXPECT_EQ(from, 1u);
    EXPECT_STREQ(buffer, "one");
    ASSERT_TRUE(b.client.ReadP2PPacket(buffer, sizeof buffer, &size, &from));
    EXPECT_STREQ(buffer, "two");
    EXPECT_FALSE(b.client.ReadP2PPacket(buffer, sizeof buffer, &size, &from));

    // b's own send opened its side: a's answer needs no acceptance.
    ASSERT_TRUE(b.client.SendP2PPacket(3, first, sizeof first, SendType::kReliable));
    ASSERT_TRUE(c.client.SendP2PPacket(2, second, sizeof second, SendType::kReliable));
    EXPECT_TRUE(b.client.IsP2PPacketAvailable(&size));
    EXPECT_EQ(size, sizeof second);
}

TEST(OnlineHubTest, SendsAreRefusedForBadSizesTargetsAndBuffersThatDoNotFit) {
    OnlineHub hub;
    Machine a(&hub, 1), b(&hub, 2);
    std::vector<uint8_t> big(kMaxUnreliablePacket + 1, 7);
    EXPECT_FALSE(a.client.SendP2PPacket(2, big.data(), static_cast<uint32_t>(big.size()),
                                        SendType::kUnreliable));
    EXPECT_TRUE(a.client.SendP2PPacket(2, big.data(), static_cast<uint32_t>(big.size()),
                                       SendType::kReliable));
    EXPECT_FALSE(a.client.SendP2PPacket(77, big.data(), 4, SendType::kReliable));
    EXPECT_FALSE(a.client.SendP2PPacket(1, big.data(), 4, SendType::kReliable));
    EXPECT_FALSE(a.client.SendP2PPacket(2, big.data(), 0, SendType::kReliable));
    EXPECT_FALSE(hub.SignIn(0, "nobody"));
    EXPECT_FALSE(hub.SignIn(1, "twice"));
    b.client.AcceptP2PSessionWithUser(1);
    uint8_t small[16];
    uint32_t size = 0;
    EXPECT_FALSE(b.client.ReadP2PPacket(small, sizeof small, &size, nullptr));
    EXPECT_TRUE(b.client.IsP2PPacketAvailable(&size)) << "a packet too big to read stays";
    EXPECT_EQ(size, big.size());
}

// Sends `count` numbered unreliable packets from 1 to 2 over the link, running 2's callbacks
// after each, and gives back the numbers in the order they were read.
std::vector<uint32_t> CarryNumbers(const LinkConditions& conditions, uint32_t count) {
    OnlineHub hub;
    hub.SetLinkConditions(conditions);
    Machine a(&hub, 1), b(&hub, 2);
    b.client.AcceptP2PSessionWithUser(1);
    std::vector<uint32_t> read;
    auto drain = [&] {
        uint32_t value = 0;
        uint32_t size = 0;
        while (b.client.ReadP2PPacket(&value, sizeof value, &size, nullptr)) read.push_back(value);
    };
    for (uint32_t i = 0; i < count; ++i) {
        EXPECT_TRUE(a.client.SendP2PPacket(2, &i, sizeof i, SendType::kUnreliable));
        b.client.RunCallbacks();
        drain();
    }
    for (uint32_t i = 0; i <= conditions.maxDelayRuns; ++i) {
        b.client.RunCallbacks();
        drain();
    }
    return read;
}

TEST(OnlineHubTest, TheLossyLinkIsRepeatableAndDropsDuplicatesAndReorders) {
    const LinkConditions lossy{10, 5, 20, 3, 1234};
    const std::vector<uint32_t> once = CarryNumbers(lossy, 2000);
    EXPECT_EQ(once, CarryNumbers(lossy, 2000)) << "same seed, same fates";
    LinkConditions other = lossy;
    other.seed = 99;
    EXPECT_NE(once, CarryNumbers(other, 2000));

    std::vector<uint32_t> seen(2000, 0);
    bool reordered = false;
    for (size_t i = 0; i < once.size(); ++i) {
        ++seen[once[i]];
        if (i > 0 && once[i] < once[i - 1]) reordered = true;
    }
    uint32_t lost = 0, doubled = 0;
    for (uint32_t n : seen) {
        lost += n == 0;
        doubled += n == 2;
    }
    EXPECT_GT(lost, 120u);
    EXPECT_LT(lost, 280u);
    EXPECT_GT(doubled, 40u);
    EXPECT_TRUE(reordered);

    const std::vector<uint32_t> clean = CarryNumbers(LinkConditions{}, 100);
    ASSERT_EQ(clean.size(), 100u);
    for (uint32_t i = 0; i < 100; ++i) EXPECT_EQ(clean[i], i);
}

TEST(OnlineHubTest, ChatPresenceStatsAndAchievementsBelongToTheirUser) {
    OnlineHub hub;
    Machine a(&hub, 1), b(&hub, 2);
    a.client.CreateLobby(LobbyType::kPublic, 2);
    a.Run();
    const LobbyId lobby = a.recorder.lastLobby;
    b.client.JoinLobby(lobby);
    b.Run();
    const uint8_t kick[24] = {0, 0, 0, 0, 0, 0, 0, 0, 2};
    ASSERT_TRUE(a.client.SendLobbyChatMsg(lobby, kick, sizeof kick));
    EXPECT_EQ(b.Run(), (Heard{"chat 1 0"}));
    uint8_t got[24] = {};
    UserId sender = 0;
    EXPECT_EQ(b.client.GetLobbyChatEntry(lobby, 0, &sender, got, sizeof got), 24u);
    EXPECT_EQ(sender, 1u);
    EXPECT_EQ(std::memcmp(got, kick, sizeof kick), 0);
    EXPECT_EQ(b.client.GetLobbyChatEntry(lobby, 1, &sender, got, sizeof got), 0u);

    hub.MakeFriends(1, 2);
    a.client.SetRichPresence("connect", "+connect_lobby 5");
    ASSERT_EQ(b.client.GetFriendCount(), 1u);
    EXPECT_EQ(b.client.GetFriendRichPresence(b.client.GetFriendByIndex(0), "connect"),
              "+connect_lobby 5");

    a.client.SetStat("wins", 3);
    a.client.SetAchievement("first_chain");
    int32_t value = 0;
    EXPECT_TRUE(a.client.GetStat("wins", &value));
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(b.client.GetStat("wins", &value));
    EXPECT_TRUE(a.client.GetAchievement("first_chain"));
    EXPECT_FALSE(b.client.GetAchievement("first_chain"));
}

// The invitation dialog of an overlay that picks every friend, as a player ticking them all would.
struct InviteEveryFriend : IInviteOverlay {
    explicit InviteEveryFriend(OnlineClient* client) : client(client) {}
    bool OpenInviteDialog(LobbyId lobby) override {
        opened.push_back(lobby);
        for (uint32_t i = 0; i < client->GetFriendCount(); ++i) {
            (void)client->InviteUserToLobby(lobby, client->GetFriendByIndex(i));
        }
        return true;
    }
    OnlineClient* client;
    std::vector<LobbyId> opened;
};

struct JoinRequests : ILobbyJoinRequestListener {
    void OnLobbyJoinRequested(LobbyId lobby, UserId friendId) override { heard.emplace_back(lobby, friendId); }
    std::vector<std::pair<LobbyId, UserId>> heard;
};

// Invitations reach only friends, only from a member of the lobby, and arrive at the invitee
// as a request to join, apart from the lobby callbacks.
TEST(OnlineHubTest, AnInvitationReachesAFriendAsARequestToJoinTheLobby) {
    OnlineHub hub;
    Machine host(&hub, 1), friendly(&hub, 2), stranger(&hub, 3);
    JoinRequests friendRequests, strangerRequests;
    friendly.client.SetJoinRequestListener(&friendRequests);
    stranger.client.SetJoinRequestListener(&strangerRequests);
    hub.MakeFriends(1, 2);
    host.client.CreateLobby(LobbyType::kPrivate, 4);
    host.Run();
    const LobbyId lobby = host.recorder.lastLobby;
    ASSERT_NE(lobby, kNoLobby);

    EXPECT_FALSE(host.client.ActivateGameOverlayInviteDialog(lobby)) << "no overlay: no dialog opens";
    InviteEveryFriend overlay(&host.client);
    host.client.SetInviteOverlay(&overlay);
    EXPECT_FALSE(host.client.ActivateGameOverlayInviteDialog(kNoLobby));
    EXPECT_TRUE(host.client.ActivateGameOverlayInviteDialog(lobby));
    EXPECT_EQ(overlay.opened, (std::vector<LobbyId>{lobby}));
    EXPECT_FALSE(host.client.InviteUserToLobby(lobby, 3)) << "not a friend";
    EXPECT_FALSE(friendly.client.InviteUserToLobby(lobby, 1)) << "not in the lobby";
    EXPECT_FALSE(host.client.InviteUserToLobby(lobby + 1, 2)) << "no such lobby";

    EXPECT_TRUE(friendRequests.heard.empty()) << "nothing before the callback run";
    EXPECT_EQ(friendly.Run(), Heard{}) << "the lobby listener hears nothing of it";
    ASSERT_EQ(friendRequests.heard.size(), 1u);
    EXPECT_EQ(friendRequests.heard[0].first, lobby);
    EXPECT_EQ(friendRequests.heard[0].second, 1u);
    stranger.Run();
    EXPECT_TRUE(strangerRequests.heard.empty());
}

}  // namespace
}  // namespace platform::online

namespace platform::online {
namespace {

TEST(HubStoreTest, StatisticsAndAchievementsOutliveTheHub) {
    test_support::TempDirectory dir;
    const std::string path = dir / "hub.db";
    {
        HubStore store;
        std::string error;
        ASSERT_TRUE(store.Open(path, &error)) << error;
        OnlineHub hub;
        hub.AttachStore(&store);
        ASSERT_TRUE(hub.SignIn(5, "keeper"));
        EXPECT_TRUE(hub.SetStat(5, "wins", 12));
        EXPECT_TRUE(hub.SetStat(5, "wins", 13));
        EXPECT_TRUE(hub.SetStat(5, "it's; DROP TABLE stats; --", 1));
        EXPECT_TRUE(hub.SetAchievement(5, "first", true));
        EXPECT_TRUE(hub.SetAchievement(5, "second", true));
        EXPECT_TRUE(hub.SetAchievement(5, "second", false));
    }
    HubStore store;
    std::string error;
    ASSERT_TRUE(store.Open(path, &error)) << error;
    OnlineHub hub;
    hub.AttachStore(&store);
    ASSERT_TRUE(hub.SignIn(5, "keeper"));
    ASSERT_TRUE(hub.SignIn(6, "other"));
    int32_t value = 0;
    EXPECT_TRUE(hub.GetStat(5, "wins", &value));
    EXPECT_EQ(value, 13);
    EXPECT_TRUE(hub.GetStat(5, "it's; DROP TABLE stats; --", &value)) << "names are data, never SQL";
    EXPECT_TRUE(hub.GetAchievement(5, "first"));
    EXPECT_FALSE(hub.GetAchievement(5, "second"));
    EXPECT_FALSE(hub.GetStat(6, "wins", &value));
}

TEST(HubStoreTest, AFileThatIsNoDatabaseIsRefusedWithItsName) {
    test_support::TempDirectory dir;
    dir.Write("hub.db", std::string(4096, 'x'));
    HubStore store;
    std::string error;
    EXPECT_FALSE(store.Open(dir / "hub.db", &error));
    EXPECT_NE(error.find("hub.db"), std::string::npos) << error;
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(dir.Read("hub.db"), std::string(4096, 'x')) << "the file is left as it was";
}

}  // namespace
}  // namespace platform::online
