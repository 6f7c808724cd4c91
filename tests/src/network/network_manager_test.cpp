#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/network/league_timeout.h"
#include "src/network/matching/base_matching.h"
#include "src/network/network_manager.h"
#include "src/system/sub_thread_main_loop.h"

namespace app::net {
namespace {

using Log = std::vector<std::string>;

// An object that stays busy for a set number of updates after Start and after Stop.
class ScriptedObject final : public NetworkObject {
public:
    ScriptedObject(std::string name, Log* log, int busyUpdates)
        : name_(std::move(name)), log_(log), busyUpdates_(busyUpdates) {}
    ~ScriptedObject() override { log_->push_back("delete " + name_); }
    [[nodiscard]] bool IsBusy() const override { return remaining_ > 0; }
    [[nodiscard]] uint8_t GetStatusFlag() const override { return 1; }
    void Start() override {
        log_->push_back("start " + name_);
        remaining_ = busyUpdates_;
    }
    void Stop() override {
        log_->push_back("stop " + name_);
        remaining_ = busyUpdates_;
    }
    void Update() override {
        if (remaining_ > 0) --remaining_;
    }

private:
    std::string name_;
    Log* log_;
    int busyUpdates_;
    int remaining_ = 0;
};

// A matching object whose confirmed members the test sets.
class RoomMatching final : public BaseMatching {
public:
    explicit RoomMatching(Log* log) : log_(log) {}
    ~RoomMatching() override { log_->push_back("delete matching"); }
    [[nodiscard]] bool IsBusy() const override { return false; }
    [[nodiscard]] uint8_t GetStatusFlag() const override { return 1; }
    void Start() override { log_->push_back("start matching"); }
    void Stop() override { log_->push_back("stop matching"); }
    [[nodiscard]] bool IsInternet() const override { return true; }
    [[nodiscard]] int32_t GetOwnPlayerNo() const override { return 0; }
    [[nodiscard]] int32_t GetHostPlayerNo() const override { return 0; }
    [[nodiscard]] bool IsHost() const override { return true; }
    [[nodiscard]] bool IsInLobby() const override { return true; }
    [[nodiscard]] bool GetMemberData(int32_t number, UserRecord*) const override {
        return number >= 0 && number < 8 && ((confirmed >> number) & 1u) != 0;
    }
    [[nodiscard]] uint64_t GetMemberPlatformId(int32_t) const override { return 0; }
    bool SendReliable(int32_t, const uint8_t*, uint32_t) override { return true; }
    bool SendUnreliable(int32_t, const uint8_t*, uint32_t) override { return true; }
    uint8_t confirmed = 0;

private:
    Log* log_;
};

struct Factory final : INetworkObjectFactory {
    explicit Factory(Log* log) : log(log) {}
    std::unique_ptr<NetworkObject> Create(NetworkRole role) override {
        switch (role) {
        case NetworkRole::kSignIn: return std::make_unique<ScriptedObject>("sign-in", log, 2);
        case NetworkRole::kMatching: {
            auto matching = std::make_unique<RoomMatching>(log);
            room = matching.get();
            return matching;
        }
        case NetworkRole::kRanking: return std::make_unique<ScriptedObject>("ranking", log, 0);
        case NetworkRole::kDataStore: return std::make_unique<ScriptedObject>("data store", log, 1);
        }
        return nullptr;
    }
    Log* log;
    RoomMatching* room = nullptr;
};

TEST(NetworkManagerTest, StartsObjectsOneAfterAnotherAndTearsThemDownInReverse) {
    Log log;
    Factory factory(&log);
    NetworkManager manager(&factory, nullptr);
    EXPECT_EQ(NetworkManager::GetInstance(), &manager);
    manager.Start(NetworkManager::kModeInternet);
    EXPECT_EQ(log, (Log{"start sign-in"}));
    EXPECT_TRUE(manager.IsBusy());
    for (int i = 0; i < 10 && manager.GetState() == NetworkManager::State::kStarting; ++i) manager.Update();
    EXPECT_EQ(log, (Log{"start sign-in", "start matching", "start ranking", "start data store"}));
    EXPECT_EQ(manager.GetState(), NetworkManager::State::kRunning);
    EXPECT_EQ(manager.GetStartResult(), 1u);
    EXPECT_TRUE(manager.IsInternetSession());

    log.clear();
    manager.StopAndWait();
    EXPECT_EQ(log, (Log{"stop data store", "delete data store", "stop ranking", "delete ranking",
                        "stop matching", "delete matching", "stop sign-in", "delete sign-in"}));
    EXPECT_FALSE(manager.IsActive());
    EXPECT_EQ(manager.GetObjectCount(), 0u);
    EXPECT_EQ(manager.GetResult(), nullptr);
}

// An object that waits for an answer nobody delivers while the stop blocks: the stop still
// returns, dropping what is left last first, instead of hanging the program's exit.
TEST(NetworkManagerTest, ABlockingStopEndsEvenWhenAnObjectNeverFinishesStopping) {
    Log log;
    struct StuckFactory final : INetworkObjectFactory {
        explicit StuckFactory(Log* log) : log(log) {}
        std::unique_ptr<NetworkObject> Create(NetworkRole role) override {
            if (role == NetworkRole::kSignIn) return std::make_unique<ScriptedObject>("sign-in", log, 0);
            if (role == NetworkRole::kRanking) return std::make_unique<ScriptedObject>("ranking", log, 0);
            if (role == NetworkRole::kDataStore) return std::make_unique<ScriptedObject>("data store", log, 1 << 30);
            return nullptr;
        }
        Log* log;
    } factory(&log);
    NetworkManager manager(&factory, nullptr);
    manager.Start(NetworkManager::kModeInternet);
    for (int i = 0; i < 4; ++i) manager.Update();
    log.clear();
    manager.StopAndWait();
    EXPECT_EQ(log, (Log{"stop data store", "delete data store", "delete ranking", "delete sign-in"}));
    EXPECT_FALSE(manager.IsActive());
    EXPECT_EQ(manager.GetObjectCount(), 0u);
    EXPECT_EQ(manager.GetSignIn(), nullptr);
}

// An internet connection keeps the sub-thread loop awake while it exists; a local one does
// not. (Raising the counter answers whether it was 0 before.)
TEST(NetworkManagerTest, AnInternetConnectionKeepsTheSubThreadLoopAwakeUntilItsTearDown) {
    const auto noSleepWasZero = [] {
        const bool zero = SubThreadMainLoop::LeaveNoSleep(false);
        (void)SubThreadMainLoop::LeaveNoSleep(true);
        return zero;
    };
    ASSERT_TRUE(noSleepWasZero());
    Log log;
    Factory factory(&log);
    NetworkManager manager(&factory, nullptr);
    manager.Start(NetworkManager::kModeInternet);
    EXPECT_FALSE(noSleepWasZero());
    manager.StopAndWait();
    EXPECT_TRUE(noSleepWasZero());
    manager.Start(NetworkManager::kModeLocal);
    EXPECT_TRUE(noSleepWasZero());
    manager.StopAndWait();
    {
        NetworkManager dropped(&factory, nullptr);
        dropped.Start(NetworkManager::kModeInternet);
    }
    EXPECT_TRUE(noSleepWasZero()) << "a manager deleted while connected lets go too";
}

TEST(NetworkManagerTest, LanModeRunsWithoutObjectsAndLocalModeWithTheLocalMatching) {
    NetworkManager manager(nullptr, nullptr);
    manager.Start(NetworkManager::kModeLan);
    EXPECT_EQ(manager.GetState(), NetworkManager::State::kRunning);
    EXPECT_FALSE(manager.IsBusy());
    EXPECT_TRUE(manager.IsLanMode());
    manager.StopAndWait();
    EXPECT_FALSE(manager.IsActive());

    manager.Start(NetworkManager::kModeLocal);
    for (int i = 0; i < 3; ++i) manager.Update();
    ASSERT_NE(manager.GetMatching(), nullptr);
    EXPECT_TRUE(manager.GetMatching()->IsLocal());
    EXPECT_TRUE(manager.IsLocalSession());
    EXPECT_TRUE(manager.GetMatching()->SendGameDataReliable(1, nullptr, 0));
    EXPECT_EQ(manager.GetConnectedPlayerMask(), 0) << "no internet connection, no members";
    manager.StopAndWait();
}

TEST(NetworkManagerTest, TimeoutsReportOnceAtTheNextUpdateAndTheMaskFollowsConfirmedMembers) {
    Log log;
    Factory factory(&log);
    struct Screen : INetworkErrorSink {
        std::vector<int32_t> kinds;
        void StopAllSound() override {}
        [[nodiscard]] int32_t GetNetworkErrorSubKind() const override { return 0; }
        void ShowNetworkError(int32_t kind, int32_t) override { kinds.push_back(kind); }
    } screen;
    auto* manager = new NetworkManager(&factory, &screen);  // Shutdown deletes it
    manager->Start(NetworkManager::kModeInternet);
    for (int i = 0; i < 10; ++i) manager->Update();
    factory.room->confirmed = 0b101;
    EXPECT_EQ(manager->GetConnectedPlayerMask(), 0b101);

    manager->NotifyTimeout();
    manager->NotifyTimeout();
    EXPECT_TRUE(screen.kinds.empty()) << "the report waits for the update";
    manager->Update();
    manager->Update();
    EXPECT_EQ(screen.kinds, (std::vector<int32_t>{1}));
    EXPECT_EQ(manager->GetResult()->GetShownEntry().code, -11);
    NetworkManager::Shutdown();
    EXPECT_EQ(NetworkManager::GetInstance(), nullptr);
}

// The time-out of a rated league match reaches the league through the manager's link: this
// machine's setup records the win and the matching object ends the match.
TEST(NetworkManagerTest, ATimeoutInARatedLeagueMatchRewritesThisPlayersSetupBeforeItIsReported) {
    struct RatedLink final : LeagueTimeoutLink {
        [[nodiscard]] bool IsInRatedLeagueMatch() const override { return true; }
        [[nodiscard]] LeagueRecord* GetSavedLeagueRecord() override { return &record; }
        void FinishMatch(uint8_t, uint8_t, uint8_t) override { ++finishes; }
        LeagueRecord record{};
        uint32_t finishes = 0;
    } link;
    link.record.SetRating(1200);
    link.record.bytes[league::kInMatch] = 1;
    GameState::Reset();
    GetGameState()->localPlayerIndex = 1;
    Log log;
    Factory factory(&log);
    NetworkManager manager(&factory, nullptr);
    manager.SetLeagueTimeoutLink(&link);
    manager.Start(NetworkManager::kModeInternet);
    for (int i = 0; i < 10; ++i) manager.Update();
    manager.NotifyTimeout();
    manager.Update();
    const uint32_t local = 1;
    const uint32_t other = 0;
    EXPECT_NE(GetPlayerSetup(&local)->control & 0x4000, 0);
    EXPECT_EQ(GetPlayerSetup(&other)->control & 0x4000, 0);
    EXPECT_EQ(link.record.Rating(), 1232);
    EXPECT_EQ(link.finishes, 1u);
    EXPECT_EQ(manager.GetResult()->GetShownEntry().code, -11);
    manager.StopAndWait();
    GameState::Reset();
}

}  // namespace
}  // namespace app::net
