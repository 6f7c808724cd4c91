// The skill battle's display parameters: a source becomes the record the program reads, and a
// source with a fault names its line instead of writing a record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/resource/container/bina_file.h"
#include "src/game/param/ui_ability_duel_param.h"
#include "tools/game_data/ability_ui_source.h"

namespace game_data {
namespace {

std::string Pairs(int count, const char* pair) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) text += std::string(i == 0 ? "" : ", ") + pair;
    return text + "]";
}

std::string Source(const std::string& alerts, const std::string& skills = Pairs(38, "[1, 0]"),
                   const std::string& extra = "") {
    return "gauge_speed: 0.5\n"
           "gauge_change_start_frame: 12\n"
           "alerts:\n" +
           alerts + "skill_name_places: " + skills + "\nboss_skill_name_places: " + Pairs(4, "[5, 2]") + "\n" + extra;
}

const std::string kAlerts =
    "  - {hp_rate: 0.1, animation: red, se: beep, se_interval: 0.5}\n"
    "  - {hp_rate: 0.25, animation: amber}\n"
    "  - {hp_rate: 0.5, animation: yellow}\n";

bool Convert(const std::string& text, pactool::Bytes* record, SourceError* error) {
    SourceFile file;
    if (!file.Parse("data/rfl/ability/bad.ability_ui.yaml", text, error)) return false;
    return ConvertAbilityUi(file, record, error);
}

TEST(AbilityUiSourceTest, TheRecordCarriesEveryValueAndItsTextsAfterIt) {
    pactool::Bytes bytes;
    SourceError error;
    ASSERT_TRUE(Convert(Source(kAlerts, Pairs(38, "[3, 1]"), "damage_se: hit\nmission_order_seconds: 2\n"), &bytes,
                        &error))
        << error.ToString();
    // Relocated in place as the program's loader relocates it.
    std::vector<uint64_t> file((bytes.size() + 7) / 8);
    std::memcpy(file.data(), bytes.data(), bytes.size());
    const rk::fnd::BinaFile bina(file.data(), bytes.size());
    ASSERT_TRUE(bina.IsValid());
    void* data = bina.GetDataBlock(-1);
    ASSERT_NE(data, nullptr);
    const auto* record = static_cast<const app::rfl::UIAbilityDuelParam*>(data);
    EXPECT_FLOAT_EQ(record->gaugeSpeed, 0.5f);
    EXPECT_EQ(record->gaugeChangeStartFrame, 12);
    const char* names[] = {"red", "amber", "yellow"};
    const float rates[] = {0.1f, 0.25f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(record->alertParams[i].hpRateBoarder, rates[i]) << i;
        EXPECT_STREQ(record->alertParams[i].animationName.GetCString(), names[i]) << i;
        EXPECT_FALSE(record->alertParams[i].animationName.OwnsText()) << "the file's text is borrowed";
    }
    EXPECT_STREQ(record->alertParams[0].seName.GetCString(), "beep");
    EXPECT_FLOAT_EQ(record->alertParams[0].playSeIntervalSec, 0.5f);
    EXPECT_EQ(record->alertParams[1].seName.GetRawText(), nullptr) << "an empty text stays null";
    EXPECT_EQ(record->skillNameDrawPosParams[37].posType, 3);
    EXPECT_EQ(record->skillNameDrawPosParams[37].labelType, 1);
    EXPECT_EQ(record->bossSkillNameDrawPosParams[3].posType, 5);
    EXPECT_EQ(record->bossSkillNameDrawPosParams[3].labelType, 2);
    EXPECT_STREQ(record->damageSeName.GetCString(), "hit");
    EXPECT_STREQ(record->damageHitSeName.GetCString(), "");
    EXPECT_FLOAT_EQ(record->missionOrderDispSec, 2.0f);
}

TEST(AbilityUiSourceTest, AFaultNamesItsLineAndWritesNothing) {
    const struct {
        std::string text;
        int32_t line;
        const char* reason;
    } cases[] = {
        {Source("  - {hp_rate: 0.1, animation: red}\n"), 4, "three levels"},
        {Source(kAlerts.substr(0, kAlerts.find('\n') + 1) + "  - {hp_rate: 120, animation: amber}\n" +
                "  - {hp_rate: 0.5, animation: yellow}\n"),
         5, "from 0 to 100"},
        {Source("  - {hp_rate: 0.1}\n  - {hp_rate: 0.2, animation: a}\n  - {hp_rate: 0.3, animation: b}\n"), 4,
         "animation"},
        {Source(kAlerts, Pairs(37, "[1, 0]")), 7, "38"},
        {Source(kAlerts, Pairs(38, "[14, 0]")), 7, "place"},
        {Source(kAlerts, Pairs(38, "[1, 3]")), 7, "label"},
        {Source(kAlerts, Pairs(38, "[1, 0]"), "gauge_sped: 1\n"), 9, "gauge_sped"},
    };
    for (const auto& c : cases) {
        pactool::Bytes bytes;
        SourceError error;
        EXPECT_FALSE(Convert(c.text, &bytes, &error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text << error.ToString();
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.ToString();
        EXPECT_TRUE(bytes.empty());
    }
}

}  // namespace
}  // namespace game_data
