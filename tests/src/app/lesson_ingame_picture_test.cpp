// The in-match lesson overlay on its layout of the game image: the keys a lesson asks for light
// up on the keyboard-and-mouse and on the pad pictures, and a try problem shows its own window,
// posed by the device in use. The pictures are compared with their golden images:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='LessonIngamePicture*'
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/overlay/academy/try_problem_tables.h"
#include "src/system/win/input_win.h"
#include "src/ui/lesson/lesson_guide_rules.h"
#include "src/ui/lesson/lesson_ingame_object.h"
#include "tests/src/app/layout_screen_picture.h"

namespace lesson_ingame_picture {

using app::ui::LessonIngameObject;

constexpr uint8_t kBlobCategory = 0;
constexpr uint8_t kBasicLevel = 0;
constexpr uint32_t kPadDevice = 0;
constexpr uint32_t kKeyboardDevice = 1;
// The keyboard-and-mouse layers in the object's order.
constexpr const char* kKeyboardCasts[LessonIngameObject::kKeyboardLayers] = {
    "mouse",       "keyboard_arrow_up", "keyboard_arrow_l", "keyboard_arrow_r", "keyboard_arrow_down",
    "keyboard_s1", "keyboard_s2",       "keyboard_s3",      "keyboard_s4",      "keyboard_s5",
    "keyboard_s6", "keyboard_s7",       "keyboard_m1",      "keyboard_m2",      "keyboard_l1",
};

class LessonIngamePicture : public app_picture::LayoutScreenPicture {
protected:
    LessonIngameObject* Open(uint8_t level, bool keyboard, int32_t number = 0) {
        auto* overlay = static_cast<LessonIngameObject*>(LessonIngameObject::Create(&heap_));
        overlay->SetLesson(kBlobCategory, level, number);
        overlay->SetSetup(1);
        overlay->SetKeyboard(keyboard);
        Add(overlay);
        Frames(1);
        return overlay;
    }

    static bool IsLit(const rk::ui::LayerController* layer) {
        return layer != nullptr && layer->IsCurrentAnimation("act_on") && !layer->IsAnimationEnd();
    }

    static const Orvanite::Cast* CastOf(const rk::ui::LayerController* layer, std::string_view cast) {
        return layer != nullptr ? layer->FindCastDeep(cast) : nullptr;
    }

