#pragma once
#include <cstdint>

#include "src/network/league/league_records.h"

// The league block and the counters of the network save block of the primary user, and the
// block's writes, as the online objects use them.
namespace app::net {

inline constexpr uint32_t kNetworkSaveBlock = 1;
inline constexpr uint32_t kLeagueBlockOffset = 88;

[[nodiscard]] LeagueBlock ReadSavedLeagueBlock();
void StoreLeagueBlock(const LeagueBlock& block);
// The save image sits above the online layer: the program registers the writer of the
// network save block. Without one nothing is written and no write is ever running.
struct NetworkSaveWriter {
    bool (*write)(void* context) = nullptr;
    bool (*isWriting)(void* context) = nullptr;
    void* context = nullptr;
};
// The writer must outlive its use; null clears it.
void RegisterNetworkSaveWriter(const NetworkSaveWriter* writer);

// Starts writing the network save block; false when the write was refused at once.
bool WriteNetworkSave();
// True while a save write is still running.
[[nodiscard]] bool IsNetworkSaveWriting();
// The match settings' league rule: word 3, -1 read as 0, anything past the rules as 0.
[[nodiscard]] int32_t GetMatchLeagueRuleIndex();

}  // namespace app::net
