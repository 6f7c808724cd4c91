#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "src/game/match/netplay/net_play_port.h"
#include "src/game/match/netplay/net_play_receivers.h"
#include "src/system/task_base.h"
#include "src/game/rules/match_context.h"

namespace Gumo {

// The online match relay: what the machines of an online match exchange beside the players'
// operation bytes (the seed, the match sequence's step barrier, piece states, status and
// result values, pause-menu messages, skill-battle events), and the owner of the sequenced
// reliable channel that carries the operation bytes. Received packets are sorted into
// per-slot records and frame-ordered rings under the relay's lock; the match objects take
// them out on the main thread. One relay per match: the match context's current relay.
//
// Trust: a packet is taken only from the member that plays the slot it speaks for (its
// header's slot, or the acknowledged slot), the seed and the rule record only from the room's
// host, and only at the length its kind needs. Anything else is dropped unread.
class NetPlay final : public TaskBase::WorkClass {
public:
    static constexpr uint32_t kMaxSlots = 8;
    static constexpr uint32_t kMaxPacket = 260;
    static constexpr uint32_t kMaxPayload = 256;
    static constexpr uint32_t kHeaderSize = 4;
    static constexpr uint32_t kRingSize = 16;
    static constexpr uint32_t kSendQueueSize = 64;
    static constexpr uint32_t kSendsPerFrame = 4;
    static constexpr uint32_t kBarrierResend = 600;
    static constexpr uint32_t kDefaultCatchUpPasses = 4;
    static constexpr uint32_t kDefaultStallLimit = 1800;
    static constexpr uint32_t kChannelWindow = 240;
    static constexpr uint8_t kMarker = 240;
    static constexpr uint8_t kSendNowByte = 255;
    static constexpr uint32_t kPieceStateSize = 28;
    static constexpr uint32_t kDataEventSize = 12;
    static constexpr int32_t kGameKindSkillBoss = 6;
    // Relay modes: 0 up to four players and 1 more, both in lockstep; the mirrored mode sends
    // piece records instead of operation bytes.
    static constexpr uint32_t kModeMirrored = 2;

    enum Kind : uint8_t {
        kKindBarrier = 0, kKindSeed = 1, kKindRuleRecord = 2, kKindPieceState = 3, kKindPieceEnd = 4,
        kKindSyncCheck = 6, kKindFrameAck = 8, kKindOrdered = 9, kKindReserved = 10, kKindShortMessage = 11,
        kKindStatus = 12, kKindFlagNotice = 13, kKindDataEvent = 14, kKindChannel = 15,
    };
    enum DataType : uint8_t {
        kDamageToBoss = 0, kStatusChanged = 1, kWin = 2, kLose = 3, kChanceTimeStart = 4, kChanceTimeEnd = 5,
        kUseSkill = 6, kRevivalTime = 7, kStartParameter = 8, kChangeGameState = 9, kRevive = 10,
    };

    // A whole relay packet: header and payload.
    struct Record {
        uint8_t bytes[kMaxPacket];
    };
    // Records of one slot (or of the short messages), kept ordered by the frame in their
    // header.
    struct FrameRing {
        std::array<Record, kRingSize> records{};
        uint32_t head = 0;
        uint32_t count = 0;
    };

    // The relay's packet gate: the channel's packets go out through it as kind 15.
    class PacketGate final : public LockstepChannel::Gate {
    public:
        explicit PacketGate(NetPlay* relay) : relay_(relay) {}
        bool Send(uint8_t slot, uint8_t target, const uint8_t* bytes, uint32_t length) override;
        [[nodiscard]] uint32_t GetMaxPayload() const override { return kMaxPayload; }

    private:
        NetPlay* relay_;
    };

    // Attached to the scene's task; `mode` 0 for up to four players, 1 for more. The port
    // must outlive the relay.
    NetPlay(TaskBase* owner, uint32_t mode, NetPlayPort* port);
    ~NetPlay() override;

    // The current match's relay, or null (offline play, replays).
    [[nodiscard]] static NetPlay* GetCurrent() { return MatchContext::Current().netPlay; }
    [[nodiscard]] static bool IsOnlineMatch();
    [[nodiscard]] static bool IsLargeGroupMode();
    [[nodiscard]] static bool IsSmallGroupMode();

    void Exec() override;

    // The game-packet callback (the network manager's thread, once per frame).
    void OnReceivePacket(int32_t member, const uint8_t* data, uint32_t length);
    static void ReceiveThunk(void* context, int32_t member, const uint8_t* data, uint32_t length);