    // The crop a cast of the layer shows, -1 without the cast.
    static int32_t CropOf(const rk::ui::LayerController* layer, std::string_view cast) {
        const Orvanite::Cast* found = CastOf(layer, cast);
        return found != nullptr ? found->GetCropIndex(0) : -1;
    }
};

// What a guide request lights: the keyboard-and-mouse keys, the pad's face button, shoulder or
// direction arm (the arm's light crop: 1 right, 2 left, 3 up, 4 down), and the mouse's move.
struct GuideCase {
    const char* name;
    void (*ask)(LessonIngameObject&);
    std::vector<const char*> keys;
    int32_t padButton;  // -1: none
    int32_t shoulder;   // -1: none
    int32_t directionArm;  // 0: none
    const char* mouse;  // "": none
};

TEST_F(LessonIngamePicture, TheLitKeyFollowsWhatTheLessonAsks) {
    const GuideCase cases[] = {
        {"move right", [](LessonIngameObject& o) { o.ShowDirectionGuide(0, "act_on"); }, {"keyboard_arrow_r"}, -1, -1, 1,
         "move_r"},
        {"move left", [](LessonIngameObject& o) { o.ShowDirectionGuide(1, "act_on"); }, {"keyboard_arrow_l"}, -1, -1, 2,
         "move_l"},
        {"drop at once", [](LessonIngameObject& o) { o.ShowDirectionGuide(2, "act_on"); }, {"keyboard_l1"}, -1, -1, 3,
         "click_l"},
        {"drop faster", [](LessonIngameObject& o) { o.ShowDirectionGuide(3, "act_on"); },
         {"keyboard_arrow_down", "keyboard_s7"}, -1, -1, 4, "click_l"},
        // The second platform's row: button 0 is the bottom button, button 1 the right one.
        {"turn left", [](LessonIngameObject& o) { o.ShowClickGuide(0, "act_on"); }, {"keyboard_s4", "keyboard_m2"}, 1, -1,
         0, ""},
        {"turn right", [](LessonIngameObject& o) { o.ShowClickGuide(1, "act_on"); },
         {"keyboard_arrow_up", "keyboard_s5"}, 0, -1, 0, "click_r"},
        {"second skill", [](LessonIngameObject& o) { o.ShowClickGuide(2, "act_on"); }, {"keyboard_s2"}, 3, -1, 0, ""},
        {"hold", [](LessonIngameObject& o) { o.ShowWheelGuide("act_on"); }, {"keyboard_s6", "keyboard_m1"}, -1, 0, 0,
         "click_wheel"},
        {"guide on", [](LessonIngameObject& o) { o.PlayGuideOn("act_on"); }, {"keyboard_s3"}, -1, 1, 0, ""},
        {"a button with no place", [](LessonIngameObject& o) { o.ShowClickGuide(4, "act_on"); }, {}, -1, -1, 0, ""},
    };
    for (const GuideCase& c : cases) {
        SCOPED_TRACE(c.name);
        LessonIngameObject* overlay = Open(kBasicLevel, true);
        ASSERT_NE(overlay->GetKeyPictureLayer(), nullptr) << "the key picture is in the image";
        // The set-up's flash of the direction pad has run out.
        Frames(40);
        c.ask(*overlay);
        Frames(2);
        for (uint32_t i = 0; i < LessonIngameObject::kKeyboardLayers; ++i) {
            const bool asked = std::find_if(c.keys.begin(), c.keys.end(), [&](const char* key) {
                                   return std::string_view(key) == kKeyboardCasts[i];
                               }) != c.keys.end();
            ASSERT_NE(overlay->GetKeyboardLayer(i), nullptr) << kKeyboardCasts[i];
            if (i != 0) {
                EXPECT_EQ(IsLit(overlay->GetKeyboardLayer(i)), asked) << kKeyboardCasts[i];
            }
        }
        const rk::ui::LayerController* mouse = overlay->GetKeyboardLayer(0);
        if (c.mouse[0] != '\0') {
            EXPECT_TRUE(mouse->IsCurrentAnimation(c.mouse)) << c.mouse;
        }
        for (uint32_t i = 0; i < LessonIngameObject::kButtonLayers; ++i) {
            EXPECT_EQ(IsLit(overlay->GetPadButtonLayer(i)), static_cast<int32_t>(i) == c.padButton) << "button " << i;
        }
        for (uint32_t i = 0; i < LessonIngameObject::kShoulderLayers; ++i) {
            EXPECT_EQ(IsLit(overlay->GetShoulderLayer(i)), static_cast<int32_t>(i) == c.shoulder) << "shoulder " << i;
        }
        const rk::ui::LayerController* pad = overlay->GetDirectionKeyLayer();
        EXPECT_EQ(IsLit(pad), c.directionArm != 0);
        EXPECT_EQ(CropOf(pad, "dpad_lit"), c.directionArm) << "the lit arm";
        overlay->Kill();
        world_.Game()->RemoveKilledObjects();
        objects_.clear();
    }
}

// The pad's face buttons show the second platform's row (right B, bottom A, left X, top Y) and
// the shoulders their buttons, or the triggers in a skill-battle lesson.
TEST_F(LessonIngamePicture, ThePadPictureShowsThePlatformsButtons) {
    LessonIngameObject* overlay = Open(kBasicLevel, false);
    const int32_t expected[LessonIngameObject::kButtonLayers] = {1, 0, 3, 2};
    for (uint32_t i = 0; i < LessonIngameObject::kButtonLayers; ++i) {
        EXPECT_EQ(CropOf(overlay->GetPadButtonLayer(i), "button"), expected[i]) << "button " << i;
    }
    EXPECT_EQ(CropOf(overlay->GetShoulderLayer(0), "shoulder"), 0);
    EXPECT_EQ(CropOf(overlay->GetShoulderLayer(1), "shoulder"), 1);
    // The arrow keys show their own arrows (up, left, right, down).
    const int32_t arrows[] = {0, 2, 3, 1};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(CropOf(overlay->GetKeyboardLayer(1 + i), "arrow"), arrows[i]);

    auto* skill = static_cast<LessonIngameObject*>(LessonIngameObject::Create(&heap_));
    skill->SetLesson(3, kBasicLevel, 0);
    skill->SetKeyboard(false);
    Add(skill);
    Frames(1);
    EXPECT_EQ(CropOf(skill->GetShoulderLayer(0), "shoulder"), 2) << "the left trigger";
    EXPECT_EQ(CropOf(skill->GetShoulderLayer(1), "shoulder"), 3) << "the right trigger";
}

// A lesson played with a pad: the pad picture, its bottom button and right arm lit as the
// lesson asks for a turn and a move.
TEST_F(LessonIngamePicture, ALessonPlayedWithAPadShowsThePad) {
    LessonIngameObject* overlay = Open(kBasicLevel, false);
    overlay->SetGuideText("gumo_basic00");
    Frames(40);
    overlay->ShowClickGuide(0, "act_on");
    overlay->ShowDirectionGuide(0, "act_on");
    overlay->CompleteGuideTextFeed();
    Frames(8);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("lesson_pad_keys"), "");
}

