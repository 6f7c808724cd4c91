// The call at the start of a game on its real layout: it plays out at the match's speed with
// its second sound a hundred frames (scaled) in, then hides and ends.
#include "src/overlay/gumo2p/effect/game_start_effect_task.h"

#include <cmath>

#include <gtest/gtest.h>

#include "src/game/rules/game_kind.h"
#include "src/system/task_manager.h"
#include "tests/src/ui/cutin/effect_layout_pack.h"

namespace cutin_test {
namespace {

using Gumo::P2P::GameStartEffectBaseTask;
using Gumo::P2P::GameStartEffectTask;

// A start notice on the call's scene that only keeps the match's pace, as every start notice does.
class PacedNotice final : public GameStartEffectBaseTask {
public:
    explicit PacedNotice(rk::game::GameManager* game) : GameStartEffectBaseTask(nullptr) {
        if (CreateScene(game, "ui_call")) GetPlayer()->PlayAnimationAllByName("in", true);
    }
    void Advance(float speed) { AdvanceScene(speed); }
};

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

// Every start notice advances its scene once for each whole frame the match's speed adds up:
// slower speeds carry their fractions over, faster ones advance several frames in one.
TEST_F(GameStartCallTest, AStartNoticeAdvancesItsSceneAtTheMatchsPace) {
    const auto framesToEnd = [&](float speed) {
        auto* notice = new PacedNotice(world_.Game());
        EXPECT_NE(notice->GetPlayer(), nullptr);
        if (notice->GetPlayer() == nullptr) return 0;
        EXPECT_TRUE((notice->GetPlayer()->flags & OrvanitePlayerBase::kPaused) != 0) << "advanced by its task only";
        int frames = 0;
        while (frames < 4000 && !notice->GetPlayer()->AreAnimationsEnded()) {
            notice->Advance(speed);
            ++frames;
        }
        return frames;
    };
    const int normal = framesToEnd(1.0f);
    ASSERT_GT(normal, 8);
    const float speeds[] = {0.5f, 0.25f, 2.0f, 4.0f};
    for (const float speed : speeds) {
        EXPECT_NEAR(framesToEnd(speed), std::ceil(static_cast<float>(normal) / speed), 1.0) << speed;
    }
}

TEST_F(GameStartCallTest, ALessonHasItsOwnCall) {
    EXPECT_STREQ(GameStartEffectTask::ProjectName(Gumo::kContextLesson), "ui_lesson_call");
    EXPECT_STREQ(GameStartEffectTask::ProjectName(0), "ui_call");
    EXPECT_GT(PlayOut(1.0f, Gumo::kContextLesson).frames, 100);
}

}  // namespace
}  // namespace cutin_test
