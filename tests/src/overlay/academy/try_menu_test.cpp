#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/academy/lesson_play_state.h"
#include "src/overlay/academy/lesson_try_menu.h"
#include "src/overlay/academy/try_menu_rules.h"
#include "src/overlay/academy/try_problem_tables.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/system/task_manager.h"
#include "src/ui/lesson/lesson_guide_rules.h"
#include "src/ui/menu_selection_state.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace {

namespace rules = Academy::try_menu;

TEST(TryMenuRulesTest, TheTabsHold35PanelsAndTheLastThirty) {
    const struct {
        int32_t tab, start, items;
    } cases[] = {{0, 0, 35}, {1, 35, 35}, {2, 70, 30}};
    for (const auto& c : cases) {
        EXPECT_EQ(rules::TabStart(c.tab), c.start) << c.tab;
        EXPECT_EQ(rules::ItemsOnTab(c.tab), c.items) << c.tab;
    }
    EXPECT_EQ(rules::TabOfProblem(34), 0);
    EXPECT_EQ(rules::TabOfProblem(35), 1);
    EXPECT_EQ(rules::TabOfProblem(99), 2);
}

TEST(TryMenuRulesTest, GridLinksWrapInTheirRowAndLeaveForTheTabsAtTheEdges) {
    const struct {
        int32_t position, items;
        rules::Links links;
    } cases[] = {
        {0, 35, {rules::kToTabs + 0, 7, 6, 1}},
        {6, 35, {rules::kToTabs + 6, 13, 5, 0}},  // right from the last column: the row's first
        {30, 35, {23, rules::kToTabs + 30, 29, 31}},
        {28, 30, {21, rules::kToTabs + 28, 29, 29}},  // the last row of tab 2: panels 28 and 29
        {29, 30, {22, rules::kToTabs + 29, 28, 28}},
        {22, 30, {15, 29, 21, 23}},
        {23, 30, {16, rules::kToTabs + 23, 22, 24}},
        {0, 1, {rules::kToTabs + 0, rules::kToTabs + 0, rules::kNoLink, rules::kNoLink}},  // alone on its row
        {30, 30, {rules::kNoLink, rules::kNoLink, rules::kNoLink, rules::kNoLink}},  // no panel
    };
    for (const auto& c : cases) {
        const rules::Links links = rules::LinksOf(c.position, c.items);
        EXPECT_EQ(links.up, c.links.up) << c.position << "/" << c.items;
        EXPECT_EQ(links.down, c.links.down) << c.position << "/" << c.items;
        EXPECT_EQ(links.left, c.links.left) << c.position << "/" << c.items;
        EXPECT_EQ(links.right, c.links.right) << c.position << "/" << c.items;
    }
}

TEST(TryMenuRulesTest, MarksAndKeysFollowTheRankAndTheFamily) {
    const struct {
        uint8_t rank, rankAtStart;
        const char* animation;
        bool guide;
    } marks[] = {
        {1, 0, "NG_in", false},       {3, 2, "NG2OK_in", true}, {3, 0, "OK_in", true},
        {5, 2, "NG2OK_in", false},    {5, 4, "guide2OK_in", true}, {5, 0, "OK_in", false},
        {2, 0, nullptr, false},       {6, 5, nullptr, false},
    };
    for (const auto& m : marks) {
        const rules::ResultMark mark = rules::ResultMarkFor(m.rank, m.rankAtStart);
        if (m.animation == nullptr) {
            EXPECT_EQ(mark.animation, nullptr) << int(m.rank);
            continue;
        }
        ASSERT_NE(mark.animation, nullptr) << int(m.rank);
        EXPECT_STREQ(mark.animation, m.animation) << int(m.rank) << "/" << int(m.rankAtStart);
        EXPECT_EQ(mark.guideImage, m.guide) << int(m.rank) << "/" << int(m.rankAtStart);
    }
    EXPECT_EQ(rules::RankPattern(4, true), 3);
    EXPECT_EQ(rules::RankPattern(4, false), 5);
    EXPECT_EQ(rules::RankPattern(6, false), 4);
    EXPECT_EQ(rules::RankPattern(0, true), 0);
    EXPECT_EQ(rules::TitleKey(true, 7), "gumo_problem_title07");
    EXPECT_EQ(rules::ConditionKey(true, 25), "gumo_menu_guide20");
    EXPECT_EQ(rules::ConditionKey(false, 99), "klotan_menu_guide58");
}