// The same lesson on the keyboard: the keyboard-and-mouse picture with the keys of the set.
TEST_F(LessonIngamePicture, ALessonPlayedOnTheKeyboardShowsTheKeysAndTheMouse) {
    LessonIngameObject* overlay = Open(kBasicLevel, false);
    app::input::MsgChangeLastInputDevice keyboard(kKeyboardDevice);
    EXPECT_TRUE(overlay->DispatchMessage(keyboard));
    overlay->SetGuideText("gumo_basic00");
    Frames(40);
    overlay->ShowWheelGuide("act_on");
    overlay->CompleteGuideTextFeed();
    Frames(8);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("lesson_keyboard_keys"), "");
}

// A try problem's window is the try scene's own, and the lesson's window and key picture stay
// away; problem 1 of the blob game shows its number and one star.
TEST_F(LessonIngamePicture, ATryWindowIsMadeFromItsOwnScene) {
    LessonIngameObject* overlay = Open(LessonIngameObject::kTryLevel, true);
    const rk::ui::LayerController* window = overlay->GetWindowLayer();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetLayer(), nullptr);
    EXPECT_EQ(window->GetLayer()->GetName(), "base_window");
    EXPECT_EQ(window->GetLayer()->GetScene()->GetName(), "ui_lesson_ingame_02");
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(overlay->GetKeyPictureLayer(), nullptr);
    EXPECT_EQ(overlay->GetNextArrowLayer(), nullptr);
    EXPECT_EQ(CropOf(window, "level01"), 1) << "difficulty 0 reaches the first star";
    EXPECT_EQ(CropOf(window, "level02"), 0);
    EXPECT_EQ(CropOf(window, "level03"), 0);
    // The problem's goal comes into the try's own window.
    overlay->SetGuideText("try_gumo_goal_2");
    Frames(2);
    overlay->CompleteGuideTextFeed();
    Frames(30);
    EXPECT_TRUE(overlay->HasGuideTextObject());
    EXPECT_TRUE(overlay->IsGuideTextFeedDone());
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("lesson_try_window"), "");
}

