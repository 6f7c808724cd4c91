#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/state/game_state.h"
#include "src/network/league/league_match.h"
#include "src/network/league/internet_session_factory.h"
#include "src/network/league/league_save.h"
#include "src/network/league/league_statistics.h"
#include "src/system/platform_wrapper.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/wire.h"
#include "src/network/network_manager.h"
#include "tests/src/network/league/league_hub_fixture.h"

namespace app::net {
namespace {

namespace online = platform::online;

// Machines searching the league one after the other on one hub.
class LeagueMatchingTest : public ::testing::Test {
protected:
    MatchingInet_Win& AddMachine(online::UserId id) {
        EXPECT_TRUE(hub.SignIn(id, "player" + std::to_string(id)));
        clients.push_back(std::make_unique<online::OnlineClient>(&hub, id));
        machines.push_back(std::make_unique<MatchingInet_Win>(clients.back().get()));
        return *machines.back();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            for (size_t m = 0; m < machines.size(); ++m) {
                clients[m]->RunCallbacks();
                machines[m]->Update();
            }
        }
    }

    online::OnlineHub hub;
    std::vector<std::unique_ptr<online::OnlineClient>> clients;
    std::vector<std::unique_ptr<MatchingInet_Win>> machines;
};

constexpr uint32_t kLeagueMaskRule0 = (1u << 13) | 1u;

TEST_F(LeagueMatchingTest, RoomsTooFarInRatingAreNeverJoinedAndTheClosestFittingOneIs) {
    MatchingInet_Win& first = AddMachine(1);
    first.SearchLeagueRooms(kLeagueMaskRule0, 1500);
    Run(6);
    ASSERT_TRUE(first.IsInLobby()) << "nothing found: it made a room";
    EXPECT_TRUE(first.IsHost());
    EXPECT_TRUE(first.IsLeagueRoom());
    RoomRecord room{};
    first.GetRoomInfo(&room);
    EXPECT_EQ(room.bytes[room::kRule], 0);
    EXPECT_EQ(room.bytes[room::kMaxPlayers], 2);
    EXPECT_EQ(hub.GetLobbyData(first.GetLobbyId(), "LeagueRate"), "1500");

    MatchingInet_Win& far = AddMachine(2);
    far.SearchLeagueRooms(kLeagueMaskRule0, 2001);
    Run(6);
    ASSERT_TRUE(far.IsInLobby());
    EXPECT_NE(far.GetLobbyId(), first.GetLobbyId()) << "501 away: a room of its own";
    EXPECT_TRUE(far.IsHost());

    MatchingInet_Win& near = AddMachine(3);
    near.SearchLeagueRooms(kLeagueMaskRule0, 2000);
    Run(8);
    EXPECT_EQ(near.GetLobbyId(), far.GetLobbyId()) << "the closest room";

    MatchingInet_Win& refused = AddMachine(4);
    refused.AddRefusingHost(1);
    refused.SearchLeagueRooms(kLeagueMaskRule0, 1600);
    Run(8);
    EXPECT_NE(refused.GetLobbyId(), first.GetLobbyId()) << "a host that sent it away";
    EXPECT_TRUE(refused.IsHost());
}

TEST_F(LeagueMatchingTest, TheSkillLeagueTakesRoomsOfRuleFive) {
    MatchingInet_Win& host = AddMachine(1);
    host.SearchLeagueRooms(1u << 16, 1500);
    Run(6);
    ASSERT_TRUE(host.IsInLobby());
    RoomRecord room{};
    host.GetRoomInfo(&room);
    EXPECT_EQ(room.bytes[room::kRule], 5);
    EXPECT_EQ(host.GetLeagueSearch().ruleIndex, 3);

    MatchingInet_Win& guest = AddMachine(2);
    guest.SearchLeagueRooms(1u << 16, 1500);
    Run(8);
    EXPECT_EQ(guest.GetLobbyId(), host.GetLobbyId());
    EXPECT_TRUE(guest.IsLeagueRoom());
}

TEST_F(LeagueMatchingTest, ARatedMatchMarksTheRecordInMatchAndMovesTheRatingWhenItEnds) {
    LeagueBlock block{};
    InitLeagueBlock(block);
    block.records[0].SetRating(1500);
    StoreLeagueBlock(block);
    GameState::Get().matchSettings.leagueKind = 0;
    MatchingInet_Win& host = AddMachine(1);
    host.SearchLeagueRooms(kLeagueMaskRule0, 1500);
    Run(6);
    MatchingInet_Win& guest = AddMachine(2);
    guest.SearchLeagueRooms(kLeagueMaskRule0, 1500);
    Run(10);
    ASSERT_EQ(guest.GetLobbyId(), host.GetLobbyId());
    uint8_t* save = reinterpret_cast<uint8_t*>(GetPrimarySaveSecond());
    const uint8_t winsBefore = save[0xA2];
    const uint16_t finishedBefore = wire::GetU16(save + 0xA4);

    RatedMatchState state;
    BeginRatedMatch(host, true, state);
    EXPECT_TRUE(state.begun);
    EXPECT_EQ(ReadSavedLeagueBlock().records[0].bytes[league::kInMatch], 1);
    RatedMatchEnd end;
    end.counted = true;
    end.won = true;
    FinishRatedMatch(host, state, end);
    const LeagueRecord after = ReadSavedLeagueBlock().records[0];
    EXPECT_EQ(after.bytes[league::kInMatch], 0);
    EXPECT_EQ(after.Rating(), 1516) << "equal ratings, won, k = 1";
    EXPECT_EQ(after.U16(league::kGamesPlayed), 1);
    EXPECT_EQ(save[0xA2], winsBefore + 1);
    EXPECT_EQ(wire::GetU16(save + 0xA4), finishedBefore + 1) << "one more finished match";
    EXPECT_FALSE(state.begun);

    host.SetClubRoomFlag(1);
    BeginRatedMatch(host, true, state);
    EXPECT_FALSE(state.begun) << "a club room is unrated";
    EXPECT_EQ(ReadSavedLeagueBlock().records[0].bytes[league::kInMatch], 0);
}

// The connection's network manager, whose matching object is a machine of the hub.
struct LeagueTimeoutFactory final : INetworkObjectFactory {
    std::unique_ptr<NetworkObject> Create(NetworkRole role) override {
        if (role != NetworkRole::kMatching) return nullptr;
        auto made = std::make_unique<MatchingInet_Win>(client);
        matching = made.get();
        return made;
    }
    online::OnlineClient* client = nullptr;
    MatchingInet_Win* matching = nullptr;
};

// A peer that times out of a rated match hands this machine the win: the manager asks its own
// matching object, which holds the match, to settle it in the league record.
TEST_F(LeagueMatchingTest, ATimeoutInARatedMatchIsSettledByTheConnectionsOwnMatchingObject) {
    GameState::Reset();
    LeagueBlock block{};
    InitLeagueBlock(block);
    block.records[0].SetRating(1500);
    block.records[0].bytes[league::kCountdown] = 3;
    StoreLeagueBlock(block);
    GameState::Get().matchSettings.leagueKind = 0;
    GetGameState()->localPlayerIndex = 0;

    ASSERT_TRUE(hub.SignIn(1, "host"));
    clients.push_back(std::make_unique<online::OnlineClient>(&hub, 1));
    LeagueTimeoutFactory factory;
    factory.client = clients.back().get();
    NetworkManager manager(&factory, nullptr);
    manager.Start(NetworkManager::kModeInternet);
    ASSERT_NE(factory.matching, nullptr);
    MatchingInet_Win& host = *factory.matching;
    MatchingInet_Win& guest = AddMachine(2);
    auto frame = [&] {
        clients[0]->RunCallbacks();
        manager.Update();
        clients[1]->RunCallbacks();
        guest.Update();
    };
    host.SearchLeagueRooms(kLeagueMaskRule0, 1500);
    for (int i = 0; i < 6; ++i) frame();
    guest.SearchLeagueRooms(kLeagueMaskRule0, 1500);
    for (int i = 0; i < 10; ++i) frame();
    ASSERT_EQ(guest.GetLobbyId(), host.GetLobbyId());

    // Before the match begins a time-out is only reported.
    manager.NotifyTimeout();
    frame();
    const uint32_t local = 0;
    EXPECT_EQ(GetPlayerSetup(&local)->control & 0x4000, 0);
    EXPECT_EQ(ReadSavedLeagueBlock().records[0].Rating(), 1500);

    host.BeginMatch(1);
    ASSERT_TRUE(host.IsInRatedLeagueMatch());
    EXPECT_EQ(ReadSavedLeagueBlock().records[0].bytes[league::kInMatch], 1) << "begun with the save flag";
    manager.NotifyTimeout();
    frame();
    EXPECT_NE(GetPlayerSetup(&local)->control & 0x4000, 0) << "this machine won";
    const LeagueRecord after = ReadSavedLeagueBlock().records[0];
    EXPECT_EQ(after.Rating(), 1532) << "the peer's time-out is worth 32";
    EXPECT_EQ(after.bytes[league::kInMatch], 0) << "the match is over";
    EXPECT_EQ(after.bytes[league::kCountdown], 2);
    EXPECT_EQ(after.U16(league::kGamesPlayed), 0) << "not counted as a played match";
    EXPECT_FALSE(host.IsInRatedLeagueMatch());
    EXPECT_EQ(manager.GetResult()->GetShownEntry().code, -11);

    // A club room is never rated.
    host.SetClubRoomFlag(1);
    host.BeginMatch(1);
    EXPECT_FALSE(host.IsInRatedLeagueMatch());
    EXPECT_EQ(ReadSavedLeagueBlock().records[0].bytes[league::kInMatch], 0);
    manager.StopAndWait();
    GameState::Reset();
}

class LeagueBoardWaitTest : public league_test::LeagueHubFixture {};

// A board request still running when the lobby list arrives holds the choice back; once the
// boards are idle, the room is chosen (here: made, as none exists).
TEST_F(LeagueBoardWaitTest, TheChoiceOfARoomWaitsForTheBoardsRequest) {
    MatchingInet_Win matching(&ownClient);
    matching.SetBoards(&ownBoards);
    ASSERT_TRUE(ownBoards.GetScoreBoard(0)->DownloadTop(10));
    ASSERT_TRUE(ownBoards.IsAnyBoardBusy());
    matching.SearchLeagueRooms(kLeagueMaskRule0, 1500);
    for (int i = 0; i < 6; ++i) {
        ownClient.RunCallbacks();
        matching.Update();
    }
    EXPECT_FALSE(matching.IsInLobby()) << "waiting for the board";
    EXPECT_EQ(matching.GetState(), MatchingInet_Win::kLeagueSearch);
    ownBoards.Update();
    ASSERT_FALSE(ownBoards.IsAnyBoardBusy());
    for (int i = 0; i < 6; ++i) {
        ownClient.RunCallbacks();
        matching.Update();
    }
    EXPECT_TRUE(matching.IsInLobby());
    EXPECT_TRUE(matching.IsLeagueRoom());
}

// The platform's statistics as the session writes them.
uint32_t gRatedSessionStats[64] = {};
bool SetRatedSessionStat(uint32_t index, uint32_t value) {
    if (index >= std::size(gRatedSessionStats)) return false;
    gRatedSessionStats[index] = value;
    return true;
}
bool GetRatedSessionStat(uint32_t index, uint32_t* value) {
    if (index >= std::size(gRatedSessionStats)) return false;
    *value = gRatedSessionStats[index];
    return true;
}
const PlatformWrapper::Hooks kRatedSessionHooks = [] {
    PlatformWrapper::Hooks hooks;
    hooks.setStat = &SetRatedSessionStat;
    hooks.getStat = &GetRatedSessionStat;
    return hooks;
}();

// A save write that takes a few polls to finish, as a real one does.
struct SlowLeagueSave {
    static bool Write(void* context) {
        static_cast<SlowLeagueSave*>(context)->pollsLeft = 3;
        ++static_cast<SlowLeagueSave*>(context)->writes;
        return true;
    }
    static bool IsWriting(void* context) {
        auto* save = static_cast<SlowLeagueSave*>(context);
        if (save->pollsLeft == 0) return false;
        --save->pollsLeft;
        return true;
    }
    int pollsLeft = 0;
    int writes = 0;
    NetworkSaveWriter writer{&Write, &IsWriting, this};
};

// A whole internet session of user 7 on the hub, against user 8 in the same league room.
class RatedSessionTest : public league_test::LeagueHubFixture {
protected:
    void SetUp() override {
        GameState::Reset();
        LeagueBlock block{};
        InitLeagueBlock(block);
        block.records[0].SetRating(1500);
        StoreLeagueBlock(block);
        GameState::Get().matchSettings.leagueKind = 0;
        GetGameState()->localPlayerIndex = 0;
        std::fill(std::begin(gRatedSessionStats), std::end(gRatedSessionStats), 0u);
        PlatformWrapper::RegisterHooks(&kRatedSessionHooks);
        PlatformWrapper::StartPlatformServices();
        RegisterNetworkSaveWriter(&save.writer);
        manager.Start(NetworkManager::kModeInternet);
        host = factory.GetMatching();
        ASSERT_NE(host, nullptr);
        host->SearchLeagueRooms(kLeagueMaskRule0, 1500);
        Run(8);
        guest.SearchLeagueRooms(kLeagueMaskRule0, 1500);
        Run(10);
        ASSERT_TRUE(host->IsLeagueRoom());
        ASSERT_EQ(guest.GetLobbyId(), host->GetLobbyId());
    }
    void TearDown() override {
        manager.StopAndWait();
        RegisterNetworkSaveWriter(nullptr);
        PlatformWrapper::Shutdown();
        PlatformWrapper::RegisterHooks(nullptr);
        GameState::Reset();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ownClient.RunCallbacks();
            ownBoards.Update();
            manager.Update();
            otherClient.RunCallbacks();
            guest.Update();
        }
    }
    static uint32_t LeagueStat(uint32_t rule) {
        uint32_t value = 0;
        EXPECT_TRUE(PlatformWrapper::GetStat(kFirstLeagueStat + rule, &value));
        return value;
    }
    // Updates until the host is idle; the number of updates it took.
    int RunUntilHostIdle() {
        int frames = 0;
        while (host->IsBusy() && frames < 100) {
            Run(1);
            ++frames;
        }
        return frames;
    }

