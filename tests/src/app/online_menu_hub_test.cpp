// The menus reach the hub program over UDP on loopback as the program does when its settings
// name a hub: from the main menu's online entry the online top menu's connect pop-up signs the
// user in, the clubs lead to the club select, and that lists the room another client made.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/ui/collision/ui_pointer_message.h"
#include "platform/online/online_client.h"
#include "platform/online/udp_hub_port.h"
#include "platform/online/udp_socket.h"
#include "platform/online/user_secret.h"
#include "src/app/menu_hub_connection.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/matching/room_record.h"
#include "src/network/network_manager.h"
#include "src/network/network_result.h"
#include "src/network/platform/hub_platform.h"
#include "src/overlay/internet_menu/club_registration.h"
#include "src/overlay/internet_menu/internet_club_prev_task.h"
#include "src/overlay/internet_menu/internet_club_select_task.h"
#include "src/overlay/internet_menu/internet_menu_popup_connect_internet.h"
#include "src/overlay/internet_menu/obj_internet_menu.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/task_manager.h"
#include "src/ui/menu_selection_state.h"
#include "src/ui/outgame_context.h"
#include "src/ui/topmenu/obj_connect_internet_popup.h"
#include "src/ui/topmenu/obj_main_menu.h"
#include "src/ui/topmenu/object_menu_screen.h"
#include "src/ui/topmenu/top_menus.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/src/app/program_child.h"
#include "tests/support/ci_skip.h"
#include "tests/support/temp_directory.h"

namespace app {
namespace {

namespace online = platform::online;
namespace action = ui::menu_action;
constexpr uint32_t HubSlot(uint32_t slot) { return 1u << slot; }
constexpr uint64_t kMenuUser = 81;
constexpr uint64_t kRoomHostUser = 82;
constexpr uint32_t kMainMenuId = 1;
constexpr auto kHubTestDeadline = std::chrono::seconds(120);
// Frames the screens and the hub get for each step; a frame waits a little real time, so that
// the hub's answers over UDP arrive.
constexpr int kHubStepFrames = 3000;
constexpr auto kHubFrameWait = std::chrono::milliseconds(2);

bool MenuHubLoopbackWorks() {
    online::UdpSocket a;
    online::UdpSocket b;
    if (!a.Open({online::kLoopbackIp, 0}) || !b.Open({online::kLoopbackIp, 0})) return false;
    const char ping[] = "ping";
    if (!a.SendTo(b.GetLocalAddress(), ping, sizeof ping)) return false;
    char answer[8];
    online::UdpAddress from;
    return b.ReceiveFrom(answer, sizeof answer, &from, 1000) == static_cast<int32_t>(sizeof ping);
}

// Another machine on the hub with a club room of its own.
struct RoomHost {
    online::UdpHubPort port;
    std::unique_ptr<online::OnlineClient> client;
    net::NetworkResult result{1, nullptr};
    std::unique_ptr<net::MatchingInet_Win> matching;

    bool Connect(const online::UdpAddress& hub, const std::string& secretFolder, std::string* error) {
        online::UserSecret secret{};
        if (!online::LoadOrCreateUserSecret(secretFolder, &secret, error)) return false;
        if (!port.Connect(hub, kRoomHostUser, "Rho", secret, {})) {
            *error = "the room host could not sign in";
            return false;
        }
        client = std::make_unique<online::OnlineClient>(&port, kRoomHostUser);
        matching = std::make_unique<net::MatchingInet_Win>(client.get());
        matching->SetResult(&result);
        return true;
    }
    // A versus room for two, of the clubs' first rule and the host's name.
    void MakeRoom() {
        net::RoomRecord record{};
        const char name[] = "Rho";
        for (size_t i = 0; name[i] != 0; ++i) record.bytes[net::room::kHostName + 2 * i] = static_cast<uint8_t>(name[i]);
        record.bytes[net::room::kRule] = 0;
        record.bytes[net::room::kMaxPlayers] = 2;
        record.bytes[net::room::kTag] = 1;
        matching->CreateRoom(record);
    }
    void Step() {
        client->RunCallbacks();
        matching->Update();
    }
};

class OnlineMenuHubTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        MenuSelectionState::Reset();
        OnlineMenuState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        ScreenFade::SetBrightness(0, 0.0f);
        ui::RegisterTopMenus();
        ui::RegisterInternetMenu();
        ui::RegisterClubScreens();
        // The home region is chosen and the tutorials seen: this run goes straight on.
        GetSaveOptionsBlock()[1] |= 1u;
        GetPrimarySaveProfile()[4 * ui::ObjInternetMenu::kTutorialProfileWord] |=
            ui::ObjInternetMenu::kTutorialProfileBit | ui::InternetClubPrevTask::kTutorialProfileBit;
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        if (sequence_ != nullptr) TaskBase::Kill(sequence_);
        connection_.reset();
        host_.reset();
        for (uint32_t id = 0; id < MainMenuSeq::kScreenCount; ++id) (void)MainMenuSeq::SetScreenCreator(id, nullptr);
        ui::OutgameContext::Current().unbuiltMenuScreen = nullptr;
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        OnlineMenuState::Reset();
        GameState::Reset();
        UiGameWorld::TearDown();
    }

