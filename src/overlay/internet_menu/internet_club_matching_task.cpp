#include "src/overlay/internet_menu/internet_club_matching_task.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/overlay/internet_menu/matching_wait_panel.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr uint32_t kClubMatchingBackground = 4;
constexpr int32_t kClubMatchingNoFooter = -1;

const rk::game::GameObjectClass kClubMatchingClass("InternetClubMatchingTask", sizeof(InternetClubMatchingTask),
                                                   &InternetClubMatchingTask::Create);

}  // namespace

rk::game::GameObject* InternetClubMatchingTask::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) InternetClubMatchingTask(allocator);
}

const rk::game::GameObjectClass* InternetClubMatchingTask::GetStaticClass() { return &kClubMatchingClass; }

InternetClubMatchingTask::InternetClubMatchingTask(qel::fnd::IAllocator* allocator) : TopMenuScreen(allocator, false) {}

InternetClubMatchingTask::~InternetClubMatchingTask() {
    if (rk::game::GameObject* popup = errorPopup_.Get()) popup->Kill();
}

rk::game::GameObject* InternetClubMatchingTask::GetErrorPopup() const { return matching_wait_panel::LivePopup(errorPopup_); }

net::MatchingInet_Win* InternetClubMatchingTask::Matching() {
    return matchingGiven_ ? matching_ : matching_wait_panel::RunningInternetMatching();
}

void InternetClubMatchingTask::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    screen_widgets::ChangeFooterLabel(manager, kClubMatchingNoFooter);
    MsgMenuBgDrawBg background(kClubMatchingBackground);
    SendToLayer(background);
    const matching_wait_panel::MatchingWaitPanel window =
        matching_wait_panel::OpenMatchingWaitPanel(this, nullptr);
    sprite_ = window.sprite;
    composition_ = window.composition;
    panel_ = window.panel;
    screen_widgets::SetReturnButtonInput(manager, false);
    state_ = State::kOpening;
}

void InternetClubMatchingTask::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(0); }

void InternetClubMatchingTask::Step(uint32_t /*pressedSlots*/) {
    net::MatchingInet_Win* matching = Matching();
    switch (state_) {
        case State::kOpening:
            if (AdvanceOpening(nullptr)) state_ = State::kWaiting;
            return;
        case State::kWaiting:
            StepWaiting();
            return;
        case State::kJoined:
            PlayOut(true);
            return;
        case State::kErrorShown:
            if (GetErrorPopup() != nullptr) return;
            errorPopup_ = rk::game::GameObjectHandle();
            state_ = State::kLeaveLobby;
            return;
        case State::kLeaveLobby:
            if (matching != nullptr && matching->IsBusy()) return;
            if (matching != nullptr) matching->LeaveRoom();
            state_ = State::kLeaving;
            return;
        case State::kLeaving:
            if (matching != nullptr && matching->IsBusy()) return;
            PlayOut(false);
            return;
        case State::kClosing:
            if (layers::IsEnded(panel_)) FinishLeaving();
            return;
        case State::kDone:
            return;
    }
}

// The join succeeded when the matching object reports it and is in the lobby; a join that
// has not answered in time is taken for a lost room.
void InternetClubMatchingTask::StepWaiting() {
    net::MatchingInet_Win* matching = Matching();
    if (matching == nullptr || matching->IsBusy()) {
        if (++waitedFrames_ > kTimeoutFrames) ShowError();
        return;
    }
    if (matching->GetStatusFlag() != 0 && matching->IsInLobby()) {
        state_ = State::kJoined;
        return;
    }
    ShowError();
}

void InternetClubMatchingTask::ShowError() {
    state_ = State::kErrorShown;
    errorPopup_ = matching_wait_panel::OpenRoomLostPopup(GetManager(), GetAllocator());
}

void InternetClubMatchingTask::PlayOut(bool succeeded) {
    succeeded_ = succeeded;
    layers::Play(panel_, "out");
    state_ = State::kClosing;
}

// The standby takes this screen's place, so that leaving it returns to the club select.
void InternetClubMatchingTask::FinishLeaving() {
    state_ = State::kDone;
    if (!succeeded_) {
        MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
        return;
    }
    MainMenuSeq::PopHistory();
    MainMenuSeq::RequestScreen(kClubStandbyMenuId);
}

}  // namespace app::ui
