#include "src/ui/lesson/lesson_guide_rules.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace app::ui::lesson_guide {

namespace {

constexpr std::array<const char*, 4> kLessonPlatformWords = {"pad_alt", "gp", "pad_round", "pad_round2"};
constexpr std::array<std::array<int32_t, 4>, 4> kLessonFaceButtonOrder = {{
    {0, 1, 2, 3},
    {1, 0, 3, 2},
    {0, 1, 2, 3},
    {0, 1, 2, 3},
}};
constexpr std::array<const char*, 4> kLessonFaceButtonPatterns = {"PRM_A", "PRM_B", "PRM_Y", "PRM_X"};
constexpr std::string_view kLessonKeyboardSuffix = "_key";

// The guide texts that name keys: their keyboard variants end in "_key".
constexpr std::array<std::string_view, 46> kLessonKeyedGuides = {
    "gumo_basic16",     "gumo_basic18",     "gumo_basic19",     "gumo_basic21",     "gumo_basic27",
    "gumo_advanced04",  "gumo_advanced07",  "gumo_advanced38",  "mix_basic12",      "mix_basic13",
    "mix_basic14",      "mix_basic15",      "mix_basic17",      "mix_basic18",      "mix_basic26",
    "mix_advanced04",   "mix_advanced13",   "mix_advanced16",   "klot_basic07",     "klot_basic08",
    "klot_basic09",     "klot_basic10",     "klot_basic11",     "klot_basic15",     "klot_basic16",
    "klot_basic17",     "klot_basic18",     "klot_advanced04",  "klot_advanced07",  "klot_advanced09",
    "skill_basic13",    "skill_basic14",    "skill_basic15",    "skill_basic16",    "skill_basic18",
    "skill_basic19",    "skill_basic20",    "skill_basic27",    "skill_basic28",    "skill_basic35",
    "skill_basic40",    "skill_advanced04", "skill_advanced07", "skill_advanced20", "skill_advanced22",
    "skill_advanced29",
};

constexpr std::array<const char*, 4> kLessonCategoryTitles = {"gumo_title", "mix_title", "klot_title", "skill_title"};

// The try problems' guide texts and difficulties, blob and four-block.
using TryTable = std::array<uint8_t, kTryProblemCount>;
constexpr TryTable kBlobTryGuides = {
    0, 1, 2, 3, 4, 5, 7, 8, 9, 9, 10, 11, 12, 13, 14, 15, 16, 17, 17, 18,
    19, 20, 21, 22, 23, 24, 25, 25, 26, 27, 28, 29, 30, 31, 32, 33, 33, 34, 35, 36,
    37, 38, 39, 40, 41, 41, 42, 43, 44, 45, 46, 47, 48, 49, 49, 50, 51, 52, 53, 54,
    55, 56, 57, 57, 58, 59, 60, 61, 62, 63, 64, 65, 65, 66, 67, 68, 69, 70, 71, 72,
    73, 73, 74, 75, 76, 77, 78, 79, 80, 81, 81, 82, 83, 84, 85, 86, 87, 88, 89, 89,
};
constexpr TryTable kBlockTryGuides = {
    0, 1, 2, 3, 4, 5, 6, 7, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16, 17,
    18, 19, 20, 21, 22, 23, 24, 24, 25, 26, 27, 28, 29, 30, 31, 32, 32, 33, 34, 35,
    36, 37, 38, 39, 40, 40, 41, 42, 43, 44, 45, 46, 47, 48, 48, 49, 50, 51, 52, 53,
    54, 55, 56, 56, 57, 58, 59, 60, 61, 62, 63, 64, 64, 65, 66, 67, 68, 69, 70, 71,
    72, 72, 73, 74, 75, 76, 77, 78, 79, 80, 80, 81, 82, 83, 84, 85, 86, 87, 88, 88,
};
constexpr TryTable kBlobTryDifficulties = {
    0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0,
    1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 1, 1, 0,
    2, 1, 0, 1, 1, 2, 1, 1, 0, 1, 2, 0, 1, 1, 0, 2, 1, 0, 1, 1,
    2, 1, 1, 0, 1, 2, 0, 1, 1, 0, 2, 2, 1, 2, 2, 2, 2, 2, 1, 2,
    2, 1, 2, 2, 1, 2, 2, 1, 2, 2, 2, 2, 2, 1, 2, 2, 1, 2, 2, 1,
};
constexpr TryTable kBlockTryDifficulties = {
    0, 0, 0, 1, 0, 0, 0, 0, 1, 2, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0,
    1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 1, 1, 0,
    2, 1, 0, 1, 1, 2, 1, 1, 0, 1, 2, 0, 1, 1, 0, 2, 1, 0, 1, 1,
    2, 1, 1, 0, 1, 2, 0, 1, 1, 0, 2, 2, 1, 2, 2, 2, 2, 2, 1, 2,
    2, 1, 2, 2, 1, 2, 2, 1, 2, 2, 2, 2, 2, 1, 2, 2, 1, 2, 2, 1,
};

uint8_t TryEntry(const TryTable& blob, const TryTable& block, int32_t category, int32_t problem) {
    if (problem < 0 || problem >= kTryProblemCount) return 0;
    if (category == 0) return blob[static_cast<size_t>(problem)];
    if (category == 2) return block[static_cast<size_t>(problem)];
    return 0;
}

bool IsLessonKeyedGuide(std::string_view key) {
    return std::find(kLessonKeyedGuides.begin(), kLessonKeyedGuides.end(), key) != kLessonKeyedGuides.end();
}

std::string LessonIngameKey(const char* format, int32_t value) {
    std::array<char, 48> text{};
    std::snprintf(text.data(), text.size(), format, value);
    return text.data();
}

}  // namespace