class LessonTryMenuTest : public rk::ui::test::UiGameWorld {
protected:
    static constexpr uint32_t kDecide = 1u << 0;
    static constexpr uint32_t kBack = 1u << 1;
    static constexpr uint32_t kUp = 1u << 2;
    static constexpr uint32_t kDown = 1u << 3;
    static constexpr uint32_t kLeft = 1u << 4;
    static constexpr uint32_t kRight = 1u << 5;

    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        MenuSelectionState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        ScreenFade::SetBrightness(0, 0.0f);
        sequence_ = new MainMenuSeq(nullptr, nullptr, 1);
        sequence_->Update();
        Academy::WriteLessonPlayState({});
    }
    void TearDown() override {
        (void)SceneSequence::SetSceneTaskCreator(13, nullptr);
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        TaskBase::Kill(sequence_);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        UiGameWorld::TearDown();
    }
    app::ui::LessonTryMenu* Open() {
        auto* menu = static_cast<app::ui::LessonTryMenu*>(app::ui::LessonTryMenu::Create(&heap_));
        game_->AddGameObject(menu);
        return menu;
    }
    uint32_t RequestedScreen() {
        sequence_->Update();
        sequence_->Update();
        return sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 1);
    }
    static TaskBase* MakeLessonScene(TaskBase*, rk::game::GameManager*) { return nullptr; }

    MainMenuSeq* sequence_ = nullptr;
};

TEST_F(LessonTryMenuTest, TabsAndGridAreWalkedByTheArrows) {
    for (uint32_t screen : {14u, app::ui::LessonTryMenu::kMenuId}) {
        MainMenuSeq::RequestScreen(screen);
        ASSERT_EQ(RequestedScreen(), screen);
    }
    app::ui::LessonTryMenu* menu = Open();
    EXPECT_TRUE(menu->IsTabMode());
    menu->Step(kLeft);  // from the first tab round to the last
    EXPECT_EQ(menu->GetTab(), 2);
    menu->Step(kUp);  // up enters at the first panel of the last row
    EXPECT_FALSE(menu->IsTabMode());
    EXPECT_EQ(menu->GetProblem(), 98);
    menu->Step(kLeft);
    EXPECT_EQ(menu->GetProblem(), 99);
    menu->Step(kDown);  // below the bottom row: back to the tabs
    EXPECT_TRUE(menu->IsTabMode());
    menu->Step(kRight);
    menu->Step(kDown);
    EXPECT_EQ(menu->GetProblem(), 0);
    menu->Step(kBack);
    EXPECT_TRUE(menu->IsTabMode());
    menu->Step(kBack);
    EXPECT_TRUE(menu->IsLeaving());
    menu->Step(0);
    EXPECT_EQ(RequestedScreen(), 14u) << "back on the lesson screen";
}

TEST_F(LessonTryMenuTest, ChoosingAProblemWritesTheLessonStateAndStartsIt) {
    ASSERT_TRUE(SceneSequence::SetSceneTaskCreator(13, &MakeLessonScene));
    Academy::WriteLessonPlayState({Academy::kFamilyBlock, 0, 0, 0, 0});
    GetSaveLessonBlock()[100 + 36] = 2;
    app::ui::LessonTryMenu* menu = Open();
    menu->Step(kRight);
    menu->Step(kDown);
    menu->Step(kRight);
    ASSERT_EQ(menu->GetProblem(), 36);
    menu->Step(kDecide);
    const Academy::LessonPlayState state = Academy::ReadLessonPlayState();
    EXPECT_EQ(state.family, Academy::kFamilyBlock);
    EXPECT_EQ(state.lessonType, Academy::kLessonTypeTry);
    EXPECT_EQ(state.number, 36);
    EXPECT_EQ(state.rankAtStart, 2);
    for (int i = 0; i < 40; ++i) menu->Step(0);
    EXPECT_EQ(RequestedScreen(), app::ui::LessonTryMenu::kLessonMatchScreen);
}

