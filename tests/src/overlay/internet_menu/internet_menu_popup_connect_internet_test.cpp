#include "src/overlay/internet_menu/internet_menu_popup_connect_internet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/online/hub_boards.h"
#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/state/game_state.h"
#include "src/network/league/authentication_inet_win.h"
#include "src/network/league/internet_session_factory.h"
#include "src/network/network_manager.h"
#include "src/network/platform/platform_leaderboard.h"
#include "src/overlay/internet_menu/internet_menu_popup_home_town.h"
#include "src/overlay/internet_menu/obj_internet_menu.h"
#include "src/ui/outgame_context.h"
#include "tests/src/overlay/main_menu/menu_sequence_world.h"

namespace app::ui {
namespace {

using ConnectPopup = InternetMenuPopupConnectInternet;
using TopMenu = ObjInternetMenu;
using TopState = TopMenu::State;
constexpr uint64_t kConnectUser = 12;

// A sign-in that answers as the test says: busy for ever, or done with a status.
class ScriptedSignIn final : public net::BaseAuthentication {
public:
    ScriptedSignIn(bool staysBusy, uint8_t status) : staysBusy_(staysBusy), status_(status) {}
    [[nodiscard]] bool IsBusy() const override { return staysBusy_ && asked_; }
    [[nodiscard]] uint8_t GetStatusFlag() const override { return status_; }
    void Start() override {}
    void Stop() override {}
    void Update() override {}
    void SignIn() override { asked_ = true; }
    void CheckProfile() override { ++profileChecks; }
    [[nodiscard]] bool IsSignedIn() const override { return status_ != 0; }
    void InviteFriends() override {}
    [[nodiscard]] uint32_t GetTimestamp() const override { return 0; }
    void OnLobbyJoinRequested(uint64_t, uint64_t) override {}
    int profileChecks = 0;

private:
    bool staysBusy_;
    uint8_t status_;
    bool asked_ = false;
};

// An internet session whose only object is the scripted sign-in.
class ScriptedSession final : public net::INetworkObjectFactory {
public:
    ScriptedSession(bool staysBusy, uint8_t status) : staysBusy_(staysBusy), status_(status) {}
    std::unique_ptr<net::NetworkObject> Create(net::NetworkRole role) override {
        if (role != net::NetworkRole::kSignIn) return nullptr;
        auto signIn = std::make_unique<ScriptedSignIn>(staysBusy_, status_);
        made = signIn.get();
        return signIn;
    }
    ScriptedSignIn* made = nullptr;

private:
    bool staysBusy_;
    uint8_t status_;
};

// The program's side as a test plays it: the hub in this process, and the client, session
// objects and network manager it makes when the pop-up first asks for them.
class ConnectWorld : public test::MenuSequenceWorld {
protected:
    void SetUp() override {
        MenuSequenceWorld::SetUp();
        std::string error;
        ASSERT_TRUE(boards_.Open(":memory:", &error)) << error;
        for (const char* name : {"LeaguePuzzle", "LeagueGumo", "LeagueKlot", "LeagueSkill", "TokotonSmall",
                                 "TokotonNormal", "TokotonFever", "TokotonMarathon", "TokotonLine40", "TokotonUltra",
                                 "Replay", "NewReplay"}) {
            ASSERT_TRUE(boards_.DefineBoard(name));
        }
        hub_.AttachBoards(&boards_);
        SetHomeRegionChosen(true);
        MarkTutorialSeen(true);
    }
    void TearDown() override {
        if (manager_ != nullptr) manager_->StopAndWait();
        manager_.reset();
        OutgameContext::Current().connectOnlineHub = nullptr;
        OutgameContext::Current().connectOnlineHubContext = nullptr;
        MenuSequenceWorld::TearDown();
    }
    // What the program does when asked to reach the hub: a real session, a scripted one, or
    // a refusal.
    enum class Hub : uint8_t { kReal, kScripted, kRefuses };
    void InstallHub(Hub hub, bool staysBusy = false, uint8_t status = 1) {
        hubKind_ = hub;
        scripted_ = std::make_unique<ScriptedSession>(staysBusy, status);
        OutgameContext::Current().connectOnlineHub = &ConnectWorld::Reach;
        OutgameContext::Current().connectOnlineHubContext = this;
    }
    static bool Reach(void* world) { return static_cast<ConnectWorld*>(world)->MakeConnection(); }
    bool MakeConnection() {
        ++reachCalls_;
        if (hubKind_ == Hub::kRefuses) return false;
        if (hubKind_ == Hub::kScripted) {
            manager_ = std::make_unique<net::NetworkManager>(scripted_.get(), nullptr);
            return true;
        }
        if (!hub_.SignIn(kConnectUser, "twelve")) return false;
        client_ = std::make_unique<platform::online::OnlineClient>(&hub_, kConnectUser);
        ownBoards_ = std::make_unique<Platform::PlatformBoards>(client_.get(), "");
        ownBoards_->FindAll();
        factory_ = std::make_unique<net::InternetSessionFactory>(client_.get(), ownBoards_.get());
        manager_ = std::make_unique<net::NetworkManager>(factory_.get(), nullptr);
        return true;
    }
    static void SetHomeRegionChosen(bool chosen) {
        uint8_t& byte = GetSaveOptionsBlock()[1];
        byte = static_cast<uint8_t>(chosen ? byte | 1u : byte & ~1u);
    }
    static void MarkTutorialSeen(bool seen) {
        uint8_t& flags = GetPrimarySaveProfile()[4 * TopMenu::kTutorialProfileWord];
        flags = static_cast<uint8_t>(seen ? flags | TopMenu::kTutorialProfileBit : flags & ~TopMenu::kTutorialProfileBit);
    }
    // One frame of the program: the hub's answers, the session, then the pop-up.
    void Frame(ConnectPopup* popup) {
        if (client_ != nullptr) client_->RunCallbacks();
        if (ownBoards_ != nullptr) ownBoards_->Update();
        if (manager_ != nullptr) manager_->Update();
        popup->Step();
    }
    // Runs the pop-up until it closes, noting each state it passes through once.
    std::vector<int32_t> RunToClose(ConnectPopup* popup, uint32_t frameLimit = 200) {
        std::vector<int32_t> states;
        for (uint32_t frame = 0; frame < frameLimit && !popup->IsClosed(); ++frame) {
            Frame(popup);
            if (states.empty() || states.back() != popup->GetState()) states.push_back(popup->GetState());
        }
        return states;
    }
    ConnectPopup* OpenPopup() {
        auto* popup = static_cast<ConnectPopup*>(ConnectPopup::Create(&heap_));
        game_->AddGameObject(popup);
        return popup;
    }