    // Operation bytes through the channel.
    void PushInput(uint32_t slot, uint8_t byte);
    void PushMarker(uint32_t slot);
    void MarkLocalEnded(uint32_t slot);
    [[nodiscard]] bool PopInput(uint32_t slot, uint8_t* out);
    [[nodiscard]] bool HasInput(uint32_t slot) const;
    [[nodiscard]] uint32_t GetUnconfirmedCount(uint32_t slot) const;
    void ResetChannel();
    // Between games: the send queue, rings, latest records and frame requests. The step
    // barrier keeps its counters: a peer's announcement may already be in them, and dropping
    // it would hold the barrier until the next resend.
    void ClearRelayState();

    [[nodiscard]] bool IsLocalPlayer(uint32_t slot) const;
    [[nodiscard]] bool IsRemotePlayer(uint32_t slot) const;
    void MarkStopped() { stopped_ = 1; }
    [[nodiscard]] bool IsStopped() const { return stopped_ != 0; }

    // Only the host sends the seed; every other machine answers true and sends nothing.
    // The seed of the current game as the host shared it (0 before the first one).
    [[nodiscard]] uint32_t GetSharedSeed() const { return sharedSeed_.load(); }
    [[nodiscard]] bool HasSharedSeed() const { return seedShared_.load(); }
    [[nodiscard]] bool SendSeed(uint32_t seed);
    // True once, when every connected member has passed the current round.
    [[nodiscard]] bool StepBarrier();
    bool SendFlagNotice(uint32_t slot);
    bool SendStartParameters(int32_t a, int32_t b);
    bool SendDataEvent(uint32_t slot, const uint8_t event[kDataEventSize]);
    bool SendStatus(uint32_t slot, uint8_t state, uint32_t value, uint32_t round);
    [[nodiscard]] uint8_t TakeAgreedStatus();
    [[nodiscard]] uint32_t TakeAgreedValue();
    [[nodiscard]] uint8_t PeekStatusState() const;
    [[nodiscard]] uint32_t PeekStatusValue() const;
    bool SendPieceState(uint32_t slot, const uint8_t record[kPieceStateSize]);
    [[nodiscard]] bool TakePieceState(uint32_t slot, uint8_t out[kPieceStateSize]);
    // The head piece-end record of a remote slot, for the network operate object.
    [[nodiscard]] bool TakePieceEnd(uint32_t slot, Record* out);
    // Outside the lockstep: a local piece's end (28 bytes, kind 4 in its first word) goes
    // reliably to every peer; a remote slot's next one ends that player's piece where it says.
    bool SendPieceEnd(uint32_t slot, const uint8_t record[kPieceStateSize]);
    [[nodiscard]] bool ApplyPieceState(uint32_t slot);
    void ProcessPlayerPackets(uint32_t slot);
    bool SendShortMessage(uint32_t slot, uint8_t a, uint8_t b, uint32_t round);
    [[nodiscard]] bool TakeShortMessage(uint8_t* a, bool* b, bool* c);
    void ClearShortMessages();
    // A pause another machine asked for, as the pause menu's message tells it (player index),
    // waiting for this machine's main task to open its menu; taken once (1 + player, or 0).
    void SetPendingPause(uint32_t player);
    [[nodiscard]] uint32_t TakePendingPause();
    // The host's last start-parameter record (kind 2, 22 bytes), once.
    [[nodiscard]] bool TakeRuleRecord(uint8_t out[22]);
    // The host sends the mode's start-parameter record with the exchange's sequence number;
    // true when it went out and the mode reported the record complete. Other machines answer
    // true and send nothing.
    [[nodiscard]] bool SendRuleRecord(uint8_t sequence);
    // The running mode's receiver and the developer tools' sync check (null: none).
    void SetModeReceiver(NetPlayModeReceiver* receiver);
    void SetSyncCheck(NetPlaySyncCheck* syncCheck);
    bool QueueToPeers(const uint8_t* data, uint32_t length);
    // Inserts a packet by its header's frame; the ring must hold fewer than 16 records.
    static void InsertByFrame(FrameRing* ring, const uint8_t* packet, uint32_t length);

    [[nodiscard]] uint32_t GetMode() const { return mode_; }
    [[nodiscard]] uint32_t GetCatchUpPasses() const { return catchUpPasses_; }
    [[nodiscard]] uint32_t GetStallLimit() const { return stallLimit_; }
    [[nodiscard]] uint8_t GetSlotMember(uint32_t slot) const { return slot < kMaxSlots ? slotMember_[slot] : 0; }
    [[nodiscard]] uint8_t GetLocalSlotMask() const { return localMask_; }
    [[nodiscard]] NetPlayPort* GetPort() const { return port_; }
    [[nodiscard]] uint32_t GetRingCount(uint32_t slot) const;
    [[nodiscard]] uint32_t GetQueuedCount() const { return queueCount_; }
    // Markers pushed for this machine's slots since the relay was made.
    [[nodiscard]] uint32_t GetMarkerCount() const { return markers_; }
    [[nodiscard]] uint8_t GetBarrierRound() const { return barrierRound_; }
    [[nodiscard]] uint8_t GetBarrierState() const { return barrierState_; }
    [[nodiscard]] uint16_t GetRequestMask(uint32_t slot) const { return slot < kMaxSlots ? requestMask_[slot] : 0; }

private:
    struct QueueEntry {
        uint8_t member;
        uint32_t length;
        uint8_t data[kMaxPacket];
    };

