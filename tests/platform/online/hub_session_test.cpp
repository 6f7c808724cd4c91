// Sessions at a hub served over loopback UDP under faults: users that sign out, programs that
// are killed or go silent, a hub that dies, clients that flood it, and lobbies read from outside.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/online/hub_store.h"
#include "platform/online/hub_wire.h"
#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "platform/online/udp_hub_port.h"
#include "platform/online/udp_hub_server.h"
#include "tests/support/hub_test_secret.h"
#include "tests/support/temp_directory.h"

namespace platform::online {
namespace {

using SessionClock = std::chrono::steady_clock;

// A hub served by a thread of its own. Its state is looked at only once the thread has
// stopped (Pause), so that the test never reads what the thread writes.
class SessionHub {
public:
    explicit SessionHub(int64_t sessionTimeoutMs = UdpHubServer::kDefaultSessionTimeoutMs) : server_(&hub_) {
        server_.SetSessionTimeout(sessionTimeoutMs);
        EXPECT_TRUE(server_.Open(UdpAddress{kLoopbackIp, 0}));
        Resume();
    }
    ~SessionHub() { Pause(); }
    void Pause() {
        if (!thread_.joinable()) return;
        stop_ = true;
        thread_.join();
    }
    void Resume() {
        stop_ = false;
        thread_ = std::thread([this] {
            while (!stop_) (void)server_.Poll(5);
        });
    }
    [[nodiscard]] UdpAddress Address() const { return server_.GetAddress(); }
    OnlineHub& Hub() { return hub_; }
    UdpHubServer& Server() { return server_; }

private:
    OnlineHub hub_;
    UdpHubServer server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct SessionHeard : IOnlineCallbacks {
    LobbyId created = kNoLobby;
    std::vector<bool> entered;
    uint32_t chats = 0;
    void OnLobbyCreated(bool ok, LobbyId id) override { created = ok ? id : kNoLobby; }
    void OnLobbyEntered(bool ok, LobbyId) override { entered.push_back(ok); }
    void OnLobbyChatMessage(LobbyId, UserId, uint32_t) override { ++chats; }
};

// One remote user: its port and client.
struct Remote {
    UdpHubPort port;
    std::unique_ptr<OnlineClient> client;
    SessionHeard heard;
    bool Connect(const SessionHub& hub, UserId user, const UserSecret& secret, const HubTimeouts& timeouts = {}) {
        if (!port.Connect(hub.Address(), user, "user " + std::to_string(user), secret, timeouts)) return false;
        client = std::make_unique<OnlineClient>(&port, user);
        client->SetListener(&heard);
        return true;
    }
    LobbyId MakeLobby(LobbyType type) {
        client->CreateLobby(type, 2);
        client->RunCallbacks();
        return heard.created;
    }
};

TEST(HubSessionTest, TheSameTwoUsersMeetForTwoMatchesInARowAndLeaveNothingBehind) {
    SessionHub served;
    for (int match = 0; match < 2; ++match) {
        SCOPED_TRACE(match);
        {
            Remote host, guest;
            ASSERT_TRUE(host.Connect(served, 1, test::HubTestSecret(1)));
            ASSERT_TRUE(guest.Connect(served, 2, test::HubTestSecret(2)));
            const LobbyId lobby = host.MakeLobby(LobbyType::kPublic);
            ASSERT_NE(lobby, kNoLobby);
            guest.client->JoinLobby(lobby);
            guest.client->RunCallbacks();
            EXPECT_EQ(guest.heard.entered, (std::vector<bool>{true}));
            EXPECT_TRUE(host.client->SendP2PPacket(2, "go", 2, SendType::kReliable));
        }  // both programs end: their ports sign out
        served.Pause();
        EXPECT_FALSE(served.Hub().IsSignedIn(1));
        EXPECT_FALSE(served.Hub().IsSignedIn(2));
        EXPECT_EQ(served.Hub().GetLobbyCount(), 0u) << "the lobby closed with its last member";
        EXPECT_EQ(served.Server().GetClientCount(), 0u);
        served.Resume();
    }
}

TEST(HubSessionTest, AKilledProgramsUserSignsInAgainWithItsSecretAndNobodyElseCan) {
    SessionHub served;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The program signs in, makes a lobby and dies without a word to the hub.
        Remote doomed;
        if (!doomed.Connect(served, 7, test::HubTestSecret(7)) || doomed.MakeLobby(LobbyType::kPublic) == kNoLobby) {
            ::_exit(1);
        }
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child signed in before it was killed";

    Remote squatter;
    EXPECT_FALSE(squatter.Connect(served, 7, test::HubTestSecret(8))) << "another secret cannot take the id";
    Remote again;
    ASSERT_TRUE(again.Connect(served, 7, test::HubTestSecret(7)));
    served.Pause();
    EXPECT_EQ(served.Server().GetClientCount(), 1u) << "the refused sign-in left no entry; the dead one is gone";
    EXPECT_EQ(served.Hub().GetLobbyCount(), 0u) << "the dead session's lobby closed";
    served.Resume();
}

// A second copy signing in as the same user once left the first waiting a minute for a
// match that could not come: it is told at its next call instead.
TEST(HubSessionTest, ASessionReplacedByASignInElsewhereIsToldAtItsNextCall) {
    SessionHub served;
    Remote first;
    ASSERT_TRUE(first.Connect(served, 7, test::HubTestSecret(7)));
    first.client->RunCallbacks();
    EXPECT_FALSE(first.port.IsSessionReplaced());
    Remote second;
    ASSERT_TRUE(second.Connect(served, 7, test::HubTestSecret(7)));
    const auto start = SessionClock::now();
    first.client->RunCallbacks();
    EXPECT_TRUE(first.port.IsSessionReplaced());
    EXPECT_TRUE(first.port.WasLastCallAnswered()) << "the hub answered: it is not lost";
    EXPECT_LT(SessionClock::now() - start, std::chrono::milliseconds(HubTimeouts{}.callMs)) << "told, not timed out";
    second.client->RunCallbacks();
    EXPECT_FALSE(second.port.IsSessionReplaced());
    int32_t value = 0;
    EXPECT_TRUE(second.port.SetStat(7, "wins", 1));
    EXPECT_TRUE(second.port.GetStat(7, "wins", &value));
}

// A new id's claim that the database cannot take now is answered as busy, not as silence
// or a refusal for good.
TEST(HubStoreFaultTest, ASignInTheDatabaseCannotRecordIsAnsweredBusy) {
    test_support::TempDirectory dir;
    const std::string path = dir / "hub.db";
    HubStore store;
    std::string error;
    constexpr int32_t kShortBusyMs = 50;
    ASSERT_TRUE(store.Open(path, &error, kShortBusyMs)) << error;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        SessionHub served;
        served.Pause();
        served.Hub().AttachStore(&store);
        served.Resume();
        Remote newcomer;
        EXPECT_FALSE(newcomer.Connect(served, 12, test::HubTestSecret(12)));
        EXPECT_TRUE(newcomer.port.WasLastCallAnswered());
        EXPECT_TRUE(newcomer.port.WasLastAnswerBusy());
        ASSERT_EQ(sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
        Remote later;
        EXPECT_TRUE(later.Connect(served, 12, test::HubTestSecret(12))) << "the writer is gone";
        EXPECT_FALSE(later.port.WasLastAnswerBusy());
    }
    sqlite3_close(other);
}

TEST(HubSessionTest, AClientThatStopsAskingIsSignedOutAfterTheSessionTimeOut) {
    constexpr int64_t kTimeoutMs = 400;
    SessionHub served(kTimeoutMs);
    Remote idle, active;
    ASSERT_TRUE(idle.Connect(served, 3, test::HubTestSecret(3)));
    ASSERT_TRUE(active.Connect(served, 4, test::HubTestSecret(4)));
    ASSERT_NE(idle.MakeLobby(LobbyType::kPublic), kNoLobby);
    const auto until = SessionClock::now() + std::chrono::milliseconds(4 * kTimeoutMs);
    while (SessionClock::now() < until) {
        active.client->RunCallbacks();  // the heartbeat of a running program
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    served.Pause();
    EXPECT_FALSE(served.Hub().IsSignedIn(3));
    EXPECT_TRUE(served.Hub().IsSignedIn(4));
    EXPECT_EQ(served.Hub().GetLobbyCount(), 0u);
    served.Resume();
}

// What a loaded machine may add to the lost time-out: a call's wait and a few stalls.
constexpr int64_t kLostSlackMs = 1500;

// How long calls go on failing before the port calls the hub lost.
int64_t MillisecondsUntilLost(Remote* remote) {
    const auto start = SessionClock::now();
    while (!remote->port.IsHubLost() && SessionClock::now() - start < std::chrono::seconds(5)) {
        remote->client->RunCallbacks();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(SessionClock::now() - start).count();
}

TEST(HubSessionTest, AHubThatDiesOrFallsSilentIsCalledLostWithinTheConfiguredTime) {
    const HubTimeouts timeouts{100, 400};
    {
        SCOPED_TRACE("the hub process is gone: its port is unreachable");
        auto served = std::make_unique<SessionHub>();
        Remote remote;
        ASSERT_TRUE(remote.Connect(*served, 5, test::HubTestSecret(5), timeouts));
        served.reset();
        const int64_t elapsed = MillisecondsUntilLost(&remote);
        EXPECT_TRUE(remote.port.IsHubLost());
        EXPECT_GE(elapsed, timeouts.lostMs - 50);
        EXPECT_LT(elapsed, timeouts.lostMs + kLostSlackMs);
        const auto start = SessionClock::now();
        EXPECT_FALSE(remote.client->SetStat("wins", 1));
        EXPECT_LT(SessionClock::now() - start, std::chrono::milliseconds(200)) << "a lost hub is not waited for";
    }
    {
        SCOPED_TRACE("the hub is stopped: nothing answers, nothing refuses");
        SessionHub served;
        Remote remote;
        ASSERT_TRUE(remote.Connect(served, 6, test::HubTestSecret(6), timeouts));
        served.Pause();
        const int64_t elapsed = MillisecondsUntilLost(&remote);
        EXPECT_TRUE(remote.port.IsHubLost());
        EXPECT_LT(elapsed, timeouts.lostMs + kLostSlackMs);
    }
}

TEST(HubSessionTest, LobbyDataAndChatAreForMembersAndAPrivateLobbyNeedsAnInvitation) {
    SessionHub served;
    Remote owner, stranger, invitee;
    ASSERT_TRUE(owner.Connect(served, 11, test::HubTestSecret(11)));
    ASSERT_TRUE(stranger.Connect(served, 12, test::HubTestSecret(12)));
    ASSERT_TRUE(invitee.Connect(served, 13, test::HubTestSecret(13)));
    served.Pause();
    served.Hub().MakeFriends(11, 13);
    served.Resume();
    const LobbyId lobby = owner.MakeLobby(LobbyType::kPrivate);
    ASSERT_NE(lobby, kNoLobby);
    ASSERT_TRUE(owner.client->SetLobbyData(lobby, "rule", "secret"));
    ASSERT_TRUE(owner.client->SendLobbyChatMsg(lobby, "hi", 2));
    owner.client->SetLobbyMemberData(lobby, "seat", "0");

    EXPECT_EQ(stranger.client->GetLobbyData(lobby, "rule"), "");
    EXPECT_EQ(stranger.client->GetLobbyMemberData(lobby, 11, "seat"), "");
    EXPECT_EQ(stranger.port.GetMemberCount(lobby), 0u) << "nor who is in it";
    EXPECT_EQ(stranger.port.GetMemberByIndex(lobby, 0), kNoUser);
    EXPECT_EQ(stranger.port.GetLobbyOwner(lobby), kNoUser);
    EXPECT_EQ(stranger.port.GetLobbyMemberLimit(lobby), 0u);
    char text[8] = {};
    EXPECT_EQ(stranger.client->GetLobbyChatEntry(lobby, 0, nullptr, text, sizeof text), 0u);
    stranger.client->JoinLobby(lobby);
    stranger.client->RunCallbacks();
    EXPECT_EQ(stranger.heard.entered, (std::vector<bool>{false})) << "a guessed private id lets nobody in";

    ASSERT_TRUE(owner.client->InviteUserToLobby(lobby, 13));
    EXPECT_EQ(invitee.client->GetLobbyData(lobby, "rule"), "secret") << "an invitee may look before joining";
    EXPECT_EQ(invitee.port.GetLobbyOwner(lobby), 11u);
    EXPECT_EQ(invitee.port.GetMemberCount(lobby), 1u);
    EXPECT_EQ(invitee.port.GetLobbyMemberLimit(lobby), 2u);
    invitee.client->JoinLobby(lobby);
    invitee.client->RunCallbacks();
    EXPECT_EQ(invitee.heard.entered, (std::vector<bool>{true}));
    EXPECT_EQ(invitee.client->GetLobbyChatEntry(lobby, 0, nullptr, text, sizeof text), 2u);
    EXPECT_EQ(invitee.client->GetLobbyMemberData(lobby, 11, "seat"), "0");
}

TEST(HubSessionTest, LobbyIdsAreNotConsecutive) {
    OnlineHub hub;
    ASSERT_TRUE(hub.SignIn(1, "a"));
    ASSERT_TRUE(hub.SignIn(2, "b"));
    hub.RequestCreateLobby(1, LobbyType::kPublic, 2);
    hub.RequestCreateLobby(2, LobbyType::kPublic, 2);
    std::vector<HubEvent> first, second;
    hub.TakeEvents(1, &first);
    hub.TakeEvents(2, &second);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    const LobbyId a = first.front().lobby;
    const LobbyId b = second.front().lobby;
    EXPECT_NE(a, kNoLobby);
    EXPECT_GT(a > b ? a - b : b - a, 1u << 16) << "ids are drawn, not counted";
}

TEST(HubSessionTest, AFloodOfPacketsStaysBoundedAndOtherClientsAreStillServed) {
    SessionHub served;
    Remote flooder, target;
    ASSERT_TRUE(flooder.Connect(served, 21, test::HubTestSecret(21)));
    ASSERT_TRUE(target.Connect(served, 22, test::HubTestSecret(22)));
    const std::vector<uint8_t> packet(60 * 1024, 0x5A);
    uint32_t accepted = 0;
    uint32_t refused = 0;
    for (int i = 0; i < 200; ++i) {
        (flooder.client->SendP2PPacket(22, packet.data(), static_cast<uint32_t>(packet.size()), SendType::kReliable)
             ? accepted
             : refused)++;
    }
    EXPECT_GT(refused, 0u) << "the receiver never accepted the session: the sender hears no";
    uint32_t lobbiesMade = 0;
    for (uint32_t i = 0; i < kMaxLobbiesPerUser + 3; ++i) lobbiesMade += flooder.MakeLobby(LobbyType::kPublic) != kNoLobby;
    EXPECT_EQ(lobbiesMade, kMaxLobbiesPerUser);

    Remote bystander;
    ASSERT_TRUE(bystander.Connect(served, 23, test::HubTestSecret(23)));
    EXPECT_TRUE(bystander.client->SetStat("wins", 1)) << "another client is served";
    served.Pause();
    EXPECT_LE(served.Hub().GetHeldBytes(), kMaxHeldBytesPerPeer);
    EXPECT_EQ(accepted * packet.size(), served.Hub().GetHeldBytes());
    served.Resume();
}

TEST(HubSessionTest, ChatKeepsItsNewestEntriesUnderTheirOwnIndices) {
    OnlineHub hub;
    ASSERT_TRUE(hub.SignIn(1, "talker"));
    hub.RequestCreateLobby(1, LobbyType::kPublic, 2);
    std::vector<HubEvent> events;
    hub.TakeEvents(1, &events);
    const LobbyId lobby = events.front().lobby;
    for (uint32_t i = 0; i < kMaxChatEntries + 10; ++i) {
        const uint32_t word = i;
        ASSERT_TRUE(hub.SendLobbyChat(1, lobby, &word, sizeof word));
    }
    uint32_t word = 0;
    EXPECT_EQ(hub.GetLobbyChat(lobby, 9, nullptr, &word, sizeof word), 0u) << "the oldest are dropped";
    EXPECT_EQ(hub.GetLobbyChat(lobby, 10, nullptr, &word, sizeof word), sizeof word);
    EXPECT_EQ(word, 10u);
    EXPECT_EQ(hub.GetLobbyChat(lobby, kMaxChatEntries + 9, nullptr, &word, sizeof word), sizeof word);
    EXPECT_EQ(word, kMaxChatEntries + 9);
}

TEST(HubSessionTest, MoreEventsThanOneDatagramHoldsAllArrive) {
    SessionHub served;
    Remote talker, listener;
    ASSERT_TRUE(talker.Connect(served, 31, test::HubTestSecret(31)));
    ASSERT_TRUE(listener.Connect(served, 32, test::HubTestSecret(32)));
    const LobbyId lobby = talker.MakeLobby(LobbyType::kPublic);
    listener.client->JoinLobby(lobby);
    listener.client->RunCallbacks();
    constexpr uint32_t kChats = 3000;  // about 1,900 events filled one datagram
    served.Pause();
    for (uint32_t i = 0; i < kChats; ++i) ASSERT_TRUE(served.Hub().SendLobbyChat(31, lobby, "x", 1));
    served.Resume();
    for (int run = 0; run < 3 && listener.heard.chats < kChats; ++run) listener.client->RunCallbacks();
    EXPECT_EQ(listener.heard.chats, kChats);
}

TEST(HubStoreFaultTest, AWriteTheDatabaseRefusesIsReportedAndNotKept) {
    test_support::TempDirectory dir;
    const std::string path = dir / "hub.db";
    HubStore store;
    std::string error;
    constexpr int32_t kShortBusyMs = 50;
    ASSERT_TRUE(store.Open(path, &error, kShortBusyMs)) << error;
    OnlineHub hub;
    hub.AttachStore(&store);
    ASSERT_TRUE(hub.SignIn(5, "keeper"));
    ASSERT_TRUE(hub.SetStat(5, "wins", 1));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(hub.SetStat(5, "wins", 2)) << "another writer holds the file";
    EXPECT_FALSE(hub.SetAchievement(5, "first", true));
    int32_t wins = 0;
    EXPECT_TRUE(hub.GetStat(5, "wins", &wins));
    EXPECT_EQ(wins, 1) << "the hub's memory agrees with the file";
    EXPECT_FALSE(hub.GetAchievement(5, "first"));
    ASSERT_EQ(sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(hub.SetStat(5, "wins", 2)) << "the writer is gone";
}

// The statistics of one file row, "name=value" joined by commas in name order.
std::string StoredStats(const std::string& path, UserId user) {
    sqlite3* db = nullptr;
    std::string rows;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT name, value FROM stats WHERE user = ?1 ORDER BY name;", -1, &select, nullptr);
        sqlite3_bind_int64(select, 1, static_cast<sqlite3_int64>(user));
        while (sqlite3_step(select) == SQLITE_ROW) {
            if (!rows.empty()) rows += ",";
            rows += reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            rows += "=" + std::to_string(sqlite3_column_int(select, 1));
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return rows;
}

TEST(HubStoreFaultTest, AGroupOfStatisticsIsKeptWholeOrNotAtAll) {
    test_support::TempDirectory dir;
    const std::string path = dir / "hub.db";
    HubStore store;
    std::string error;
    ASSERT_TRUE(store.Open(path, &error)) << error;
    // The file refuses one row in the middle of a group, as a full disk would refuse any.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TRIGGER refuse_losses BEFORE INSERT ON stats WHEN NEW.name = 'losses' "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    SessionHub served;
    served.Pause();
    served.Hub().AttachStore(&store);
    served.Resume();
    Remote player;
    ASSERT_TRUE(player.Connect(served, 41, test::HubTestSecret(41)));

    const std::vector<StatValue> kept{{"wins", 3}, {"streak", 2}};
    EXPECT_TRUE(player.client->SetStats(kept));
    const std::vector<StatValue> refused{{"wins", 4}, {"losses", 1}, {"streak", 0}};
    EXPECT_FALSE(player.client->SetStats(refused)) << "one refused row fails the group";
    const std::vector<StatValue> tooMany(kMaxStatsPerWrite + 1, StatValue{"wins", 9});
    EXPECT_FALSE(player.client->SetStats(tooMany));
    int32_t value = 0;
    EXPECT_TRUE(player.client->GetStat("wins", &value));
    EXPECT_EQ(value, 3) << "the hub's memory keeps none of a refused group";
    EXPECT_TRUE(player.client->GetStat("streak", &value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(player.client->GetStat("losses", &value));
    served.Pause();
    EXPECT_EQ(StoredStats(path, 41), "streak=2,wins=3") << "the file keeps none of a refused group";
}

TEST(HubStoreFaultTest, ASecondHubCannotOpenTheDatabaseAnotherHolds) {
    test_support::TempDirectory dir;
    const std::string path = dir / "hub.db";
    HubStore first;
    std::string error;
    ASSERT_TRUE(first.Open(path, &error)) << error;
    HubStore second;
    EXPECT_FALSE(second.Open(path, &error));
    EXPECT_NE(error.find("another hub"), std::string::npos) << error;
}

TEST(HubStoreFaultTest, ASecretOutlivesTheHubInItsStore) {
    test_support::TempDirectory dir;
    const std::string path = dir / "hub.db";
    const UserSecret right = test::HubTestSecret(9);
    const UserSecret wrong = test::HubTestSecret(10);
    {
        HubStore store;
        std::string error;
        ASSERT_TRUE(store.Open(path, &error)) << error;
        OnlineHub hub;
        hub.AttachStore(&store);
        EXPECT_EQ(hub.SignInWithSecret(9, "owner", right), SignInResult::kSignedIn);
        EXPECT_EQ(hub.SignInWithSecret(9, "owner", right), SignInResult::kReplaced);
    }
    HubStore store;
    std::string error;
    ASSERT_TRUE(store.Open(path, &error)) << error;
    OnlineHub hub;
    hub.AttachStore(&store);
    EXPECT_EQ(hub.SignInWithSecret(9, "thief", wrong), SignInResult::kRefused) << "after a restart too";
    EXPECT_FALSE(hub.IsSignedIn(9));
    EXPECT_EQ(hub.SignInWithSecret(9, "owner", right), SignInResult::kSignedIn);
    EXPECT_EQ(hub.SignInWithSecret(9, "owner", std::span<const uint8_t>(right.data(), 8)), SignInResult::kRefused);
}

// Ids claimed and never used come free: a hub with and without a store, whose wall clock the
// test moves on.
class UnusedClaimTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            std::string error;
            ASSERT_TRUE(store_.Open(dir_ / "hub.db", &error)) << error;
            hub_.AttachStore(&store_);
        }
        hub_.SetWallClock([this] { return now_; });
    }
    SignInResult SignInAndOut(UserId user, const UserSecret& secret) {
        const SignInResult result = hub_.SignInWithSecret(user, "player", secret);
        hub_.SignOut(user);
        return result;
    }

    test_support::TempDirectory dir_;
    HubStore store_;
    OnlineHub hub_;
    int64_t now_ = 1'800'000'000;
};

TEST_P(UnusedClaimTest, AClaimNoLaterSignInUsedIsTakenByAnotherSecretOnceItsTimeIsUp) {
    const UserSecret squatter = test::HubTestSecret(1);
    const UserSecret owner = test::HubTestSecret(2);
    EXPECT_EQ(SignInAndOut(9, squatter), SignInResult::kSignedIn);
    EXPECT_TRUE(hub_.HoldsClaim(9));
    now_ += kUnusedClaimLifetimeSeconds - 1;
    EXPECT_EQ(SignInAndOut(9, owner), SignInResult::kRefused) << "not yet";
    now_ += 1;
    EXPECT_FALSE(hub_.HoldsClaim(9));
    EXPECT_EQ(SignInAndOut(9, owner), SignInResult::kSignedIn);
    EXPECT_EQ(SignInAndOut(9, squatter), SignInResult::kRefused) << "the id is the owner's now";
    EXPECT_EQ(SignInAndOut(9, owner), SignInResult::kSignedIn);
}

TEST_P(UnusedClaimTest, AUsedClaimOrOneSignedInNowIsKept) {
    const UserSecret first = test::HubTestSecret(1);
    const UserSecret other = test::HubTestSecret(2);
    EXPECT_EQ(SignInAndOut(9, first), SignInResult::kSignedIn);
    EXPECT_EQ(SignInAndOut(9, first), SignInResult::kSignedIn) << "a second sign-in uses the claim";
    now_ += 100 * kUnusedClaimLifetimeSeconds;
    EXPECT_TRUE(hub_.HoldsClaim(9));
    EXPECT_EQ(SignInAndOut(9, other), SignInResult::kRefused);

    EXPECT_EQ(hub_.SignInWithSecret(10, "player", first), SignInResult::kSignedIn);
    now_ += 100 * kUnusedClaimLifetimeSeconds;
    EXPECT_EQ(hub_.SignInWithSecret(10, "other", other), SignInResult::kRefused) << "its claimant is signed in";
    EXPECT_TRUE(hub_.IsSignedIn(10));
}
INSTANTIATE_TEST_SUITE_P(HubWithAndWithoutStore, UnusedClaimTest, testing::Bool());

// A database from before claims were dated keeps every claim it holds for good.
TEST(HubStoreFaultTest, ClaimsOfAnOlderDatabaseAreNeverLetGo) {
    test_support::TempDirectory dir;
    const std::string path = dir / "hub.db";
    const UserSecret owner = test::HubTestSecret(5);
    const SecretSalt salt{};
    const SecretHash hash = HashSecret(salt, owner);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE credentials (user INTEGER PRIMARY KEY, salt BLOB NOT NULL, hash BLOB NOT NULL);",
                           nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO credentials VALUES (7, ?1, ?2);", -1, &insert, nullptr), SQLITE_OK);
    sqlite3_bind_blob(insert, 1, salt.data(), static_cast<int>(salt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(insert, 2, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);
    sqlite3_close(db);

    HubStore store;
    std::string error;
    ASSERT_TRUE(store.Open(path, &error)) << error;
    OnlineHub hub;
    hub.AttachStore(&store);
    hub.SetWallClock([] { return int64_t{4'000'000'000}; });
    EXPECT_TRUE(hub.HoldsClaim(7));
    EXPECT_EQ(hub.SignInWithSecret(7, "other", test::HubTestSecret(6)), SignInResult::kRefused);
    EXPECT_EQ(hub.SignInWithSecret(7, "owner", owner), SignInResult::kSignedIn);
}

std::vector<uint8_t> SignInRequest(UserId user, const UserSecret& secret) {
    hubwire::Writer request;
    request.U32(hubwire::kMagic);
    request.U32(1);
    request.U8(static_cast<uint8_t>(hubwire::Op::kSignIn));
    request.U64(user);
    request.Str("player");
    request.Blob(secret.data(), static_cast<uint32_t>(secret.size()));
    return request.Bytes();
}

// One host once claimed two thousand ids in under a second, and their owners were refused.
TEST(HubSessionTest, OneAddressClaimsOnlyAFewNewIdsWithinTheWindow) {
    OnlineHub hub;
    UdpHubServer server(&hub);
    const auto signIn = [&](uint32_t ip, uint16_t port, UserId user, uint8_t secretSeed) {
        const std::vector<uint8_t> request = SignInRequest(user, test::HubTestSecret(secretSeed));
        server.Serve(UdpAddress{ip, port}, request.data(), static_cast<uint32_t>(request.size()));
        return hub.IsSignedIn(user);
    };
    constexpr uint32_t kHost = 0x0A000001;
    constexpr uint32_t kOtherHost = 0x0A000002;
    const uint32_t limit = UdpHubServer::kDefaultNewIdsPerAddress;
    for (uint32_t i = 0; i < limit; ++i) {
        EXPECT_TRUE(signIn(kHost, static_cast<uint16_t>(1000 + i), 100 + i, 1)) << i;
    }
    EXPECT_FALSE(signIn(kHost, 2000, 200, 1)) << "one new id too many, from another port too";
    EXPECT_FALSE(hub.HoldsClaim(200));
    EXPECT_TRUE(signIn(kHost, 2001, 100, 1)) << "an id it holds signs in again";
    EXPECT_TRUE(signIn(kOtherHost, 3000, 200, 2)) << "another host has a budget of its own";

    server.SetNewIdLimit(limit, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(signIn(kHost, 2002, 201, 1)) << "claims that left the window no longer count";
}

}  // namespace
}  // namespace platform::online
