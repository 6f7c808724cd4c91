#pragma once
#include <cstdint>
#include <memory>

namespace Gumo {

// The sequenced reliable channel that carries the players' operation bytes, as the relay
// drives it. The online layer implements it; the relay owns it.
class LockstepChannel {
public:
    // Where the channel's packets go out: the relay's packet gate.
    class Gate {
    public:
        virtual ~Gate() = default;
        virtual bool Send(uint8_t sourceSlot, uint8_t targetSlot, const uint8_t* bytes, uint32_t length) = 0;
        [[nodiscard]] virtual uint32_t GetMaxPayload() const = 0;
    };

    struct Config {
        uint16_t recordSize = 1;
        uint16_t window = 240;
        uint8_t slotCount = 8;
        uint8_t localMask = 0;
        uint8_t sendInterval = 2;
    };

    virtual ~LockstepChannel() = default;
    // The member that plays each slot: the channel takes a slot's records only from it.
    virtual void SetSlotMember(uint8_t slot, uint8_t member) = 0;
    [[nodiscard]] virtual bool Setup(const Config& config, Gate* gate) = 0;
    virtual void Reset() = 0;
    virtual void Push(uint8_t slot, uint8_t record) = 0;
    // Sends what is due (the relay's step, once per frame).
    virtual void SendPending() = 0;
    // The next flush sends without waiting for the interval.
    virtual void SetSendNow() = 0;
    [[nodiscard]] virtual bool Pop(uint8_t slot, uint8_t* record) = 0;
    [[nodiscard]] virtual bool HasRecord(uint8_t slot) const = 0;
    [[nodiscard]] virtual uint32_t GetUnconfirmedCount(uint8_t slot) const = 0;
    // A channel packet that arrived from a member; false when it was refused.
    virtual bool Receive(const uint8_t* packet, uint32_t length, int32_t senderMember) = 0;
};

// What the online match relay needs of the online layer: the room's matching object, the
// network manager's time-out report and game-packet delivery, and a channel. The online
// layer fills it; tests give their own. Members are numbered 0..7, the same numbers as the
// players they play.
class NetPlayPort {
public:
    using PacketReceiver = void (*)(void* context, int32_t member, const uint8_t* bytes, uint32_t length);

    virtual ~NetPlayPort() = default;

    // The network manager runs an internet session (its game packets come through the
    // receiver below), and the mode word it runs in (1 internet).
    [[nodiscard]] virtual bool IsInternetSession() const = 0;
    [[nodiscard]] virtual bool IsSessionActive() const { return IsInternetSession(); }
    [[nodiscard]] virtual uint32_t GetNetworkMode() const { return IsInternetSession() ? 1u : 0u; }
    // Every game packet of the room, on the thread that updates the network; null stops.
    virtual void SetGamePacketReceiver(PacketReceiver receiver, void* context) = 0;
    // A lost or silent peer: the session ends with a time-out.
    virtual void NotifyTimeout() = 0;
    // A bit per connected member.
    [[nodiscard]] virtual uint8_t GetConnectedMask() const = 0;

    // The room's matching object.
    [[nodiscard]] virtual bool IsHost() const = 0;
    [[nodiscard]] virtual int32_t GetHostMember() const = 0;
    // Members that play, and the second (player) count the status takers run over.
    [[nodiscard]] virtual uint32_t GetMemberCount() const = 0;
    [[nodiscard]] virtual uint32_t GetPlayerMemberCount() const { return GetMemberCount(); }
    // Each machine plays only its own seats and shows the others' pieces from their piece
    // records, instead of the lockstep (the relay then runs in its mirrored mode, 2).
    [[nodiscard]] virtual bool IsMirroredPlay() const { return false; }
    // How well the connection carries the match, a small number from 0 up (the link-level
    // icon's cell); a layer that does not measure it answers 0.
    [[nodiscard]] virtual uint32_t GetLinkLevel() const { return 0; }
    // The matching object relays for spectators.
    [[nodiscard]] virtual bool IsSpectatorRelay() const { return false; }
    // The per-frame data sharing runs (the match sequence waits for it before seeding).
    [[nodiscard]] virtual bool IsShareRunning() const { return true; }
    // The matching object's notice operation (0 none, 1 play begins).
    virtual void Notice(uint32_t /*value*/) {}
    // The data-sharing flag bit 2: play has begun.
    virtual void MarkPlayBegun() {}
    [[nodiscard]] virtual bool IsMatchingRunning() const { return false; }
    virtual void StopMatching() {}
    // Sends are game data of the matching object's envelope. Reliable sends answer false when
    // they cannot send now.
    virtual bool SendReliable(int32_t member, const uint8_t* bytes, uint32_t length) = 0;
    virtual bool SendUnreliable(int32_t member, const uint8_t* bytes, uint32_t length) = 0;
    virtual bool SendToAll(const uint8_t* bytes, uint32_t length) = 0;
    virtual bool SendToAllAndSpectators(const uint8_t* bytes, uint32_t length) { return SendToAll(bytes, length); }

    // The network's update of the frame (the matching object and its callbacks), run before
    // the match steps by whoever drives the frame.
    virtual void Update() {}
    // A new channel for the relay to own.
    [[nodiscard]] virtual std::unique_ptr<LockstepChannel> CreateChannel() = 0;
};

}  // namespace Gumo