    SlowLeagueSave save;
    InternetSessionFactory factory{&ownClient, &ownBoards};
    NetworkManager manager{&factory, nullptr};
    MatchingInet_Win* host = nullptr;
    MatchingInet_Win guest{&otherClient};
};

TEST_F(RatedSessionTest, ARatedMatchIsMarkedAtItsBeginAndItsEndReachesTheBoardTheStatisticAndTheSave) {
    host->BeginMatch(1);
    EXPECT_EQ(host->GetState(), MatchingInet_Win::kBeginSave);
    EXPECT_EQ(ReadSavedLeagueBlock().records[0].bytes[league::kInMatch], 1);
    EXPECT_EQ(LeagueStat(0), kLeagueStatValid | kLeagueStatInMatch | 1500u);
    EXPECT_EQ(save.writes, 1);
    EXPECT_GE(RunUntilHostIdle(), 3) << "busy while the save is written";
    EXPECT_FALSE(host->IsBusy());

    const uint32_t local = 0;
    GameState::PlayerSetup setup = *GetPlayerSetup(&local);
    setup.control |= 0x4000;
    SetPlayerSetup(&local, &setup);
    host->FinishMatch(1, 0, 0);
    EXPECT_EQ(host->GetState(), MatchingInet_Win::kFinishSave);
    EXPECT_EQ(save.writes, 2);
    const LeagueRecord after = ReadSavedLeagueBlock().records[0];
    EXPECT_EQ(after.bytes[league::kInMatch], 0);
    EXPECT_EQ(after.Rating(), 1516);
    EXPECT_EQ(LeagueStat(0), kLeagueStatValid | 1516u) << "no longer in match";
    EXPECT_GE(RunUntilHostIdle(), 3) << "busy while the save is written";
    EXPECT_FALSE(host->IsBusy());
    Run(4);
    const std::vector<platform::online::BoardEntry> entries =
        boards.DownloadRange(boards.FindBoard("LeaguePuzzle"), 1, 10);
    ASSERT_EQ(entries.size(), 1u) << "the rule's score was uploaded";
    EXPECT_EQ(entries[0].user, 7u);
    EXPECT_EQ(entries[0].score, 1516);
    EXPECT_EQ(boards.GetEntryCount(boards.FindBoard("LeagueGumo")), 0) << "only the match's rule";
}