TEST_F(LessonTryMenuTest, AProblemIsRefusedWhileTheLessonSceneIsNotThere) {
    app::ui::LessonTryMenu* menu = Open();
    menu->Step(kDown);
    menu->Step(kDecide);
    EXPECT_EQ(menu->GetSounds().refuse, 1u);
    EXPECT_EQ(Academy::ReadLessonPlayState().lessonType, 0);
}

TEST_F(LessonTryMenuTest, ComingBackFromATryShowsItsProblemAndTakesTheNewRankAsSeen) {
    Academy::WriteLessonPlayState({Academy::kFamilyBlob, Academy::kLessonTypeTry, 40, 5, 2});
    uint8_t* ranks = GetSaveLessonBlock();
    ranks[40] = 5;
    ranks[41] = 6;
    app::ui::LessonTryMenu* menu = Open();
    EXPECT_FALSE(menu->IsTabMode());
    EXPECT_EQ(menu->GetProblem(), 40);
    EXPECT_EQ(ranks[40], 6);
    EXPECT_EQ(ranks[41], 6);
    EXPECT_EQ(Academy::ReadLessonPlayState().result, 0);
}

}  // namespace

namespace {

// The lines of a shipped text file.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A text table's words by key, as its lines hold them ("  key: words").
std::map<std::string, std::string> ReadTexts(const std::filesystem::path& path) {
    std::map<std::string, std::string> texts;
    for (const std::string& line : ReadLines(path)) {
        if (line.rfind("  ", 0) != 0) continue;
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) texts[line.substr(2, colon - 2)] = line.substr(colon + 2);
    }
    return texts;
}

// What the menu's info panel says a problem asks for is what its script shows and judges: the
// conditions text of every problem reads as the goal text its script sets, in both languages.
TEST(TryMenuRulesTest, EveryProblemsConditionsAreTheGoalItsScriptSets) {
    const std::filesystem::path data(FALLBLOCK_DATA_DIR);
    for (const char* language : {"en", "ja"}) {
        const std::map<std::string, std::string> texts =
            ReadTexts(data / "text/text_common" / (std::string("text_common_") + language + ".text.yaml"));
        for (const bool blob : {true, false}) {
            const std::string family = blob ? "gumo" : "klotan";
            for (int32_t problem = 0; problem < 100; ++problem) {
                char name[32];
                std::snprintf(name, sizeof(name), "%s_try%03d.pss", family.c_str(), problem);
                std::string goal;
                for (const std::string& line : ReadLines(data / "script/lesson/lesson" / (family + "_try_script") / name)) {
                    if (const size_t at = line.find("SetText "); at != std::string::npos) goal = line.substr(at + 8);
                }
                SCOPED_TRACE(std::string(language) + " " + name);
                ASSERT_FALSE(goal.empty()) << "the script shows its goal";
                ASSERT_EQ(texts.count(goal), 1u) << goal;
                EXPECT_EQ(texts.at(rules::ConditionKey(blob, problem)), texts.at(goal));
            }
        }
    }
}

// The languages' text tables, by language.
std::map<std::string, std::map<std::string, std::string>> ReadTextTables() {
    const std::filesystem::path data(FALLBLOCK_DATA_DIR);
    std::map<std::string, std::map<std::string, std::string>> tables;
    for (const char* language : {"en", "ja"}) {
        tables[language] = ReadTexts(data / "text/text_common" / (std::string("text_common_") + language + ".text.yaml"));
    }
    return tables;
}