    bool StartHub() {
        std::vector<std::string> args{"--port=0"};
        for (const char* board : {"LeaguePuzzle", "LeagueGumo", "LeagueKlot", "LeagueSkill", "TokotonSmall",
                                  "TokotonNormal", "TokotonFever", "TokotonMarathon", "TokotonLine40",
                                  "TokotonUltra", "Replay", "NewReplay"}) {
            args.push_back(std::string("--board=") + board);
        }
        if (!hubFolder_.IsValid() || !hub_.Start(APP_ONLINE_HUB_PATH, args, hubFolder_.Path(), {})) return false;
        const auto deadline = app_test::ProgramClock::now() + kHubTestDeadline;
        const std::optional<std::string> listening = hub_.WaitForLine("online_hub: listening on UDP port ", deadline);
        hubPort_ = listening.value_or("");
        return !hubPort_.empty();
    }
    [[nodiscard]] std::string HubAddress() const { return "127.0.0.1:" + hubPort_; }

    [[nodiscard]] rk::game::GameObject* CurrentScreen() const {
        const auto* holder = dynamic_cast<const ui::ObjectMenuScreen*>(sequence_->GetCurrentScreenTask());
        return holder != nullptr ? holder->GetObject() : nullptr;
    }
    template <typename Screen>
    [[nodiscard]] Screen* Current() const {
        return dynamic_cast<Screen*>(CurrentScreen());
    }
    // One frame of the program: the hub's answers, the session, the other machine, the
    // screen shown and its pop-ups, and the sequence.
    void Frame(uint32_t slots = 0) {
        std::this_thread::sleep_for(kHubFrameWait);
        if (connection_ != nullptr) connection_->Frame();
        if (net::NetworkManager* manager = net::NetworkManager::GetInstance()) manager->Update();
        if (host_ != nullptr) host_->Step();
        if (auto* main = Current<ui::ObjMainMenu>()) main->Step(slots);
        if (auto* top = Current<ui::ObjInternetMenu>()) {
            if (ui::InternetMenuPopupConnectInternet* popup = top->GetConnectPopup()) popup->Step();
            top->Step(slots);
        }
        if (auto* clubs = Current<ui::InternetClubPrevTask>()) clubs->Step(slots);
        if (auto* select = Current<ui::InternetClubSelectTask>()) select->Step(slots);
        sequence_->Update();
        game_->RemoveKilledObjects();
    }
    // Frames until the condition holds, or the step's frames run out.
    template <typename Condition>
    bool FramesUntil(Condition condition) {
        for (int frame = 0; frame < kHubStepFrames; ++frame) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }
    // Answers a two-button question with its second button or its first.
    void Answer(ui::TwoButtonPopup* popup, bool second) {
        const rk::game::StepTiming frame{1.0f / 60.0f};
        popup->Update(frame, 1);
        popup->Update(frame, 1);
        popup->HandleInput(second ? HubSlot(ui::TwoButtonPopup::kSlotRight) | HubSlot(ui::TwoButtonPopup::kSlotDecide)
                                  : HubSlot(ui::TwoButtonPopup::kSlotDecide));
        popup->Update(frame, 1);
        popup->Update(frame, 1);
    }

