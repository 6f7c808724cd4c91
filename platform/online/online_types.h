#pragma once
#include <cstdint>
#include <string>

namespace platform::online {

using UserId = uint64_t;
using LobbyId = uint64_t;

inline constexpr UserId kNoUser = 0;
inline constexpr LobbyId kNoLobby = 0;

// Peer-to-peer send types: a reliable send arrives once and in order; an unreliable one
// crosses the link's losses, duplicates and delays.
enum class SendType : uint8_t { kUnreliable = 0, kReliable = 2 };

enum class LobbyType : uint8_t { kPrivate = 0, kFriendsOnly = 1, kPublic = 2, kInvisible = 3 };

// Member change flags of a lobby chat update.
enum MemberChange : uint32_t {
    kMemberEntered = 0x01,
    kMemberLeft = 0x02,
    kMemberDisconnected = 0x04,
    kMemberKicked = 0x08,
    kMemberBanned = 0x10,
};

// Lobby list filters compare lobby data values as text or numbers.
enum class FilterCompare : uint8_t { kEqual, kNotEqual, kLess, kGreater };

// A peer-to-peer payload larger than this is refused at the send.
inline constexpr uint32_t kMaxReliablePacket = 1024 * 1024;
inline constexpr uint32_t kMaxUnreliablePacket = 1200;
inline constexpr uint32_t kMaxChatMessage = 4096;
inline constexpr uint32_t kMaxLobbyValue = 8192;
inline constexpr uint32_t kMaxLobbyMembers = 250;

// One statistic of a write that sets several at once.
struct StatValue {
    std::string name;
    int32_t value = 0;
};
// The most statistics one grouped write carries.
inline constexpr uint32_t kMaxStatsPerWrite = 64;

}  // namespace platform::online
