#include "src/network/league/authentication_inet_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include <sqlite3.h>

#include <string>

#include "platform/online/hub_store.h"
#include "src/network/league/data_store_win.h"
#include "src/network/league/league_save.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/network_result.h"
#include "src/network/platform/platform_achievements.h"
#include "src/system/platform_wrapper.h"
#include "tests/support/temp_directory.h"
#include "tests/src/network/league/league_hub_fixture.h"

namespace app::net {
namespace {

namespace online = platform::online;

// The platform's statistics as the online side keeps them.
uint32_t gSignInTestStats[62] = {};
bool SetSignInTestStat(uint32_t index, uint32_t value) {
    if (index >= 62) return false;
    gSignInTestStats[index] = value;
    return true;
}
bool GetSignInTestStat(uint32_t index, uint32_t* value) {
    if (index >= 62) return false;
    *value = gSignInTestStats[index];
    return true;
}
const PlatformWrapper::Hooks kSignInTestHooks = [] {
    PlatformWrapper::Hooks hooks;
    hooks.setStat = &SetSignInTestStat;
    hooks.getStat = &GetSignInTestStat;
    return hooks;
}();

// The platform's statistics kept by the hub, as the signed-in user's client reads and
// writes them by name.
online::OnlineClient* gHubStatClient = nullptr;
bool GetHubStat(uint32_t index, uint32_t* value) {
    const char* name = Platform::GetStatName(index);
    int32_t stored = 0;
    if (name == nullptr || !gHubStatClient->GetStat(name, &stored)) return false;
    *value = static_cast<uint32_t>(stored);
    return true;
}
bool SetHubStat(uint32_t index, uint32_t value) {
    const char* name = Platform::GetStatName(index);
    return name != nullptr && gHubStatClient->SetStat(name, static_cast<int32_t>(value));
}
bool SetHubStats(std::span<const PlatformWrapper::StatWrite> writes) {
    std::vector<online::StatValue> group;
    for (const PlatformWrapper::StatWrite& write : writes) {
        const char* name = Platform::GetStatName(write.index);
        if (name == nullptr) return false;
        group.push_back({name, static_cast<int32_t>(write.value)});
    }
    return gHubStatClient->SetStats(group);
}
const PlatformWrapper::Hooks kHubStatHooks = [] {
    PlatformWrapper::Hooks hooks;
    hooks.setStat = &SetHubStat;
    hooks.setStats = &SetHubStats;
    hooks.getStat = &GetHubStat;
    return hooks;
}();

class SignInTest : public league_test::LeagueHubFixture {
protected:
    void SetUp() override {
        std::fill(std::begin(gSignInTestStats), std::end(gSignInTestStats), 0u);
        PlatformWrapper::RegisterHooks(&kSignInTestHooks);
        PlatformWrapper::StartPlatformServices();
        LeagueBlock block{};
        InitLeagueBlock(block);
        SetRegionOrCountry(block, 12);
        StoreLeagueBlock(block);
        signIn.SetResult(&result);
    }
    void TearDown() override {
        PlatformWrapper::Shutdown();
        PlatformWrapper::RegisterHooks(nullptr);
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ownClient.RunCallbacks();
            otherClient.RunCallbacks();
            ownBoards.Update();
            store.Update();
            matching.Update();
            host.Update();
            signIn.Update();
        }
    }
    [[nodiscard]] online::LobbyId OpenLobbyOfTheOtherUser(const char* leagueRate) {
        RoomRecord room{};
        room.bytes[room::kMaxPlayers] = 2;
        host.CreateRoom(room);
        for (int i = 0; i < 4; ++i) {
            otherClient.RunCallbacks();
            host.Update();
        }
        if (leagueRate != nullptr) {
            EXPECT_TRUE(otherClient.SetLobbyData(host.GetLobbyId(), "LeagueRate", leagueRate));
        }
        return host.GetLobbyId();
    }

