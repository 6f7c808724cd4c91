#pragma once
#include <cstdint>

namespace Gumo {

// Where the relay hands the packets that belong to the game modes: the host's start-parameter
// record, the big-bang mode's per-player flags and the skill-battle events. The modes sit
// above the match core, so the running mode registers one of these with the relay
// (`NetPlay::SetModeReceiver`); without one the packets are dropped after their checks.
// Calls come on the thread that updates the network, outside the relay's lock, so a receiver
// may call back into the relay.
class NetPlayModeReceiver {
public:
    static constexpr uint32_t kRecordSize = 22;
    static constexpr uint32_t kEventSize = 12;

    virtual ~NetPlayModeReceiver() = default;

    // The host's side of the exchange: fills the 22-byte record (type, sequence, the mode's 20
    // bytes) and answers whether it is complete.
    [[nodiscard]] virtual bool FillStartRecord(uint8_t /*record*/[kRecordSize]) { return true; }
    // A guest takes the host's record: byte 0 is 0, byte 1 the exchange sequence, 2..21 the
    // mode's fields.
    virtual void ApplyStartRecord(const uint8_t /*record*/[kRecordSize]) {}
    // The big-bang mode's flag of a player (slots 0..3) is cleared.
    virtual void ClearPlayerFlag(uint32_t /*slot*/) {}
    // A skill-battle event of another machine's slot: {u8 type, 3 zero bytes, i32 value1,
    // i32 value2}.
    virtual void OnDataEvent(uint32_t /*slot*/, const uint8_t /*event*/[kEventSize]) {}
};

// The developer tools' network sync check: takes a received sync-check packet whole (its
// header and the three values at 4, 8 and 12).
class NetPlaySyncCheck {
public:
    static constexpr uint32_t kPacketSize = 16;

    virtual ~NetPlaySyncCheck() = default;
    virtual void TakeSyncCheck(int32_t member, const uint8_t packet[kPacketSize]) = 0;
};

}  // namespace Gumo
