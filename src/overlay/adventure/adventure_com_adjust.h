#pragma once
#include <cstdint>

#include "src/game/param/adventure_common_param.h"
#include "src/game/state/save_blocks.h"
#include "src/overlay/adventure/adventure_stage.h"

namespace app::adventure {

// The state the computer's level adjustment reads: the player's option, the adjustment value
// of the progress block and the stage code of the current stage.
struct ComAdjustState {
    bool optionOn = false;
    float comAdjustValue = 0.0f;
    uint16_t stageCode = 0;
};

// The computer's four levels of a stage.
struct ComLevels {
    uint8_t gumoThink = 0;
    uint8_t gumoSpeed = 0;
    uint8_t klotThink = 0;
    uint8_t klotSpeed = 0;
    bool operator==(const ComLevels&) const = default;
};

// The levels `from` moved by the adjustment value and the entry's play, continue and assist
// counts, within the limits of clamp row `clampRow` (0 to 9; outside, the nearest row).
[[nodiscard]] ComLevels ComputeAdjustedComLevels(const ComLevels& from, const AdventureStageProgress& entry,
                                                 const app::rfl::AdventureComAdjustParam& param, float comAdjustValue,
                                                 int32_t clampRow);

// What the developer display tells of a stage: its current levels moved as the stage start
// moves the base ones, with the chapter (1 to 10; outside, the nearest) picking the limits' row
// the stage code of that chapter picks.
[[nodiscard]] ComLevels PreviewComLevels(const AdventureStage& stage, const AdventureStageProgress& entry,
                                         const app::rfl::AdventureComAdjustParam& param, float comAdjustValue,
                                         int32_t chapter);

// Before a stage starts: the computer's four level fields from their base values, moved by the
// adjustment value and the stage's own play, continue and assist counts within the chapter's
// limits. Without parameters, with the option off or with the fourth star available the
// fields keep their base values.
void AdjustComLevels(AdventureStage& stage, const AdventureStageProgress& entry,
                     const app::rfl::AdventureComAdjustParam* param, const ComAdjustState& state);

// After a story result of rank 0 to 3: moves the adjustment value by the change of rank and
// stores the rank as the entry's latest. Nothing happens with the option off.
void UpdateComAdjustValue(AdventureStageProgress& entry, const app::rfl::AdventureComAdjustParam& param, bool optionOn,
                          uint8_t newRank, float& comAdjustValue);

// The entry's counters, little-endian in the 16-byte entry.
[[nodiscard]] uint16_t GetPlayCount(const AdventureStageProgress& entry);
[[nodiscard]] uint16_t GetContinueCount(const AdventureStageProgress& entry);
[[nodiscard]] uint16_t GetAssistCount(const AdventureStageProgress& entry);
void SetStageCounts(AdventureStageProgress& entry, uint16_t plays, uint16_t continues, uint16_t assists);
// The entry's best record, little-endian at bytes 4 to 7 of the entry.
[[nodiscard]] uint32_t GetStageBest(const AdventureStageProgress& entry);
void SetStageBest(AdventureStageProgress& entry, uint32_t best);

// The saved side of the adjustment: the player's option (false without options) and the
// adjustment value of the primary save's progress block (false and untouched without a save).
[[nodiscard]] bool IsSavedComAdjustOptionOn();
[[nodiscard]] bool ReadSavedComAdjustValue(float* value);
void WriteSavedComAdjustValue(float value);

}  // namespace app::adventure
