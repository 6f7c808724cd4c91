#include "src/overlay/error/error_inet.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "src/game/scene_sequence.h"
#include "src/graphic/draw_list.h"
#include "src/network/league/network_invite_checker_task.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/network_manager.h"
#include "src/overlay/error/error_inet_route.h"
#include "src/overlay/error/network_indicator.h"
#include "src/ui/menu_selection_state.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/outgame_context.h"

namespace app::ui {
namespace {

constexpr uint16_t kTaskGroup = 1;
constexpr uint8_t kFadeScreen = 0;
constexpr uint32_t kSoundStopFrames = 0;
constexpr uint32_t kUnsetRoomRule = 0;
constexpr uint32_t kLeagueRoomKind = 0;
constexpr uint32_t kOtherRoomKind = 1;
constexpr uint8_t kCheckerWaitState = 1;
constexpr const char* kTransmittingKey = "network_error_transmitting";
constexpr const char* kLeavingRoomKey = "network_error_exit_1";
constexpr const char* kNetworkErrorKey = "network_error";
constexpr const char* kExitingKey = "network_exit_1";
constexpr const char* kExitedKey = "network_exit_2";

// The screen's states besides the base's: what it waits for at each.
enum ScreenState : uint32_t {
    kOpening = 0,
    kWaitIdle = 1,
    kNotifyRoom = 3,
    kRoomCountdown = 4,
    kBackToMenu = 5,
    kChooseMenu = 6,
    kLeaveQuietly = 7,
    kShowError = 8,
    kLeaveSession = 9,
    kSessionCountdown = 10,
    kConfirmExit = 11,
    kExitAnimation = 12,
    kDone = 13,
};

// The error the screen opens with, kept in the out-game context.
app::ui::PendingInetError& PendingError() { return app::ui::OutgameContext::Current().pendingInetError; }

const rk::game::GameObjectClass kErrorInetClass("ErrorInet", sizeof(ErrorInet), &ErrorInet::Create);

app::net::NetworkManager* Network() { return app::net::NetworkManager::GetInstance(); }

bool IsNetworkBusy() {
    const app::net::NetworkManager* network = Network();
    return network != nullptr && network->IsBusy();
}

app::net::MatchingInet_Win* InternetMatching() {
    app::net::NetworkManager* network = Network();
    return network != nullptr ? dynamic_cast<app::net::MatchingInet_Win*>(network->GetMatching()) : nullptr;
}

}  // namespace

void SetErrorInetKind(uint32_t kind, uint32_t detail) { PendingError() = {kind, detail}; }
uint32_t GetErrorInetKind() { return PendingError().kind; }
uint32_t GetErrorInetDetail() { return PendingError().detail; }

rk::game::GameObject* ErrorInet::Create(qel::fnd::IAllocator* allocator) { return new (allocator) ErrorInet(allocator); }

const rk::game::GameObjectClass* ErrorInet::GetStaticClass() { return &kErrorInetClass; }

ErrorInet::ErrorInet(qel::fnd::IAllocator* allocator) : ErrorBase(allocator) {}

ErrorInet::~ErrorInet() {
    if (!app::net::NetworkInviteCheckerTask::IsAccepting() || !teardownStarted_) return;
    if (app::net::NetworkManager* network = Network(); network != nullptr && network->GetResult() != nullptr) {
        app::net::NetworkResult* result = network->GetResult();
        for (int32_t i = 0; i < app::net::NetworkResult::kEntryCount && result->HasPending(); ++i) result->Dismiss();
    }
    app::net::NetworkInviteCheckerTask::LeaveCurrentMode(app::net::NetworkInviteCheckerTask::GetCurrent());
}

NetworkIndicator* ErrorInet::GetIndicator() const { return static_cast<NetworkIndicator*>(indicator_.Get()); }

void ErrorInet::OnAddedToGame(rk::game::GameManager* manager) {
    ErrorBase::OnAddedToGame(manager);
    kind_ = GetErrorInetKind();
    detail_ = GetErrorInetDetail();
    if (manager != nullptr) {
        auto* indicator = new (GetAllocator()) NetworkIndicator(GetAllocator());
        indicator->SetSetup(kIndicatorSetupByte, 0);
        manager->AddGameObject(indicator);
        AddChild(indicator);
        indicator_ = rk::game::GameObjectHandle(indicator);
    }
    SetErrorInetKind(0, 0);
    PlayIn();
    if (app::net::MatchingInet_Win* matching = InternetMatching()) {
        clubFlag_ = 0;
        if (matching->IsInLobby()) matching->LeaveRoom();
    }
    if (IsNetworkBusy()) {
        SetOkButtonVisible(false);
        busyAtOpen_ = true;
    }
    SetMessage(kTransmittingKey);
}

void ErrorInet::UpdateScreen(float dt) {
    if (app::net::NetworkInviteCheckerTask::IsAccepting()) {
        const bool stepped = CanClose();
        if (ScreenFade::StepToBlack(kFadeScreen, OutgameObject::kFadeFrames) && stepped && !IsKilled()) Kill();
        teardownStarted_ = true;
        return;
    }
    ErrorBase::UpdateScreen(dt);
    StepState();
}

void ErrorInet::StepState() {
    switch (state_) {
        case kOpening:
            if (!ArePlayersReady()) return;
            if (busyAtOpen_) SetOkButtonVisible(true);
            PlayLoop();
            if (IsNetworkBusy()) {
                SetMessage(kTransmittingKey);
                SetOkEnabled(false);
                if (NetworkIndicator* indicator = GetIndicator()) indicator->Show();
            }
            state_ = kWaitIdle;
            return;
        case kWaitIdle:
            if (IsNetworkBusy()) return;
            if (app::net::NetworkInviteCheckerTask* checker = app::net::NetworkInviteCheckerTask::GetCurrent();
                checker != nullptr && checker->GetState() > kCheckerWaitState) {
                TaskBase::Kill(checker);
                return;
            }
            ScreenFade::SetBrightness(kFadeScreen, 0.0f);
            if (NetworkIndicator* indicator = GetIndicator()) indicator->Hide();
            ShowFirstMessage();
            return;
        case kNotifyRoom:
            if (IsNetworkBusy() || !OkAfterWindow()) return;
            countdown_ = kCountdownFrames;
            SetMessage(kLeavingRoomKey);
            SetOkEnabled(false);
            ClearOkPressed();
            state_ = kRoomCountdown;
            return;
        case kRoomCountdown:
            if (!CountDown() || IsNetworkBusy()) return;
            LeaveMatchingRoom();
            state_ = kChooseMenu;
            return;
        case kBackToMenu:
            if (OkAfterWindow()) state_ = kChooseMenu;
            return;
        case kChooseMenu:
            if (IsNetworkBusy()) return;
            ChooseReturnScene();
            state_ = kDone;
            return;
        case kLeaveQuietly:
            state_ = kShowError;
            return;
        case kShowError:
            SetMessage(kNetworkErrorKey);
            SetOkButtonVisible(true);
            SetOkEnabled(true);
            state_ = kLeaveSession;
            return;
        case kLeaveSession:
            if (!OkAfterWindow()) return;
            SetMessage(kExitingKey);
            SetOkEnabled(false);
            ClearOkPressed();
            if (app::net::NetworkManager* network = Network()) network->Stop();
            countdown_ = kCountdownFrames;
            if (NetworkIndicator* indicator = GetIndicator()) indicator->Show();
            state_ = kSessionCountdown;
            return;
        case kSessionCountdown:
            if (!CountDown() || IsNetworkBusy()) return;
            if (NetworkIndicator* indicator = GetIndicator()) indicator->Hide();
            SetMessage(kExitedKey);
            SetOkEnabled(true);
            state_ = kConfirmExit;
            return;
        case kConfirmExit:
            if (!OkAfterWindow()) return;
            PlayOut();
            state_ = kExitAnimation;
            [[fallthrough]];
        case kExitAnimation:
            if (!IsOkPressed() || !AreOutAnimationsDone()) return;
            MenuSelectionState::SetReturnedFromError(1);
            MenuSelectionState::SetFirstValue(kReturnedMenuValue);
            LeaveMatchingRoom();
            RequestClose(static_cast<int32_t>(SceneSequence::kSceneMainMenu));
            state_ = kDone;
            return;
        default:
            return;
    }
}

void ErrorInet::ShowFirstMessage() {
    const ErrorInetRoute route = GetErrorInetRoute(kind_, kUnsetRoomRule);
    SetMessage(route.messageKey);
    SetOkEnabled(route.okEnabled);
    state_ = route.nextState;
}

void ErrorInet::ChooseReturnScene() {
    const app::net::MatchingInet_Win* matching = InternetMatching();
    const uint32_t roomKind = matching != nullptr && matching->IsLeagueRoom() ? kLeagueRoomKind : kOtherRoomKind;
    LeaveMatchingRoom();
    RequestClose(static_cast<int32_t>(ChooseErrorReturnScene(kind_, matching != nullptr, roomKind, clubFlag_)));
    if (app::net::NetworkManager* network = Network(); network != nullptr && network->GetResult() != nullptr) {
        network->GetResult()->Dismiss();
    }
}

void ErrorInet::LeaveMatchingRoom() {
    app::net::MatchingInet_Win* matching = InternetMatching();
    if (matching != nullptr && matching->IsInLobby()) matching->LeaveRoom();
}

bool ErrorInet::CountDown() {
    if (countdown_ > 0) --countdown_;
    return countdown_ == 0;
}

bool ErrorInet::CanClose() {
    app::net::NetworkManager* network = Network();
    if (network == nullptr) return true;
    if (!teardownStarted_) {
        teardownStarted_ = true;
        state_ = kind_ == 0 || kind_ == 2 || kind_ == 4 ? kLeaveSession : kRoomCountdown;
    }
    if (network->IsBusy()) return true;
    if (state_ == kRoomCountdown) {
        LeaveMatchingRoom();
        state_ = kChooseMenu;
    } else if (state_ == kLeaveSession) {
        network->Stop();
        state_ = kSessionCountdown;
    }
    return true;
}

ErrorInetTask::ErrorInetTask(TaskBase* parent, rk::game::GameManager* manager) : TaskBase(kTaskGroup, parent) {
    if (manager == nullptr) return;
    auto* screen = new (manager->GetAllocator()) ErrorInet(manager->GetAllocator());
    manager->AddGameObject(screen);
    screen_ = rk::game::GameObjectHandle(screen);
}

ErrorInetTask::~ErrorInetTask() {
    if (rk::game::GameObject* screen = screen_.Get(); screen != nullptr && !screen->IsKilled()) screen->Kill();
}

ErrorInet* ErrorInetTask::GetScreen() const { return static_cast<ErrorInet*>(screen_.Get()); }

TaskBase* CreateErrorInetTask(TaskBase* parent, rk::game::GameManager* manager) {
    return new ErrorInetTask(parent, manager);
}

void ErrorInetSink::StopAllSound() {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopAllBgm(kSoundStopFrames);
}

int32_t ErrorInetSink::GetNetworkErrorSubKind() const { return static_cast<int32_t>(GetErrorInetDetail()); }

void ErrorInetSink::ShowNetworkError(int32_t kind, int32_t subKind) {
    SetErrorInetKind(static_cast<uint32_t>(kind), static_cast<uint32_t>(subKind));
    (void)SceneSequence::ChangeSceneUnwind(SceneSequence::kSceneInternetError);
}

}  // namespace app::ui
