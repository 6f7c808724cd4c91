#include "src/ui/lesson/lesson_ingame_object.h"

#include <gtest/gtest.h>

#include <string>

#include "src/system/win/input_win.h"
#include "tests/engine/ui/collision/ui_game_world.h"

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
        {"gumo_basic16", true, "gumo_basic16_key", true},
        {"gumo_basic16_key", false, "gumo_basic16", true},
        {"skill_advanced29", true, "skill_advanced29_key", true},
        // A key that names no key stays as it is on either device.
        {"gumo_basic00", true, "gumo_basic00", false},
        {"gumo_basic00_key", false, "gumo_basic00_key", false},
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

// A lesson's overlay in a game without its layout: only what the object itself keeps shows.
class LessonIngameDevice : public rk::ui::test::UiGameWorld {
protected:
    LessonIngameObject* Open(uint8_t level, bool keyboard) {
        auto* overlay = static_cast<LessonIngameObject*>(LessonIngameObject::Create(&heap_));
        overlay->SetLesson(0, level, 0);
        overlay->SetKeyboard(keyboard);
        game_->AddGameObject(overlay);
        return overlay;
    }
};

TEST_F(LessonIngameDevice, TheGuideTextFollowsTheDeviceThePlayerSwitchesTo) {
    LessonIngameObject* overlay = Open(1, false);
    overlay->SetGuideText("gumo_basic16");
    EXPECT_EQ(overlay->GetGuideKey(), "gumo_basic16");
    app::input::MsgChangeLastInputDevice keyboard(1);
    EXPECT_TRUE(overlay->DispatchMessage(keyboard));
    EXPECT_TRUE(overlay->IsKeyboard());
    EXPECT_EQ(overlay->GetGuideKey(), "gumo_basic16_key");
    app::input::MsgChangeLastInputDevice pad(0);
    EXPECT_TRUE(overlay->DispatchMessage(pad));
    EXPECT_FALSE(overlay->IsKeyboard());
    EXPECT_EQ(overlay->GetGuideKey(), "gumo_basic16");
}

TEST_F(LessonIngameDevice, AGuideTextThatNamesNoKeyStaysOnEitherDevice) {
    LessonIngameObject* overlay = Open(1, false);
    overlay->SetGuideText("gumo_basic00");
    app::input::MsgChangeLastInputDevice keyboard(1);
    EXPECT_TRUE(overlay->DispatchMessage(keyboard));
    EXPECT_TRUE(overlay->IsKeyboard());
    EXPECT_EQ(overlay->GetGuideKey(), "gumo_basic00");
}

TEST_F(LessonIngameDevice, ATryFollowsTheDeviceToo) {
    LessonIngameObject* overlay = Open(LessonIngameObject::kTryLevel, true);
    app::input::MsgChangeLastInputDevice pad(0);
    EXPECT_TRUE(overlay->DispatchMessage(pad));
    EXPECT_FALSE(overlay->IsKeyboard());
}

}  // namespace
