#include "src/network/league/league_save.h"

#include <cstring>

#include "src/game/state/game_state.h"

namespace app::net {

LeagueBlock ReadSavedLeagueBlock() {
    LeagueBlock block{};
    const auto* bytes = reinterpret_cast<const uint8_t*>(GetPrimarySaveSecond());
    std::memcpy(&block, bytes + kLeagueBlockOffset, sizeof block);
    return block;
}

void StoreLeagueBlock(const LeagueBlock& block) {
    auto* bytes = reinterpret_cast<uint8_t*>(GetPrimarySaveSecond());
    std::memcpy(bytes + kLeagueBlockOffset, &block, sizeof block);
}

namespace {
// Registered once by the program at start-up, like the other hooks of the legacy layer.
thread_local const NetworkSaveWriter* tNetworkSaveWriter = nullptr;
}  // namespace

void RegisterNetworkSaveWriter(const NetworkSaveWriter* writer) { tNetworkSaveWriter = writer; }

bool WriteNetworkSave() {
    const NetworkSaveWriter* writer = tNetworkSaveWriter;
    return writer != nullptr && writer->write != nullptr && writer->write(writer->context);
}

bool IsNetworkSaveWriting() {
    const NetworkSaveWriter* writer = tNetworkSaveWriter;
    return writer != nullptr && writer->isWriting != nullptr && writer->isWriting(writer->context);
}

int32_t GetMatchLeagueRuleIndex() {
    const int32_t rule = GameState::Get().matchSettings.leagueKind;
    return rule >= 0 && rule < kLeagueRuleCount ? rule : 0;
}

}  // namespace app::net
