#include "src/overlay/academy/try_problem_tables.h"

#include "src/ui/lesson/lesson_guide_rules.h"

namespace Academy {

namespace {

// The lesson window's categories the try tables are kept under.
constexpr int32_t kBlobTryCategory = 0;
constexpr int32_t kBlockTryCategory = 2;

int32_t TryCategoryOf(uint8_t family) {
    return family != 0 ? kBlockTryCategory : kBlobTryCategory;
}

}  // namespace

uint8_t TryProblemLevel(uint8_t family, int32_t problem) {
    return app::ui::lesson_guide::TryDifficulty(TryCategoryOf(family), problem);
}

uint8_t TryProblemGuideIndex(uint8_t family, int32_t problem) {
    return app::ui::lesson_guide::TryGuideIndex(TryCategoryOf(family), problem);
}

}  // namespace Academy
