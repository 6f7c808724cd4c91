// The boss battles' parameters: a source becomes the record the program reads, what it does not
// give at the record's own default, and a source with a fault names its line.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "src/game/param/ability_boss_param.h"
#include "tests/tools/game_data/relocated_record.h"
#include "tools/game_data/ability_boss_source.h"

namespace game_data {
namespace {

using app::rfl::AbilityBossParam;

bool Convert(const std::string& text, std::vector<uint64_t>* words, SourceError* error) {
    return ConvertIntoWords("data/rfl/ability/bad.ability_boss.yaml", text, ConvertAbilityBossParam, words, error);
}

const AbilityBossParam* Relocated(std::vector<uint64_t>& words) {
    return RelocatedRecord<AbilityBossParam>(words);
}

// A record made without a file, over zeroed bytes so that its padding compares too.
struct DefaultRecord {
    DefaultRecord() : storage(std::make_unique<uint64_t[]>(sizeof(AbilityBossParam) / 8 + 1)) {
        std::memset(storage.get(), 0, sizeof(AbilityBossParam));
        record = new (storage.get()) AbilityBossParam;
    }
    std::unique_ptr<uint64_t[]> storage;
    AbilityBossParam* record;
};

const std::string kDifficulties =
    "difficulties:\n"
    "  - {need_level: 1, games: 2, computer_level: [3, 4], series: [[0], [1, 2]]}\n"
    "  - {need_level: 20, games: 1, computer_level: [5, 5], series: [[3]]}\n"
    "  - {need_level: 40, games: 1, computer_level: [7, 7], series: [[4]]}\n"
    "  - {need_level: 100, games: 1, computer_level: [9, 0], series: [[14]]}\n";

const std::string kBoss =
    "  - id: 71\n"
    "    character: 17\n"
    "    voice_changed: true\n"
    "    style: four_block\n"
    "    difficulty: 3\n"
    "    level: 9\n"
    "    status: [65535, 100, 120, 130, 140]\n"
    "    weak_attack: {rate: 0.75, blob: 6, four_block: 2, time: 3}\n"
    "    strong_attack: {rate: 0.25, blob: 999, four_block: 0, time: 60}\n"
    "    skill: {condition: hp, value: 500, time: 5, rates: [0, 0, 1, 0], base_skills: [[8, 2], [-1, 0], [37, 1]]}\n"
    "    decide_time: 6\n"
    "    damage_time: 2.5\n"
    "    result: 14\n";

TEST(AbilityBossSourceTest, DifficultiesResultsAndBossesLandOverTheDefaultRecord) {
    const std::string source = kDifficulties +
                               "results:\n  - {id: 14, win_exp: 1500, lose_exp: 450, drops: [[0.6, 13], [0.3, 14], [0.1, 15]]}\n"
                               "bosses:\n" + kBoss;
    std::vector<uint64_t> words;
    SourceError error;
    ASSERT_TRUE(Convert(source, &words, &error)) << error.ToString();
    const AbilityBossParam* record = Relocated(words);
    ASSERT_NE(record, nullptr);

    DefaultRecord expected;
    AbilityBossParam& want = *expected.record;
    const int32_t needLevels[] = {1, 20, 40, 100};
    const int32_t games[] = {2, 1, 1, 1};
    const uint16_t levels[4][2] = {{3, 4}, {5, 5}, {7, 7}, {9, 0}};
    for (int d = 0; d < 4; ++d) {
        want.difficultyParams[d].needLevel = needLevels[d];
        want.difficultyParams[d].gameCount = games[d];
        want.difficultyParams[d].comLevel[0] = levels[d][0];
        want.difficultyParams[d].comLevel[1] = levels[d][1];
    }
    want.difficultyParams[0].consecutiveBattleParam[0].resultParamId[0] = 0;
    want.difficultyParams[0].consecutiveBattleParam[1].resultParamId[0] = 1;
    want.difficultyParams[0].consecutiveBattleParam[1].resultParamId[1] = 2;
    want.difficultyParams[1].consecutiveBattleParam[0].resultParamId[0] = 3;
    want.difficultyParams[2].consecutiveBattleParam[0].resultParamId[0] = 4;
    want.difficultyParams[3].consecutiveBattleParam[0].resultParamId[0] = 14;
    want.resultParams[14] = {1500, 450, {{0.6f, 13}, {0.3f, 14}, {0.1f, 15}}};
    app::rfl::BossData& boss = want.boss.bossData[71];
    boss.charaId = 17;
    boss.voiceChanged = true;
    boss.style = 1;
    boss.difficulty = 3;
    boss.comLevel = 9;
    boss.hp = 65535;
    boss.mp = 100;
    boss.atk = 120;
    boss.def = 130;
    boss.rec = 140;
    boss.weakAttack = {0.75f, 6, 2, 3.0f};
    boss.strongAttack = {0.25f, 999, 0, 60.0f};
    boss.skill.activateCondition = 2;
    boss.skill.value = 500;
    boss.skill.activateTime = 5.0f;
    boss.skill.bossSkills[2].useRate = 1.0f;
    boss.skill.baseSkills[0].skillType = 8;
    boss.skill.baseSkills[0].level = 2;
    boss.skill.baseSkills[2].skillType = 37;
    boss.skill.baseSkills[2].level = 1;
    boss.actionDecideTime = 6.0f;
    boss.damageTime = 2.5f;
    boss.resultParamId = 14;
    // Byte for byte: the chance time, the test boss, the other bosses and the revival rules are
    // the record's defaults.
    EXPECT_EQ(std::memcmp(record, &want, sizeof(want)), 0);
    EXPECT_EQ(record->boss.bossData[0].charaId, -1) << "a boss not given is no character";
    EXPECT_EQ(record->battleBaseParam.revivalTimers[4], 150.0f);
    EXPECT_EQ(record->difficultyParams[1].consecutiveBattleParam[1].resultParamId[0], -1);
}

TEST(AbilityBossSourceTest, FaultsNameTheirLine) {
    // The difficulties take lines 1 to 5, "bosses:" line 6 and the boss lines 7 to 19.
    const std::string head = kDifficulties + "bosses:\n";
    const auto boss = [](const std::string& from, const std::string& to) {
        std::string text = kBoss;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"no difficulties", "bosses: []\n", 1},
        {"three difficulties", "difficulties:\n  - {need_level: 1, games: 1, computer_level: [1, 1], series: [[0]]}\n", 2},
        {"a series shorter than its games", "difficulties:\n  - {need_level: 1, games: 2, computer_level: [1, 1], series: [[0]]}\n", 2},
        {"a result id past 14 in a series", "difficulties:\n  - {need_level: 1, games: 1, computer_level: [1, 1], series: [[15]]}\n", 2},
        {"a computer level past 9", "difficulties:\n  - {need_level: 1, games: 1, computer_level: [1, 10], series: [[0]]}\n", 2},
        {"no games", "difficulties:\n  - {need_level: 1, games: 0, computer_level: [1, 1], series: []}\n", 2},
        {"a result twice", kDifficulties + "results:\n  - {id: 1, win_exp: 1, lose_exp: 1, drops: [[0, 0], [0, 0], [0, 0]]}\n  - {id: 1, win_exp: 1, lose_exp: 1, drops: [[0, 0], [0, 0], [0, 0]]}\n", 8},
        {"a drop chance past 1", kDifficulties + "results:\n  - {id: 1, win_exp: 1, lose_exp: 1, drops: [[0, 0], [1.5, 0], [0, 0]]}\n", 7},
        {"an item level past 15", kDifficulties + "results:\n  - {id: 1, win_exp: 1, lose_exp: 1, drops: [[0, 0], [0, 16], [0, 0]]}\n", 7},
        {"two drops", kDifficulties + "results:\n  - {id: 1, win_exp: 1, lose_exp: 1, drops: [[0, 0], [0, 0]]}\n", 7},
        {"a boss twice", head + kBoss + kBoss, 20},
        {"a boss past the last", head + boss("id: 71", "id: 72"), 7},
        {"a character past the last", head + boss("character: 17", "character: 40"), 8},
        {"an unknown style", head + boss("four_block\n", "mixed\n"), 10},
        {"a level of 0", head + boss("level: 9", "level: 0"), 12},
        {"a status of 0", head + boss("[65535, 100", "[0, 100"), 13},
        {"a status past 16 bits", head + boss("[65535, 100", "[65536, 100"), 13},
        {"an attack chance past 1", head + boss("rate: 0.75", "rate: 1.5"), 14},
        {"an attack without its time", head + boss(", time: 3}", "}"), 14},
        {"a wind-up past a minute", head + boss("time: 60}", "time: 61}"), 15},
        {"an unknown condition", head + boss("condition: hp", "condition: often"), 16},
        {"three skill chances", head + boss("[0, 0, 1, 0]", "[0, 1, 0]"), 16},
        {"a base skill past the last", head + boss("[37, 1]", "[38, 1]"), 16},
        {"a base skill level past 2", head + boss("[8, 2]", "[8, 3]"), 16},
        {"two base skills", head + boss(", [-1, 0]", ""), 16},
        {"a result past 14", head + boss("result: 14", "result: 15"), 19},
        {"a misspelt boss key", head + boss("damage_time", "stun_time"), 18},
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
