#include "src/ui/lesson/lesson_select_rules.h"

#include <array>
#include <cstdio>

namespace app::ui::lesson_select {

namespace {

constexpr std::array<Category, kCategoryCount> kLessonCategories = {{
    {"panel01", "PRM_gumogumo", true},
    {"panel02", "PRM_gumoklo", false},
    {"panel03", "PRM_klo", true},
    {"panel04", "PRM_ability", false},
}};
constexpr std::array<const char*, 4> kLessonFourButtons = {"btn01", "btn02", "btn03", "btn04"};
constexpr std::array<const char*, 3> kLessonThreeButtons = {"btn05", "btn06", "btn07"};
constexpr std::array<std::array<const char*, 4>, kCategoryCount> kLessonPopupNotes = {{
    {"lesson_popup_note00", "lesson_popup_note01", "lesson_popup_note02", "lesson_popup_note09"},
    {"lesson_popup_note03", "lesson_popup_note04", "lesson_popup_note05", ""},
    {"lesson_popup_note06", "lesson_popup_note07", "lesson_popup_note08", "lesson_popup_note11"},
    {"lesson_popup_note12", "lesson_popup_note13", "lesson_popup_note14", ""},
}};
// Word 7 of the profile holds the once-only correction's bit.
constexpr int32_t kLessonProfileWord = 7;
constexpr uint32_t kLessonRanksCorrected = 0x2000;

bool IsLessonCategory(int32_t category) { return category >= 0 && category < kCategoryCount; }

std::string LessonKeyNumbered(const char* stem, int32_t number) {
    std::array<char, 48> text{};
    std::snprintf(text.data(), text.size(), "%s%02d", stem, number);
    return text.data();
}

// Little-endian word of the profile, as the save holds it.
uint32_t LessonProfileWord(const uint8_t* profile) {
    const uint8_t* word = profile + 4 * kLessonProfileWord;
    return uint32_t{word[0]} | uint32_t{word[1]} << 8 | uint32_t{word[2]} << 16 | uint32_t{word[3]} << 24;
}

void SetLessonProfileWord(uint8_t* profile, uint32_t value) {
    uint8_t* word = profile + 4 * kLessonProfileWord;
    for (int32_t i = 0; i < 4; ++i) word[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

const Category& CategoryAt(int32_t category) {
    return kLessonCategories[static_cast<size_t>(IsLessonCategory(category) ? category : 0)];
}

int32_t ButtonCount(int32_t category) { return CategoryAt(category).fourButtons ? 4 : 3; }

const char* ButtonCast(int32_t category, int32_t button) {
    if (button < 0 || button >= ButtonCount(category)) return "";
    return CategoryAt(category).fourButtons ? kLessonFourButtons[static_cast<size_t>(button)]
                                            : kLessonThreeButtons[static_cast<size_t>(button)];
}

int32_t StepInRow(int32_t index, int32_t count, bool right) {
    if (count <= 0) return 0;
    return right ? (index + 1) % count : (index + count - 1) % count;
}

std::string CategoryNoteKey(int32_t category, bool keyboard) {
    std::string key = LessonKeyNumbered("lesson_note", IsLessonCategory(category) ? category : 0);
    if (keyboard) key += "_key";
    return key;
}

const char* PopupNoteKey(int32_t category, int32_t button) {
    if (!IsLessonCategory(category) || button < 0 || button >= kMaxButtons) return "";
    return kLessonPopupNotes[static_cast<size_t>(category)][static_cast<size_t>(button)];
}

std::string PopupTitleKey(int32_t category) {
    return LessonKeyNumbered("lesson_popup_mode", IsLessonCategory(category) ? category : 0);
}

bool CorrectRanksOnce(uint8_t* profile, uint8_t* ranks) {
    if (profile == nullptr || ranks == nullptr) return false;
    const uint32_t word = LessonProfileWord(profile);
    if ((word & kLessonRanksCorrected) != 0) return false;
    for (int32_t i = 0; i < 2 * kRanksPerSet; ++i) {
        if (ranks[i] > kTopRank) ranks[i] = 0;
    }
    SetLessonProfileWord(profile, word | kLessonRanksCorrected);
    return true;
}

bool AreTriesComplete(int32_t category, const uint8_t* ranks) {
    if (ranks == nullptr || !CategoryAt(category).fourButtons || !IsLessonCategory(category)) return false;
    const uint8_t* set = ranks + (category == 2 ? kRanksPerSet : 0);
    for (int32_t i = 0; i < kRanksPerSet; ++i) {
        if (set[i] != kTopRank) return false;
    }
    return true;
}

bool IsCategoryComplete(int32_t category, const uint8_t* levelFlags, const uint8_t* ranks) {
    if (levelFlags == nullptr || !IsLessonCategory(category)) return false;
    for (int32_t level = 0; level < kLevelsPerCategory; ++level) {
        if (levelFlags[category * kLevelsPerCategory + level] == 0) return false;
    }
    return !CategoryAt(category).fourButtons || AreTriesComplete(category, ranks);
}

}  // namespace app::ui::lesson_select
