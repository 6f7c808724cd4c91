#include "src/overlay/internet_menu/internet_menu_popup_connect_internet.h"

#include <cstdio>

#include "engine/framework/game/game_object_class.h"
#include "src/game/state/game_state.h"
#include "src/network/league/authentication_inet_win.h"
#include "src/network/network_manager.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgame_context.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
using ConnectPopup = InternetMenuPopupConnectInternet;

constexpr uint32_t kConnectNoSound = 0xFFFFFFFFu;
constexpr uint32_t kConnectSoundStopFrames = 0;

const rk::game::GameObjectClass kConnectInternetClass("InternetMenuPopupConnectInternet", sizeof(ConnectPopup),
                                              &ConnectPopup::Create);

net::NetworkManager* ConnectManager() { return net::NetworkManager::GetInstance(); }

net::BaseAuthentication* ConnectSignIn() {
    net::NetworkManager* manager = ConnectManager();
    return manager != nullptr ? dynamic_cast<net::BaseAuthentication*>(manager->GetSignIn()) : nullptr;
}

bool IsConnectSignInBusy() {
    const net::BaseAuthentication* signIn = ConnectSignIn();
    return signIn != nullptr && signIn->IsBusy();
}

// Signed in on an internet session: the sign-in object's status says so.
bool IsConnectSignedIn() {
    const net::NetworkManager* manager = ConnectManager();
    const net::BaseAuthentication* signIn = ConnectSignIn();
    return manager != nullptr && manager->IsInternetSession() && signIn != nullptr && signIn->GetStatusFlag() != 0;
}

bool IsConnectHomeRegionChosen() {
    const uint8_t* options = GetSaveOptionsBlock();
    if (options == nullptr) return false;
    // The option word is kept least significant byte first.
    const uint32_t word = options[0] | (static_cast<uint32_t>(options[1]) << 8);
    return (word & ConnectPopup::kHomeRegionChosenBit) != 0;
}

// The process's network manager, made by the program from its hub settings when none runs
// yet; null (the reason said in the log) when there is no hub to reach or it cannot be reached.
net::NetworkManager* ReachConnectManager() {
    if (net::NetworkManager* manager = ConnectManager()) return manager;
    OutgameContext& context = OutgameContext::Current();
    if (context.connectOnlineHub == nullptr) {
        std::fprintf(stderr, "online: no online hub is named in the settings\n");
        return nullptr;
    }
    if (!context.connectOnlineHub(context.connectOnlineHubContext)) return nullptr;
    return ConnectManager();
}

}  // namespace

rk::game::GameObject* ConnectPopup::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ConnectPopup(allocator);
}

const rk::game::GameObjectClass* ConnectPopup::GetStaticClass() { return &kConnectInternetClass; }

ConnectPopup::InternetMenuPopupConnectInternet(qel::fnd::IAllocator* allocator)
    : rk::game::GameObject(allocator), sound_(kConnectNoSound) {
    SetLayer(TopMenuScreen::kLayer);
    // Without an update phase of its own the game never steps the pop-up.
    SetOwnPhaseMask(kMenuUpdatePhase);
}

ConnectPopup::~InternetMenuPopupConnectInternet() { StopLoopSound(); }

void ConnectPopup::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    logo_ = layers::MakeLayer(sprite_, kScene, kLogoLayer, 0, true);
    layers::SetVisible(logo_, true);
    layers::Play(logo_, "in");
}

void ConnectPopup::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(); }

void ConnectPopup::Step() {
    switch (phase_) {
        case Phase::kOpening:
            if (layers::IsEnded(logo_)) FinishOpening();
            return;
        case Phase::kOpen:
            StepConnection();
            return;
        case Phase::kClosing:
            if (layers::IsEnded(logo_)) phase_ = Phase::kClosed;
            return;
        case Phase::kClosed:
            return;
    }
}

