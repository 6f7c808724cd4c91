#include "src/overlay/internet_menu/internet_matching_task.h"

#include <array>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "src/game/save_data.h"
#include "src/system/random.h"
#include "src/game/state/game_state.h"
#include "src/network/league/league_save.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/network_result.h"
#include "src/network/wire.h"
#include "src/overlay/internet_menu/matching_tips.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/main_menu/online_menu_state.h"

namespace app::ui {
namespace {

constexpr const char* kLeagueMatchingKey = "matching_league_searching";
// The rule flags a league search may set (versus, mixed, swap, party, big bang).
constexpr uint32_t kTipRuleFlags = 5;
constexpr uint32_t kMainSaveBlock = 0;

const rk::game::GameObjectClass kLeagueMatchingClass("InternetMatchingTask", sizeof(InternetMatchingTask),
                                                     &InternetMatchingTask::Create);

}  // namespace

rk::game::GameObject* InternetMatchingTask::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) InternetMatchingTask(allocator);
}

const rk::game::GameObjectClass* InternetMatchingTask::GetStaticClass() { return &kLeagueMatchingClass; }

InternetMatchingTask::InternetMatchingTask(qel::fnd::IAllocator* allocator) : MatchingWaitScreen(allocator) {}

void InternetMatchingTask::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    OpenWaitingWindow(manager, kLeagueMatchingKey);
}

// A search runs until the matching object is idle again, uncounted; one that ended outside a
// room is asked again at once, each ask counting towards the time-out.
void InternetMatchingTask::StepWaiting() {
    net::MatchingInet_Win* matching = Matching();
    if (matching == nullptr || (!searching_ && matching->IsBusy())) {
        if (CountTimeout()) ShowError();
        return;
    }
    if (matching->IsBusy()) return;
    // A room was chosen but its host never took the player in: searching on would only wait
    // again, so the player is told and goes back.
    if (searching_ && matching->GetLastRoomError() == net::error::kJoinTimedOut) {
        ShowError(matching_wait_panel::kJoinTimedOutKey);
        return;
    }
    if (searching_ && matching->IsInLobby()) {
        matched_ = true;
        SetState(State::kJoined);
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

void InternetMatchingTask::FinishJoin() {
    if (MainMenuSeq::HasScreenCreator(kStandbyMenuId)) {
        PlayOut(true);
        return;
    }
    SetState(OpenLaterNotice() ? State::kNotice : State::kLeaveRoom);
}

// A search that found no room has nothing to leave.
bool InternetMatchingTask::ShouldLeaveRoom(const net::MatchingInet_Win& matching) const { return matching.IsInLobby(); }

void InternetMatchingTask::FinishLeaving(bool succeeded) {
    matched_ = succeeded;
    MainMenuSeq::RequestScreen(succeeded ? kStandbyMenuId : MainMenuSeq::kScreenBack);
}

}  // namespace app::ui

namespace app::ui {

// A player whose next win may move them up a class is told so. Otherwise the tip fits the
// rules searched for: the game kind's, or one of the rule flags set.
int32_t InternetMatchingTask::PickTipIndex() {
    if (const net::MatchingInet_Win* matching = Matching()) {
        const net::LeagueMatchKind status = matching->GetLeagueStatus(false);
        if (status != net::LeagueMatchKind::ClassDown &&
            matching->GetLeagueStatus(true) == net::LeagueMatchKind::ClassDown) {
            MarkClassDownNear();
        }
        if (status == net::LeagueMatchKind::ClassUp) return kClassUpTip;
    }
    std::array<uint8_t, kTipRuleFlags> flags{};
    for (uint32_t flag = 0; flag < kTipRuleFlags; ++flag) flags[flag] = OnlineMenuState::GetRoomFlag(flag);
    const uint32_t choice = static_cast<uint32_t>(GlobalQuickRandom(0));
    return matching_tips::ChooseInRun(matching_tips::LeagueTipBase(GetGameState()->gameKind, flags, choice));
}

}  // namespace app::ui

namespace app::ui {

// Marked once per save; the main block is written when the mark is new.
void InternetMatchingTask::MarkClassDownNear() {
    uint8_t* profile = GetPrimarySaveProfile();
    if (profile == nullptr) return;
    uint8_t* word = profile + 4 * kClassDownNearWord;
    const uint32_t flags = net::wire::GetU32(word);
    if ((flags & kClassDownNearBit) != 0) return;
    net::wire::PutU32(word, flags | kClassDownNearBit);
    if (SaveMainBlock* main = GetPrimarySaveMain()) {
        (void)SaveData::WriteBlock(kMainSaveBlock, main, sizeof(SaveMainBlock), true);
    }
}

}  // namespace app::ui
