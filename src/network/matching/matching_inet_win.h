#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/online/online_callbacks.h"
#include "src/network/league/league_match.h"
#include "src/network/league/league_rating.h"
#include "src/network/league/league_records.h"
#include "src/network/league_timeout.h"
#include "src/network/matching/base_matching.h"
#include "src/network/matching/network_sync_manager.h"
#include "src/network/matching/room_record.h"

namespace Platform {
class PlatformBoards;
}
namespace platform::online {
class OnlineClient;
}

namespace app::net {

// The internet matching object: a room is a lobby of the platform's hub, its owner the
// room's host. Finds, creates, joins and leaves rooms, numbers the members, publishes the
// room and numbering records, sends members away and carries packets between members.
//
// Trust: a packet is taken only from a numbered member, a peer session only from a member of
// the lobby, a send-away message only from the lobby's owner, and lobby records only at
// their exact sizes.
class MatchingInet_Win final : public BaseMatching,
                               public platform::online::IOnlineCallbacks,
                               public LeagueTimeoutLink,
                               private ISyncRoom {
public:
    enum State : uint32_t {
        kIdle = 0, kLeaveRequested = 1, kLeagueSearch = 3, kOpened = 6, kClosed = 7, kBeginSave = 8,
        kFinishSave = 9, kFinishRanking = 10, kClubSearch = 11, kCreating = 12, kJoining = 13,
    };
    enum MemberEvent : int32_t { kNumberTaken = 0, kNumberGivenUp = 1, kRecordChanged = 3 };
    enum SendAwayReason : uint8_t { kKickedByHost = 0, kRoomFull = 1 };
    static constexpr uint32_t kMaxMembers = 8;
    static constexpr uint32_t kReceiveBufferSize = 0x100000;
    static constexpr uint32_t kVersion = 0x01000002;
    // A join the room's host has not confirmed within this many frames (half a minute) is
    // given up: the room is left and its host is not chosen again. It is shorter than the
    // waiting screens' own time-out, so that they can tell the player why.
    static constexpr uint32_t kJoinTimeoutFrames = 1800;

    // The client must outlive the object; the object listens to it.
    explicit MatchingInet_Win(platform::online::OnlineClient* client, const char* branch = nullptr);
    // The prefix of the lobby keys of a program built for `branch` (null: none named), which
    // keeps other versions' rooms out of its searches.
    [[nodiscard]] static std::string LobbyKeyPrefix(const char* branch);
    // The lobby data, key and value, of a club room as its host publishes it once the lobby is
    // made: what the club searches filter on and read back. `hostId` is the host's user.
    using LobbyDataEntry = std::pair<std::string, std::string>;
    [[nodiscard]] static std::vector<LobbyDataEntry> ClubRoomLobbyData(const RoomRecord& room, uint64_t hostId,
                                                                       const char* branch);
    // The same of a league room, whose host searched with the rating `rating`.
    [[nodiscard]] static std::vector<LobbyDataEntry> LeagueRoomLobbyData(const RoomRecord& room, uint64_t hostId,
                                                                         uint16_t rating, const char* branch);
    ~MatchingInet_Win() override;

    // NetworkObject
    [[nodiscard]] bool IsBusy() const override { return state_ != kIdle; }
    [[nodiscard]] uint8_t GetStatusFlag() const override { return status_; }
    // The code of the last room error this object reported since its last join began (0
    // none): why a join failed or the room sent this member away.
    [[nodiscard]] int32_t GetLastRoomError() const { return lastRoomError_; }
    void Start() override {}
    void Stop() override;
    void Update() override;

    // BaseMatching
    [[nodiscard]] bool IsInternet() const override { return true; }
    [[nodiscard]] int32_t GetOwnPlayerNo() const override;
    [[nodiscard]] int32_t GetHostPlayerNo() const override;
    [[nodiscard]] bool IsHost() const override;
    [[nodiscard]] bool IsInLobby() const override { return inLobby_ != 0; }
    [[nodiscard]] bool GetMemberData(int32_t playerNo, UserRecord* out) const override;
    [[nodiscard]] uint64_t GetMemberPlatformId(int32_t playerNo) const override;
    void LeaveRoom() override;
    bool SendReliable(int32_t playerNo, const uint8_t* bytes, uint32_t length) override;
    bool SendUnreliable(int32_t playerNo, const uint8_t* bytes, uint32_t length) override;
    // Sync commands go to the standby synchronisation with the sender's platform id; type 7
    // is dropped; everything else takes the base dispatch.
    void OnReceiveMessage(int32_t sender, const uint8_t* message, uint32_t length) override;
    [[nodiscard]] NetworkSyncManager& GetSyncManager() { return sync_; }

    // Rooms
    void SearchClubRooms(uint8_t rule, uint8_t tag, bool spectate, bool friendsOnly);
    // League matching: finds league rooms for the rule of the mask (bits 13 to 16) and joins
    // the closest in rating within reach, or makes a two-player league room when none fits.
    void SearchLeagueRooms(uint32_t mask, uint16_t ownRating);
    // The platform's boards: while one of their requests runs (and none failed) the choice of a
    // league room waits, so that the rating it compares is the one the boards settle.
    void SetBoards(Platform::PlatformBoards* boards) { boards_ = boards; }
    // A host that sent this machine away or never took it in: its league rooms are never
    // chosen again.
    void AddRefusingHost(uint64_t host) { refusingHosts_.push_back(host); }
    [[nodiscard]] bool IsLeagueRoom() const { return leagueRoom_ != 0; }
    [[nodiscard]] const LeagueSearch& GetLeagueSearch() const { return leagueSearch_; }
    [[nodiscard]] uint32_t GetFoundRoomCount() const { return static_cast<uint32_t>(found_.size()); }
    [[nodiscard]] bool GetFoundRoomInfo(uint32_t index, RoomRecord* out) const;
    bool JoinFoundRoom(uint32_t index);
    void JoinLobby(uint64_t lobby);
    void CreateRoom(const RoomRecord& record);
    void Leave();
    void OpenRoom();
    void CloseRoom();
    // With `saveFlag` outside club play in a league room the match is rated: its record is
    // marked in match, the save written and the statistic marked, and the object stays busy
    // until the save is done.
    void BeginMatch(uint8_t saveFlag = 0) override;
    void SetLeagueServices(BaseDataStore* dataStore, NetworkObject* ranking) override {
        dataStore_ = dataStore;
        ranking_ = ranking;
    }
    void KickMember(int32_t playerNo) override;
    void AnnounceMember(bool add, bool flag) override;
    // Writes what each player's member record says into the player setups of the match's
    // players (names, character, rating, league fields, network settings); a number that no
    // confirmed member holds keeps its setup.
    void ApplyMemberRecordsToSetups() const;

    // League: a rated match is one begun in a league room outside club play; its record is
    // the saved record of the match's league rule.
    [[nodiscard]] LeagueTimeoutLink* GetLeagueTimeoutLink() override { return this; }
    [[nodiscard]] bool IsInRatedLeagueMatch() const override;
    // The record handed out stays this object's until the match is finished, which saves it
    // with whatever the caller changed in it.
    [[nodiscard]] LeagueRecord* GetSavedLeagueRecord() override;
    // The end of a match: in a rated one the in-match mark goes (unless kept), the countdown is
    // lowered when asked and a counted match moves the rating; a league room's score goes to
    // its board, the save is written and the statistic set back. The object stays busy until
    // the save is done and the ranking object is idle.
    void FinishMatch(uint8_t won, uint8_t keepInMatch, uint8_t lowerCountdown) override;
    [[nodiscard]] LeagueMatchKind GetRatedMatchKind() const { return rated_.kind; }
    // Where the player stands in the class of the match's league rule, as the saved record
    // alone sees it: whether the next rated match is an ordinary one, may move the player up
    // a class, or down. `afterOneMore` looks one match further, as though one more were lost.
    [[nodiscard]] LeagueMatchKind GetLeagueStatus(bool afterOneMore) const;
    void RequestRoomInfoPublish();
    void GetRoomInfo(RoomRecord* out) const { *out = room_; }
    [[nodiscard]] uint32_t GetRoomPlayerCount() const override { return playerCount_; }
    [[nodiscard]] uint32_t GetRoomSpectatorCount() const override { return spectatorCount_; }
    [[nodiscard]] uint32_t GetMaxPlayers() const override { return room_.bytes[room::kMaxPlayers]; }
    [[nodiscard]] uint32_t GetMaxMembers() const override {
        return static_cast<uint32_t>(room_.bytes[room::kMaxPlayers]) + room_.bytes[room::kMaxSpectators];
    }
    [[nodiscard]] uint32_t GetMemberCount() const { return memberCount_; }
    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] uint64_t GetLobbyId() const { return lobby_; }
    [[nodiscard]] const std::string& GetPrefix() const { return prefix_; }
    [[nodiscard]] bool FillOwnUserRecord(UserRecord* out) const;

