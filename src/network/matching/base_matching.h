#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "src/network/matching/matching_listener.h"
#include "src/network/matching/network_data_sharing.h"
#include "src/network/network_object.h"

namespace app::net {

class BaseDataStore;
class LeagueTimeoutLink;

// A member's published user record ("userdata"), 80 bytes.
struct UserRecord {
    uint8_t bytes[80];
};
static_assert(sizeof(UserRecord) == 80);

// Message types of the peer-to-peer envelope.
enum class MessageType : uint16_t {
    kGameData = 0,
    kShareHandshake = 1,
    kShareFrames = 2,
    kShareFramesEqual = 3,
    kShareFramesRepeat = 4,
    kMemberAnnouncement = 5,
    kSyncCommand = 6,
    kIgnored = 7,
    kCharacterSelect = 8,
};

// Every message of a packet starts with this header, little-endian; the payload follows.
inline constexpr uint32_t kMessageHeaderSize = 4;
inline constexpr uint32_t kMaxPlayerNumbers = 8;
inline constexpr uint32_t kAnnouncementSize = 24;
// Game data is sent as one message in a buffer of this size.
inline constexpr uint32_t kGameDataBufferSize = 336;
inline constexpr uint32_t kMaxGameDataPayload = kGameDataBufferSize - kMessageHeaderSize;

// The platform-neutral matching object: who is in the room under which player number, and
// the messages exchanged with them. Packets are runs of enveloped messages dispatched by
// type; game data goes to the registered game-packet receiver.
class BaseMatching : public NetworkObject {
public:
    using GamePacketCallback = void (*)(void* context, int32_t sender, const uint8_t* payload,
                                        uint32_t length);
    using MemberEventCallback = void (*)(int32_t event, int32_t playerNo, const UserRecord* record,
                                         void* context);
    // A whole type-8 message (header included) and the player number the transport says
    // sent it.
    using TeamRecordCallback = void (*)(void* context, int32_t sender, const uint8_t* message, uint32_t length);
    static constexpr int32_t kNoPlayer = -1;
    static constexpr uint32_t kListenerSlots = 4;

    // Creates the data sharing and makes it the first listener.
    BaseMatching();
    ~BaseMatching() override;

    void Update() override;

    [[nodiscard]] virtual bool IsLocal() const { return false; }
    [[nodiscard]] virtual bool IsInternet() const { return false; }
    [[nodiscard]] virtual int32_t GetOwnPlayerNo() const = 0;
    [[nodiscard]] virtual int32_t GetHostPlayerNo() const = 0;
    [[nodiscard]] virtual bool IsHost() const = 0;
    [[nodiscard]] virtual bool IsInLobby() const = 0;
    [[nodiscard]] virtual bool GetMemberData(int32_t playerNo, UserRecord* out) const = 0;
    [[nodiscard]] virtual uint64_t GetMemberPlatformId(int32_t playerNo) const = 0;
    virtual void LeaveRoom() {}
    // Sends the member holding the number away; only the host's does anything.
    virtual void KickMember(int32_t /*playerNo*/) {}
    [[nodiscard]] virtual uint32_t GetMaxMembers() const { return 0; }
    [[nodiscard]] virtual uint32_t GetMaxPlayers() const { return 0; }
    [[nodiscard]] virtual uint32_t GetRoomPlayerCount() const { return 0; }
    [[nodiscard]] virtual uint32_t GetRoomSpectatorCount() const { return 0; }
    [[nodiscard]] virtual bool CanSend() const { return true; }
    // Starts the per-frame data sharing with the room's counts. The screens pass `saveFlag`
    // when the session is to be kept in the save (a rated match marks its record in match);
    // overrides must keep the same default.
    virtual void BeginMatch(uint8_t saveFlag = 0);
    // The session's data store and ranking object, for a matching object that reports a
    // match's end to them; the network manager hands them over once they are made and again
    // whenever one of them goes.
    virtual void SetLeagueServices(BaseDataStore* /*dataStore*/, NetworkObject* /*ranking*/) {}
    // The league side of a time-out in a rated match, when this kind of matching plays rated
    // matches; null otherwise.
    [[nodiscard]] virtual LeagueTimeoutLink* GetLeagueTimeoutLink() { return nullptr; }

    [[nodiscard]] NetworkDataSharing& GetDataSharing() { return *dataSharing_; }
    [[nodiscard]] uint8_t* GetLocalShareData() { return dataSharing_->GetLocalShareData(); }
    [[nodiscard]] const uint8_t* GetShareData(int32_t playerNo, uint32_t frameCounter) const {
        return dataSharing_->GetShareData(playerNo, frameCounter);
    }
    [[nodiscard]] const uint8_t* GetPlayerShareData(int32_t playerNo) const {
        return dataSharing_->GetPlayerShareData(playerNo);
    }
    [[nodiscard]] bool IsShareFlowing() const { return dataSharing_->IsShareFlowing(); }
    [[nodiscard]] bool AgreeShareValue(uint8_t value) { return dataSharing_->AgreeShareValue(value); }
    [[nodiscard]] bool IsShareRunning() const { return dataSharing_->IsShareRunning(); }
    [[nodiscard]] uint32_t GetShareFrameCounter() const { return dataSharing_->GetShareFrameCounter(); }
    void StopDataSharing() { dataSharing_->Stop(); }
    void HoldDataSharing() { dataSharing_->Hold(); }
    void ReleaseDataSharing() { dataSharing_->Release(); }
    void ClearLocalShareData() { dataSharing_->ClearLocalShareData(); }

