#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace Academy::try_menu {

// The try problems' menu: the family's 100 problems on three tabs of a 7 x 5 grid.
inline constexpr int32_t kTabCount = 3;
inline constexpr int32_t kPageSize = 35;
inline constexpr int32_t kColumns = 7;
inline constexpr int32_t kRows = 5;
// A link of this value or more leaves the grid for the tab row.
inline constexpr int32_t kToTabs = 1024;
inline constexpr int32_t kNoLink = -1;

[[nodiscard]] int32_t TabStart(int32_t tab);
[[nodiscard]] int32_t ItemsOnTab(int32_t tab);
[[nodiscard]] int32_t TabOfProblem(int32_t problem);

// The cursor links of a grid position: up, down, left, right.
struct Links {
    int32_t up, down, left, right;
};
[[nodiscard]] Links LinksOf(int32_t position, int32_t items);

// The pattern of a panel's casts for a rank (blob or four-block family).
[[nodiscard]] int32_t RankPattern(uint8_t rank, bool blob);

// Text keys: "gumo_problem_title07" for blob problem 7, the conditions "gumo_menu_guide00"
// by the family's table.
[[nodiscard]] std::string TitleKey(bool blob, int32_t problem);
[[nodiscard]] std::string ConditionKey(bool blob, int32_t problem);

// The result mark a panel plays on coming back from a try, for a rank not yet seen (1, 3 or
// 5) and the rank the problem had when it was chosen; none for the ranks already seen.
struct ResultMark {
    const char* animation = nullptr;
    bool guideImage = false;
};
[[nodiscard]] ResultMark ResultMarkFor(uint8_t rank, uint8_t rankAtStart);

}  // namespace Academy::try_menu
