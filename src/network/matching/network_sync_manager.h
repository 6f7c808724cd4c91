#pragma once
#include <array>
#include <cstdint>

namespace app::net {

// What the standby synchronisation needs of its room.
class ISyncRoom {
public:
    virtual ~ISyncRoom() = default;
    virtual bool SendSyncToAll(const uint8_t* message, uint32_t length) = 0;
    [[nodiscard]] virtual uint64_t GetSyncMemberId(int32_t playerNo) const = 0;
    // Players plus spectators of the room record.
    [[nodiscard]] virtual uint32_t GetSyncRoomTotal() const = 0;
    [[nodiscard]] virtual uint32_t GetSyncMaxPlayers() const = 0;
    [[nodiscard]] virtual uint8_t GetSyncRoomRule() const = 0;
    [[nodiscard]] virtual bool IsSyncHost() const = 0;
    // The platform id of the room's owner; 0 when unknown.
    [[nodiscard]] virtual uint64_t GetSyncHostId() const = 0;
};

// Brings the members of a room to one decision before a match: everybody present, every
// player ready (or the start forced by the host) and one agreed member count. Commands are
// type-6 envelope messages sent to every member; the force and room flags are taken only
// from the room's host.
class NetworkSyncManager {
public:
    enum State : uint32_t { kIdle = 0, kCollecting = 1, kAgreeing = 2, kAgreed = 3 };
    enum Command : uint8_t {
        kSpare = 0, kTellReady = 1, kReady = 2, kPropose = 3, kConfirm = 4, kForce = 5,
        kPresent = 6, kRoomFlag = 7,
    };
    static constexpr uint32_t kMaxMembers = 8;
    static constexpr uint32_t kMessageSize = 8;
    static constexpr uint32_t kRepeatFrames = 60;

    explicit NetworkSyncManager(ISyncRoom* room) : room_(room) {}

    void Reset(uint32_t expectedReadyTotal);
    void SetOwnId(uint64_t id) { ownId_ = id; }
    void AddMember(uint64_t id);
    void RemoveMember(uint64_t id);
    void Begin();
    void Stop();
    void Clear();
    void SetReady(uint8_t value);
    void AnnounceReady(uint8_t value);
    void SendPresent() { SendCommand(kPresent, 1, 0, 0); }
    void SetRoomFlag(uint8_t value) { SendCommand(kRoomFlag, value, 0, 0); }
    void ForceStart();
    [[nodiscard]] bool IsOwnReady() const;
    [[nodiscard]] bool IsPlayerReady(int32_t playerNo) const;
    [[nodiscard]] bool AllPresent() const;
    // One command message (the whole envelope message) from the member with this id.
    void OnMessage(uint64_t sender, const uint8_t* message, uint32_t length);
    void Update();

    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] uint8_t GetRoomFlag() const { return roomFlag_; }
    [[nodiscard]] uint8_t GetForceFlag() const { return forceFlag_; }
    [[nodiscard]] uint32_t GetMemberCount() const { return memberCount_; }
    [[nodiscard]] uint32_t GetAgreedCount() const { return agreedCount_; }

private:
    struct Member {
        uint64_t id;
        uint8_t spare;
        uint8_t ready;
        uint8_t agreed;
        uint8_t present;
    };

    [[nodiscard]] Member* Find(uint64_t id);
    [[nodiscard]] const Member* Find(uint64_t id) const;
    void SendCommand(uint8_t command, uint8_t a, uint8_t b, uint8_t c, bool applyLocally = true);
    void Apply(uint64_t sender, uint8_t command, uint8_t a, uint8_t b, uint8_t c);
    [[nodiscard]] uint32_t ReadyTotal() const;
    [[nodiscard]] bool AgreementHolds() const;
    void ClearValues();
    void FallBack();
    void UpdateCollecting();
    void UpdateAgreeing();
    void RepeatSelf(bool agreeing);

    ISyncRoom* room_;
    std::array<Member, kMaxMembers> members_{};
    uint32_t state_ = kIdle;
    uint32_t memberCount_ = 0;
    uint32_t expectedReadyTotal_ = 0;
    uint32_t agreedCount_ = 0;
    uint32_t agreementTimer_ = 0;
    uint32_t collectionTimer_ = 0;
    uint8_t forceFlag_ = 0;
    uint8_t roomFlag_ = 0;
    uint64_t ownId_ = 0;
};

}  // namespace app::net
