#pragma once
#include <cstdint>
#include <vector>

#include "src/overlay/adventure/adventure_stage.h"
#include "src/ui/adventure/ui_adventure_shortcut.h"

namespace app::adventure {

// The area slot the story's screens number an area's elements by (areas 3 and 4 swap).
[[nodiscard]] int32_t GetAreaSlot(int32_t area);
// The area a stage lies in: its chapter's area (0 without stage parameters).
[[nodiscard]] int32_t GetStageArea(const AdventureBook& book, int32_t chapter);

// The stage list's items from the parameters and the progress: a stage missing from the data
// is hidden, a closed one disabled, an opened one never chosen nor cleared is new; chapter 9
// stays hidden until the last normal stage of chapter 7 is cleared.
[[nodiscard]] std::vector<app::ui::UIAdventureShortcut::Item> BuildShortcutItems(AdventureBook& book);
// The item the list opens at: the session's current stage.
[[nodiscard]] int32_t FindShortcutStartItem(AdventureBook& book);
// Makes the item's stage the session's current stage; false for an item without a stage.
bool ChooseShortcutItem(AdventureBook& book, int32_t item);

}  // namespace app::adventure
