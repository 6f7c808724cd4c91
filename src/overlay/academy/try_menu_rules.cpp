#include "src/overlay/academy/try_menu_rules.h"

#include <cstdio>

namespace Academy::try_menu {

namespace {

constexpr int32_t kTryMenuProblems = 100;

// The two digits of the conditions' text key for each problem of a family.
constexpr std::array<uint8_t, kTryMenuProblems> kBlobConditions = {
    0,  0,  0,  0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
    20, 21, 22, 23, 24, 25, 26, 26, 24, 24, 26, 24, 24, 24, 24, 26, 24, 24, 26, 24, 24, 27, 27, 28, 27,
    28, 27, 27, 28, 29, 30, 31, 32, 32, 33, 34, 32, 32, 34, 32, 32, 32, 34, 35, 35, 36, 36, 35, 35, 36,
    35, 35, 36, 37, 37, 38, 37, 37, 38, 39, 39, 40, 40, 41, 41, 42, 42, 43, 43, 44, 44, 45, 45, 46, 46,
};
constexpr std::array<uint8_t, kTryMenuProblems> kBlockConditions = {
    0,  1,  2,  3,  4,  5,  6,  6,  7,  8,  9,  9,  10, 11, 11, 12, 13, 14, 14, 15, 16, 17, 18, 17, 18,
    19, 20, 21, 19, 20, 21, 22, 22, 23, 24, 24, 25, 26, 26, 27, 28, 27, 26, 26, 27, 28, 27, 29, 29, 30,
    31, 31, 32, 33, 33, 34, 35, 35, 36, 37, 37, 38, 39, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 48,
    50, 51, 50, 51, 52, 53, 52, 53, 54, 54, 55, 56, 55, 54, 54, 55, 56, 55, 57, 57, 58, 57, 58, 59, 58,
};

bool IsTryMenuProblem(int32_t problem) { return problem >= 0 && problem < kTryMenuProblems; }

std::string TryMenuKey(const char* format, const char* family, int32_t number) {
    std::array<char, 48> text{};
    std::snprintf(text.data(), text.size(), format, family, number);
    return text.data();
}

}  // namespace

int32_t TabStart(int32_t tab) { return tab >= 0 && tab < kTabCount ? tab * kPageSize : 0; }

int32_t ItemsOnTab(int32_t tab) {
    if (tab < 0 || tab >= kTabCount) return 0;
    const int32_t left = kTryMenuProblems - TabStart(tab);
    return left < kPageSize ? left : kPageSize;
}

int32_t TabOfProblem(int32_t problem) { return IsTryMenuProblem(problem) ? problem / kPageSize : 0; }

Links LinksOf(int32_t position, int32_t items) {
    if (position < 0 || position >= items) return {kNoLink, kNoLink, kNoLink, kNoLink};
    const int32_t column = position % kColumns;
    const int32_t rowStart = position - column;
    const int32_t rowEnd = (rowStart + kColumns - 1 < items ? rowStart + kColumns : items) - 1;
    Links links{};
    links.up = position >= kColumns ? position - kColumns : kToTabs + position;
    links.down = position + kColumns < items ? position + kColumns : kToTabs + position;
    if (rowStart == rowEnd) {
        // A panel alone on its row goes neither left nor right.
        links.left = kNoLink;
        links.right = kNoLink;
        return links;
    }
    links.left = column == 0 ? rowEnd : position - 1;
    links.right = position == rowEnd ? rowStart : position + 1;
    return links;
}

int32_t RankPattern(uint8_t rank, bool blob) {
    switch (rank) {
        case 1: case 2: return 1;
        case 3: case 4: return blob ? 3 : 5;
        case 5: case 6: return blob ? 2 : 4;
        default: return 0;
    }
}

std::string TitleKey(bool blob, int32_t problem) {
    return TryMenuKey("%s_problem_title%02d", blob ? "gumo" : "klotan", IsTryMenuProblem(problem) ? problem : 0);
}

std::string ConditionKey(bool blob, int32_t problem) {
    const size_t index = static_cast<size_t>(IsTryMenuProblem(problem) ? problem : 0);
    return TryMenuKey("%s_menu_guide%02d", blob ? "gumo" : "klotan",
                      blob ? kBlobConditions[index] : kBlockConditions[index]);
}

ResultMark ResultMarkFor(uint8_t rank, uint8_t rankAtStart) {
    switch (rank) {
        case 1: return {"NG_in", false};
        case 3: return rankAtStart == 2 ? ResultMark{"NG2OK_in", true} : ResultMark{"OK_in", true};
        case 5:
            if (rankAtStart == 2) return {"NG2OK_in", false};
            if (rankAtStart == 4) return {"guide2OK_in", true};
            return {"OK_in", false};
        default: return {};
    }
}

}  // namespace Academy::try_menu