// The logo loops with its sound while the connection runs; a local session already running
// cannot be turned into an internet one here.
void ConnectPopup::FinishOpening() {
    layers::Play(logo_, "loop");
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd(); sound != nullptr && sound_ == kConnectNoSound) {
        sound_ = sound->PlaySe(kLoopSound);
    }
    const net::NetworkManager* manager = ConnectManager();
    const bool localSession = manager != nullptr && manager->IsLocalSession();
    if (localSession) std::fprintf(stderr, "online: a local session runs; the internet session cannot start\n");
    state_ = localSession ? kFailed : kStartSession;
    phase_ = Phase::kOpen;
}

void ConnectPopup::StepConnection() {
    if (state_ >= kStartSession && state_ <= kDone && ++frames_ > kTimeoutFrames) {
        std::fprintf(stderr, "online: the internet session gave no answer in time\n");
        state_ = kOpening;
        Close(kResultTimedOut);
        return;
    }
    switch (state_) {
        case kFailed:
            state_ = kDone;
            Close(kResultFailed);
            return;
        case kStartSession: StepStartSession(); return;
        case kSignIn: StepSignIn(); return;
        case kCheckSignIn: StepCheckSignIn(); return;
        case kFetchRecord: StepFetchRecord(); return;
        case kCheckRecord: StepCheckRecord(); return;
        case kStopSession: StepStopSession(); return;
        case kWaitStopped: StepWaitStopped(); return;
        default: return;
    }
}

void ConnectPopup::StepStartSession() {
    net::NetworkManager* manager = ReachConnectManager();
    if (manager == nullptr) {
        state_ = kFailed;
        return;
    }
    if (!manager->IsActive() || !manager->IsInternetMode()) manager->Start(net::NetworkManager::kModeInternet);
    state_ = kSignIn;
}

void ConnectPopup::StepSignIn() {
    net::NetworkManager* manager = ConnectManager();
    if (manager == nullptr) {
        state_ = kFailed;
        return;
    }
    if (manager->IsBusy()) return;
    net::BaseAuthentication* signIn = ConnectSignIn();
    if (signIn == nullptr) {
        std::fprintf(stderr, "online: the internet session has no sign-in\n");
        state_ = kStopSession;
        return;
    }
    signIn->SignIn();
    state_ = kCheckSignIn;
}

void ConnectPopup::StepCheckSignIn() {
    const net::NetworkManager* manager = ConnectManager();
    if (manager != nullptr && (manager->IsBusy() || IsConnectSignInBusy())) return;
    if (!IsConnectSignedIn()) {
        std::fprintf(stderr, "online: the sign-in failed\n");
        state_ = kStopSession;
        return;
    }
    state_ = kFetchRecord;
}

// A player without a home region chooses one before the record is fetched.
void ConnectPopup::StepFetchRecord() {
    if (!IsConnectHomeRegionChosen()) {
        asksForHomeRegion_ = true;
        state_ = kDone;
        Close(kResultSignedIn);
        return;
    }
    net::BaseAuthentication* signIn = ConnectSignIn();
    if (signIn == nullptr) {
        state_ = kStopSession;
        return;
    }
    signIn->CheckProfile();
    state_ = kCheckRecord;
}

void ConnectPopup::StepCheckRecord() {
    if (IsConnectSignInBusy()) return;
    if (!IsConnectSignedIn()) {
        std::fprintf(stderr, "online: the player's record could not be fetched\n");
        state_ = kStopSession;
        return;
    }
    state_ = kDone;
    Close(kResultSignedIn);
}

void ConnectPopup::StepStopSession() {
    net::NetworkManager* manager = ConnectManager();
    if (manager == nullptr) {
        state_ = kFailed;
        return;
    }
    if (manager->IsBusy()) return;
    manager->Stop();
    state_ = kWaitStopped;
}

void ConnectPopup::StepWaitStopped() {
    const net::NetworkManager* manager = ConnectManager();
    if (manager != nullptr && (manager->IsBusy() || manager->IsActive())) return;
    state_ = kFailed;
}

void ConnectPopup::Close(int32_t result) {
    result_ = result;
    StopLoopSound();
    layers::Play(logo_, "out");
    phase_ = Phase::kClosing;
}

void ConnectPopup::StopLoopSound() {
    if (sound_ == kConnectNoSound) return;
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopSe(sound_, kConnectSoundStopFrames);
    sound_ = kConnectNoSound;
}

}  // namespace app::ui
