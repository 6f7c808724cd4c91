#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/internet_menu/standby_packet.h"

namespace app::ui {

// What the club standby's records reach: the room's panels, the matching object that
// carries the records, and this machine's clock and frame rate.
class ClubStandbyPacketHost {
public:
    virtual ~ClubStandbyPacketHost() = default;

    // A player number that holds one of the room's player seats (not a spectator's).
    [[nodiscard]] virtual bool IsPlayerSlot(int32_t playerNo) const = 0;
    // The seat's panel plays an animation that a member-state record must not disturb.
    [[nodiscard]] virtual bool IsPanelBusy(int32_t playerNo) const = 0;
    [[nodiscard]] virtual bool IsReadyMarkShown(int32_t playerNo) const = 0;
    virtual void SetReadyMark(int32_t playerNo, bool shown) = 0;
    [[nodiscard]] virtual bool IsTypeIconShown(int32_t playerNo) const = 0;
    virtual void SetTypeIconShown(int32_t playerNo, bool shown) = 0;
    // The greeting the seat's panel shows, -1 for none.
    [[nodiscard]] virtual int32_t GetPanelGreeting(int32_t playerNo) const = 0;
    // A player's greeting on its panel (marking the panel as greeting), a spectator's cheer.
    virtual void ShowPanelGreeting(int32_t playerNo, int32_t greeting) = 0;
    virtual void ShowSpectatorCheer(int32_t playerNo, int32_t cheer) = 0;

    virtual void SendReliable(int32_t playerNo, const StandbyPacket& packet) = 0;
    virtual void SendReliableToAll(const StandbyPacket& packet) = 0;
    virtual void SendUnreliableToAllWithSpectators(const StandbyPacket& packet) = 0;

    // Microseconds of this machine's clock, wrapping in 32 bits; only differences are used.
    [[nodiscard]] virtual uint32_t NowMicroseconds() const = 0;
    // The connection's own allowance a ping's answer takes off, in microseconds.
    [[nodiscard]] virtual int32_t GetRoundTripOffset() const = 0;
    // The average time of a frame in milliseconds (0 before one was measured).
    [[nodiscard]] virtual float GetAverageFrameTime() const = 0;
};

// The club standby's records: greetings and cheers, the keep-alive, and the pings whose
// round trips drive the members' latency icons and the room's minimum connection level. A
// record is taken only when it is exactly one record of a known kind from a player number
// of the room (0 to 7); anything else is refused and changes nothing.
class ClubStandbyPackets {
public:
    static constexpr int32_t kPlayerNumbers = 8;
    static constexpr uint32_t kRingSize = 10;
    // Of the samples averaged (ring positions 1 to 9), how many must have come in.
    static constexpr uint32_t kSamplesNeeded = 8;
    static constexpr int32_t kGreetingCount = 155;
    static constexpr uint32_t kPingInterval = 10;
    static constexpr uint32_t kKeepAliveInterval = 11;
    static constexpr int32_t kHostPlayerNo = 0;
    // Frames in a row a guest may stay below the room's minimum level.
    static constexpr uint32_t kPoorConnectionLimit = 100;
    enum class KeepAlive : uint8_t { kNone = 0, kAsked = 1, kEnded = 2 };

    explicit ClubStandbyPackets(ClubStandbyPacketHost* host) : host_(host) {}

    // One received record; true when it was taken.
    bool OnStandbyPacket(int32_t sender, const uint8_t* bytes, uint32_t length);
    // The chosen greeting or cheer (from 0) to every other player.
    void SendGreeting(int32_t greeting);
    // A ping request to every player number but ours, on the frames it is due.
    void SendPingRequests(int32_t localPlayerNo, uint32_t frameCounter);
    // The keep-alive to every member and spectator, and to ourselves as they receive it.
    void BroadcastKeepAlive(int32_t localPlayerNo);

    // While the room leaves or starts its match, only records with a greeting count, and
    // pings and keep-alives are neither answered nor counted.
    void SetLeavingOrStarting(bool on) { leavingOrStarting_ = on; }
    [[nodiscard]] KeepAlive GetKeepAlive() const { return keepAlive_; }

    // The average of a member's answered pings in microseconds; 0 until enough came in.
    [[nodiscard]] uint32_t GetAverageRoundTrip(int32_t playerNo) const;
    void ClearRoundTrips(int32_t playerNo);
    void ClearAllRoundTrips();
    [[nodiscard]] int32_t GetFrameRateCompensation() const;

    // The allowance a slow machine adds to its answers, by its frame time in milliseconds.
    [[nodiscard]] static int32_t FrameRateCompensation(float averageFrameTime);
    // The latency icon's level for a round trip in microseconds: 4 best, 1 worst, 0 none.
    [[nodiscard]] static int32_t SignalLevel(uint32_t roundTrip);
    // The lowest level a room's flags let a guest stay at (bits 4 and 5); 0 for none.
    [[nodiscard]] static int32_t MinimumSignalLevel(uint8_t roomFlags);

    // One frame of a guest's test of its connection to the host (player 0) against the
    // minimum level the room's flags ask for. Nothing is tested while the room asks for none
    // or the host's round trip is not known yet; a frame below the minimum counts, any other
    // frame starts the count again. True on the frame the count passes kPoorConnectionLimit:
    // the connection has failed (and the count starts again).
    bool StepMinimumConnection(uint8_t roomFlags);
    [[nodiscard]] uint32_t GetPoorConnectionFrames() const { return poorConnectionFrames_; }

private:
    void TakeGreeting(int32_t sender, int32_t value);
    void TakeMemberState(int32_t sender, const StandbyPacket& packet);
    void TakePing(int32_t sender, const StandbyPacket& packet);

    struct Ring {
        std::array<uint32_t, kRingSize> samples{};
        uint32_t position = 0;
    };

    ClubStandbyPacketHost* host_;
    std::array<Ring, kPlayerNumbers> rings_{};
    KeepAlive keepAlive_ = KeepAlive::kNone;
    bool leavingOrStarting_ = false;
    uint32_t poorConnectionFrames_ = 0;
};

}  // namespace app::ui
