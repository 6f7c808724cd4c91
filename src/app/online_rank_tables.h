#pragma once
#include <cstdint>

namespace app {

// The online screens' number-to-class tables that the online services read through their
// registration hooks: the rank row of a rating, and the degree (class) of a player's
// spectator count and matches without spectators.
[[nodiscard]] uint8_t GetRankIndex(uint16_t rating);
[[nodiscard]] uint8_t GetDegreeId(uint32_t popularity, uint32_t matchesWithoutSpectators);

// Hands both to the online services (on the calling thread), and takes them back.
void RegisterOnlineRankTables();
void UnregisterOnlineRankTables();

}  // namespace app
