// The call at the start of a game on its real layout: it plays out at the match's speed with
// its second sound a hundred frames (scaled) in, then hides and ends.
#include "src/overlay/gumo2p/game_start_effect_task.h"

#include <gtest/gtest.h>

#include "src/game/rules/game_kind.h"
#include "src/system/task_manager.h"
#include "tests/src/ui/cutinview/effect_layout_pack.h"

namespace cutin_test {
namespace {

using Gumo::P2P::GameStartEffectTask;

class GameStartCallTest : public EffectLayoutPackTest {
protected:
    // The game's legacy system owns the task tree; the calls go before it.
    void ReleaseLayouts() override {
        TaskManager::KillGroup(GameStartEffectTask::kTaskGroup);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }

    // Frames until the call ends at a speed, and the frame its second sound came.
    struct Run {
        int frames = 0;
        int soundFrame = 0;
    };
    Run PlayOut(float speed, int32_t context) {
        auto* task = new GameStartEffectTask(nullptr, world_.Game(), context);
        Run run;
        EXPECT_NE(task->GetPlayer(), nullptr);
        if (task->GetPlayer() == nullptr) return run;
        EXPECT_FALSE(task->GetPlayer()->IsHidden());
        EXPECT_EQ(task->GetPlayer()->GetPriority(), GameStartEffectTask::kDrawPriority);
        while (run.frames < 2000) {
            const bool going = task->Step(speed);
            ++run.frames;
            if (run.soundFrame == 0 && task->GetSoundDelay() <= 0.0f) run.soundFrame = run.frames;
            if (!going) break;
        }
        EXPECT_TRUE(task->GetPlayer()->IsHidden());
        return run;
    }
};

TEST_F(GameStartCallTest, TheCallPlaysOutAtTheMatchsSpeed) {
    const Run normal = PlayOut(1.0f, Gumo::kContextVersus);
    const Run slow = PlayOut(0.5f, Gumo::kContextVersus);
    EXPECT_EQ(normal.soundFrame, 100);
    EXPECT_EQ(slow.soundFrame, 200);
    EXPECT_GT(normal.frames, 100) << "the call outlasts its second sound";
    EXPECT_LT(normal.frames, 400);
    EXPECT_NEAR(slow.frames, 2 * normal.frames, 2) << "at half speed the scene advances every second frame";
}

TEST_F(GameStartCallTest, ALessonHasItsOwnCall) {
    EXPECT_STREQ(GameStartEffectTask::ProjectName(Gumo::kContextLesson), "ui_lesson_call");
    EXPECT_STREQ(GameStartEffectTask::ProjectName(0), "ui_call");
    EXPECT_GT(PlayOut(1.0f, Gumo::kContextLesson).frames, 100);
}

}  // namespace
}  // namespace cutin_test