    NetworkResult result{1, nullptr};
    DataStore_Win store{&ownBoards};
    MatchingInet_Win matching{&ownClient};
    MatchingInet_Win host{&otherClient};
    AuthenticationInet_Win signIn{SignInPeers{&ownClient, &ownBoards, &store, nullptr, &matching}};
};

TEST_F(SignInTest, SignInBringsTheLeagueRecordsInLineWithTheStatistics) {
    ASSERT_TRUE(PlatformWrapper::SetStat(58, 0x10000 | 1600));
    ASSERT_TRUE(PlatformWrapper::SetStat(59, 1500));  // not valid: the record stays
    ASSERT_TRUE(PlatformWrapper::SetStat(60, 0x30000 | 1700));
    signIn.SignIn();
    EXPECT_TRUE(signIn.IsBusy());
    Run(6);
    EXPECT_FALSE(signIn.IsBusy());
    const LeagueBlock block = ReadSavedLeagueBlock();
    EXPECT_EQ(block.records[0].Rating(), 1600);
    EXPECT_EQ(block.records[0].bytes[league::kValid], 1);
    EXPECT_EQ(block.records[1].bytes[league::kValid], 0);
    EXPECT_EQ(block.records[2].Rating(), 1700);
    EXPECT_EQ(block.records[2].bytes[league::kInMatch], 1);
    uint32_t stat = 0;
    ASSERT_TRUE(PlatformWrapper::GetStat(60, &stat));
    EXPECT_EQ(stat, 0x10000u | 1700) << "rewritten without the in-match bit";
}

TEST_F(SignInTest, ARefreshTheHubRefusesInTheMiddleRewritesNoneOfItsStatistics) {
    test_support::TempDirectory dir;
    const std::string path = dir / "hub.db";
    online::HubStore hubStore;
    std::string error;
    ASSERT_TRUE(hubStore.Open(path, &error)) << error;
    hub.AttachStore(&hubStore);
    gHubStatClient = &ownClient;
    PlatformWrapper::RegisterHooks(&kHubStatHooks);
    // Three records left in a match: the refresh rewrites all three without the in-match bit.
    constexpr uint32_t kInMatch = 0x30000;
    for (uint32_t stat = 58; stat <= 60; ++stat) ASSERT_TRUE(PlatformWrapper::SetStat(stat, kInMatch | 1600));
    // The file refuses the middle one, as a full disk would refuse any.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    const std::string trigger = std::string("CREATE TRIGGER refuse_middle BEFORE INSERT ON stats WHEN NEW.name = '") +
                                Platform::GetStatName(59) + "' BEGIN SELECT RAISE(ABORT, 'refused'); END;";
    ASSERT_EQ(sqlite3_exec(other, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    signIn.SignIn();
    Run(6);
    EXPECT_FALSE(signIn.IsBusy());
    for (uint32_t stat = 58; stat <= 60; ++stat) {
        uint32_t value = 0;
        ASSERT_TRUE(PlatformWrapper::GetStat(stat, &value));
        EXPECT_EQ(value, kInMatch | 1600) << "statistic " << stat << " keeps its in-match bit with the group";
    }
    hub.AttachStore(nullptr);
}

TEST_F(SignInTest, ANewProfileIsRegisteredThenAnInvitationToAClubRoomIsJoined) {
    signIn.SignIn();
    Run(6);
    EXPECT_FALSE(store.IsRegistered());
    const online::LobbyId lobby = OpenLobbyOfTheOtherUser(nullptr);
    ASSERT_NE(lobby, online::kNoLobby);
    signIn.OnLobbyJoinRequested(lobby, 8);
    signIn.CheckProfile();
    EXPECT_EQ(signIn.GetStatusFlag(), 0);
    Run(12);
    EXPECT_TRUE(store.IsRegistered());
    EXPECT_EQ(GetFirstNonZeroByte(ReadSavedLeagueBlock()), 12) << "the home code survives the reset";
    EXPECT_EQ(boards.GetEntryCount(boards.FindBoard("LeagueSkill")), 1);
    EXPECT_FALSE(signIn.IsBusy());
    EXPECT_TRUE(matching.IsInLobby());
    EXPECT_EQ(matching.GetLobbyId(), lobby);
    EXPECT_EQ(matching.GetInvitationMode(), 1);
    EXPECT_EQ(signIn.GetRequestedLobby(), 0u) << "the request is forgotten";

    // Registered now: the second check settles interrupted matches and uploads nothing new.
    LeagueBlock block = ReadSavedLeagueBlock();
    block.records[1].bytes[league::kInMatch] = 1;
    StoreLeagueBlock(block);
    signIn.CheckProfile();
    Run(12);
    EXPECT_EQ(signIn.GetStatusFlag(), 1);
    EXPECT_EQ(signIn.GetUploadFlag(1), 1) << "the penalised record was uploaded";
    EXPECT_EQ(ReadSavedLeagueBlock().records[1].bytes[league::kInMatch], 0);
    // The menus are to tell of that league's penalty, and only of that one, until they did.
    EXPECT_TRUE(signIn.HasPenaltyNotice(1));
    EXPECT_FALSE(signIn.HasPenaltyNotice(0));
    EXPECT_FALSE(signIn.HasPenaltyNotice(4));
    signIn.ClearPenaltyNotice(1);
    EXPECT_FALSE(signIn.HasPenaltyNotice(1));
    EXPECT_EQ(signIn.GetUploadFlag(1), 1);
}

TEST_F(SignInTest, AnInvitationToALeagueRoomIsRefused) {
    const online::LobbyId lobby = OpenLobbyOfTheOtherUser("1500");
    ASSERT_TRUE(PlatformWrapper::SetStat(57, 2));
    signIn.OnLobbyJoinRequested(lobby, 8);
    EXPECT_TRUE(signIn.WasLeagueInvitationRefused());
    EXPECT_FALSE(signIn.IsBusy());
    EXPECT_TRUE(result.HasPending());
    EXPECT_EQ(result.GetShownEntry().code, error::kKicked);
    EXPECT_EQ(result.GetShownEntry().level, 4);
    uint32_t invited = 0;
    ASSERT_TRUE(PlatformWrapper::GetStat(57, &invited));
    EXPECT_EQ(invited, 3u);
    Run(4);
    EXPECT_FALSE(matching.IsInLobby());
}

}  // namespace
}  // namespace app::net

namespace app::net {
namespace {

struct SignInTestOverlay : platform::online::IInviteOverlay {
    bool OpenInviteDialog(platform::online::LobbyId lobby) override {
        opened.push_back(lobby);
        return true;
    }
    std::vector<platform::online::LobbyId> opened;
};

// The invitation dialog opens for the lobby this machine is in, and only then.
TEST_F(SignInTest, InvitingFriendsOpensThePlatformsDialogForTheCurrentLobby) {
    signIn.InviteFriends();  // no overlay, no lobby: nothing happens
    SignInTestOverlay overlay;
    ownClient.SetInviteOverlay(&overlay);
    signIn.InviteFriends();
    EXPECT_TRUE(overlay.opened.empty()) << "not in a lobby";
    RoomRecord room{};
    room.bytes[room::kMaxPlayers] = 2;
    matching.CreateRoom(room);
    Run(4);
    ASSERT_TRUE(matching.IsInLobby());
    signIn.InviteFriends();
    EXPECT_EQ(overlay.opened, (std::vector<platform::online::LobbyId>{matching.GetLobbyId()}));
    ownClient.SetInviteOverlay(nullptr);
}

}  // namespace
}  // namespace app::net