    // IOnlineCallbacks
    void OnLobbyCreated(bool ok, platform::online::LobbyId lobby) override;
    void OnLobbyEntered(bool ok, platform::online::LobbyId lobby) override;
    void OnLobbyList(uint32_t count) override;
    void OnLobbyDataChanged(platform::online::LobbyId lobby, platform::online::UserId member) override;
    void OnLobbyMembersChanged(platform::online::LobbyId lobby, platform::online::UserId member,
                               platform::online::UserId changedBy, uint32_t change) override;
    void OnLobbyChatMessage(platform::online::LobbyId lobby, platform::online::UserId sender,
                            uint32_t index) override;
    void OnP2PSessionRequest(platform::online::UserId peer) override;

private:
    // ISyncRoom
    bool SendSyncToAll(const uint8_t* message, uint32_t length) override {
        return SendReliableToAll(message, length);
    }
    [[nodiscard]] uint64_t GetSyncMemberId(int32_t playerNo) const override {
        return GetMemberPlatformId(playerNo);
    }
    [[nodiscard]] uint32_t GetSyncRoomTotal() const override {
        return static_cast<uint32_t>(playerCount_) + spectatorCount_;
    }
    [[nodiscard]] uint32_t GetSyncMaxPlayers() const override { return GetMaxPlayers(); }
    [[nodiscard]] uint8_t GetSyncRoomRule() const override { return room_.bytes[room::kRule]; }
    [[nodiscard]] bool IsSyncHost() const override { return IsHost(); }
    [[nodiscard]] uint64_t GetSyncHostId() const override;