    virtual bool SendReliable(int32_t playerNo, const uint8_t* bytes, uint32_t length) = 0;
    virtual bool SendUnreliable(int32_t playerNo, const uint8_t* bytes, uint32_t length) = 0;
    bool SendReliableToAll(const uint8_t* bytes, uint32_t length);
    // To every player number of the room's players and, when the room has spectator seats, to
    // every spectator's number; answers true.
    bool SendUnreliableToAllWithSpectators(const uint8_t* bytes, uint32_t length);
    bool SendGameDataReliable(int32_t playerNo, const uint8_t* payload, uint32_t length);
    bool SendGameDataUnreliable(int32_t playerNo, const uint8_t* payload, uint32_t length);
    bool SendGameDataReliableToAll(const uint8_t* payload, uint32_t length);
    bool SendGameDataUnreliableToAllWithSpectators(const uint8_t* payload, uint32_t length);
    // Tells every member (and this machine's own list) that this machine joins or leaves the
    // announcement list; nothing where the matching has no members to tell.
    virtual void AnnounceMember(bool /*add*/, bool /*flag*/) {}

    void SetGamePacketCallback(GamePacketCallback callback, void* context) {
        gamePacketCallback_ = callback;
        gamePacketContext_ = context;
    }
    // The team select's receiver of the players' team records; null drops them.
    void SetTeamRecordCallback(TeamRecordCallback callback, void* context) {
        teamRecordCallback_ = callback;
        teamRecordContext_ = context;
    }
    void SetMemberEventCallback(MemberEventCallback callback, void* context) {
        memberEventCallback_ = callback;
        memberEventContext_ = context;
    }

    // Splits a packet into its messages and dispatches each. A message whose length runs
    // past the packet's end ends the packet: nothing of it is read.
    void OnReceivePacket(int32_t sender, const uint8_t* bytes, uint32_t length);
    // One whole message, header included; length is what the packet holds of it.
    virtual void OnReceiveMessage(int32_t sender, const uint8_t* message, uint32_t length);

    void AddListener(MatchingListener* listener);
    void RemoveListener(MatchingListener* listener);
    void NotifyMembersChanged();
    void NotifyMemberEvent(int32_t event, int32_t playerNo, const UserRecord* record);

    [[nodiscard]] uint32_t GetAnnouncedFlagCount() const;
    [[nodiscard]] int32_t GetAnnouncedCount() const { return announcedCount_; }
    [[nodiscard]] uint64_t GetAnnouncedId(int32_t index) const {
        return index >= 0 && index < announcedCount_ ? announcedIds_[static_cast<size_t>(index)] : 0;
    }

    void SetRoomMode(uint8_t spectatorMode, uint8_t invitationMode);
    void ClearRoomMode() { SetRoomMode(0, 0); }
    void SetSpectatorMode(uint8_t mode) { spectatorMode_ = mode; }
    [[nodiscard]] uint8_t GetSpectatorMode() const { return spectatorMode_; }
    [[nodiscard]] uint8_t GetInvitationMode() const { return invitationMode_; }
    void CheckSpectatorOwner();
    void SetClubRoomFlag(uint8_t flag) { clubRoomFlag_ = flag; }
    [[nodiscard]] uint8_t GetClubRoomFlag() const { return clubRoomFlag_; }
    // Builds the type-5 announcement of a member.
    static void BuildAnnouncement(uint64_t platformId, bool add, bool flag,
                                  uint8_t out[kAnnouncementSize]);

protected:
    void ApplyAnnouncement(const uint8_t* message, uint32_t length);
    void RaiseErrorBit(uint8_t bit);

private:
    std::unique_ptr<NetworkDataSharing> dataSharing_;
    GamePacketCallback gamePacketCallback_ = nullptr;
    void* gamePacketContext_ = nullptr;
    TeamRecordCallback teamRecordCallback_ = nullptr;
    void* teamRecordContext_ = nullptr;
    MemberEventCallback memberEventCallback_ = nullptr;
    void* memberEventContext_ = nullptr;
    std::array<uint64_t, kMaxPlayerNumbers> announcedIds_{};
    std::array<uint8_t, kMaxPlayerNumbers> announcedFlags_{};
    int8_t announcedCount_ = 0;
    std::array<MatchingListener*, kListenerSlots> listeners_{};
    std::mutex errorLock_;
    uint8_t errorLatch_ = 0;
    uint8_t errorBits_ = 0;
    uint8_t spectatorMode_ = 0;
    uint8_t invitationMode_ = 0;
    uint8_t clubRoomFlag_ = 0;
    uint64_t lastWinnerId_ = 0;
};

}  // namespace app::net