const char* PlatformWord(int32_t platform) {
    return platform >= 0 && platform < 4 ? kLessonPlatformWords[static_cast<size_t>(platform)] : "gp";
}

int32_t FaceButtonLayer(int32_t platform, int32_t button) {
    if (platform < 0 || platform >= 4 || button < 0 || button >= 4) return -1;
    const auto& order = kLessonFaceButtonOrder[static_cast<size_t>(platform)];
    for (int32_t layer = 0; layer < 4; ++layer) {
        if (order[static_cast<size_t>(layer)] == button) return layer;
    }
    return -1;
}

const char* FaceButtonPattern(int32_t platform, int32_t layer) {
    if (platform < 0 || platform >= 4 || layer < 0 || layer >= 4) return "";
    return kLessonFaceButtonPatterns[static_cast<size_t>(
        kLessonFaceButtonOrder[static_cast<size_t>(platform)][static_cast<size_t>(layer)])];
}

std::string KeyForDevice(std::string_view key, bool keyboard) {
    if (keyboard) return IsLessonKeyedGuide(key) ? std::string(key) + std::string(kLessonKeyboardSuffix) : std::string(key);
    if (key.ends_with(kLessonKeyboardSuffix)) {
        const std::string_view plain = key.substr(0, key.size() - kLessonKeyboardSuffix.size());
        if (IsLessonKeyedGuide(plain)) return std::string(plain);
    }
    return std::string(key);
}

GuideLook DirectionGuide(int32_t direction) {
    switch (direction) {
        case 0: return {"PRM_r", "move_r", {"keyboard_arrow_r"}};
        case 1: return {"PRM_l", "move_l", {"keyboard_arrow_l"}};
        case 2: return {"PRM_t", "click_l", {"keyboard_l1"}};
        case 3: return {"PRM_b", "click_l", {"keyboard_arrow_down", "keyboard_s7"}};
        default: return {};
    }
}

GuideLook ClickGuide(int32_t button) {
    switch (button) {
        case 0: return {"", "", {"keyboard_s4", "keyboard_m2"}};
        case 1: return {"", "click_r", {"keyboard_arrow_up", "keyboard_s5"}};
        case 2: return {"", "", {"keyboard_s2"}};
        case 3: return {"", "", {"keyboard_s1"}};
        default: return {};
    }
}

const char* ArrowAnimation(int32_t direction) {
    switch (direction) {
        case 0: return "loop_up";
        case 1: return "loop_down";
        case 2: return "loop_left";
        case 3: return "loop_right";
        default: return "";
    }
}

ArrowPlace ArrowPlaceOf(float x, float y) { return {x - 960.0f, y - 540.0f}; }

uint8_t TryGuideIndex(int32_t category, int32_t problem) {
    return TryEntry(kBlobTryGuides, kBlockTryGuides, category, problem);
}

uint8_t TryDifficulty(int32_t category, int32_t problem) {
    return TryEntry(kBlobTryDifficulties, kBlockTryDifficulties, category, problem);
}

const char* CategoryTitleKey(int32_t category) {
    return category >= 0 && category < 4 ? kLessonCategoryTitles[static_cast<size_t>(category)] : "";
}

TryWindowTexts TryWindowFor(int32_t category, int32_t problem, uint8_t guideIndex, uint8_t difficulty) {
    TryWindowTexts texts;
    texts.number = LessonIngameKey("%03d", problem + 1);
    if (category != 0 && category != 2) return texts;
    const bool blob = category == 0;
    texts.title = CategoryTitleKey(category);
    texts.guide = LessonIngameKey(blob ? "gumo_ingame_guide%02d" : "klotan_ingame_guide%02d", guideIndex);
    texts.problemTitle = LessonIngameKey(blob ? "gumo_problem_title%02d" : "klotan_problem_title%02d", problem);
    texts.litLevels = difficulty + 1;
    return texts;
}

}  // namespace app::ui::lesson_guide