// Until the script shows the problem's goal, the window holds the hint of the problem's guide
// index: the blob family's in English, the four-block family's in Japanese, each within the
// window's message area.
TEST_F(LessonIngamePicture, ATryWindowShowsItsProblemsHintBeforeTheGoal) {
    constexpr uint8_t kFourBlockCategory = 2;
    const struct {
        uint8_t category;
        int32_t problem;
        const char* language;
        const char* golden;
    } cases[] = {
        {kBlobCategory, 0, "en", "lesson_try_hint"},
        {kFourBlockCategory, 3, "ja", "lesson_try_hint_ja"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        world_.Game()->KillAllGameObjects();
        world_.Game()->RemoveKilledObjects();
        objects_.clear();
        modules_.Stop();
        ASSERT_TRUE(modules_.Start(world_.Game(), c.language));
        auto* overlay = static_cast<LessonIngameObject*>(LessonIngameObject::Create(&heap_));
        overlay->SetLesson(c.category, LessonIngameObject::kTryLevel, c.problem);
        overlay->SetSetup(1);
        overlay->SetKeyboard(true);
        Add(overlay);
        Frames(30);
        DrawFrame();
        EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
        EXPECT_EQ(Match(c.golden), "");
    }
}

// The hardest problems light all three stars.
TEST_F(LessonIngamePicture, AHardTryLightsEveryStar) {
    constexpr int32_t kHardProblem = 8;
    ASSERT_EQ(app::ui::lesson_guide::TryDifficulty(kBlobCategory, kHardProblem), 2);
    const rk::ui::LayerController* window = Open(LessonIngameObject::kTryLevel, true, kHardProblem)->GetWindowLayer();
    for (const char* star : {"level01", "level02", "level03"}) EXPECT_EQ(CropOf(window, star), 1) << star;
}

// The hold-for-the-guide button shows the key with the keyboard and the shoulder with a pad,
// following the device the player touches last.
TEST_F(LessonIngamePicture, ADeviceChangePosesTheTryWindow) {
    constexpr int32_t kKeyLook = 0;
    constexpr int32_t kPadLook = 1;
    LessonIngameObject* overlay = Open(LessonIngameObject::kTryLevel, true);
    const rk::ui::LayerController* window = overlay->GetWindowLayer();
    EXPECT_EQ(CropOf(window, "guide_button"), kKeyLook);
    app::input::MsgChangeLastInputDevice pad(kPadDevice);
    EXPECT_TRUE(overlay->DispatchMessage(pad));
    EXPECT_EQ(CropOf(window, "guide_button"), kPadLook);
    app::input::MsgChangeLastInputDevice keyboard(kKeyboardDevice);
    EXPECT_TRUE(overlay->DispatchMessage(keyboard));
    EXPECT_EQ(CropOf(window, "guide_button"), kKeyLook);
    // A try opened on a pad starts on the shoulder's look.
    EXPECT_EQ(CropOf(Open(LessonIngameObject::kTryLevel, false)->GetWindowLayer(), "guide_button"), kPadLook);
}

// The try window's stars and guide follow the same tables as the problems the try plays.
TEST(LessonIngameTryTables, TheWindowShowsTheDifficultyAndGuideOfTheProblemPlayed) {
    namespace rules = app::ui::lesson_guide;
    for (const uint8_t category : {uint8_t{0}, uint8_t{2}}) {
        for (int32_t problem = 0; problem < rules::kTryProblemCount; ++problem) {
            EXPECT_EQ(rules::TryDifficulty(category, problem), Academy::TryProblemLevel(category, problem))
                << "category " << int{category} << " problem " << problem;
            EXPECT_EQ(rules::TryGuideIndex(category, problem), Academy::TryProblemGuideIndex(category, problem))
                << "category " << int{category} << " problem " << problem;
        }
    }
    EXPECT_EQ(rules::TryDifficulty(1, 8), 0) << "the mixed game has no try problems";
    EXPECT_EQ(rules::TryGuideIndex(0, rules::kTryProblemCount), 0);
}

}  // namespace lesson_ingame_picture
