#include "src/ui/lesson/lesson_ingame_object.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using app::ui::LessonIngameObject;

struct DeviceKeyCase {
    const char* key;
    bool keyboard;
    const char* shown;
    bool changed;
};

TEST(LessonIngameObjectTest, ListedGuideKeysTakeTheKeyboardVariantAndLoseItWithAPad) {
    const DeviceKeyCase cases[] = {
        {"gumo_basic16", true, "gumo_basic16_keyboard", true},
        {"gumo_basic16_keyboard", false, "gumo_basic16", true},
        {"skill_advanced29", true, "skill_advanced29_keyboard", true},
        // A key that names no key stays as it is on either device.
        {"gumo_basic00", true, "gumo_basic00", false},
        {"gumo_basic00_keyboard", false, "gumo_basic00_keyboard", false},
        // Already in the device's form: nothing to change.
        {"gumo_basic16", false, "gumo_basic16", false},
        {"", true, "", false},
    };
    for (const DeviceKeyCase& entry : cases) {
        std::string key = entry.key;
        EXPECT_EQ(LessonIngameObject::AdjustGuideKeyForDevice(key, entry.keyboard), entry.changed) << entry.key;
        EXPECT_EQ(key, entry.shown) << entry.key;
    }
}

TEST(LessonIngameObjectTest, TheWindowNamesTheCategoryAndTheLevel) {
    EXPECT_STREQ(LessonIngameObject::CategoryTitleKey(0), "gumo_title");
    EXPECT_STREQ(LessonIngameObject::CategoryTitleKey(1), "mix_title");
    EXPECT_STREQ(LessonIngameObject::CategoryTitleKey(2), "klot_title");
    EXPECT_STREQ(LessonIngameObject::CategoryTitleKey(3), "skill_title");
    EXPECT_STREQ(LessonIngameObject::CategoryTitleKey(4), "");
    EXPECT_EQ(LessonIngameObject::LevelKey(0), "lesson_ingame_common00");
    EXPECT_EQ(LessonIngameObject::LevelKey(3), "lesson_ingame_common03");
}

TEST(LessonIngameObjectTest, ArrowsPointTheWayAsked) {
    EXPECT_STREQ(LessonIngameObject::ArrowAnimation(0), "loop_up");
    EXPECT_STREQ(LessonIngameObject::ArrowAnimation(1), "loop_down");
    EXPECT_STREQ(LessonIngameObject::ArrowAnimation(2), "loop_left");
    EXPECT_STREQ(LessonIngameObject::ArrowAnimation(3), "loop_right");
    EXPECT_STREQ(LessonIngameObject::ArrowAnimation(7), "loop_up");
}

}  // namespace
