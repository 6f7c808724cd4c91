#include "src/ui/outgameobject/outgame_input_steps.h"

#include <gtest/gtest.h>

#include "tests/src/ui/outgameobject/scripted_input.h"

namespace app::ui {
namespace {

constexpr uint32_t kMouseButton = Input::button::kMouseDecide;
constexpr int32_t kItemCode = 9;

class ScreenPointerStepTest : public ::testing::Test {
protected:
    // One frame of the step; the hit test answers the item everywhere and counts its calls.
    bool Step(bool takesPointer, bool* read) {
        int32_t code = 0;
        return StepScreenPointer(
            pointer_, press_, input_, takesPointer,
            [this](uint32_t, uint32_t) {
                ++hitTests_;
                return kItemCode;
            },
            &code, read);
    }

    app::ui::ScreenPointer pointer_;
    PointerPress press_;
    test::ScriptedInput input_;
    int hitTests_ = 0;
};

TEST_F(ScreenPointerStepTest, ACoolDownHoldsThePointerForItsFramesOnly) {
    pointer_.cooldown = 2;
    input_.Point(40, 50);
    bool read = true;
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_FALSE(Step(true, &read));
        EXPECT_FALSE(read);
    }
    EXPECT_EQ(pointer_.cooldown, 0);
    EXPECT_EQ(hitTests_, 0) << "the pointer is not read while the cool-down runs";
    EXPECT_EQ(pointer_.lastX, -1);
    EXPECT_FALSE(Step(true, &read));
    EXPECT_TRUE(read);
    EXPECT_EQ(pointer_.lastX, 40);
    EXPECT_EQ(pointer_.hoverCode, kItemCode);
}

TEST_F(ScreenPointerStepTest, AScreenThatTakesNoPointerReadsNothingAndKeepsTheCoolDown) {
    bool read = true;
    input_.Point(40, 50);
    input_.Press(kMouseButton);
    EXPECT_FALSE(Step(false, &read));
    EXPECT_FALSE(read);
    EXPECT_EQ(hitTests_, 0);
    EXPECT_EQ(press_.pressCode, 0) << "no press began";
    pointer_.cooldown = 1;
    EXPECT_FALSE(Step(false, &read));
    EXPECT_EQ(pointer_.cooldown, 0) << "the cool-down runs whether or not the screen takes the pointer";
}

TEST_F(ScreenPointerStepTest, AClickOnTheItemComesThrough) {
    bool read = false;
    input_.Press(kMouseButton);
    EXPECT_FALSE(Step(true, &read));
    input_.Release();
    EXPECT_TRUE(Step(true, &read));
    EXPECT_TRUE(read);
}

}  // namespace
}  // namespace app::ui
