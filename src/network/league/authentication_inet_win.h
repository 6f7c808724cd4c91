#pragma once
#include <array>
#include <cstdint>

#include "src/network/league/league_statistics.h"
#include "src/network/network_object.h"

namespace platform::online {
class OnlineClient;
}
namespace Platform {
class PlatformBoards;
}

namespace app::net {

class BaseDataStore;
class MatchingInet_Win;

// The sign-in operations as the invitation checker and the menus call them.
class BaseAuthentication : public NetworkObject {
public:
    virtual void SignIn() = 0;
    virtual void CheckProfile() = 0;
    [[nodiscard]] virtual bool IsSignedIn() const = 0;
    virtual void InviteFriends() = 0;
    [[nodiscard]] virtual uint32_t GetTimestamp() const = 0;
    virtual void OnLobbyJoinRequested(uint64_t lobby, uint64_t friendId) = 0;
    // A penalty the sign-in took for an interrupted match of a league (0 to 3) whose notice
    // the online menus have still to show; they clear it once it was shown.
    [[nodiscard]] virtual bool HasPenaltyNotice(uint32_t /*league*/) const { return false; }
    virtual void ClearPenaltyNotice(uint32_t /*league*/) {}
};

// The other objects of the connection the sign-in object drives or waits for.
struct SignInPeers {
    platform::online::OnlineClient* client = nullptr;
    Platform::PlatformBoards* boards = nullptr;
    BaseDataStore* dataStore = nullptr;
    NetworkObject* ranking = nullptr;
    MatchingInet_Win* matching = nullptr;
};

// Signing in on the hub: the platform identity is already there, so signing in reads the
// league statistics, makes sure the profile is registered on the league boards, brings the
// league records of the save in line with them, and joins the lobby of an invitation that
// arrived meanwhile.
class AuthenticationInet_Win final : public BaseAuthentication {
public:
    enum State : uint32_t {
        kIdle = 0, kSignIn = 1, kRefresh = 2, kRelease = 3, kSettle = 4, kSaveAfterRegister = 5,
        kWaitSave = 7, kJoinInvited = 8, kWaitJoin = 9, kSaveAfterUpload = 10,
    };
    static constexpr int32_t kLeagueInvitationLevel = 4;

    explicit AuthenticationInet_Win(const SignInPeers& peers) : peers_(peers) {}
    void SetPeers(const SignInPeers& peers) { peers_ = peers; }

    [[nodiscard]] bool IsBusy() const override { return state_ != kIdle; }
    [[nodiscard]] uint8_t GetStatusFlag() const override { return status_; }
    void Start() override {}
    // The session's other objects were made after this one and are deleted before it stops:
    // it forgets them and ends any step that waits on them.
    void Stop() override;
    void Update() override;

    void SignIn() override;
    void CheckProfile() override;
    [[nodiscard]] bool IsSignedIn() const override { return true; }
    // Opens the platform's dialog to invite friends to the lobby this machine is in; nothing
    // happens outside a lobby or when the platform has no dialog to show.
    void InviteFriends() override;
    [[nodiscard]] uint32_t GetTimestamp() const override;
    void OnLobbyJoinRequested(uint64_t lobby, uint64_t friendId) override;

    void SetHold(bool hold) { hold_ = hold ? 1 : 0; }
    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] const LeagueStats& GetLeagueStats() const { return stats_; }
    [[nodiscard]] uint8_t GetUploadFlag(uint32_t rule) const { return rule < 4 ? uploadFlags_[rule] : 0; }
    [[nodiscard]] bool HasPenaltyNotice(uint32_t league) const override {
        return league < kLeagueRuleCount && penaltyNotices_[league] != 0;
    }
    void ClearPenaltyNotice(uint32_t league) override {
        if (league < kLeagueRuleCount) penaltyNotices_[league] = 0;
    }
    // A league room's invitation was refused; the host's kick then reports instead of kicking.
    [[nodiscard]] bool WasLeagueInvitationRefused() const { return leagueInvitationRefused_; }
    [[nodiscard]] uint64_t GetRequestedLobby() const { return requestedLobby_; }

private:
    void RefreshRecords();
    void SettleRecords();
    [[nodiscard]] bool OthersIdle() const;
    void JoinWhenIdle();

    SignInPeers peers_;
    std::array<uint8_t, kLeagueRuleCount> uploadFlags_{};
    std::array<uint8_t, kLeagueRuleCount> penaltyNotices_{};
    uint32_t state_ = kIdle;
    uint8_t status_ = 0;
    uint8_t hold_ = 0;
    LeagueStats stats_{};
    uint64_t requestedLobby_ = 0;
    uint64_t requestedFriend_ = 0;
    bool leagueInvitationRefused_ = false;
};

}  // namespace app::net