    // From the main menu's online entry, yes to its question, into the online top menu as its
    // connect pop-up opens.
    void EnterOnline(ui::ObjInternetMenu** top) {
        sequence_ = new MainMenuSeq(nullptr, game_, kMainMenuId);
        sequence_->Update();
        ASSERT_TRUE(FramesUntil([&] {
            ui::ObjMainMenu* main = Current<ui::ObjMainMenu>();
            return main != nullptr && main->GetState() == ui::ObjMainMenu::State::kSelection;
        }));
        ui::ObjMainMenu* main = Current<ui::ObjMainMenu>();
        main->HandlePointer(rk::ui::UIPointerMessage::kEntered, ui::ObjMainMenu::kItemOnline);
        Frame(HubSlot(action::kAdvance));
        ASSERT_NE(main->GetConnectPopup(), nullptr) << "the online entry asks whether to connect";
        // The question starts on yes.
        Answer(main->GetConnectPopup(), /*second=*/false);
        ASSERT_TRUE(FramesUntil([&] { return Current<ui::ObjInternetMenu>() != nullptr; }));
        *top = Current<ui::ObjInternetMenu>();
        ASSERT_TRUE(FramesUntil([&] { return (*top)->GetState() == ui::ObjInternetMenu::State::kConnecting; }));
    }

    test_support::TempDirectory hubFolder_{"fallblock-menuhub-"};
    test_support::TempDirectory saveFolder_{"fallblock-menuhub-save-"};
    test_support::TempDirectory hostFolder_{"fallblock-menuhub-host-"};
    app_test::ProgramChild hub_;
    std::string hubPort_;
    std::unique_ptr<MenuHubConnection> connection_;
    std::unique_ptr<RoomHost> host_;
    MainMenuSeq* sequence_ = nullptr;
};

TEST_F(OnlineMenuHubTest, TheMainMenusOnlineEntrySignsInAndTheClubSelectListsAnotherMachinesRoom) {
    if (!MenuHubLoopbackWorks()) SKIP_OR_FAIL_UNDER_CI("loopback UDP is unavailable here: the menus cannot meet a hub");
    ASSERT_TRUE(StartHub()) << hub_.Output();
    online::UdpAddress hub;
    ASSERT_TRUE(net::HubPlatform::ParseHubAddress(HubAddress(), &hub));
    host_ = std::make_unique<RoomHost>();
    std::string error;
    ASSERT_TRUE(host_->Connect(hub, hostFolder_.Path(), &error)) << error << "\n" << hub_.Output();
    host_->MakeRoom();

    connection_ = std::make_unique<MenuHubConnection>(
        MenuHubConnection::Settings{HubAddress(), kMenuUser, "Mu", saveFolder_.Path(), "", 10});
    connection_->Install(&ui::OutgameContext::Current());
    ui::OutgameContext::Current().onlineHubNamed = 1;

    ui::ObjInternetMenu* top = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterOnline(&top));
    ASSERT_TRUE(FramesUntil([&] { return top->GetState() != ui::ObjInternetMenu::State::kConnecting; }));
    ASSERT_EQ(top->GetState(), ui::ObjInternetMenu::State::kSelection) << "signed in at the hub";
    EXPECT_TRUE(connection_->IsConnected());
    ASSERT_NE(net::NetworkManager::GetInstance(), nullptr);
    EXPECT_TRUE(net::NetworkManager::GetInstance()->IsInternetSession());

    // The clubs, then their first family, played rather than watched.
    top->HandlePointer(rk::ui::UIPointerMessage::kEntered, 1);
    Frame(HubSlot(action::kAdvance));
    ASSERT_TRUE(FramesUntil([&] { return Current<ui::InternetClubPrevTask>() != nullptr; }));
    ui::InternetClubPrevTask* clubs = Current<ui::InternetClubPrevTask>();
    ASSERT_TRUE(FramesUntil([&] { return clubs->GetState() == ui::InternetClubPrevTask::State::kSelection; }));
    ASSERT_EQ(clubs->GetCursor(), 0);
    Frame(HubSlot(action::kAdvance));
    ASSERT_TRUE(FramesUntil([&] { return clubs->GetPlayOrWatch() != nullptr; }));
    Answer(clubs->GetPlayOrWatch(), /*second=*/false);

    ASSERT_TRUE(FramesUntil([&] { return Current<ui::InternetClubSelectTask>() != nullptr; }));
    ui::InternetClubSelectTask* select = Current<ui::InternetClubSelectTask>();
    ASSERT_TRUE(FramesUntil([&] { return select->GetRowName(0) == "Rho"; }))
        << "the first row shows \"" << select->GetRowName(0) << "\"\n" << hub_.Output();
}

