#include "src/overlay/academy/try_problem_tables.h"

#include <array>
#include <cstddef>

namespace Academy {

namespace {

using TryProblemTable = std::array<uint8_t, kTryProblemCount>;

constexpr TryProblemTable kBlobTryGuides = {
    0, 1, 2, 3, 4, 5, 7, 8, 9, 9, 10, 11, 12, 13, 14, 15, 16, 17, 17, 18,
    19, 20, 21, 22, 23, 24, 25, 25, 26, 27, 28, 29, 30, 31, 32, 33, 33, 34, 35, 36,
    37, 38, 39, 40, 41, 41, 42, 43, 44, 45, 46, 47, 48, 49, 49, 50, 51, 52, 53, 54,
    55, 56, 57, 57, 58, 59, 60, 61, 62, 63, 64, 65, 65, 66, 67, 68, 69, 70, 71, 72,
    73, 73, 74, 75, 76, 77, 78, 79, 80, 81, 81, 82, 83, 84, 85, 86, 87, 88, 89, 89,
};
constexpr TryProblemTable kBlockTryGuides = {
    0, 1, 2, 3, 4, 5, 6, 7, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16, 17,
    18, 19, 20, 21, 22, 23, 24, 24, 25, 26, 27, 28, 29, 30, 31, 32, 32, 33, 34, 35,
    36, 37, 38, 39, 40, 40, 41, 42, 43, 44, 45, 46, 47, 48, 48, 49, 50, 51, 52, 53,
    54, 55, 56, 56, 57, 58, 59, 60, 61, 62, 63, 64, 64, 65, 66, 67, 68, 69, 70, 71,
    72, 72, 73, 74, 75, 76, 77, 78, 79, 80, 80, 81, 82, 83, 84, 85, 86, 87, 88, 88,
};
constexpr TryProblemTable kBlobTryLevels = {
    0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0,
    1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 1, 1, 0,
    2, 1, 0, 1, 1, 2, 1, 1, 0, 1, 2, 0, 1, 1, 0, 2, 1, 0, 1, 1,
    2, 1, 1, 0, 1, 2, 0, 1, 1, 0, 2, 2, 1, 2, 2, 2, 2, 2, 1, 2,
    2, 1, 2, 2, 1, 2, 2, 1, 2, 2, 2, 2, 2, 1, 2, 2, 1, 2, 2, 1,
};
constexpr TryProblemTable kBlockTryLevels = {
    0, 0, 0, 1, 0, 0, 0, 0, 1, 2, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0,
    1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 1, 1, 0,
    2, 1, 0, 1, 1, 2, 1, 1, 0, 1, 2, 0, 1, 1, 0, 2, 1, 0, 1, 1,
    2, 1, 1, 0, 1, 2, 0, 1, 1, 0, 2, 2, 1, 2, 2, 2, 2, 2, 1, 2,
    2, 1, 2, 2, 1, 2, 2, 1, 2, 2, 2, 2, 2, 1, 2, 2, 1, 2, 2, 1,
};

uint8_t TryProblemEntry(const TryProblemTable& table, int32_t problem) {
    if (problem < 0 || problem >= kTryProblemCount) return 0;
    return table[static_cast<size_t>(problem)];
}

}  // namespace

uint8_t TryProblemLevel(uint8_t family, int32_t problem) {
    return TryProblemEntry(family != 0 ? kBlockTryLevels : kBlobTryLevels, problem);
}

uint8_t TryProblemGuideIndex(uint8_t family, int32_t problem) {
    return TryProblemEntry(family != 0 ? kBlockTryGuides : kBlobTryGuides, problem);
}

}  // namespace Academy
