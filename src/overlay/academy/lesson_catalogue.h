#pragma once
#include <cstdint>
#include <string>

namespace Academy {

// Where a lesson's or try problem's script stands: the script resource and the label it
// starts at. A try of the mixed or skill-battle family has none (both empty).
struct LessonScriptName {
    std::string file;
    std::string label;
};

inline constexpr const char* kLessonScriptFile = "script/lesson/lesson_script";
inline constexpr const char* kBlobTryScriptFile = "script/lesson/lesson/gumo_try_script";
inline constexpr const char* kBlockTryScriptFile = "script/lesson/lesson/klotan_try_script";

[[nodiscard]] LessonScriptName LessonScriptFor(uint8_t family, uint8_t lessonType, int32_t number);

}  // namespace Academy
