#include "src/network/league/network_invite_checker_task.h"

#include <cstring>

#include "src/game/state/game_state.h"
#include "src/network/league/authentication_inet_win.h"
#include "src/network/matching/base_matching.h"
#include "src/network/network_manager.h"
#include "src/network/network_result.h"

namespace app::net {

namespace {

constexpr uint32_t kInviteFadeFrames = 16;
constexpr int32_t kInviteCoopBossRule = 7;
constexpr int32_t kInviteDefaultRoomRule = 1;
constexpr uint32_t kInviteRequestOffsetFriend = 8;
constexpr uint32_t kInviteUnwindScene = 18;
constexpr uint32_t kInviteMenuEntryTop = 0;
constexpr uint32_t kInviteMenuEntryOnline = 4;

// One invitation at a time on the thread that runs the tasks.
thread_local NetworkInviteCheckerTask* tCurrentInviteTask = nullptr;
thread_local IInviteCheckerHost* tInviteHost = nullptr;

enum InviteState : uint32_t {
    kInviteStart = 0, kInviteAccepting = 1, kInviteLeaving = 2, kInviteCloseAgain = 3, kInviteFadeIn = 4,
    kInviteConnectDelay = 5, kInviteConnect = 9, kInviteSignIn = 10, kInviteSignedIn = 11,
    kInviteCheckProfile = 12, kInviteProfileChecked = 13, kInviteWaitSignIn = 14, kInviteWaitSignIn2 = 15,
    kInviteJoin = 18, kInviteJoined = 19, kInviteLeftLobby = 20, kInviteFinish = 21, kInviteClose = 22,
    kInviteFadeOut = 23,
};

BaseAuthentication* InviteSignIn(const NetworkManager* manager) {
    return manager != nullptr ? dynamic_cast<BaseAuthentication*>(manager->GetSignIn()) : nullptr;
}

bool InviteIdle(const NetworkManager* manager) { return manager != nullptr && !manager->IsBusy(); }

bool InviteSignInIdle(const NetworkManager* manager) {
    const BaseAuthentication* signIn = InviteSignIn(manager);
    return InviteIdle(manager) && (signIn == nullptr || !signIn->IsBusy());
}

uint64_t InviteReadU64(const std::vector<uint8_t>& bytes, uint32_t offset) {
    uint64_t value = 0;
    if (bytes.size() >= offset + sizeof value) std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

}  // namespace

void NetworkInviteCheckerTask::SetHost(IInviteCheckerHost* host) { tInviteHost = host; }

NetworkInviteCheckerTask* NetworkInviteCheckerTask::GetCurrent() { return tCurrentInviteTask; }

NetworkInviteCheckerTask* NetworkInviteCheckerTask::Create(const void* request, uint32_t size) {
    if (tCurrentInviteTask != nullptr) return nullptr;
    auto* task = new NetworkInviteCheckerTask(request, size);
    if (task != nullptr) tCurrentInviteTask = task;
    return task;
}

NetworkInviteCheckerTask::NetworkInviteCheckerTask(const void* request, uint32_t size) : TaskBase(0, nullptr) {
    if (size != 0) {
        request_.assign(size, 0);
        if (request != nullptr) std::memcpy(request_.data(), request, size);
    }
}

NetworkInviteCheckerTask::~NetworkInviteCheckerTask() {
    if (tInviteHost != nullptr) {
        tInviteHost->SendNetworkConnectionClose();
        tInviteHost->StopAllSe();
    }
    if (tCurrentInviteTask == this) tCurrentInviteTask = nullptr;
}

bool NetworkInviteCheckerTask::IsAccepting() {
    return tCurrentInviteTask != nullptr && tCurrentInviteTask->state_ == kInviteAccepting;
}

void NetworkInviteCheckerTask::LeaveCurrentMode(NetworkInviteCheckerTask* task) {
    if (task == nullptr || task->state_ != kInviteAccepting) return;
    GameState::MatchSettings settings = GameState::Get().matchSettings;
    settings.playContext = -1;
    GameState::Get().matchSettings = settings;
    task->state_ = kInviteLeaving;
}

void NetworkInviteCheckerTask::Update() {
    NetworkManager* manager = NetworkManager::GetInstance();
    IInviteCheckerHost* host = tInviteHost;
    BaseAuthentication* signIn = InviteSignIn(manager);
    switch (state_) {
    case kInviteStart: state_ = kInviteAccepting; break;
    case kInviteAccepting: break;
    case kInviteLeaving:
        if (host != nullptr) {
            host->SetFadeColor(0);
            host->SendNetworkConnectionOpen();
        }
        state_ = kInviteFadeIn;
        break;
    case kInviteFadeIn:
        if (host == nullptr || host->StepFadeToNormal(kInviteFadeFrames)) state_ = kInviteConnectDelay;
        break;
    case kInviteConnectDelay: state_ = kInviteConnect; break;
    case kInviteConnect: Connect(); break;
    case kInviteSignIn:
        if (!InviteIdle(manager)) break;
        if (signIn != nullptr) signIn->SignIn();
        state_ = kInviteSignedIn;
        break;
    case kInviteSignedIn:
        if (!InviteIdle(manager)) break;
        state_ = signIn != nullptr && signIn->GetStatusFlag() != 0 ? kInviteWaitSignIn : kInviteClose;
        break;
    case kInviteWaitSignIn:
        if (InviteSignInIdle(manager)) state_ = kInviteWaitSignIn2;
        break;
    case kInviteWaitSignIn2:
        if (InviteSignInIdle(manager)) state_ = kInviteCheckProfile;
        break;
    case kInviteCheckProfile:
        if (!InviteSignInIdle(manager)) break;
        if (signIn != nullptr) signIn->CheckProfile();
        state_ = kInviteProfileChecked;
        break;
    case kInviteProfileChecked:
        if (!InviteSignInIdle(manager)) break;
        if (signIn != nullptr && signIn->GetStatusFlag() != 0) {
            state_ = kInviteJoin;
        } else {
            returnScene_ = kSceneOnlineMenu;
            state_ = kInviteClose;
        }
        break;
    case kInviteJoin: Join(); break;
    case kInviteJoined:
        if (!InviteIdle(manager)) break;
        returnScene_ = signIn != nullptr && signIn->GetStatusFlag() != 0 ? kSceneOnlineRoom : kSceneOnlineMenu;
        state_ = kInviteClose;
        break;
    case kInviteLeftLobby:
        if (InviteIdle(manager)) state_ = kInviteCheckProfile;
        break;
    case kInviteClose:
        if (host != nullptr) host->SendNetworkConnectionClose();
        state_ = kInviteFadeOut;
        break;
    case kInviteFadeOut:
        if (host == nullptr || (host->IsNetworkConnectingIconClosed() && host->StepFadeToBlack(kInviteFadeFrames))) {
            state_ = kInviteCloseAgain;
        }
        break;
    case kInviteCloseAgain:
        if (host != nullptr) {
            host->SendNetworkConnectionClose();
            host->StopAllSe();
        }
        state_ = kInviteFinish;
        break;
    case kInviteFinish: Finish(); break;
    default: break;
    }
}

void NetworkInviteCheckerTask::Connect() {
    NetworkManager* manager = NetworkManager::GetInstance();
    if (manager == nullptr) {
        state_ = kInviteClose;
        return;
    }
    if (!manager->IsActive() || !manager->IsInternetMode()) {
        manager->Start(NetworkManager::kModeInternet);
        state_ = kInviteSignIn;
        return;
    }
    if (manager->IsBusy()) return;
    BaseAuthentication* signIn = InviteSignIn(manager);
    if (!manager->IsInternetSession() || signIn == nullptr) {
        state_ = kInviteClose;
        return;
    }
    if (!signIn->IsSignedIn()) {
        state_ = kInviteSignIn;
        return;
    }
    BaseMatching* matching = manager->GetMatching();
    if (matching != nullptr && matching->IsInLobby()) {
        matching->StopDataSharing();
        matching->LeaveRoom();
        state_ = kInviteLeftLobby;
        return;
    }
    state_ = kInviteWaitSignIn;
}

void NetworkInviteCheckerTask::Join() {
    NetworkManager* manager = NetworkManager::GetInstance();
    BaseAuthentication* signIn = InviteSignIn(manager);
    if (!InviteIdle(manager) || signIn == nullptr) return;
    signIn->OnLobbyJoinRequested(InviteReadU64(request_, 0), InviteReadU64(request_, kInviteRequestOffsetFriend));
    state_ = kInviteJoined;
    IInviteCheckerHost* host = tInviteHost;
    roomRule_ = kInviteDefaultRoomRule;
    if (BaseMatching* matching = manager->GetMatching()) {
        // An invited room is a club room: no league rating applies.
        matching->SetClubRoomFlag(1);
        if (host != nullptr && host->GetOnlineRoomRule() == kInviteCoopBossRule) roomRule_ = kInviteCoopBossRule;
    }
    if (host != nullptr) host->SetOnlineRoomRule(roomRule_);
}

void NetworkInviteCheckerTask::ChangeToReturnScene() {
    IInviteCheckerHost* host = tInviteHost;
    if (host == nullptr) return;
    switch (returnScene_) {
    case kInviteUnwindScene:
        host->PushScene(kSceneMainMenu);
        host->SetMainMenuEntry(kInviteMenuEntryTop);
        break;
    case 3:
    case kSceneMainMenu:
        host->SetMainMenuEntry(kInviteMenuEntryTop);
        break;
    case kSceneOnlineMenu:
    case kSceneOnlineRoom:
    case 38:
    case 39:
    case 40:
        host->SetMainMenuEntry(kInviteMenuEntryOnline);
        break;
    default:
        break;
    }
    host->SetSceneSubState(1);
    host->ChangeSceneUnwind(returnScene_);
}

void NetworkInviteCheckerTask::Finish() {
    NetworkManager* manager = NetworkManager::GetInstance();
    IInviteCheckerHost* host = tInviteHost;
    if (manager != nullptr && manager->IsBusy()) return;
    if (host != nullptr && host->IsReplayChannelBusy()) return;
    NetworkResult* result = manager != nullptr ? manager->GetResult() : nullptr;
    BaseAuthentication* signIn = InviteSignIn(manager);
    if (result != nullptr && result->HasPending()) {
        // The error screen owns the scene sequence: only leave the lobby.
        BaseMatching* matching = manager->GetMatching();
        if (manager->IsActive() && manager->IsInternetMode() && manager->IsInternetSession() && matching != nullptr &&
            matching->IsInLobby()) {
            matching->StopDataSharing();
            matching->LeaveRoom();
        }
    } else if (signIn == nullptr || signIn->IsSignedIn()) {
        ChangeToReturnScene();
    } else if (result != nullptr) {
        result->Post(-1, 3);
    }
    if (host != nullptr) host->ReleaseReplayChannel();
    TaskBase::Kill(this);
}

}  // namespace app::net
