#include "src/overlay/internet_menu/club_standby_flow.h"

#include <array>

#include "src/game/state/game_state.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/matching/network_sync_manager.h"
#include "src/network/matching/room_record.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/system/rich_presence.h"

namespace app::ui {
namespace {

using Sync = net::NetworkSyncManager;

// The match of each settings kind, and the screen that leaves the menus for it: character
// select, or the team select of the co-op boss battle.
constexpr uint32_t kClubCharacterSelect = 18;
constexpr uint32_t kClubBossTeamSelect = 20;
constexpr std::array<ClubMatchHandOver, 13> kClubHandOvers = {{
    {1, kClubCharacterSelect, 31},  {9, kClubCharacterSelect, 32},  {2, kClubCharacterSelect, 33},
    {4, kClubCharacterSelect, 34},  {3, kClubCharacterSelect, 35},  {5, kClubCharacterSelect, 36},
    {6, kClubBossTeamSelect, 43},   {0, kClubCharacterSelect, 37},  {10, kClubCharacterSelect, 39},
    {11, kClubCharacterSelect, 38}, {12, kClubCharacterSelect, 41}, {13, kClubCharacterSelect, 40},
    {14, kClubCharacterSelect, 42},
}};
// Whatever the room plays, a spectator's presence says it watches.
constexpr uint32_t kClubSpectatorPresence = 48;

}  // namespace

ClubMatchHandOver ClubStandbyFlow::HandOverFor(uint8_t settingsKind) {
    return kClubHandOvers[settingsKind < kClubHandOvers.size() ? settingsKind : 0];
}

uint32_t ClubStandbyFlow::SyncState() const { return matching_->GetSyncManager().GetState(); }

void ClubStandbyFlow::SetReady(bool ready) {
    if (state_ == State::kWaiting) matching_->GetSyncManager().SetReady(ready ? 1 : 0);
}

void ClubStandbyFlow::StartAsHost() {
    if (state_ == State::kWaiting && matching_->IsHost()) matching_->GetSyncManager().ForceStart();
}

void ClubStandbyFlow::Step() {
    if (matching_ == nullptr) return;
    TickCountdown();
    if (matching_->IsBusy()) return;
    switch (state_) {
        case State::kEnter:
            // Entered: the start waits for every member's mark.
            if (!matching_->IsInLobby()) return;
            matching_->GetSyncManager().Begin();
            matching_->GetSyncManager().SendPresent();
            state_ = State::kWaiting;
            return;
        case State::kWaiting:
            if (SyncState() >= Sync::kAgreeing) Agree();
            return;
        case State::kAgreeing:
            if (SyncState() < Sync::kAgreeing) {
                FallBack();
                return;
            }
            if (SyncState() == Sync::kAgreed) {
                matching_->BeginMatch();
                matchBegun_ = true;
                state_ = State::kCountdown;
            }
            return;
        case State::kCountdown:
            if (SyncState() < Sync::kAgreeing) {
                FallBack();
                return;
            }
            if (IsReadyToHandOver() && !handOverHeld_) HandOver();
            return;
        case State::kHandedOver:
            return;
    }
}

bool ClubStandbyFlow::IsReadyToHandOver() const {
    return state_ == State::kCountdown && !countdownShown_ && matching_->IsShareRunning();
}

// The start is agreed: the room takes no one more and the countdown shows.
void ClubStandbyFlow::Agree() {
    matching_->CloseRoom();
    countdownShown_ = true;
    seconds_ = kCountdownSeconds;
    countdownFrames_ = 0;
    state_ = State::kAgreeing;
}

void ClubStandbyFlow::FallBack() {
    if (matchBegun_) matching_->StopDataSharing();
    matchBegun_ = false;
    countdownShown_ = false;
    matching_->OpenRoom();
    matching_->GetSyncManager().Begin();
    matching_->GetSyncManager().SendPresent();
    ++fallBacks_;
    state_ = State::kWaiting;
}

// The first second lasts one frame more than the others; at 0 the countdown goes.
void ClubStandbyFlow::TickCountdown() {
    if (!countdownShown_) return;
    if (++countdownFrames_ > kFramesPerSecond) {
        countdownFrames_ = static_cast<uint8_t>(countdownFrames_ - kFramesPerSecond);
        if (seconds_ > 0) --seconds_;
    }
    if (seconds_ == 0) countdownShown_ = false;
}

// The room's rule becomes the match's, and the menus leave for it.
void ClubStandbyFlow::HandOver() {
    net::RoomRecord room{};
    matching_->GetRoomInfo(&room);
    handOver_ = HandOverFor(room.bytes[net::room::kRule]);
    GameState::MatchSettings settings = *GetGameState();
    settings.gameKind = handOver_.gameKind;
    settings.link = kOnlineRoomLink;
    SetMatchSettings(&settings);
    RichPresence& presence = RichPresence::GetInstance();
    presence.SetActivity(matching_->GetSpectatorMode() != 0 ? kClubSpectatorPresence : handOver_.presence);
    presence.SetDetails(static_cast<int32_t>(matching_->GetMemberCount()), RichPresence::kNoDetail,
                        RichPresence::kNoDetail);
    state_ = State::kHandedOver;
    MainMenuSeq::RequestScreen(handOver_.menuId);
}

}  // namespace app::ui
