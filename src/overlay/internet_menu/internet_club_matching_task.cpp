#include "src/overlay/internet_menu/internet_club_matching_task.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/network_result.h"
#include "src/overlay/internet_menu/matching_tips.h"
#include "src/overlay/internet_menu/matching_wait_panel.h"
#include "src/overlay/internet_menu/room_rule_items.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/overlay/main_menu/main_menu_seq.h"

namespace app::ui {
namespace {

struct ClubJoinErrorText {
    int32_t code;
    const char* key;
};
constexpr ClubJoinErrorText kClubJoinErrorTexts[] = {
    {-14, matching_wait_panel::kRoomLostKey},      {-15, "club_password_miss"}, {-16, "online_service_error"},
    {-21, "error_netspeed"}, {net::error::kJoinTimedOut, matching_wait_panel::kJoinTimedOutKey}};

const rk::game::GameObjectClass kClubMatchingClass("InternetClubMatchingTask", sizeof(InternetClubMatchingTask),
                                                   &InternetClubMatchingTask::Create);

}  // namespace

rk::game::GameObject* InternetClubMatchingTask::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) InternetClubMatchingTask(allocator);
}

const rk::game::GameObjectClass* InternetClubMatchingTask::GetStaticClass() { return &kClubMatchingClass; }

InternetClubMatchingTask::InternetClubMatchingTask(qel::fnd::IAllocator* allocator) : MatchingWaitScreen(allocator) {}

const char* InternetClubMatchingTask::JoinErrorKey(int32_t code) {
    for (const ClubJoinErrorText& text : kClubJoinErrorTexts) {
        if (text.code == code) return text.key;
    }
    return matching_wait_panel::kRoomLostKey;
}

void InternetClubMatchingTask::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    OpenWaitingWindow(manager, nullptr);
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
        SetState(State::kJoined);
        return;
    }
    ShowError(JoinErrorKey(matching->GetLastRoomError()));
}

void InternetClubMatchingTask::FinishJoin() { PlayOut(true); }

// The join may still be under way: it is called off whatever it reached.
bool InternetClubMatchingTask::ShouldLeaveRoom(const net::MatchingInet_Win& /*matching*/) const { return true; }

// The standby takes this screen's place, so that leaving it returns to the club select.
void InternetClubMatchingTask::FinishLeaving(bool succeeded) {
    if (!succeeded) {
        MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
        return;
    }
    MainMenuSeq::PopHistory();
    MainMenuSeq::RequestScreen(kClubStandbyMenuId);
}

// The tip fits the rule of the room being joined, as the online menu chose it.
int32_t InternetClubMatchingTask::PickTipIndex() {
    const int32_t settingsKind = RoomRuleToSettingsKind(OnlineMenuState::GetRoomRule());
    return matching_tips::ChooseInRun(matching_tips::ClubTipBase(settingsKind));
}

}  // namespace app::ui
