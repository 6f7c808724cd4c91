#include "src/game/mode/ability/ability_skill_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The strengths of one skill share its name; the later combined skills skip the numbers the
// table leaves unused; ids outside the 38 skills name nothing and leave the string alone.
TEST(AbilitySkillTextTest, EachSkillIsNamedByItsFamily) {
    const struct {
        int32_t id;
        const char* key;
    } cases[] = {{0, "skill_name_001"},  {2, "skill_name_001"},  {3, "skill_name_002"},  {11, "skill_name_005"},
                 {19, "skill_name_008"}, {24, "skill_name_011"}, {31, "skill_name_018"}, {32, "skill_name_023"},
                 {36, "skill_name_027"}, {37, "skill_name_007"}};
    for (const auto& c : cases) {
        std::string key;
        EXPECT_TRUE(Ability::FormatSkillNameKey(&key, c.id)) << c.id;
        EXPECT_EQ(key, c.key) << c.id;
    }
    for (const int32_t id : {-1, 38, 255}) {
        std::string key = "kept";
        EXPECT_FALSE(Ability::FormatSkillNameKey(&key, id)) << id;
        EXPECT_EQ(key, "kept") << id;
    }
    EXPECT_FALSE(Ability::FormatSkillNameKey(nullptr, 0));
}

}  // namespace
