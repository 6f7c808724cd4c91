#include "src/app/online_match.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "engine/framework/app/application.h"
#include "src/network/league/authentication_inet_win.h"
#include "src/network/league/network_radio_manager.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/matching/room_record.h"
#include "src/network/network_manager.h"
#include "src/network/network_result.h"
#include "src/network/platform/hub_platform.h"
#include "src/network/relay/relay_port.h"
#include "src/overlay/mydata/mydata_top.h"
#include "src/ui/outgameobject/network_connecting_icon.h"

namespace app {
namespace {

constexpr uint8_t kOnlineMatchPlayers = 2;
constexpr uint8_t kOnlineMatchBothSeats = 0b11;
constexpr uint8_t kOnlineMatchSaveFlag = 1;
// The scene an accepted invitation lands on: the online room.
constexpr uint32_t kOnlineRoomScene = net::NetworkInviteCheckerTask::kSceneOnlineRoom;

net::BaseAuthentication* OnlineMatchSignIn(net::NetworkManager* manager) {
    return manager != nullptr ? dynamic_cast<net::BaseAuthentication*>(manager->GetSignIn()) : nullptr;
}

net::MatchingInet_Win* OnlineMatchRoom(net::NetworkManager* manager) {
    return manager != nullptr ? dynamic_cast<net::MatchingInet_Win*>(manager->GetMatching()) : nullptr;
}

}  // namespace

std::string DescribeOnlineError(int32_t code, int32_t level, bool hubAnswering) {
    std::string what;
    switch (code) {
    case net::error::kTimeout:
        // The other machine's packets cross the hub: when the hub itself stopped answering,
        // the silence is the hub's.
        what = hubAnswering ? "the other player left, or their connection was lost" : "the hub was lost: it stopped answering";
        break;
    case net::error::kInvitedRoomMissing: what = "the lobby no longer exists"; break;
    case net::error::kRoomFull: what = "the lobby is full"; break;
    case net::error::kKicked: what = "the lobby's owner sent this player away"; break;
    default: what = "the connection failed"; break;
    }
    return what + " (error " + std::to_string(code) + " at level " + std::to_string(level) + ")";
}

void HeadlessInviteScreens::SendNetworkConnectionOpen() { ui::SendNetworkConnectionOpen(); }
void HeadlessInviteScreens::SendNetworkConnectionClose() { ui::SendNetworkConnectionClose(); }
bool HeadlessInviteScreens::IsNetworkConnectingIconClosed() const { return ui::IsNetworkConnectingIconHidden(); }

bool HeadlessInviteScreens::IsReplayChannelBusy() const {
    const net::NetworkRadioManager* channel = net::NetworkRadioManager::GetShared();
    return channel != nullptr && channel->IsBusy();
}

void HeadlessInviteScreens::ReleaseReplayChannel() {
    net::NetworkRadioManager::ReleaseAll();
    ui::MydataMenuTask::SetBroadcastManagerHeld(false);
}

OnlineMatch::OnlineMatch(const ComputerMatchOptions& match, const OnlineMatchOptions& online, std::string hubAddress,
                         uint64_t userId, std::string userName, bool headless)
    : matchOptions_(match), onlineOptions_(online), hubAddress_(std::move(hubAddress)), userId_(userId),
      userName_(std::move(userName)), headless_(headless) {}

OnlineMatch::~OnlineMatch() {
    match_.reset();
    port_.reset();
    // An invitation still running must not reach these screens once they are gone.
    net::NetworkInviteCheckerTask::SetHost(nullptr);
    if (platform_ != nullptr) platform_->SetErrorSink(nullptr);
    platform_.reset();
}

net::NetworkManager* OnlineMatch::GetNetworkManager() const {
    return platform_ != nullptr ? platform_->GetManager() : nullptr;
}

void OnlineMatch::Fail(const std::string& why) {
    std::fprintf(stderr, "online match: %s\n", why.c_str());
    state_ = State::kDone;
    rk::fw::Application::RequestExit(1);
}

bool OnlineMatch::ErrorReported() {
    net::NetworkManager* manager = platform_ != nullptr ? platform_->GetManager() : nullptr;
    const net::NetworkResult* result = manager != nullptr ? manager->GetResult() : nullptr;
    if (result == nullptr || !result->HasPending()) return false;
    const net::NetworkResult::Entry entry = result->GetShownEntry();
    Fail(DescribeOnlineError(entry.code, entry.level, platform_->IsHubAnswering()));
    return true;
}

void OnlineMatch::Frame() {
    if (state_ == State::kDone) return;
    if (state_ == State::kStart) {
        Start();
        return;
    }
    platform_->Update();
    if (platform_->IsSessionReplaced()) {
        Fail("this user signed in at the hub from another machine, which ended this session");
        return;
    }
    if (platform_->IsHubLost()) {
        Fail("lost the hub at " + hubAddress_ + ": it did not answer for " + std::to_string(hubTimeoutSeconds_) +
             " seconds");
        return;
    }
    if (state_ == State::kPlaying) {
        // A connection lost during play ends the match here: the other seat would never move
        // again. Once the game is decided the other machine may leave first.
        if (!match_->IsGameOver() && ErrorReported()) return;
        match_->Frame();
        if (match_->IsDone()) state_ = State::kDone;
        return;
    }
    if (ErrorReported()) return;
    if (headless_) meetingPacer_.Pace();
    if (++meetingFrames_ > kMeetingFrameLimit) {
        Fail("the other machine did not meet this one in time");
        return;
    }
    switch (state_) {
    case State::kSignIn: SignIn(); break;
    case State::kCreateRoom: CreateRoom(); break;
    case State::kInvited: FollowInvitation(); break;
    case State::kInRoom: WaitForGuest(); break;
    case State::kConnecting: WaitForRelay(); break;
    default: break;
    }
}

void OnlineMatch::Start() {
    platform::online::UdpAddress hub;
    if (!net::HubPlatform::ParseHubAddress(hubAddress_, &hub)) {
        Fail("the hub address \"" + hubAddress_ + "\" is not A.B.C.D or A.B.C.D:PORT");
        return;
    }
    platform_ = std::make_unique<net::HubPlatform>();
    platform_->SetErrorSink(&errorSink_);
    net::ScoreCheckKey key;
    if (net::ParseScoreCheckKey(scoreCheckKey_, &key)) platform_->SetScoreCheckKey(key);
    std::string error;
    platform::online::UserSecret secret{};
    if (!platform::online::LoadOrCreateUserSecret(secretFolder_, &secret, &error)) {
        Fail(error);
        return;
    }
    platform::online::HubTimeouts timeouts;
    timeouts.lostMs = static_cast<int32_t>(hubTimeoutSeconds_ * 1000);
    timeouts.callMs = std::min(timeouts.callMs, timeouts.lostMs);
    if (!platform_->Connect(hub, userId_, userName_, secret, &error, timeouts)) {
        Fail("cannot sign in at the hub at " + hubAddress_ + ": " + error);
        return;
    }
    net::NetworkInviteCheckerTask::SetHost(&screens_);
    if (onlineOptions_.createLobby) {
        platform_->GetManager()->Start(net::NetworkManager::kModeInternet);
        state_ = State::kSignIn;
        return;
    }
    // The lobby argument arrives as an accepted invitation would.
    if (!platform_->OnLobbyJoinRequested(onlineOptions_.lobby, 0)) {
        Fail("an invitation is being handled already");
        return;
    }
    state_ = State::kInvited;
}

void OnlineMatch::SignIn() {
    net::NetworkManager* manager = platform_->GetManager();
    net::BaseAuthentication* signIn = OnlineMatchSignIn(manager);
    if (manager->IsBusy() || (signIn != nullptr && signIn->IsBusy())) return;
    if (!manager->IsInternetSession() || signIn == nullptr) {
        Fail("the internet session did not start");
        return;
    }
    if (!signInAsked_) {
        signIn->SignIn();
        signInAsked_ = true;
        return;
    }
    if (signIn->GetStatusFlag() == 0) {
        Fail("the sign-in failed");
        return;
    }
    state_ = State::kCreateRoom;
}

void OnlineMatch::CreateRoom() {
    net::MatchingInet_Win* room = OnlineMatchRoom(platform_->GetManager());
    if (room == nullptr) {
        Fail("the session has no lobby matching");
        return;
    }
    if (!roomAsked_) {
        net::RoomRecord record{};
        record.bytes[net::room::kMaxPlayers] = kOnlineMatchPlayers;
        room->CreateRoom(record);
        roomAsked_ = true;
        return;
    }
    if (room->IsBusy()) return;
    if (!room->IsInLobby() || room->GetLobbyId() == 0) {
        Fail("the hub did not make the lobby");
        return;
    }
    // The other copy joins with this id: "+connect_lobby <id>".
    std::printf("lobby %" PRIu64 "\n", room->GetLobbyId());
    std::fflush(stdout);
    state_ = State::kInRoom;
}

void OnlineMatch::FollowInvitation() {
    // No mode or screen runs yet: the program leaves at once, as the start-up notice would.
    if (net::NetworkInviteCheckerTask::IsAccepting()) {
        net::NetworkInviteCheckerTask::LeaveCurrentMode(net::NetworkInviteCheckerTask::GetCurrent());
        return;
    }
    if (net::NetworkInviteCheckerTask::GetCurrent() != nullptr) return;
    if (screens_.GetScene() != kOnlineRoomScene) {
        Fail("the invitation to lobby " + std::to_string(onlineOptions_.lobby) + " ended on scene " +
             std::to_string(screens_.GetScene()) + " instead of the room");
        return;
    }
    std::printf("joined lobby %" PRIu64 "\n", onlineOptions_.lobby);
    std::fflush(stdout);
    state_ = State::kInRoom;
}

void OnlineMatch::WaitForGuest() {
    net::NetworkManager* manager = platform_->GetManager();
    net::MatchingInet_Win* room = OnlineMatchRoom(manager);
    if (room == nullptr || !room->IsInLobby()) {
        Fail("the lobby was lost");
        return;
    }
    if (room->GetRoomPlayerCount() < kOnlineMatchPlayers || room->GetOwnPlayerNo() < 0) return;
    // Begun as the lobby screens begin a session: kept in the save, so that a rated match
    // marks its record in match and a peer's time-out can settle it.
    room->BeginMatch(kOnlineMatchSaveFlag);
    port_ = std::make_unique<net::RelayPort>(room, nullptr, manager->GetResult());
    state_ = State::kConnecting;
}

void OnlineMatch::WaitForRelay() {
    if (port_->GetConnectedMask() != kOnlineMatchBothSeats) return;
    const int32_t seat = OnlineMatchRoom(platform_->GetManager())->GetOwnPlayerNo();
    if (seat < 0 || seat >= kOnlineMatchPlayers) {
        Fail("this machine holds no seat of the room");
        return;
    }
    match_ = std::make_unique<ComputerMatch>(matchOptions_, headless_);
    match_->SetOnline(port_.get(), static_cast<uint8_t>(seat), OnlineMatchRoom(platform_->GetManager()));
    state_ = State::kPlaying;
    match_->Frame();
}

}  // namespace app
