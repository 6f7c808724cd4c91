#include "src/ui/lesson/lesson_guide_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace rules = app::ui::lesson_guide;

std::vector<std::string> Words(const std::vector<const char*>& names) { return {names.begin(), names.end()}; }

TEST(LessonGuideRulesTest, ListedGuideKeysFollowTheDeviceAndOthersStay) {
    const struct {
        const char* key;
        bool keyboard;
        const char* shown;
    } cases[] = {
        {"gumo_basic16", true, "gumo_basic16_key"},
        {"gumo_basic16_key", false, "gumo_basic16"},
        {"gumo_basic16_key", true, "gumo_basic16_key"},  // already the keyboard's
        {"gumo_basic16", false, "gumo_basic16"},
        {"gumo_basic17", true, "gumo_basic17"},  // not a listed key
        {"skill_advanced29", true, "skill_advanced29_key"},
        {"other_key", false, "other_key"},
    };
    for (const auto& c : cases) EXPECT_EQ(rules::KeyForDevice(c.key, c.keyboard), c.shown) << c.key << c.keyboard;
}

TEST(LessonGuideRulesTest, TheSecondPlatformSwapsTheFaceButtonsPairwise) {
    EXPECT_STREQ(rules::PlatformWord(rules::kPlatformIndex), "gp");
    EXPECT_EQ(rules::FaceButtonLayer(1, 0), 1);
    EXPECT_EQ(rules::FaceButtonLayer(1, 1), 0);
    EXPECT_EQ(rules::FaceButtonLayer(1, 2), 3);
    EXPECT_EQ(rules::FaceButtonLayer(0, 2), 2);
    EXPECT_EQ(rules::FaceButtonLayer(1, 4), -1);
    EXPECT_STREQ(rules::FaceButtonPattern(1, 0), "PRM_B");
    EXPECT_STREQ(rules::FaceButtonPattern(1, 3), "PRM_Y");
}

TEST(LessonGuideRulesTest, GuidesLightTheirKeysAndArrowsTakeCentreOriginPlaces) {
    const rules::GuideLook down = rules::DirectionGuide(3);
    EXPECT_STREQ(down.keyPattern, "PRM_b");
    EXPECT_STREQ(down.mouse, "click_l");
    EXPECT_EQ(Words(down.lit), (std::vector<std::string>{"keyboard_arrow_down", "keyboard_s7"}));
    EXPECT_STREQ(rules::DirectionGuide(0).mouse, "move_r");
    EXPECT_STREQ(rules::ClickGuide(1).mouse, "click_r");
    EXPECT_EQ(Words(rules::ClickGuide(0).lit), (std::vector<std::string>{"keyboard_s4", "keyboard_m2"}));
    EXPECT_TRUE(rules::ClickGuide(4).lit.empty());
    EXPECT_STREQ(rules::ArrowAnimation(2), "loop_left");
    const rules::ArrowPlace place = rules::ArrowPlaceOf(960.0f, 100.0f);
    EXPECT_FLOAT_EQ(place.x, 0.0f);
    EXPECT_FLOAT_EQ(place.y, -440.0f);
}

TEST(LessonGuideRulesTest, TheTryWindowNamesItsFamilysTexts) {
    const rules::TryWindowTexts first = rules::TryWindowFor(0, 0, 0, 0);
    EXPECT_EQ(first.number, "001");
    EXPECT_EQ(first.litLevels, 1);
    EXPECT_EQ(first.title, "gumo_title");
    EXPECT_EQ(first.guide, "gumo_ingame_guide00");
    EXPECT_EQ(first.problemTitle, "gumo_problem_title00");
    const rules::TryWindowTexts block = rules::TryWindowFor(2, 99, 88, 2);
    EXPECT_EQ(block.number, "100");
    EXPECT_EQ(block.guide, "klotan_ingame_guide88");
    EXPECT_EQ(block.litLevels, 3);
    const rules::TryWindowTexts mixed = rules::TryWindowFor(1, 4, 0, 0);
    EXPECT_TRUE(mixed.title.empty());
    EXPECT_TRUE(mixed.guide.empty());
    EXPECT_EQ(mixed.litLevels, 0);
}

}  // namespace
