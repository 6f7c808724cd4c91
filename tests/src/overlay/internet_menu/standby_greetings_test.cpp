#include "src/overlay/internet_menu/standby_greetings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace app::ui {
namespace {

GreetingHistory HistoryOf(std::vector<uint8_t> numbers) {
    GreetingHistory history;
    history.fill(kNoGreeting);
    for (size_t i = 0; i < numbers.size(); ++i) history[i] = numbers[i];
    return history;
}

TEST(StandbyGreetingsTest, PagesAndSlotsNumberTheGreetings) {
    const GreetingHistory history = HistoryOf({40, 3});
    struct Case {
        int32_t page;
        int32_t slot;
        int32_t number;
    };
    const Case cases[] = {{0, 0, 40}, {0, 1, 3},   {0, 2, -1},  {1, 0, 0},    {1, 14, 14},
                          {2, 0, 15}, {10, 14, 149}, {11, 4, 154}, {11, 5, -1}, {12, 0, -1}};
    for (const Case& c : cases) EXPECT_EQ(GreetingOnPage(c.page, c.slot, history), c.number) << c.page << "/" << c.slot;
    EXPECT_EQ(GreetingPageOf(0), 1);
    EXPECT_EQ(GreetingPageOf(16), 2);
    EXPECT_EQ(GreetingPageOf(154), 11);
    EXPECT_EQ(GreetingPageOf(kNoGreeting), 18) << "an empty entry's page never opens";
    EXPECT_FALSE(IsCharacterGreeting(14));
    EXPECT_TRUE(IsCharacterGreeting(15));
}

TEST(StandbyGreetingsTest, AChosenGreetingGoesToTheFrontOfTheHistory) {
    struct Case {
        std::vector<uint8_t> before;
        uint8_t chosen;
        std::vector<uint8_t> after;
    };
    const Case cases[] = {
        {{}, 7, {7}},
        {{1, 2, 3, 4, 5}, 4, {4, 1, 2, 3, 5}},
        {{1, 2, 3}, 9, {9, 1, 2, 3}},
        {{1, 2, 3}, 1, {1, 2, 3}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 99, {99, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    };
    for (const Case& c : cases) {
        GreetingHistory history = HistoryOf(c.before);
        RecordGreeting(&history, c.chosen);
        EXPECT_EQ(history, HistoryOf(c.after)) << int{c.chosen};
    }
}

TEST(StandbyGreetingsTest, PagingPassesOverAnEmptyHistory) {
    const GreetingHistory empty = HistoryOf({});
    const GreetingHistory used = HistoryOf({5});
    EXPECT_EQ(StepGreetingPage(11, 1, empty), 1);
    EXPECT_EQ(StepGreetingPage(1, -1, empty), 11);
    EXPECT_EQ(StepGreetingPage(11, 1, used), 0);
    EXPECT_EQ(StepGreetingPage(0, -1, used), 11);
    EXPECT_EQ(StepGreetingPage(4, 1, used), 5);
}

TEST(StandbyGreetingsTest, TheHistoryTableMovesOnlyAmongUsedEntries) {
    const GreetingNavTable grid = GreetingGridTable();
    EXPECT_EQ(grid[0].up, 10);
    EXPECT_EQ(grid[0].left, 4);
    EXPECT_EQ(grid[14].right, 10);
    EXPECT_EQ(grid[14].down, 4);
    const GreetingNavTable table = BuildGreetingHistoryTable(HistoryOf({1, 2, 3}));
    EXPECT_EQ(table[2].right, 0) << "right from the third goes round to the first";
    EXPECT_EQ(table[0].left, 2);
    EXPECT_EQ(table[0].down, 0) << "down from the first runs 5, 10, 0";
    EXPECT_EQ(table[1].up, 1);
    EXPECT_EQ(table[5].right, 0) << "an unused entry leads to the first";
    const GreetingNavTable none = BuildGreetingHistoryTable(HistoryOf({}));
    EXPECT_EQ(none[0].right, 0);
}

TEST(StandbyGreetingsTest, UnlocksOpenPagePairsAndVoicesFollowTheTable) {
    EXPECT_EQ(OpenGreetingPages({false, false, false, false, false}), 0x3u);
    EXPECT_EQ(OpenGreetingPages({true, false, false, false, false}), 0xFu);
    EXPECT_EQ(OpenGreetingPages({false, false, false, false, true}), 0xC03u);
    EXPECT_EQ(GreetingVoiceCharacter(0), 17);
    EXPECT_EQ(GreetingVoiceCharacter(24), 27);
    EXPECT_EQ(GreetingVoiceCharacter(27), 24);
    EXPECT_EQ(GreetingVoiceCharacter(28), 6);
    EXPECT_EQ(GreetingVoiceCharacter(-1), 6);
}

TEST(StandbyGreetingsTest, TextKeysNameTheBasicAndTheCharactersGreetings) {
    struct Case {
        int32_t number;
        const char* key;
    };
    const Case cases[] = {{0, "greeting_basic_00"},    {14, "greeting_basic_14"}, {15, "greeting_CHR01_00"},
                          {16, "greeting_CHR01_01"},   {154, "greeting_CHR28_04"}, {155, ""}, {-1, ""}};
    for (const Case& c : cases) {
        std::string key = "stale";
        EXPECT_EQ(FormatGreetingKey(&key, c.number), c.key[0] != 0) << c.number;
        EXPECT_EQ(key, c.key) << c.number;
    }
    EXPECT_FALSE(FormatGreetingKey(nullptr, 0));
    std::string code;
    EXPECT_TRUE(FormatGreetingCharacterCode(&code, 27));
    EXPECT_EQ(code, "chr28");
    EXPECT_FALSE(FormatGreetingCharacterCode(&code, 28));
    EXPECT_EQ(code, "");
}

// Basic greetings count their pictures from 01; a character's five are its pictures 01 to 05,
// greeting 16 being the first character's second.
TEST(StandbyGreetingsTest, PictureNamesNameTheBasicAndTheCharactersGreetings) {
    struct Case {
        int32_t number;
        const char* name;
    };
    const Case cases[] = {{0, "uiMIRVEK_default_greeting01"},  {14, "uiMIRVEK_default_greeting15"},
                          {15, "uiMIRVEK_chr01_greeting01"},    {16, "uiMIRVEK_chr01_greeting02"},
                          {19, "uiMIRVEK_chr01_greeting05"},    {20, "uiMIRVEK_chr02_greeting01"},
                          {154, "uiMIRVEK_chr28_greeting05"},   {155, ""},
                          {-1, ""}};
    for (const Case& c : cases) {
        std::string name = "stale";
        EXPECT_EQ(FormatGreetingPictureName(&name, c.number), c.name[0] != 0) << c.number;
        EXPECT_EQ(name, c.name) << c.number;
    }
    EXPECT_FALSE(FormatGreetingPictureName(nullptr, 0));
}

// Every greeting a balloon can show has its picture among the game data's sources.
TEST(StandbyGreetingsTest, EveryGreetingHasItsPictureInTheGameData) {
    const std::filesystem::path folder = std::filesystem::path(FALLBLOCK_SOURCE_DIR) / "data/ui/character/greeting";
    for (int32_t number = 0; number < kGreetingCount; ++number) {
        std::string name;
        ASSERT_TRUE(FormatGreetingPictureName(&name, number));
        EXPECT_TRUE(std::filesystem::exists(folder / (name + ".texture.yaml"))) << name;
    }
}

TEST(StandbyGreetingsTest, TheHistoryLivesInTheNetworkBlockAndASmallBlockIsRefused) {
    std::vector<uint8_t> block(kGreetingHistoryOffset + kGreetingHistorySize, 0);
    const GreetingHistory history = HistoryOf({8, 9});
    ASSERT_TRUE(StoreGreetingHistory(history, block.data(), static_cast<uint32_t>(block.size())));
    EXPECT_EQ(block[kGreetingHistoryOffset], 8);
    EXPECT_EQ(block[kGreetingHistoryOffset + 2], kNoGreeting);
    GreetingHistory loaded = HistoryOf({1});
    ASSERT_TRUE(LoadGreetingHistory(block.data(), static_cast<uint32_t>(block.size()), &loaded));
    EXPECT_EQ(loaded, history);
    GreetingHistory untouched = HistoryOf({1});
    EXPECT_FALSE(LoadGreetingHistory(block.data(), static_cast<uint32_t>(block.size() - 1), &untouched));
    EXPECT_EQ(untouched, HistoryOf({1}));
    EXPECT_FALSE(StoreGreetingHistory(history, block.data(), static_cast<uint32_t>(block.size() - 1)));
}

}  // namespace
}  // namespace app::ui
