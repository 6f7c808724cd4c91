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
                               "  - {id: 39, special_skills: [37, -1, 0]}\n";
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
    // Byte for byte: every part the source leaves out holds what a record made without a file holds.
    ASSERT_EQ(std::memcmp(record, &want, sizeof(want)), 0);
    EXPECT_EQ(record->charaAbility.chr01.spSkill.skill[0], -1) << "a character not given keeps no skill";
    EXPECT_EQ(record->btlBaseParam.allClearBonusTable.Count(), 0u);
}

TEST(AbilityParamSourceTest, FaultsNameTheirLine) {
    std::string styles = "skill_styles: [blob";
    for (int skill = 1; skill < 38; ++skill) styles += ", blob";
    styles += "]\n";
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