// How wide a text's widest line is, in half-width cells: a character outside ASCII takes two.
// The text is as its table line holds it, in quotes and with its line breaks written "\n".
size_t WidestLine(const std::string& quoted) {
    size_t widest = 0;
    size_t width = 0;
    const size_t end = quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"' ? quoted.size() - 1 : quoted.size();
    for (size_t at = quoted.empty() || quoted.front() != '"' ? 0 : 1; at < end; ++at) {
        if (quoted.compare(at, 2, "\\n") == 0) {
            widest = std::max(widest, width);
            width = 0;
            ++at;
            continue;
        }
        const auto byte = static_cast<unsigned char>(quoted[at]);
        if ((byte & 0xC0u) == 0x80u) continue;  // a character's continuation byte
        width += byte < 0x80u ? 1 : 2;
    }
    return std::max(widest, width);
}

// The text keys the shipped lesson scripts show, every family's and level's.
std::set<std::string> KeysTheLessonScriptsShow() {
    const std::filesystem::path data(FALLBLOCK_DATA_DIR);
    std::set<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "script/lesson")) {
        if (entry.path().extension() != ".pss") continue;
        for (const std::string& line : ReadLines(entry.path())) {
            const size_t at = line.find("SetText ");
            if (at == std::string::npos) continue;
            const size_t start = line.find_first_not_of(' ', at + 8);
            if (start == std::string::npos) continue;
            keys.insert(line.substr(start, line.find_first_of(" \t\r", start) - start));
        }
    }
    return keys;
}

// The try window shows the hint of its problem's guide index: every index the tables give a
// problem has its hint in both languages, of one or two lines no wider than the lessons' own.
TEST(LessonTextsTest, EveryTryProblemsGuideIndexHasItsHintInBothLanguages) {
    constexpr size_t kMostLines = 2;
    namespace guide = app::ui::lesson_guide;
    auto tables = ReadTextTables();
    const std::set<std::string> lessonLines = KeysTheLessonScriptsShow();
    for (auto& [language, texts] : tables) {
        size_t lessonWidth = 0;
        for (const std::string& key : lessonLines) {
            if (key.rfind("try_", 0) != 0 && texts.count(key) == 1) lessonWidth = std::max(lessonWidth, WidestLine(texts[key]));
        }
        ASSERT_GT(lessonWidth, 0u) << language << ": the lessons' lines were read";
        const struct {
            int32_t category;
            uint8_t family;
        } families[] = {{0, 0}, {2, 1}};
        for (const auto& family : families) {
            for (int32_t problem = 0; problem < Academy::kTryProblemCount; ++problem) {
                const uint8_t index = Academy::TryProblemGuideIndex(family.family, problem);
                const std::string key = guide::TryWindowFor(family.category, problem, index, 0).guide;
                SCOPED_TRACE(language + " problem " + std::to_string(problem) + " " + key);
                const auto found = texts.find(key);
                ASSERT_NE(found, texts.end());
                ASSERT_GT(found->second.size(), 2u) << "a hint, not an empty text";
                size_t breaks = 0;
                for (size_t at = found->second.find("\\n"); at != std::string::npos; at = found->second.find("\\n", at + 2)) {
                    ++breaks;
                }
                EXPECT_LE(breaks + 1, kMostLines);
                EXPECT_LE(WidestLine(found->second), lessonWidth);
            }
        }
    }
}

// A lesson line that names keys is shown in its keyboard form while the keyboard is in use:
// every such line a lesson script shows has that form in both languages, beside its own.
TEST(LessonTextsTest, EveryKeyNamingLineALessonShowsHasItsKeyboardForm) {
    auto tables = ReadTextTables();
    size_t keyNaming = 0;
    for (const std::string& key : KeysTheLessonScriptsShow()) {
        const std::string keyboard = app::ui::lesson_guide::KeyForDevice(key, true);
        if (keyboard == key) continue;
        ++keyNaming;
        for (auto& [language, texts] : tables) {
            EXPECT_EQ(texts.count(key), 1u) << language << " " << key;
            EXPECT_EQ(texts.count(keyboard), 1u) << language << " " << keyboard;
        }
    }
    EXPECT_GT(keyNaming, 0u) << "the lessons show lines of the key-naming list";
}

}  // namespace
