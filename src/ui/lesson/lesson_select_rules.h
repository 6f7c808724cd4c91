#pragma once
#include <cstdint>
#include <string>

namespace app::ui::lesson_select {

// The lesson screen's four categories: blob game, mixed game, four-block game, skill battle.
inline constexpr int32_t kCategoryCount = 4;
inline constexpr int32_t kMaxButtons = 4;
inline constexpr int32_t kLevelsPerCategory = 3;
inline constexpr int32_t kTryButton = 3;
inline constexpr int32_t kRanksPerSet = 100;
inline constexpr uint8_t kTopRank = 6;

struct Category {
    const char* panelCast;  // the reference cast of "lay_panel"
    const char* pattern;
    bool fourButtons;  // the blob and four-block games add the try problems
};
[[nodiscard]] const Category& CategoryAt(int32_t category);
// The cast names of the pop-up's buttons of a category's row (btn01.. or btn05..).
[[nodiscard]] const char* ButtonCast(int32_t category, int32_t button);
[[nodiscard]] int32_t ButtonCount(int32_t category);

// Left and right wrap round within a row.
[[nodiscard]] int32_t StepInRow(int32_t index, int32_t count, bool right);

// The note of the category page: "lesson_note%02d", the keyboard's variant when the last
// device used was no pad.
[[nodiscard]] std::string CategoryNoteKey(int32_t category, bool keyboard);
// The pop-up's help line for a button; empty for the missing fourth button of a three-row.
[[nodiscard]] const char* PopupNoteKey(int32_t category, int32_t button);
[[nodiscard]] std::string PopupTitleKey(int32_t category);

// Corrects ranks above the top one to 0 in both sets, once per save (bit 0x2000 of the
// profile's eighth word remembers it); false when there was nothing to do.
bool CorrectRanksOnce(uint8_t* profile, uint8_t* ranks);
// Whether every try problem of the category's set has the top rank (only the blob and
// four-block games have try problems).
[[nodiscard]] bool AreTriesComplete(int32_t category, const uint8_t* ranks);
// The three levels cleared (and, with try problems, all of them at the top rank).
[[nodiscard]] bool IsCategoryComplete(int32_t category, const uint8_t* levelFlags, const uint8_t* ranks);

}  // namespace app::ui::lesson_select