    platform::online::HubBoards boards_;
    platform::online::OnlineHub hub_;
    std::unique_ptr<platform::online::OnlineClient> client_;
    std::unique_ptr<Platform::PlatformBoards> ownBoards_;
    std::unique_ptr<net::InternetSessionFactory> factory_;
    std::unique_ptr<ScriptedSession> scripted_;
    std::unique_ptr<net::NetworkManager> manager_;
    Hub hubKind_ = Hub::kRefuses;
    int reachCalls_ = 0;
};

TEST_F(ConnectWorld, ThePopupReachesTheHubStartsTheSessionSignsInAndFetchesTheRecord) {
    InstallHub(Hub::kReal);
    ConnectPopup* popup = OpenPopup();
    const std::vector<int32_t> states = RunToClose(popup);
    ASSERT_TRUE(popup->IsClosed()) << "stuck in state " << popup->GetState();
    EXPECT_EQ(popup->GetResult(), ConnectPopup::kResultSignedIn);
    EXPECT_FALSE(popup->AsksForHomeRegion());
    EXPECT_EQ(reachCalls_, 1);
    ASSERT_NE(manager_, nullptr);
    EXPECT_TRUE(manager_->IsInternetSession()) << "the session runs on for the online screens";
    const std::vector<int32_t> expected{ConnectPopup::kSignIn, ConnectPopup::kCheckSignIn, ConnectPopup::kFetchRecord,
                                        ConnectPopup::kCheckRecord, ConnectPopup::kDone};
    std::vector<int32_t> seen;
    for (const int32_t state : states) {
        if (state != ConnectPopup::kStartSession && state != ConnectPopup::kOpening) seen.push_back(state);
    }
    EXPECT_EQ(seen, expected);

    // A second pop-up finds the session running and asks the program for nothing more.
    ConnectPopup* again = OpenPopup();
    (void)RunToClose(again);
    EXPECT_EQ(again->GetResult(), ConnectPopup::kResultSignedIn);
    EXPECT_EQ(reachCalls_, 1);
}

TEST_F(ConnectWorld, APlayerWithoutAHomeRegionIsSignedInButTheRecordIsNotFetched) {
    SetHomeRegionChosen(false);
    InstallHub(Hub::kScripted);
    ConnectPopup* popup = OpenPopup();
    const std::vector<int32_t> states = RunToClose(popup);
    EXPECT_EQ(popup->GetResult(), ConnectPopup::kResultSignedIn);
    EXPECT_TRUE(popup->AsksForHomeRegion());
    ASSERT_NE(scripted_->made, nullptr);
    EXPECT_EQ(scripted_->made->profileChecks, 0);
    EXPECT_EQ(std::count(states.begin(), states.end(), ConnectPopup::kCheckRecord), 0);
}

// Every failure closes with -1 and leaves no session running.
TEST_F(ConnectWorld, FailuresCloseWithMinusOneAndLeaveNoSessionRunning) {
    struct Case {
        const char* what;
        bool hook;
        Hub hub;
        uint8_t signInStatus;
    };
    const Case cases[] = {
        {"no hub named", false, Hub::kRefuses, 1},
        {"the hub refuses", true, Hub::kRefuses, 1},
        {"the sign-in fails", true, Hub::kScripted, 0},
    };
    for (const Case& c : cases) {
        if (c.hook) InstallHub(c.hub, false, c.signInStatus);
        ConnectPopup* popup = OpenPopup();
        const std::vector<int32_t> states = RunToClose(popup);
        ASSERT_TRUE(popup->IsClosed()) << c.what;
        EXPECT_EQ(popup->GetResult(), ConnectPopup::kResultFailed) << c.what;
        const net::NetworkManager* manager = net::NetworkManager::GetInstance();
        EXPECT_TRUE(manager == nullptr || !manager->IsActive()) << c.what;
        if (c.signInStatus == 0) {
            EXPECT_NE(std::find(states.begin(), states.end(), ConnectPopup::kStopSession), states.end()) << c.what;
        }
        Close(popup);
        manager_.reset();
        OutgameContext::Current().connectOnlineHub = nullptr;
    }
}

TEST_F(ConnectWorld, ALocalSessionIsNotTurnedIntoAnInternetOne) {
    InstallHub(Hub::kScripted);
    ASSERT_TRUE(MakeConnection());
    manager_->Start(net::NetworkManager::kModeLocal);
    ASSERT_TRUE(manager_->IsLocalSession());
    ConnectPopup* popup = OpenPopup();
    (void)RunToClose(popup);
    EXPECT_EQ(popup->GetResult(), ConnectPopup::kResultFailed);
    EXPECT_TRUE(manager_->IsLocalSession());
}

TEST_F(ConnectWorld, ASignInWithoutAnswerTimesOutAfter3600Frames) {
    InstallHub(Hub::kScripted, /*staysBusy=*/true);
    ConnectPopup* popup = OpenPopup();
    (void)RunToClose(popup, ConnectPopup::kTimeoutFrames - 10);
    EXPECT_FALSE(popup->IsClosed()) << "still waiting before the limit";
    (void)RunToClose(popup, 20);
    ASSERT_TRUE(popup->IsClosed());
    EXPECT_EQ(popup->GetResult(), ConnectPopup::kResultTimedOut);
    EXPECT_EQ(popup->GetState(), ConnectPopup::kOpening);
    EXPECT_TRUE(manager_->IsInternetSession()) << "the owner stops the session after its error window";
}

// The top menu opens the pop-up on entry and acts on its result.
class TopMenuConnectTest : public ConnectWorld {
protected:
    TopMenu* OpenMenu() {
        auto* menu = static_cast<TopMenu*>(TopMenu::Create(&heap_));
        game_->AddGameObject(menu);
        menu->Step(0);
        return menu;
    }
    void RunPopup(TopMenu* menu, uint32_t frameLimit = 200) {
        ConnectPopup* popup = menu->GetConnectPopup();
        ASSERT_NE(popup, nullptr);
        (void)RunToClose(popup, frameLimit);
        menu->Step(0);
    }
    void Finish(TopMenu* menu) {
        for (int frame = 0; frame < 4 && menu->GetState() != TopState::kIdle; ++frame) menu->Step(0);
    }
    void CloseMessage(TopMenu* menu) {
        ASSERT_NE(menu->GetMessagePopup(), nullptr);
        menu->GetMessagePopup()->Kill();
        game_->RemoveKilledObjects();
        menu->Step(0);
    }
};

TEST_F(TopMenuConnectTest, SignedInThePanelsTakeInputAndARunningSessionIsNotConnectedAgain) {
    InstallHub(Hub::kReal);
    TopMenu* menu = OpenMenu();
    EXPECT_EQ(menu->GetState(), TopState::kConnecting);
    RunPopup(menu);
    EXPECT_EQ(menu->GetState(), TopState::kSelection);
    EXPECT_EQ(menu->GetConnectPopup(), nullptr);
    Close(menu);

    TopMenu* back = OpenMenu();
    EXPECT_EQ(back->GetState(), TopState::kSelection) << "the session runs: no pop-up";
    EXPECT_EQ(reachCalls_, 1);
}

TEST_F(TopMenuConnectTest, AFailedConnectionLeavesForTheMainMenu) {
    InstallHub(Hub::kRefuses);
    TopMenu* menu = OpenMenu();
    RunPopup(menu);
    EXPECT_TRUE(menu->IsLeaving());
    EXPECT_EQ(menu->GetState(), TopState::kLeaving);
    Finish(menu);
    EXPECT_EQ(RequestedScreen(), MainMenuSeq::kScreenBack);
}

TEST_F(TopMenuConnectTest, ATimeOutShowsTheConnectionErrorThenStopsTheSessionAndLeaves) {
    InstallHub(Hub::kScripted, /*staysBusy=*/true);
    TopMenu* menu = OpenMenu();
    RunPopup(menu, ConnectPopup::kTimeoutFrames + 20);
    ASSERT_EQ(menu->GetState(), TopState::kConnectionError);
    EXPECT_TRUE(manager_->IsActive());
    CloseMessage(menu);
    EXPECT_FALSE(manager_->IsActive()) << "closing the error stops the session at once";
    EXPECT_EQ(menu->GetState(), TopState::kLeaving);
    Finish(menu);
    EXPECT_EQ(RequestedScreen(), MainMenuSeq::kScreenBack);
}

// The first visit: the home region is asked for, then the tutorial shows; each is marked in
// the save, so that the next visit shows neither.
TEST_F(TopMenuConnectTest, TheFirstVisitAsksForTheHomeRegionThenShowsTheTutorialOnce) {
    SetHomeRegionChosen(false);
    MarkTutorialSeen(false);
    InstallHub(Hub::kScripted);
    TopMenu* menu = OpenMenu();
    RunPopup(menu);
    ASSERT_EQ(menu->GetState(), TopState::kHomeRegion);
    InternetMenuPopupHomeTown* homeTown = menu->GetHomeTownPopup();
    ASSERT_NE(homeTown, nullptr);
    for (int frame = 0; frame < 4; ++frame) homeTown->Step(0);
    homeTown->Step(1u << menu_action::kBack);
    for (int frame = 0; frame < 8 && !homeTown->IsClosed(); ++frame) homeTown->Step(0);
    ASSERT_TRUE(homeTown->IsClosed());
    menu->Step(0);
    EXPECT_EQ(GetSaveOptionsBlock()[1] & 1u, 1u) << "the home region is marked as chosen";
    ASSERT_EQ(menu->GetState(), TopState::kTutorial);
    EXPECT_NE(GetPrimarySaveProfile()[4 * TopMenu::kTutorialProfileWord] & TopMenu::kTutorialProfileBit, 0);
    CloseMessage(menu);
    EXPECT_EQ(menu->GetState(), TopState::kSelection);
}

}  // namespace
}  // namespace app::ui
