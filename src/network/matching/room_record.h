#pragma once
#include <cstdint>

#include "src/network/matching/base_matching.h"

namespace app::net {

// The room record a host publishes as "roominfo" (424 bytes). Only the fields the online
// layer reads or writes are named; the room-making screens own the rest.
struct RoomRecord {
    uint8_t bytes[424];
};
static_assert(sizeof(RoomRecord) == 424);

namespace room {
inline constexpr uint32_t kHostName = 0;        // 18 UTF-16 units
inline constexpr uint32_t kRule = 40;
inline constexpr uint32_t kMaxPlayers = 41;
inline constexpr uint32_t kPlayers = 42;
inline constexpr uint32_t kMaxSpectators = 43;  // 0: no spectator seats
inline constexpr uint32_t kSpectators = 44;
inline constexpr uint32_t kTag = 46;
inline constexpr uint32_t kPrivate = 52;
inline constexpr uint32_t kRegion = 84;         // i16
inline constexpr uint32_t kByteOrder = 88;      // 1: the multi-byte fields are little-endian
inline constexpr uint32_t kDistanceClass = 92;  // u32, filled when a found room is read
inline constexpr uint32_t kPublishedPlayers = 96;
inline constexpr uint32_t kHostPlayerNo = 97;
inline constexpr uint32_t kWinner = 98;
inline constexpr uint32_t kFoundByFriend = 99;
inline constexpr uint32_t kUserRecords = 104;   // 4 x 80
inline constexpr uint32_t kUserRecordPlaces = 4;
}  // namespace room

namespace user {
inline constexpr uint32_t kName = 0;  // 18 UTF-16 units
inline constexpr uint32_t kNameUnits = 18;
inline constexpr uint32_t kSpectator = 68;
}  // namespace user

// The numbering record a host publishes as "playerno" (136 bytes).
struct NumberingRecord {
    uint8_t bytes[136];
};
static_assert(sizeof(NumberingRecord) == 136);

// The lobby chat message that sends a member away (24 bytes).
struct KickMessage {
    uint8_t bytes[24];
};
static_assert(sizeof(KickMessage) == 24);

}  // namespace app::net
