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
