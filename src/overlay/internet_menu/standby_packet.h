#pragma once
#include <cstddef>
#include <cstdint>

namespace app::ui {

// The club standby room's own record between its members, carried as a game-data message:
// two words in the sender's order (byte 12 says whether the receiver may read them as they
// are, else they are big-endian) and a few flag bytes.
struct StandbyPacket {
    static constexpr uint32_t kSize = 16;
    static constexpr uint8_t kNativeOrder = 1;
    static constexpr uint8_t kFlagSet = 1;

    int32_t kind;
    int32_t value;
    uint8_t reserved8;
    // Member state only: 1 hides the sender's ready mark, anything else shows it.
    uint8_t readyMarkHidden;
    // Member state only: 1 hides the sender's league type icon, anything else shows it.
    uint8_t typeIconHidden;
    uint8_t reserved11;
    uint8_t byteOrder;
    // A ping's answer rather than its request.
    uint8_t reply;
    uint8_t reserved14[2];
};
static_assert(sizeof(StandbyPacket) == StandbyPacket::kSize);
static_assert(offsetof(StandbyPacket, kind) == 0);
static_assert(offsetof(StandbyPacket, value) == 4);
static_assert(offsetof(StandbyPacket, readyMarkHidden) == 9);
static_assert(offsetof(StandbyPacket, typeIconHidden) == 10);
static_assert(offsetof(StandbyPacket, byteOrder) == 12);
static_assert(offsetof(StandbyPacket, reply) == 13);

// What a record asks of the room.
enum class StandbyPacketKind : int32_t {
    kMemberState = -1,
    kGreeting = 0,
    kKeepAlive = 1,
    kKeepAliveOn = 2,
    kKeepAliveOff = 3,
    kPing = 4,
};

// A record as this machine sends it: its words in our order, marked so.
[[nodiscard]] StandbyPacket MakeStandbyPacket(StandbyPacketKind kind, int32_t value);
// Reads a received record: false, and nothing written, unless it is exactly one record of a
// known kind. Words sent big-endian are put into our order.
[[nodiscard]] bool ReadStandbyPacket(const uint8_t* bytes, uint32_t length, StandbyPacket* out);
// The record's bytes as they go out.
void WriteStandbyPacket(const StandbyPacket& packet, uint8_t (&bytes)[StandbyPacket::kSize]);

}  // namespace app::ui
