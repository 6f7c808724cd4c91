// The mixed lesson's start call keeps the match's pace, and its one sound is never lost: the
// call stands until its countdown has run out, even when its scene could not be shown.
#include "src/overlay/academy/tutorial_start_effect_task.h"

#include <gtest/gtest.h>

#include "src/system/task_manager.h"

namespace academy_test {
namespace {

// Frames until the call ends at a speed, with no layout loaded.
int FramesToEnd(float speed) {
    auto* call = new TutorialStartEffectTask(nullptr, nullptr);
    EXPECT_EQ(call->GetPlayer(), nullptr);
    int frames = 0;
    while (frames < 1000) {
        ++frames;
        if (!call->Step(speed)) break;
    }
    EXPECT_LE(call->GetSoundCountdown(), 0.0f) << "the call ends on the frame its sound comes";
    TaskBase::Kill(call);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    return frames;
}

TEST(TutorialStartEffectTest, TheCallsSoundComesOnceItsCountdownHasRunOutAtTheMatchsPace) {
    EXPECT_EQ(FramesToEnd(1.0f), 140);
    EXPECT_EQ(FramesToEnd(0.5f), 280);
    EXPECT_EQ(FramesToEnd(2.0f), 70);
}

}  // namespace
}  // namespace academy_test
