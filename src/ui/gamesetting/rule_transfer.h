#pragma once
#include <array>
#include <cstdint>

#include "src/ui/gamesetting/game_settings_catalogue.h"

// How the settings screen's nine values come from and go back into the game modes' rule
// records, and how those records return to their defaults.
namespace app::ui::PreGameSetting {

using SettingValueArray = std::array<uint16_t, kSetSlotCount>;

// What the transfer needs to know of the screen and the match.
struct TransferContext {
    uint8_t setId = kNoSet;
    const SettingSet* items = nullptr;  // the working copy, with its extra switches
    int32_t gameKind = 0;
    int32_t playContext = 0;
    uint32_t playerCount = 0;
};

// Slots whose set has no record (or none at all) keep their values, except that the preset
// sets read their items' preset values.
void LoadSettingValues(const TransferContext& context, SettingValueArray* values);
// The mirror of the load; the preset sets store nothing.
void StoreSettingValues(const TransferContext& context, const SettingValueArray& values);
// The records of the set (or of the game kind) back to their defaults, then a load.
void ResetSettingValues(const TransferContext& context, SettingValueArray* values);
// The blob-versus-four-block record as the mixed versus set expects it on entry, then a load.
void PrepareMixedVersusRecord(const TransferContext& context, SettingValueArray* values);

}  // namespace app::ui::PreGameSetting
