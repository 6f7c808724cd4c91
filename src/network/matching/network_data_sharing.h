#pragma once
#include <array>
#include <cstdint>

#include "src/network/matching/matching_listener.h"

namespace app::net {

class BaseMatching;

// Gives every member of a room the same 64-byte record per player per frame, in lockstep:
// each machine writes its own record for the current frame, records travel in packets of
// several frames, and a frame becomes readable when every connected player's record for it
// has arrived; until then the shared frame stalls.
class NetworkDataSharing final : public MatchingListener {
public:
    static constexpr uint32_t kRecordSize = 64;
    static constexpr uint32_t kRingFrames = 60;
    static constexpr uint32_t kMaxPlayers = 8;
    static constexpr uint32_t kMaxFramesPerPacket = 5;
    static constexpr uint32_t kSendBufferSize = 4 + kMaxFramesPerPacket * kRecordSize;
    static constexpr uint32_t kRepeatFrames = 60;
    static constexpr uint32_t kNotStarted = 0xFFFFFFFFu;
    enum State : uint32_t { kIdle = 0, kStarting = 1, kHandshaking = 2, kRunning = 4, kStopping = 5 };
    enum Flag : uint32_t { kRunningBit = 1, kHeldBit = 2, kStalledBit = 4, kTakenBit = 8 };
    using MaskSource = uint8_t (*)(void* context);

    explicit NetworkDataSharing(BaseMatching* owner) : owner_(owner) {}

    // Where the connected player mask comes from; the network manager's when not set.
    void SetMaskSource(MaskSource source, void* context) {
        maskSource_ = source;
        maskContext_ = context;
    }

    void Start(uint8_t maxMembers, uint8_t maxPlayers, uint8_t playerCount, uint8_t spectatorCount);
    void Update();
    // One envelope message of types 1 to 4 from the member with this player number.
    void OnMessage(int32_t sender, const uint8_t* message, uint32_t length);

    [[nodiscard]] uint8_t* GetLocalShareData();
    [[nodiscard]] const uint8_t* GetPlayerShareData(int32_t player) const;
    [[nodiscard]] const uint8_t* GetShareData(int32_t player, uint32_t frameCounter) const;
    [[nodiscard]] bool IsShareFlowing() const { return !IsShareRunning() || (flags_ & kStalledBit) == 0; }
    [[nodiscard]] bool IsShareRunning() const { return (flags_ & kRunningBit) != 0; }
    [[nodiscard]] uint32_t GetShareFrameCounter() const;
    [[nodiscard]] bool AgreeShareValue(uint8_t value);
    void Stop() { state_ = kStopping; }
    void Hold() { flags_ |= kHeldBit; }
    void Release() { flags_ &= ~kHeldBit; }
    void ClearLocalShareData();
    void OnMembersChanged() override;

    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] uint32_t GetFramesPerPacket() const { return framesPerPacket_; }

private:
    struct Outgoing {
        uint8_t records[kMaxFramesPerPacket][kRecordSize];
        uint16_t count;  // records taken so far minus one
        uint16_t used;   // bytes that matter in each record
        uint16_t flags;  // bit 0 all equal, bit 1 all equal to the previous packet's last
    };

    [[nodiscard]] uint8_t ConnectedMask() const;
    [[nodiscard]] int32_t OwnPlayer() const;
    [[nodiscard]] bool ErrorPending() const;
    void Initialise(uint8_t maxMembers);
    void UpdateHandshake();
    void UpdateRunning();
    void SendStep(int32_t own);
    void SendPacket(const Outgoing& packet);
    void SendHandshake(int32_t player, bool answerRequested);
    void WriteFrames(int32_t player, const uint8_t* records, uint32_t count, uint32_t stride, uint32_t length);
    void RefreshConnected();
    [[nodiscard]] uint8_t* Slot(uint32_t frame, int32_t player) {
        return ring_[frame % kRingFrames][static_cast<uint32_t>(player)];
    }

    BaseMatching* owner_;
    MaskSource maskSource_ = nullptr;
    void* maskContext_ = nullptr;
    uint32_t state_ = kIdle;
    std::array<Outgoing, 2> outgoing_{};
    uint32_t currentIndex_ = 0;
    uint32_t framesPerPacket_ = 1;
    uint32_t readFrame_ = 0;
    std::array<uint32_t, kMaxPlayers> frameCounters_{};
    std::array<uint32_t, kMaxPlayers> lastWritten_{};
    std::array<uint32_t, kMaxPlayers> nextWrite_{};
    uint8_t ring_[kRingFrames][kMaxPlayers][kRecordSize] = {};
    std::array<uint8_t, kRingFrames> received_{};
    uint32_t flags_ = 0;
    uint32_t handshakeTimer_ = 0;
    uint32_t memberTimer_ = 0;
    std::array<uint8_t, 4> startParameters_{};
    uint8_t acknowledgedMask_ = 0;
    uint8_t connectedMask_ = 0;
    uint8_t ownBit_ = 0;
    uint8_t sendBuffer_[kSendBufferSize] = {};
    uint8_t agreedValue_ = 0;
    uint8_t agreementPending_ = 0;
};

}  // namespace app::net
