// The skill battle's parameters: a source becomes the record the program reads, every value it
// does not give at the record's own default, and a source with a fault names its line instead
// of writing a record.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/resource/container/bina_file.h"
#include "src/game/param/ability_param.h"
#include "tools/game_data/ability_param_source.h"

namespace game_data {
namespace {

// The converted record relocated in place as the program's loader relocates it.
class AbilityParamImage {
public:
    explicit AbilityParamImage(const pactool::Bytes& bytes) : words_((bytes.size() + 7) / 8), size_(bytes.size()) {
        std::memcpy(words_.data(), bytes.data(), bytes.size());
    }
    const app::rfl::AbilityParam* Record() {
        const rk::fnd::BinaFile bina(words_.data(), size_);
        if (!bina.IsValid()) return nullptr;
        return static_cast<const app::rfl::AbilityParam*>(bina.GetDataBlock(-1));
    }

private:
    std::vector<uint64_t> words_;
    size_t size_;
};

// A record made without a file, over zeroed bytes so that its padding compares too.
class DefaultAbilityParam {
public:
    DefaultAbilityParam() {
        std::memset(storage_, 0, sizeof(storage_));
        record_ = new (storage_) app::rfl::AbilityParam;
    }
    ~DefaultAbilityParam() { record_->~AbilityParam(); }
    DefaultAbilityParam(const DefaultAbilityParam&) = delete;
    DefaultAbilityParam& operator=(const DefaultAbilityParam&) = delete;
    app::rfl::AbilityParam& Get() { return *record_; }

private:
    alignas(app::rfl::AbilityParam) unsigned char storage_[sizeof(app::rfl::AbilityParam)];
    app::rfl::AbilityParam* record_ = nullptr;
};

bool ConvertParams(const std::string& text, pactool::Bytes* record, SourceError* error) {
    SourceFile file;
    if (!file.Parse("data/rfl/ability/bad.ability_param.yaml", text, error)) return false;
    return ConvertAbilityParam(file, record, error);
}

TEST(AbilityParamSourceTest, TheGivenStylesAndSkillsLandInTheDefaultRecord) {
    // Styles of the 38 skills: the first three given, the rest suiting both.
    std::string styles = "skill_styles: [four_block, blob";
    for (int skill = 2; skill < 38; ++skill) styles += ", both";
    styles += "]\n";
    const std::string source = styles +
                               "characters:\n"
                               "  - {id: 0, special_skills: [8, 20, 36]}\n"
                               "  - {id: 39, special_skills: [37, -1, 0], auto_skill: {type: rec_up, raise: [0, 10, 99]}}\n"
                               "  - {id: 7, special_skills: [-1, -1, -1], auto_skill: {type: atk_up, raise: [5, 10, 15]}}\n";
    pactool::Bytes bytes;
    SourceError error;
    ASSERT_TRUE(ConvertParams(source, &bytes, &error)) << error.ToString();
    AbilityParamImage image(bytes);
    const app::rfl::AbilityParam* record = image.Record();
    ASSERT_NE(record, nullptr);

    DefaultAbilityParam expected;
    app::rfl::AbilityParam& want = expected.Get();
    want.skillParamOne[0].usableStyles = app::rfl::SkillUsableStyle::KLOTAN;
    want.skillParamOne[1].usableStyles = app::rfl::SkillUsableStyle::GUMO;
    for (int skill = 2; skill < 38; ++skill) want.skillParamOne[skill].usableStyles = app::rfl::SkillUsableStyle::COMMON;
    const int8_t first[3] = {8, 20, 36};
    const int8_t last[3] = {37, -1, 0};
    std::memcpy(want.charaAbility.chr00.spSkill.skill, first, sizeof(first));
    std::memcpy(want.charaAbility.chr39.spSkill.skill, last, sizeof(last));
    want.charaAbility.chr39.autoSkill = {app::rfl::enAutoSkillType::AUTO_SKILL_REC_UP, {0, 10, 99}};
    want.charaAbility.chr07.autoSkill = {app::rfl::enAutoSkillType::AUTO_SKILL_ATK_UP, {5, 10, 15}};
    // Byte for byte: every part the source leaves out holds what a record made without a file holds.
    ASSERT_EQ(std::memcmp(record, &want, sizeof(want)), 0);
    EXPECT_EQ(record->charaAbility.chr01.spSkill.skill[0], -1) << "a character not given keeps no skill";
    EXPECT_EQ(record->charaAbility.chr00.autoSkill.paramUpValue[2], 0) << "a character without an automatic skill keeps the default";
    EXPECT_EQ(record->btlBaseParam.allClearBonusTable.Count(), 0u);
}

// The base skills land in their members (the 20-row ordering skill, the last id, in the
// twentieth) of both tables, with the skill's own id as its effect; the status ranges land in
// every character's entry but the invalid one; the experience table lands whole.
TEST(AbilityParamSourceTest, TheSkillLevelsStatusAndExperienceLandInTheRecord) {
    std::string source = "skill_styles: [blob";
    for (int skill = 1; skill < 38; ++skill) source += ", blob";
    source += "]\n"
              "base_skills:\n"
              "  - {skill: 3, value1: [6, 12, 18], mp: [20, 30, 40], time: [20, 20, 20]}\n"
              "  - {skill: 37, value1: [20, 20, 20], mp: [50, 50, 50], time: [20, 16, 12.5]}\n"
              "  - {skill: 19, value1: [0, 0, 0], mp: [10, 10, 10], time: [10, 8, 6]}\n"
              "  - {skill: 34, value1: [10, 15, 20], value2: [1, 2, 1000], mp: [30, 45, 60], time: [0, 15, 100]}\n"
              "character_status: {hp: [300, 1000], mp: [30, 100], atk: [30, 130], def: [1, 9999], rec: [999, 999]}\n"
              "level_up_experience: [0";
    for (int level = 1; level < 100; ++level) source += ", " + std::to_string(level * 1000 + 99999900 - 99000);
    source += "]\n";
    pactool::Bytes bytes;
    SourceError error;
    ASSERT_TRUE(ConvertParams(source, &bytes, &error)) << error.ToString();
    AbilityParamImage image(bytes);
    const app::rfl::AbilityParam* record = image.Record();
    ASSERT_NE(record, nullptr);

    DefaultAbilityParam expected;
    app::rfl::AbilityParam& want = expected.Get();
    for (int skill = 0; skill < 38; ++skill) want.skillParamOne[skill].usableStyles = app::rfl::SkillUsableStyle::GUMO;
    for (app::rfl::BaseSkillParam* table : {&want.baseSkill, &want.baseSkill_1_3_0}) {
        const int32_t garbage[3] = {6, 12, 18};
        const float ordering[3] = {20.0f, 16.0f, 12.5f};
        const float piece[3] = {10.0f, 8.0f, 6.0f};
        const int32_t lowered[3] = {1, 2, 1000};
        const float lasting[3] = {0.0f, 15.0f, 100.0f};
        for (int level = 0; level < 3; ++level) {
            table->gum_c_ojama[level] = {3, garbage[level], 0, 20 + 10 * level, 20.0f};
            table->klo_c_ordar_20[level] = {37, 20, 0, 50, ordering[level]};
            table->klo_c_mino[level] = {19, 0, 0, 10, piece[level]};
            table->par_u_atk_d_vs_def[level] = {34, 10 + 5 * level, lowered[level], 30 + 15 * level, lasting[level]};
        }
    }
    app::rfl::CharaPersonalStatusParam* rows = &want.charaStatus.chr00;
    for (int character = 0; character < 40; ++character) {
        rows[character].hp = {300, 1000};
        rows[character].mp = {30, 100};
        rows[character].atk = {30, 130};
        rows[character].def = {1, 9999};
        rows[character].rec = {999, 999};
    }
    want.levelUpTable.experiencePoint[0] = 0;
    for (uint32_t level = 1; level < 100; ++level) want.levelUpTable.experiencePoint[level] = level * 1000 + 99999900 - 99000;
    ASSERT_EQ(std::memcmp(record, &want, sizeof(want)), 0);
    EXPECT_EQ(record->charaStatus.unknown.hp.minValue, 1) << "the invalid entry keeps the default";
    EXPECT_EQ(record->baseSkill.klo_c_ordar_14[0].element, -1) << "a skill not given keeps no effect";
}

TEST(AbilityParamSourceTest, TheComputersSkillUseStepsFromTheWeakestLevelToTheStrongest) {
    std::string source = "skill_styles: [blob";
    for (int skill = 1; skill < 38; ++skill) source += ", blob";
    source += "]\n"
              "computer_skill_use:\n"
              "  - {skill: 21, timing: [on_ground, garbage_announced], rates: [[0, 0.9], [1, 1]], values: [80, -2]}\n"
              "  - {skill: 22, timing: [garbage_falling, moving], rates: [[0.5, 0.5]], level_value: [30, 48], restart: true}\n"
              "  - {skill: 37, timing: [moving_many_times]}\n";
    pactool::Bytes bytes;
    SourceError error;
    ASSERT_TRUE(ConvertParams(source, &bytes, &error)) << error.ToString();
    AbilityParamImage image(bytes);
    const app::rfl::AbilityParam* record = image.Record();
    ASSERT_NE(record, nullptr);

    DefaultAbilityParam expected;
    app::rfl::AbilityParam& want = expected.Get();
    for (int skill = 0; skill < 38; ++skill) want.skillParamOne[skill].usableStyles = app::rfl::SkillUsableStyle::GUMO;
    app::rfl::SkillComThinkParam& cut = want.skillParamOne[21].comThinkParam;
    cut.checkTiming = 1 | 8;
    app::rfl::SkillComThinkParam& heal = want.skillParamOne[22].comThinkParam;
    heal.checkTiming = 16 | 2;
    heal.isNeedThinkRestart = true;
    for (int level = 0; level < 10; ++level) {
        cut.comLevelParam[level].values[0].checkRate = static_cast<float>(0.9 * level / 9.0);
        cut.comLevelParam[level].values[1].checkRate = 1.0f;
        heal.comLevelParam[level].values[0].checkRate = 0.5f;
        heal.comLevelParam[level].values[0].variables[0] = 30 + 2 * level;
    }
    cut.noDependComLevelValue[0] = 80;
    cut.noDependComLevelValue[1] = -2;
    want.skillParamOne[37].comThinkParam.checkTiming = 4;
    for (int skill = 0; skill < 38; ++skill) {
        const app::rfl::SkillComThinkParam& got = record->skillParamOne[skill].comThinkParam;
        const app::rfl::SkillComThinkParam& wanted = want.skillParamOne[skill].comThinkParam;
        EXPECT_EQ(got.checkTiming, wanted.checkTiming) << "skill " << skill;
        for (int level = 0; level < 10; ++level) {
            for (int k = 0; k < 6; ++k) {
                EXPECT_FLOAT_EQ(got.comLevelParam[level].values[k].checkRate, wanted.comLevelParam[level].values[k].checkRate)
                    << "skill " << skill << " level " << level << " condition " << k;
            }
        }
    }
    // The rates are written as the record holds floats; every other byte is the default's.
    for (int level = 0; level < 10; ++level) {
        cut.comLevelParam[level].values[0].checkRate = record->skillParamOne[21].comThinkParam.comLevelParam[level].values[0].checkRate;
    }
    EXPECT_EQ(std::memcmp(record, &want, sizeof(want)), 0);
}

TEST(AbilityParamSourceTest, FaultsNameTheirLine) {
    std::string styles = "skill_styles: [blob";
    for (int skill = 1; skill < 38; ++skill) styles += ", blob";
    styles += "]\n";
    const std::string skill = "{skill: 5, value1: [1, 1, 1], mp: [1, 1, 1], time: [1, 1, 1]}";
    // The experience of the first 99 levels, rising by 10 a level (0 to 980).
    std::string rising = "0";
    for (int level = 1; level < 99; ++level) rising += ", " + std::to_string(level * 10);
    struct Case {
        const char* what;
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"no styles", "characters: []\n", 1},
        {"a style short", "skill_styles: [blob, both]\n", 1},
        {"an unknown key", "x: 1\n", 1},
        {"a misspelt style", styles.substr(0, styles.size() - 2) + ", mixed]\n", 1},
        {"a character twice", styles + "characters:\n  - {id: 3, special_skills: [0, 1, 2]}\n  - {id: 3, special_skills: [0, 1, 2]}\n", 4},
        {"a character past the last", styles + "characters:\n  - {id: 40, special_skills: [0, 1, 2]}\n", 3},
        {"a skill past the last", styles + "characters:\n  - {id: 1, special_skills: [0, 38, 2]}\n", 3},
        {"two skills", styles + "characters:\n  - {id: 1, special_skills: [0, 1]}\n", 3},
        {"a misspelt key", styles + "characters:\n  - {id: 1, skills: [0, 1, 2]}\n", 3},
        {"an unknown automatic skill", styles + "characters:\n  - id: 1\n    special_skills: [0, 1, 2]\n    auto_skill: {type: speed_up, raise: [1, 2, 3]}\n", 5},
        {"an automatic raise past 99", styles + "characters:\n  - {id: 1, special_skills: [0, 1, 2], auto_skill: {type: hp_up, raise: [5, 10, 100]}}\n", 3},
        {"a fractional automatic raise", styles + "characters:\n  - {id: 1, special_skills: [0, 1, 2], auto_skill: {type: hp_up, raise: [5, 7.5, 10]}}\n", 3},
        {"two automatic raises", styles + "characters:\n  - {id: 1, special_skills: [0, 1, 2], auto_skill: {type: mp_up, raise: [5, 10]}}\n", 3},
        {"an automatic skill without its type", styles + "characters:\n  - {id: 1, special_skills: [0, 1, 2], auto_skill: {raise: [5, 10, 15]}}\n", 3},
        {"a misspelt automatic key", styles + "characters:\n  - {id: 1, special_skills: [0, 1, 2], auto_skill: {type: hp_up, raises: [5, 10, 15]}}\n", 3},
        {"an automatic skill as a bare name", styles + "characters:\n  - {id: 1, special_skills: [0, 1, 2], auto_skill: hp_up}\n", 3},
        {"a skill given twice", styles + "base_skills:\n  - " + skill + "\n  - " + skill + "\n", 4},
        {"a skill past the last row", styles + "base_skills:\n  - {skill: 38, value1: [1, 1, 1], mp: [1, 1, 1], time: [1, 1, 1]}\n", 3},
        {"two levels", styles + "base_skills:\n  - {skill: 2, value1: [1, 1], mp: [1, 1, 1], time: [1, 1, 1]}\n", 3},
        {"an amount past 1000", styles + "base_skills:\n  - {skill: 2, value1: [1, 1, 1001], mp: [1, 1, 1], time: [1, 1, 1]}\n", 3},
        {"a second amount below 0", styles + "base_skills:\n  - {skill: 2, value1: [1, 1, 1], value2: [-1, 0, 0], mp: [1, 1, 1], time: [1, 1, 1]}\n", 3},
        {"a fractional MP cost", styles + "base_skills:\n  - {skill: 2, value1: [1, 1, 1], mp: [1, 1.5, 1], time: [1, 1, 1]}\n", 3},
        {"a cool-down past 100", styles + "base_skills:\n  - {skill: 2, value1: [1, 1, 1], mp: [1, 1, 1], time: [1, 1, 101]}\n", 3},
        {"no MP cost", styles + "base_skills:\n  - {skill: 2, value1: [1, 1, 1], time: [1, 1, 1]}\n", 3},
        {"a status below 1", styles + "character_status: {hp: [0, 10], mp: [1, 2], atk: [1, 2], def: [1, 2], rec: [1, 2]}\n", 2},
        {"a status range ending below its start", styles + "character_status:\n  hp: [1, 2]\n  mp: [50, 40]\n", 4},
        {"a status past 9999", styles + "character_status: {hp: [1, 10000]}\n", 2},
        {"a misspelt status", styles + "character_status: {hp: [1, 2], magic: [1, 2]}\n", 2},
        {"a status left out", styles + "character_status: {hp: [1, 2], mp: [1, 2], atk: [1, 2], def: [1, 2]}\n", 2},
        {"too few levels", styles + "level_up_experience: [0, 10, 20]\n", 2},
        {"experience at the first level", styles + "level_up_experience: [1" + rising.substr(1) + ", 990]\n", 2},
        {"a level needing no more", styles + "level_up_experience: [" + rising + ", 980]\n", 2},
        {"a computer's use twice", styles + "computer_skill_use:\n  - {skill: 3, timing: [on_ground]}\n  - {skill: 3, timing: [moving]}\n", 4},
        {"a computer's use past the last skill", styles + "computer_skill_use:\n  - {skill: 38, timing: [on_ground]}\n", 3},
        {"no moment", styles + "computer_skill_use:\n  - {skill: 3, rates: [[0, 1]]}\n", 3},
        {"an unknown moment", styles + "computer_skill_use:\n  - {skill: 3, timing: [on_ground, sometimes]}\n", 3},
        {"a chance past 1", styles + "computer_skill_use:\n  - {skill: 3, timing: [on_ground], rates: [[0.5, 1.5]]}\n", 3},
        {"a chance without its strongest", styles + "computer_skill_use:\n  - {skill: 3, timing: [on_ground], rates: [[0.5]]}\n", 3},
        {"seven conditions", styles + "computer_skill_use:\n  - {skill: 3, timing: [on_ground], rates: [[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0]]}\n", 3},
        {"a fractional level value", styles + "computer_skill_use:\n  - {skill: 3, timing: [on_ground], level_value: [30, 40.5]}\n", 3},
        {"nine values", styles + "computer_skill_use:\n  - {skill: 3, timing: [on_ground], values: [1, 2, 3, 4, 5, 6, 7, 8, 9]}\n", 3},
        {"a value past 9999", styles + "computer_skill_use:\n  - {skill: 3, timing: [on_ground], values: [10000]}\n", 3},
        {"a misspelt use key", styles + "computer_skill_use:\n  - {skill: 3, timing: [on_ground], rate: [[0, 1]]}\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pactool::Bytes bytes;
        SourceError error;
        EXPECT_FALSE(ConvertParams(c.text, &bytes, &error));
        EXPECT_EQ(error.line, c.line) << error.ToString();
        EXPECT_FALSE(error.reason.empty());
        EXPECT_TRUE(bytes.empty()) << "no record is written";
    }
}

}  // namespace
}  // namespace game_data