    [[nodiscard]] uint32_t LocalPlayerIndex() const;
    [[nodiscard]] uint32_t OwnMember() const;
    [[nodiscard]] uint32_t MemberCount() const;
    [[nodiscard]] uint32_t PlayerMemberCount() const;
    [[nodiscard]] bool IsPresent(uint32_t slot) const;
    [[nodiscard]] bool IsComputer(uint32_t slot) const;
    [[nodiscard]] bool IsPlayedBy(uint32_t slot, int32_t member) const;
    [[nodiscard]] uint16_t BarrierMembers() const;
    [[nodiscard]] uint32_t SlotFrame(uint32_t slot) const;
    void AssignSlotMembers();
    void ApplySeed(uint32_t seed);
    bool AnnounceBarrier(uint8_t phase);
    void ReceiveBarrierWord(uint16_t bit);
    bool SendSeedPacket(uint32_t seed);
    void KeepStatus(uint32_t slot, uint8_t state, uint32_t value, uint32_t round);
    void InsertOrTimeout(FrameRing* ring, const uint8_t* packet, uint32_t length);
    void ReceiveLocked(int32_t member, const uint8_t* packet, uint32_t length);
    void ReceiveFrameRequest(uint32_t slot, const uint8_t* packet);
    void DispatchToReceivers(int32_t member, const uint8_t* packet);
    void ApplyStartParameters(uint32_t slot, const uint8_t* packet);
    [[nodiscard]] bool TakeFromRing(FrameRing* ring, uint8_t kind, Record* out);
    [[nodiscard]] bool AcknowledgeRequests(uint32_t slot, uint32_t member);

    uint32_t mode_;
    NetPlayPort* port_;
    uint32_t catchUpPasses_ = kDefaultCatchUpPasses;
    uint32_t stallLimit_ = kDefaultStallLimit;
    uint8_t stopped_ = 0;
    uint8_t localMask_ = 0;
    std::array<QueueEntry, kSendQueueSize> sendQueue_{};
    uint32_t queueHead_ = 0;
    uint32_t queueCount_ = 0;
    std::array<FrameRing, kMaxSlots> slotRings_{};
    std::array<Record, kMaxSlots> latestPieceState_{};
    std::array<uint8_t, kMaxSlots> pieceStateFresh_{};
    uint8_t barrierRound_ = 0;
    uint8_t barrierState_ = 0;
    uint16_t ackMask_ = 0;
    uint16_t nextMask_ = 0;
    uint16_t readyMask_ = 0;
    uint16_t barrierWait_ = 0;
    // A member's first word of the round came after ours: ours goes out again.
    uint8_t barrierAnswerOwed_ = 0;
    // The host's seed goes again with its barrier words until it says it is ready.
    uint8_t seedRepeat_ = 0;
    std::array<uint16_t, kMaxSlots> requestMask_{};
    std::array<std::array<uint32_t, kMaxSlots>, kMaxSlots> requestedFrame_{};
    FrameRing shortRing_{};
    Record shortLatest_{};
    std::array<uint32_t, kMaxSlots> statusRound_{};
    std::array<uint8_t, kMaxSlots> statusState_{};
    std::array<uint32_t, kMaxSlots> statusValue_{};
    std::array<uint8_t, kMaxSlots> slotMember_{};
    uint8_t ruleRecord_[22] = {};
    uint8_t ruleRecordFresh_ = 0;
    uint32_t markers_ = 0;
    uint32_t pendingPause_ = 0;
    NetPlayModeReceiver* modeReceiver_ = nullptr;
    NetPlaySyncCheck* syncCheck_ = nullptr;
    // The relay's lock: every ring, latest record, mask and status pair is read and written
    // under it (the receive callback may run on another thread than the takers).
    mutable std::mutex lock_;
    std::atomic<uint32_t> sharedSeed_{0};
    std::atomic<bool> seedShared_{false};
    PacketGate gate_{this};
    std::unique_ptr<LockstepChannel> channel_;
};

}  // namespace Gumo
