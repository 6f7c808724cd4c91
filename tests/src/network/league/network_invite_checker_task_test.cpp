#include "src/network/league/network_invite_checker_task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/network/league/authentication_inet_win.h"
#include "src/network/league/data_store_win.h"
#include "src/network/league/internet_session_factory.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/network_manager.h"
#include "src/system/task_manager.h"
#include "tests/src/network/league/league_hub_fixture.h"

namespace app::net {
namespace {

struct RecordingScreens final : IInviteCheckerHost {
    std::vector<std::string> calls;
    int32_t roomRule = 0;
    void SetFadeColor(uint32_t) override { calls.push_back("fade colour"); }
    bool StepFadeToNormal(uint32_t) override { return ++normalSteps >= 2; }
    bool StepFadeToBlack(uint32_t) override { return true; }
    void SendNetworkConnectionOpen() override { calls.push_back("open"); }
    void SendNetworkConnectionClose() override { calls.push_back("close"); }
    [[nodiscard]] bool IsNetworkConnectingIconClosed() const override { return true; }
    void StopAllSe() override { calls.push_back("stop se"); }
    [[nodiscard]] int32_t GetOnlineRoomRule() const override { return 0; }
    void SetOnlineRoomRule(int32_t rule) override { roomRule = rule; }
    void SetMainMenuEntry(int32_t entry) override { calls.push_back("entry " + std::to_string(entry)); }
    void PushScene(uint32_t scene) override { calls.push_back("push " + std::to_string(scene)); }
    void SetSceneSubState(uint32_t) override {}
    void ChangeSceneUnwind(uint32_t scene) override { calls.push_back("scene " + std::to_string(scene)); }
    [[nodiscard]] bool IsReplayChannelBusy() const override { return false; }
    void ReleaseReplayChannel() override { calls.push_back("release channel"); }
    int normalSteps = 0;
};

class InviteCheckerTest : public league_test::LeagueHubFixture {
protected:
    void SetUp() override {
        TaskManager::Init();
        NetworkInviteCheckerTask::SetHost(&screens);
    }
    void TearDown() override {
        TaskManager::KillAll();
        NetworkInviteCheckerTask::SetHost(nullptr);
    }
    void Frame() {
        ownClient.RunCallbacks();
        otherClient.RunCallbacks();
        ownBoards.Update();
        if (manager != nullptr) manager->Update();
        host.Update();
        TaskManager::Execute();
        TaskManager::DeleteDeadTasks();
    }
    [[nodiscard]] std::vector<uint8_t> RequestFor(uint64_t lobby) const {
        std::vector<uint8_t> request(16);
        const uint64_t inviter = 8;
        std::memcpy(request.data(), &lobby, 8);
        std::memcpy(request.data() + 8, &inviter, 8);
        return request;
    }

    RecordingScreens screens;
    InternetSessionFactory factory{&ownClient, &ownBoards};
    std::unique_ptr<NetworkManager> manager;
    MatchingInet_Win host{&otherClient};
};

TEST_F(InviteCheckerTest, AnInvitationWaitsForTheModeThenConnectsSignsInAndJoinsTheRoom) {
    manager = std::make_unique<NetworkManager>(&factory, nullptr);
    RoomRecord room{};
    room.bytes[room::kMaxPlayers] = 2;
    host.CreateRoom(room);
    for (int i = 0; i < 4; ++i) Frame();
    const std::vector<uint8_t> request = RequestFor(host.GetLobbyId());

    NetworkInviteCheckerTask* task = NetworkInviteCheckerTask::Create(request.data(), 16);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(NetworkInviteCheckerTask::Create(request.data(), 16), nullptr) << "one at a time";
    for (int i = 0; i < 5; ++i) {
        Frame();
        EXPECT_TRUE(NetworkInviteCheckerTask::IsAccepting()) << "the mode has not left yet";
    }
    EXPECT_FALSE(manager->IsActive());
    NetworkInviteCheckerTask::LeaveCurrentMode(task);
    NetworkInviteCheckerTask::LeaveCurrentMode(task);
    EXPECT_EQ(task->GetState(), 2u) << "the second call changes nothing";
    EXPECT_EQ(GameState::Get().matchSettings.playContext, -1);

    for (int i = 0; i < 80 && NetworkInviteCheckerTask::GetCurrent() != nullptr; ++i) Frame();
    EXPECT_EQ(NetworkInviteCheckerTask::GetCurrent(), nullptr) << "the task ended";
    EXPECT_TRUE(manager->IsInternetSession());
    ASSERT_NE(factory.GetMatching(), nullptr);
    EXPECT_TRUE(factory.GetMatching()->IsInLobby());
    EXPECT_EQ(factory.GetMatching()->GetLobbyId(), host.GetLobbyId());
    EXPECT_EQ(factory.GetMatching()->GetClubRoomFlag(), 1);
    EXPECT_TRUE(factory.GetDataStore()->IsRegistered()) << "the profile check registered the player";
    EXPECT_EQ(screens.roomRule, 1);
    const std::vector<std::string> ending{"entry 4", "scene 30", "release channel", "close", "stop se"};
    ASSERT_GE(screens.calls.size(), ending.size());
    EXPECT_EQ(std::vector<std::string>(screens.calls.end() - 5, screens.calls.end()), ending);
    manager->StopAndWait();
}

// A connection stopped while the sign-in object waits for the invited join: the objects made
// after it are gone by the time it stops, and it must not reach them again.
TEST_F(InviteCheckerTest, AConnectionStoppedWhileAnInvitedJoinRunsTearsDownCleanly) {
    manager = std::make_unique<NetworkManager>(&factory, nullptr);
    RoomRecord room{};
    room.bytes[room::kMaxPlayers] = 2;
    host.CreateRoom(room);
    manager->Start(NetworkManager::kModeInternet);
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_FALSE(manager->IsBusy());
    ASSERT_NE(factory.GetSignIn(), nullptr);
    factory.GetSignIn()->OnLobbyJoinRequested(host.GetLobbyId(), 8);
    for (int i = 0; i < 20 && factory.GetMatching()->GetState() != MatchingInet_Win::kJoining; ++i) Frame();
    ASSERT_EQ(factory.GetMatching()->GetState(), MatchingInet_Win::kJoining);
    manager->Stop();
    for (int i = 0; i < 50 && manager->IsActive(); ++i) Frame();
    EXPECT_FALSE(manager->IsActive());
    EXPECT_EQ(manager->GetObjectCount(), 0u);
}

TEST_F(InviteCheckerTest, WithoutAManagerTheInvitationFallsBackToTheMainMenu) {
    const std::vector<uint8_t> request = RequestFor(99);
    NetworkInviteCheckerTask* task = NetworkInviteCheckerTask::Create(request.data(), 16);
    ASSERT_NE(task, nullptr);
    Frame();
    NetworkInviteCheckerTask::LeaveCurrentMode(task);
    for (int i = 0; i < 20 && NetworkInviteCheckerTask::GetCurrent() != nullptr; ++i) Frame();
    EXPECT_EQ(NetworkInviteCheckerTask::GetCurrent(), nullptr);
    EXPECT_NE(std::find(screens.calls.begin(), screens.calls.end(), "scene 5"), screens.calls.end());
    EXPECT_NE(NetworkInviteCheckerTask::Create(request.data(), 16), nullptr) << "the next request starts anew";
}

}  // namespace
}  // namespace app::net
