#include "src/network/league/authentication_inet_win.h"

#include <array>
#include <cstddef>
#include <span>

#include "platform/online/online_client.h"
#include "src/network/league/data_store_win.h"
#include "src/network/league/league_save.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/network_result.h"
#include "src/network/platform/platform_achievements.h"
#include "src/network/platform/platform_leaderboard.h"
#include "src/system/app_time.h"
#include "src/system/platform_wrapper.h"

namespace app::net {

namespace {

constexpr const char* kSignInLeagueRateKey = "LeagueRate";

uint32_t ReadSignInStat(uint32_t index) {
    uint32_t value = 0;
    return PlatformWrapper::GetStat(index, &value) ? value : 0;
}

}  // namespace

void AuthenticationInet_Win::SignIn() {
    status_ = 1;
    hold_ = 0;
    state_ = kSignIn;
    for (uint32_t rule = 0; rule < kLeagueRuleCount; ++rule) stats_[rule] = ReadSignInStat(kFirstLeagueStat + rule);
}

void AuthenticationInet_Win::CheckProfile() {
    status_ = 0;
    BaseDataStore* store = peers_.dataStore;
    if (store == nullptr) return;
    if (store->IsRegistered()) {
        (void)store->DownloadOwnRanks();
        state_ = kSettle;
        return;
    }
    // A player new to the boards starts from fresh records but keeps the home code.
    LeagueBlock block = ReadSavedLeagueBlock();
    const uint8_t home = GetFirstNonZeroByte(block);
    InitLeagueBlock(block);
    SetRegionOrCountry(block, home);
    StoreLeagueBlock(block);
    (void)store->UploadAllLeagueScores();
    state_ = kSaveAfterRegister;
}

void AuthenticationInet_Win::InviteFriends() {
    if (peers_.client == nullptr || peers_.matching == nullptr || !peers_.matching->IsInLobby()) return;
    (void)peers_.client->ActivateGameOverlayInviteDialog(peers_.matching->GetLobbyId());
}

uint32_t AuthenticationInet_Win::GetTimestamp() const { return GetPackedDateTime(); }

void AuthenticationInet_Win::OnLobbyJoinRequested(uint64_t lobby, uint64_t friendId) {
    requestedLobby_ = lobby;
    requestedFriend_ = friendId;
    const std::string rate =
        peers_.client != nullptr ? peers_.client->GetLobbyData(lobby, kSignInLeagueRateKey) : std::string();
    if (rate.empty()) {
        state_ = kJoinInvited;
        return;
    }
    // League rooms take no invitations.
    uint32_t invited = 0;
    if (PlatformWrapper::GetStat(Platform::kLeagueInvitedStat, &invited)) {
        (void)PlatformWrapper::SetStat(Platform::kLeagueInvitedStat, invited + 1);
    }
    leagueInvitationRefused_ = true;
    requestedLobby_ = 0;
    if (NetworkResult* result = GetResult()) {
        result->SetHandler(nullptr, nullptr);
        result->Post(error::kKicked, kLeagueInvitationLevel);
    }
}

void AuthenticationInet_Win::RefreshRecords() {
    LeagueBlock block = ReadSavedLeagueBlock();
    const LeagueStatRefresh refresh = RefreshLeagueRecords(block, stats_);
    // The rewrites go as one group: a platform that refuses one keeps all of them as they
    // were, so the next sign-in finds every statistic as this one did.
    std::array<PlatformWrapper::StatWrite, kLeagueRuleCount> rewrites{};
    size_t count = 0;
    for (uint32_t rule = 0; rule < kLeagueRuleCount; ++rule) {
        if ((refresh.rewriteMask & (1u << rule)) != 0) rewrites[count++] = {kFirstLeagueStat + rule, refresh.rewrites[rule]};
    }
    if (count != 0) (void)PlatformWrapper::SetStats(std::span(rewrites.data(), count));
    if (refresh.changed) {
        StoreLeagueBlock(block);
        (void)WriteNetworkSave();
    }
}

void AuthenticationInet_Win::SettleRecords() {
    if (peers_.dataStore->GetStatusFlag() == 0) {
        state_ = kIdle;
        return;
    }
    LeagueBlock block = ReadSavedLeagueBlock();
    uint32_t missing = 0;
    for (uint32_t rule = 0; rule < kLeagueRuleCount; ++rule) {
        if (peers_.dataStore->GetOwnRank(rule) < 0) missing |= 1u << rule;
    }
    std::array<uint8_t, kLeagueRuleCount> penalised{};
    const uint32_t mask = SettleInterruptedMatches(block, missing, penalised);
    for (uint32_t rule = 0; rule < kLeagueRuleCount; ++rule) {
        if (penalised[rule] == 0) continue;
        uploadFlags_[rule] = 1;
        penaltyNotices_[rule] = 1;
    }
    StoreLeagueBlock(block);
    if (mask != 0) {
        (void)peers_.dataStore->UploadLeagueScores(mask);
        state_ = kSaveAfterUpload;
    } else {
        (void)WriteNetworkSave();
        state_ = kWaitSave;
    }
}

bool AuthenticationInet_Win::OthersIdle() const {
    const auto idle = [](const NetworkObject* object) { return object == nullptr || !object->IsBusy(); };
    return idle(peers_.dataStore) && idle(peers_.ranking) &&
           (peers_.matching == nullptr || !peers_.matching->IsBusy());
}

void AuthenticationInet_Win::JoinWhenIdle() {
    if (!OthersIdle()) return;
    if (requestedLobby_ != 0 && peers_.matching != nullptr) {
        peers_.matching->SetRoomMode(0, 1);
        peers_.matching->JoinLobby(requestedLobby_);
        requestedLobby_ = 0;
        requestedFriend_ = 0;
        state_ = kWaitJoin;
        return;
    }
    status_ = 1;
    state_ = kIdle;
}

void AuthenticationInet_Win::Stop() {
    peers_.dataStore = nullptr;
    peers_.ranking = nullptr;
    peers_.matching = nullptr;
    requestedLobby_ = 0;
    requestedFriend_ = 0;
    state_ = kIdle;
}

void AuthenticationInet_Win::Update() {
    switch (state_) {
    case kSignIn:
        if (hold_ != 0) break;
        if (peers_.boards != nullptr) peers_.boards->ResetFailedBoards();
        if (peers_.dataStore != nullptr) (void)peers_.dataStore->CheckRegistration();
        state_ = kRefresh;
        break;
    case kRefresh:
        if (peers_.dataStore != nullptr && peers_.dataStore->IsBusy()) break;
        status_ = peers_.dataStore != nullptr ? peers_.dataStore->GetStatusFlag() : 0;
        RefreshRecords();
        state_ = kIdle;
        break;
    case kRelease:
        if (hold_ != 0) break;
        status_ = 1;
        state_ = kIdle;
        break;
    case kSettle:
        if (!peers_.dataStore->IsBusy()) SettleRecords();
        break;
    case kSaveAfterRegister:
    case kSaveAfterUpload:
        if (peers_.dataStore->IsBusy()) break;
        (void)WriteNetworkSave();
        state_ = kWaitSave;
        break;
    case kWaitSave:
        if (IsNetworkSaveWriting()) break;
        state_ = kJoinInvited;
        JoinWhenIdle();
        break;
    case kJoinInvited:
        JoinWhenIdle();
        break;
    case kWaitJoin:
        if (peers_.matching == nullptr || !peers_.matching->IsBusy()) {
            status_ = peers_.matching != nullptr ? peers_.matching->GetStatusFlag() : 0;
            state_ = kIdle;
        }
        break;
    default:
        break;
    }
}

}  // namespace app::net