    struct MemberEntry {
        UserRecord record;
        uint64_t id;
        uint32_t playerNo;
        uint8_t confirmed;
    };

    [[nodiscard]] const MemberEntry* FindByNumber(int32_t playerNo) const;
    [[nodiscard]] MemberEntry* FindById(uint64_t id);
    [[nodiscard]] bool IsLobbyMember(uint64_t id) const;
    [[nodiscard]] bool ReadUserRecord(uint64_t id, UserRecord* out) const;
    void ClearMembers();
    void EnterLobby(uint64_t lobby);
    void AddMember(uint64_t id);
    void RemoveMember(uint64_t id);
    void Renumber();
    void PublishRoomRecord();
    void PublishNumbering();
    void PublishAll();
    void PutOwnEntryFirst();
    void ApplyNumbering();
    [[nodiscard]] bool CheckOwner();
    void SendAway(uint64_t id, SendAwayReason reason);
    void NotifyTimeout();
    void PostRoomError(int32_t code);
    void ChooseLeagueRoomFromList(uint32_t count);
    void CreateLeagueRoom();
    [[nodiscard]] bool LeagueChoiceMustWait() const;
    bool Send(int32_t playerNo, const uint8_t* bytes, uint32_t length, bool reliable);
    void RemovePending(uint64_t id);
    void ForgetPeer(uint64_t id);
    void StepJoining();
    void GiveUpJoin();

    platform::online::OnlineClient* client_;
    Platform::PlatformBoards* boards_ = nullptr;
    // A league search's lobby list that arrived while the boards were busy.
    uint32_t pendingLeagueList_ = 0;
    bool leagueListWaiting_ = false;
    std::string prefix_;
    std::string clubKey_ = "Invalid";
    std::vector<uint64_t> found_;
    uint64_t lobby_ = 0;
    uint8_t inLobby_ = 0;
    std::array<MemberEntry, kMaxMembers> members_{};
    std::vector<uint64_t> pending_;
    std::vector<uint64_t> peers_;
    uint32_t state_ = kIdle;
    uint8_t status_ = 0;
    int32_t lastRoomError_ = 0;
    uint32_t joinFrames_ = 0;
    // The lobby a join asked for, and one whose join was given up before the hub answered:
    // a late entry into it is left at once.
    uint64_t joiningLobby_ = 0;
    uint64_t abandonedLobby_ = 0;
    uint8_t matchBegun_ = 0;
    uint8_t memberCount_ = 0;
    uint8_t playerCount_ = 0;
    uint8_t spectatorCount_ = 0;
    uint8_t hostAtEntry_ = 0;
    uint8_t publishRequested_ = 0;
    uint8_t spectateSearch_ = 0;
    uint8_t friendsOnlySearch_ = 0;
    std::array<uint32_t, 3> lastPublished_{};
    RoomRecord room_{};
    std::vector<uint8_t> receiveBuffer_;
    LeagueSearch leagueSearch_{};
    uint16_t leagueRating_ = 0;
    uint8_t leagueRoom_ = 0;
    uint32_t leagueRuleSeed_ = 0;
    std::vector<uint64_t> refusingHosts_;
    LeagueBlock lentLeagueBlock_{};
    uint8_t leagueRecordLent_ = 0;
    RatedMatchState rated_{};
    BaseDataStore* dataStore_ = nullptr;
    NetworkObject* ranking_ = nullptr;
    NetworkSyncManager sync_{this};
};

}  // namespace app::net
