#include "src/overlay/internet_menu/internet_matching_task.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "src/network/league/league_save.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/overlay/internet_menu/matching_wait_panel.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kLeagueMatchingKey = "matching_league_searching";
constexpr uint32_t kLeagueMatchingBackground = 4;
constexpr int32_t kLeagueMatchingNoFooter = -1;

const rk::game::GameObjectClass kLeagueMatchingClass("InternetMatchingTask", sizeof(InternetMatchingTask),
                                                     &InternetMatchingTask::Create);

}  // namespace

rk::game::GameObject* InternetMatchingTask::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) InternetMatchingTask(allocator);
}

const rk::game::GameObjectClass* InternetMatchingTask::GetStaticClass() { return &kLeagueMatchingClass; }

InternetMatchingTask::InternetMatchingTask(qel::fnd::IAllocator* allocator) : TopMenuScreen(allocator, false) {}

InternetMatchingTask::~InternetMatchingTask() {
    if (rk::game::GameObject* popup = errorPopup_.Get()) popup->Kill();
}

rk::game::GameObject* InternetMatchingTask::GetErrorPopup() const { return matching_wait_panel::LivePopup(errorPopup_); }

net::MatchingInet_Win* InternetMatchingTask::Matching() {
    return matchingGiven_ ? matching_ : matching_wait_panel::RunningInternetMatching();
}

void InternetMatchingTask::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    screen_widgets::ChangeFooterLabel(manager, kLeagueMatchingNoFooter);
    MsgMenuBgDrawBg background(kLeagueMatchingBackground);
    SendToLayer(background);
    const matching_wait_panel::MatchingWaitPanel window =
        matching_wait_panel::OpenMatchingWaitPanel(this, kLeagueMatchingKey);
    sprite_ = window.sprite;
    composition_ = window.composition;
    panel_ = window.panel;
    screen_widgets::SetReturnButtonInput(manager, false);
    state_ = State::kOpening;
}

void InternetMatchingTask::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(0); }

void InternetMatchingTask::Step(uint32_t /*pressedSlots*/) {
    net::MatchingInet_Win* matching = Matching();
    switch (state_) {
        case State::kOpening:
            if (AdvanceOpening(nullptr)) state_ = State::kSearching;
            return;
        case State::kSearching:
            StepSearching();
            return;
        case State::kJoined:
            FinishJoin();
            return;
        case State::kErrorShown:
            if (GetErrorPopup() != nullptr) return;
            errorPopup_ = rk::game::GameObjectHandle();
            state_ = State::kLeaveRoom;
            return;
        case State::kNotice:
            if (IsNoticeShown()) return;
            state_ = State::kLeaveRoom;
            return;
        case State::kLeaveRoom:
            if (matching != nullptr && matching->IsBusy()) return;
            if (matching != nullptr && matching->IsInLobby()) matching->LeaveRoom();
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

// A search runs until the matching object is idle again, uncounted; one that ended outside a
// room is asked again at once, each ask counting towards the time-out.
void InternetMatchingTask::StepSearching() {
    net::MatchingInet_Win* matching = Matching();
    if (matching == nullptr || (!searching_ && matching->IsBusy())) {
        if (CountTimeout()) ShowError();
        return;
    }
    if (matching->IsBusy()) return;
    if (searching_ && matching->IsInLobby()) {
        matched_ = true;
        state_ = State::kJoined;
        return;
    }
    if (CountTimeout()) {
        ShowError();
        return;
    }
    RequestSearch();
}

void InternetMatchingTask::RequestSearch() {
    net::MatchingInet_Win* matching = Matching();
    const int32_t league = app::net::GetMatchLeagueRuleIndex();
    const uint16_t rating = app::net::ReadSavedLeagueBlock().records[league].Rating();
    matching->SearchLeagueRooms(*OnlineMenuState::GetRoomFlagMask(), rating);
    searching_ = true;
    ++searches_;
}

bool InternetMatchingTask::CountTimeout() {
    if (timeout_ < 0) return false;
    if (++timeout_ <= kTimeoutFrames) return false;
    timeout_ = -1;
    return true;
}

void InternetMatchingTask::ShowError() {
    state_ = State::kErrorShown;
    errorPopup_ = matching_wait_panel::OpenRoomLostPopup(GetManager(), GetAllocator());
}

void InternetMatchingTask::FinishJoin() {
    if (MainMenuSeq::HasScreenCreator(kStandbyMenuId)) {
        PlayOut(true);
        return;
    }
    state_ = OpenLaterNotice() ? State::kNotice : State::kLeaveRoom;
}

void InternetMatchingTask::PlayOut(bool matched) {
    matched_ = matched;
    layers::Play(panel_, "out");
    state_ = State::kClosing;
}

void InternetMatchingTask::FinishLeaving() {
    state_ = State::kDone;
    MainMenuSeq::RequestScreen(matched_ ? kStandbyMenuId : MainMenuSeq::kScreenBack);
}

}  // namespace app::ui
