#include "src/overlay/internet_menu/matching_wait_screen.h"

#include "engine/framework/game/game_manager.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/network_manager.h"
#include "src/network/platform/connection_check.h"
#include "src/overlay/internet_menu/matching_tips.h"
#include "src/overlay/internet_menu/menu_panel_steps.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/outgame_context.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

constexpr uint32_t kMatchingWaitBackground = 4;
constexpr int32_t kMatchingWaitNoFooter = -1;
static_assert(MatchingWaitScreen::kNoSound == Sound::kNone);

}  // namespace

MatchingWaitScreen::MatchingWaitScreen(qel::fnd::IAllocator* allocator) : TopMenuScreen(allocator, false) {}

MatchingWaitScreen::~MatchingWaitScreen() {
    StopWaitingSound();
    if (rk::game::GameObject* popup = errorPopup_.Get()) popup->Kill();
}

rk::game::GameObject* MatchingWaitScreen::GetErrorPopup() const { return matching_wait_panel::LivePopup(errorPopup_); }

void MatchingWaitScreen::OpenWaitingWindow(rk::game::GameManager* manager, const char* textKey) {
    screen_widgets::ChangeFooterLabel(manager, kMatchingWaitNoFooter);
    MsgMenuBgDrawBg background(kMatchingWaitBackground);
    SendToLayer(background);
    window_ = matching_wait_panel::OpenMatchingWaitPanel(this, textKey);
    ShowTip();
    screen_widgets::SetReturnButtonInput(manager, false);
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlayBgmIfChanged(kMusicCue, kMusicSlot);
    state_ = State::kOpening;
}

void MatchingWaitScreen::ShowTip() {
    tip_ = PickTipIndex();
    const matching_tips::MatchingTip tip = matching_tips::TipFor(tip_);
    matching_wait_panel::ShowTip(window_, tip.key, tip.pattern);
}

// The loop plays from the window's opening until it has gone out, or until the error window
// the wait ended in has closed.
void MatchingWaitScreen::StartWaitingSound() {
    Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    if (sound == nullptr || waitingSound_ != kNoSound) return;
    waitingSound_ = sound->PlaySe(kWaitingSoundEffect);
}

void MatchingWaitScreen::StopWaitingSound() {
    if (waitingSound_ == kNoSound) return;
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopSe(waitingSound_, 0);
    waitingSound_ = kNoSound;
}

void MatchingWaitScreen::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(0); }

void MatchingWaitScreen::Step(uint32_t /*pressedSlots*/) {
    // Once the user counts as offline, each frame reports the lost connection and does nothing
    // else: the error screen takes over.
    if (!net::CheckInternetConnection(net::NetworkManager::GetInstance(), OutgameContext::Current().onlineConnectivity)) {
        return;
    }
    net::MatchingInet_Win* matching = Matching();
    switch (state_) {
        case State::kOpening:
            if (!AdvanceOpening(nullptr)) return;
            StartWaitingSound();
            state_ = State::kWaiting;
            return;
        case State::kWaiting:
            StepWaiting();
            return;
        case State::kJoined:
            FinishJoin();
            return;
        case State::kErrorShown:
            if (GetErrorPopup() != nullptr) return;
            StopWaitingSound();
            errorPopup_ = rk::game::GameObjectHandle();
            state_ = State::kLeaveRoom;
            return;
        case State::kNotice:
            if (IsNoticeShown()) return;
            state_ = State::kLeaveRoom;
            return;
        case State::kLeaveRoom:
            StepLeaveRoom();
            return;
        case State::kLeaving:
            if (matching != nullptr && matching->IsBusy()) return;
            PlayOut(false);
            return;
        case State::kClosing:
            if (!menu_layers::IsEnded(window_.panel)) return;
            StopWaitingSound();
            state_ = State::kDone;
            FinishLeaving(succeeded_);
            return;
        case State::kDone:
            return;
    }
}

void MatchingWaitScreen::StepLeaveRoom() {
    net::MatchingInet_Win* matching = Matching();
    if (matching != nullptr && matching->IsBusy()) return;
    if (matching != nullptr && ShouldLeaveRoom(*matching)) matching->LeaveRoom();
    state_ = State::kLeaving;
}

void MatchingWaitScreen::ShowError(const char* textKey) {
    state_ = State::kErrorShown;
    errorKey_ = textKey;
    errorPopup_ = menu_panel_steps::OpenHelpPopup(GetManager(), GetAllocator(), textKey);
}

void MatchingWaitScreen::PlayOut(bool succeeded) {
    succeeded_ = succeeded;
    menu_layers::Play(window_.panel, "out");
    matching_wait_panel::PlayTipOut(window_);
    state_ = State::kClosing;
}

}  // namespace app::ui
