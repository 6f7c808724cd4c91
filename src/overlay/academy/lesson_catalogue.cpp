#include "src/overlay/academy/lesson_catalogue.h"

#include <array>
#include <cstdio>

#include "src/overlay/academy/guide_grid.h"
#include "src/overlay/academy/lesson_play_state.h"

namespace Academy {

namespace {

constexpr std::array<const char*, 4> kLessonLabelFormats = {"gumo0%d", "klogumo0%d", "klot0%d", "skill0%d"};

std::string FormatLessonLabel(const char* format, int32_t value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), format, value);
    return text.data();
}

}  // namespace

LessonScriptName LessonScriptFor(uint8_t family, uint8_t lessonType, int32_t number) {
    if (lessonType == kLessonTypeTry) {
        if (family == kFamilyBlob) return {kBlobTryScriptFile, FormatLessonLabel("gumo_try%03d", number)};
        if (family == kFamilyBlock) return {kBlockTryScriptFile, FormatLessonLabel("klotan_try%03d", number)};
        return {};
    }
    if (family >= kLessonLabelFormats.size()) return {};
    return {kLessonScriptFile, FormatLessonLabel(kLessonLabelFormats[family], lessonType)};
}

}  // namespace Academy
