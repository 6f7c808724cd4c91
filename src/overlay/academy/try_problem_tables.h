#pragma once
#include <cstdint>

#include "src/ui/lesson/lesson_guide_rules.h"

namespace Academy {

// The 100 try problems of each family (blob, four-block), read from the lesson window's
// tables: the guide text each one shows and its difficulty, 0 to 2; a problem of difficulty 2
// hides its guide until the player asks.
constexpr int32_t kTryProblemCount = app::ui::lesson_guide::kTryProblemCount;
constexpr uint8_t kHiddenGuideLevel = 2;

// The family's problem table: the four-block one for any family byte but 0.
[[nodiscard]] uint8_t TryProblemLevel(uint8_t family, int32_t problem);
[[nodiscard]] uint8_t TryProblemGuideIndex(uint8_t family, int32_t problem);

}  // namespace Academy
