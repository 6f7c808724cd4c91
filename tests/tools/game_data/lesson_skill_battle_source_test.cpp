// The lesson mode's skill-battle opponents: a source becomes the record the program reads, what
// it does not give at the record's own default, and a source with a fault names its line.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "src/game/param/lesson_skill_battle_param.h"
#include "tests/tools/game_data/relocated_record.h"
#include "tools/game_data/lesson_skill_battle_source.h"

namespace game_data {
namespace {

using app::rfl::LessonSkillBattleParam;

bool Convert(const std::string& text, std::vector<uint64_t>* words, SourceError* error) {
    return ConvertIntoWords("data/rfl/lesson/bad.lesson_skill_battle.yaml", text, ConvertLessonSkillBattleParam,
                            words, error);
}

const LessonSkillBattleParam* Relocated(std::vector<uint64_t>& words) {
    return RelocatedRecord<LessonSkillBattleParam>(words);
}

std::string Lesson(const std::string& members, const std::string& rest) {
    return "  - members: " + members + "\n" + rest;
}

const std::string kMembers = "[{character: 1, skill: 0}, {character: 2, skill: 22, level: 30}, {character: 39, skill: -1}]";
const std::string kRest = "    style: four_block\n    item_cards: [0, 5, 9999, 3]\n    status: [600, 60, 61, 62, 9999]\n";

TEST(LessonSkillBattleSourceTest, EachLessonLandsInItsBlockOverTheDefaultRecord) {
    const std::string blob = "    style: blob\n    item_cards: [1, 2, 3, 4]\n    status: [1, 2, 3, 4, 5]\n";
    const std::string source = "lessons:\n" + Lesson(kMembers, kRest) + Lesson(kMembers, blob) + Lesson(kMembers, kRest);
    std::vector<uint64_t> words;
    SourceError error;
    ASSERT_TRUE(Convert(source, &words, &error)) << error.ToString();
    const LessonSkillBattleParam* record = Relocated(words);
    ASSERT_NE(record, nullptr);

    alignas(LessonSkillBattleParam) unsigned char storage[sizeof(LessonSkillBattleParam)] = {};
    auto* want = new (storage) LessonSkillBattleParam;
    for (app::rfl::LessonSkillBattleTeamParam* team : {&want->lesson01, &want->lesson02, &want->lesson03}) {
        team->chara01.charaID = 1;
        team->chara01.element = 0;
        team->chara02.charaID = 2;
        team->chara02.level = 30;
        team->chara02.element = 22;
        team->chara03.charaID = 39;
        team->gumoStlye = false;
        team->itemCard01.itemCardID = 0;
        team->itemCard02.itemCardID = 5;
        team->itemCard03.itemCardID = 9999;
        team->itemCard04.itemCardID = 3;
        team->stats = {600, 60, 61, 62, 9999};
    }
    want->lesson02.gumoStlye = true;
    want->lesson02.itemCard01.itemCardID = 1;
    want->lesson02.itemCard02.itemCardID = 2;
    want->lesson02.itemCard03.itemCardID = 3;
    want->lesson02.itemCard04.itemCardID = 4;
    want->lesson02.stats = {1, 2, 3, 4, 5};
    // Byte for byte: the members' levels not given are 1 and the cards' skills hold none.
    EXPECT_EQ(std::memcmp(record, want, sizeof(*want)), 0);
    EXPECT_EQ(record->lesson01.chara01.level, 1);
    EXPECT_EQ(record->lesson03.itemCard02.skill07.element, 0);
}

TEST(LessonSkillBattleSourceTest, FaultsNameTheirLine) {
    const std::string two = "lessons:\n" + Lesson(kMembers, kRest) + Lesson(kMembers, kRest);
    const std::string first = "lessons:\n" + Lesson(kMembers, kRest) + Lesson(kMembers, kRest);
    struct Case {
        const char* what;
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"no lessons", "x: 1\n", 1},
        {"two lessons", two, 2},
        {"two members", first + Lesson("[{character: 1, skill: 0}, {character: 2, skill: 1}]", kRest), 10},
        {"a character past the last", first + Lesson("[{character: 40, skill: 0}, {character: 2, skill: 1}, {character: 3, skill: 1}]", kRest), 10},
        {"a skill past the last", first + Lesson("[{character: 4, skill: 38}, {character: 2, skill: 1}, {character: 3, skill: 1}]", kRest), 10},
        {"a misspelt member key", first + Lesson("[{chara: 4, skill: 3}, {character: 2, skill: 1}, {character: 3, skill: 1}]", kRest), 10},
        {"an unknown style", first + Lesson(kMembers, "    style: mixed\n    item_cards: [0, 1, 2, 3]\n    status: [1, 1, 1, 1, 1]\n"), 11},
        {"three cards", first + Lesson(kMembers, "    style: blob\n    item_cards: [0, 1, 2]\n    status: [1, 1, 1, 1, 1]\n"), 12},
        {"a card below 0", first + Lesson(kMembers, "    style: blob\n    item_cards: [0, -1, 2, 3]\n    status: [1, 1, 1, 1, 1]\n"), 12},
        {"a status of 0", first + Lesson(kMembers, "    style: blob\n    item_cards: [0, 1, 2, 3]\n    status: [1, 0, 1, 1, 1]\n"), 13},
        {"a status past 9999", first + Lesson(kMembers, "    style: blob\n    item_cards: [0, 1, 2, 3]\n    status: [1, 1, 1, 1, 10000]\n"), 13},
        {"a fractional status", first + Lesson(kMembers, "    style: blob\n    item_cards: [0, 1, 2, 3]\n    status: [1, 1.5, 1, 1, 1]\n"), 13},
        {"no status", first + Lesson(kMembers, "    style: blob\n    item_cards: [0, 1, 2, 3]\n"), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint64_t> words;
        SourceError error;
        EXPECT_FALSE(Convert(c.text, &words, &error));
        EXPECT_EQ(error.line, c.line) << error.ToString();
        EXPECT_FALSE(error.reason.empty());
    }
}

}  // namespace
}  // namespace game_data