// A hub that never answers: the connect pop-up gives up within the settings' time-out, and
// the menus go back to the main menu with no session left running.
TEST_F(OnlineMenuHubTest, ASilentHubSendsTheMenusBackToTheMainMenu) {
    if (!MenuHubLoopbackWorks()) SKIP_OR_FAIL_UNDER_CI("loopback UDP is unavailable here: the menus cannot meet a hub");
    online::UdpSocket silent;
    ASSERT_TRUE(silent.Open({online::kLoopbackIp, 0}));
    connection_ = std::make_unique<MenuHubConnection>(MenuHubConnection::Settings{
        "127.0.0.1:" + std::to_string(silent.GetLocalAddress().port), kMenuUser, "Mu", saveFolder_.Path(), "", 1});
    connection_->Install(&ui::OutgameContext::Current());
    ui::OutgameContext::Current().onlineHubNamed = 1;
    ui::ObjInternetMenu* top = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterOnline(&top));
    ASSERT_TRUE(FramesUntil([&] { return Current<ui::ObjMainMenu>() != nullptr; })) << "the menus stayed online";
    EXPECT_FALSE(connection_->IsConnected());
    EXPECT_EQ(net::NetworkManager::GetInstance(), nullptr);
}

// The online screens find the hub connection's count of frames without the hub where they
// look for it, for as long as the connection is installed; without a session the user counts
// as online.
TEST(MenuHubConnectionTest, InstallingPutsTheConnectivityWhereTheScreensAskIt) {
    ui::OutgameContext context;
    MenuHubConnection connection(MenuHubConnection::Settings{"127.0.0.1:1", kMenuUser, "Mu", "", "", 1});
    connection.Install(&context);
    ASSERT_EQ(context.onlineConnectivity, &connection.GetConnectivity());
    connection.Frame();
    EXPECT_TRUE(context.onlineConnectivity->IsOnline());
    connection.Install(nullptr);
    EXPECT_EQ(context.onlineConnectivity, nullptr);
}

// Settings that cannot reach a hub, and a hub that never answers: the connection says no
// (the reason on the log), makes no network manager and can be asked again.
TEST_F(OnlineMenuHubTest, ConnectionsThatCannotSignInFailWithoutMakingASession) {
    if (!MenuHubLoopbackWorks()) SKIP_OR_FAIL_UNDER_CI("loopback UDP is unavailable here: the menus cannot meet a hub");
    // Bound, so that nothing else answers there, and never read.
    online::UdpSocket silent;
    ASSERT_TRUE(silent.Open({online::kLoopbackIp, 0}));
    const std::string silentHub = "127.0.0.1:" + std::to_string(silent.GetLocalAddress().port);
    struct Case {
        const char* what;
        std::string address;
        uint64_t user;
    };
    const Case cases[] = {
        {"an address that is none", "hub.example:1", kMenuUser},
        {"a port of 0", "127.0.0.1:0", kMenuUser},
        {"no user id", silentHub, 0},
        {"a silent hub", silentHub, kMenuUser},
    };
    for (const Case& c : cases) {
        MenuHubConnection connection(MenuHubConnection::Settings{c.address, c.user, "Mu", saveFolder_.Path(), "", 1});
        connection.Install(&ui::OutgameContext::Current());
        ui::OutgameContext& context = ui::OutgameContext::Current();
        ASSERT_NE(context.connectOnlineHub, nullptr);
        EXPECT_FALSE(context.connectOnlineHub(context.connectOnlineHubContext)) << c.what;
        EXPECT_FALSE(connection.IsConnected()) << c.what;
        EXPECT_EQ(net::NetworkManager::GetInstance(), nullptr) << c.what;
        EXPECT_FALSE(connection.Connect()) << c.what << ": asked again";
    }
    EXPECT_EQ(ui::OutgameContext::Current().connectOnlineHub, nullptr) << "a connection takes its hook away as it goes";
}

}  // namespace
}  // namespace app