TEST_F(RatedSessionTest, AMatchBegunWithoutTheSaveFlagLeavesTheStatisticAlone) {
    ASSERT_TRUE(PlatformWrapper::SetStat(kFirstLeagueStat, kLeagueStatValid | 1500u));
    host->BeginMatch(0);
    EXPECT_FALSE(host->IsBusy());
    EXPECT_EQ(ReadSavedLeagueBlock().records[0].bytes[league::kInMatch], 0);
    EXPECT_TRUE(host->IsInRatedLeagueMatch());
    host->FinishMatch(1, 0, 0);
    EXPECT_EQ(LeagueStat(0), kLeagueStatValid | 1500u) << "no statistic was noted at the begin";
    EXPECT_EQ(ReadSavedLeagueBlock().records[0].U16(league::kGamesPlayed), 1) << "still counted";
}

// Club games move the club counters of the save, not the league record; a spectator's and the
// uncounted game kind's do not.
TEST_F(RatedSessionTest, ClubGamesAreCountedApartFromTheLeague) {
    uint8_t* bytes = reinterpret_cast<uint8_t*>(GetPrimarySaveSecond());
    const uint16_t winsBefore = wire::GetU16(bytes + 0xB2);
    const uint16_t gamesBefore = wire::GetU16(bytes + 0xB4);
    host->SetClubRoomFlag(1);
    const uint32_t local = 0;
    struct Case { int32_t gameKind; uint8_t spectator; uint8_t counted; bool winner; uint16_t wins; uint16_t games; };
    const Case cases[] = {
        {0, 0, 1, true, 1, 1}, {0, 0, 1, false, 1, 2}, {0, 0, 0, true, 1, 2},
        {6, 0, 1, true, 1, 2}, {0, 1, 1, true, 1, 2}, {2, 0, 1, true, 2, 3},
    };
    for (const Case& c : cases) {
        GetGameState()->gameKind = c.gameKind;
        host->SetSpectatorMode(c.spectator);
        GameState::PlayerSetup setup = *GetPlayerSetup(&local);
        setup.control = static_cast<uint16_t>(c.winner ? setup.control | 0x4000 : setup.control & ~0x4000);
        SetPlayerSetup(&local, &setup);
        host->BeginMatch(1);
        host->FinishMatch(c.counted, 0, 0);
        RunUntilHostIdle();
        EXPECT_EQ(wire::GetU16(bytes + 0xB2), winsBefore + c.wins) << "kind " << c.gameKind;
        EXPECT_EQ(wire::GetU16(bytes + 0xB4), gamesBefore + c.games) << "kind " << c.gameKind;
    }
    EXPECT_EQ(ReadSavedLeagueBlock().records[0].U16(league::kGamesPlayed), 0);
}

}  // namespace
}  // namespace app::net
