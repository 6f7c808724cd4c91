#include "src/ui/tokoton/tokoton_add_time_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/ui/tokoton/tokoton_number_marks.h"

namespace {

using app::ui::tokoton::TokotonAddTimeQueue;
using Action = TokotonAddTimeQueue::Action;
constexpr float kFrame = 1.0f / 60.0f;

// Runs a player's pop-ups to their end, every animation lasting `animationFrames`; the texts
// in the order they came in and the frames it took.
struct Shown {
    std::vector<std::string> texts;
    uint32_t frames = 0;
};
Shown RunPopUps(TokotonAddTimeQueue* queue, uint32_t player, uint32_t animationFrames) {
    Shown shown;
    uint32_t animated = 0;
    for (uint32_t frame = 0; frame < 10000 && queue->Pending(player) > 0; ++frame) {
        const std::string front = queue->FrontText(player);
        const Action action = queue->Step(player, kFrame, animated >= animationFrames);
        ++animated;
        ++shown.frames;
        if (action == Action::kShowIn) shown.texts.push_back(front);
        if (action == Action::kShowIn || action == Action::kPlayLoop || action == Action::kPlayOut) animated = 0;
    }
    return shown;
}

TEST(TokotonAddTimeQueue, ShowsTheGainedTenthsOfASecond) {
    struct Case {
        uint32_t frames;
        const char* shown;
    };
    const Case cases[] = {{180, "+3.0"}, {130, "+2.1"}, {60, "+1.0"}, {5, "+0.0"}, {6, "+0.1"}};
    for (const Case& c : cases) {
        TokotonAddTimeQueue queue;
        ASSERT_TRUE(queue.Add(0, c.frames));
        EXPECT_EQ(queue.FrontText(0), c.shown) << c.frames << " frames";
    }
}

TEST(TokotonAddTimeQueue, AGainComesInStaysATenthAndGoesOut) {
    TokotonAddTimeQueue queue;
    ASSERT_TRUE(queue.Add(1, 180));
    EXPECT_EQ(queue.Step(1, kFrame, true), Action::kShowIn);
    EXPECT_EQ(queue.Step(1, kFrame, false), Action::kNone) << "until its in has played";
    EXPECT_EQ(queue.Step(1, kFrame, true), Action::kPlayLoop);
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(queue.Step(1, kFrame, true), Action::kNone) << frame;
    EXPECT_EQ(queue.Step(1, kFrame, true), Action::kPlayOut) << "a tenth of a second on";
    EXPECT_EQ(queue.Step(1, kFrame, false), Action::kNone);
    EXPECT_EQ(queue.Step(1, kFrame, true), Action::kHide);
    EXPECT_EQ(queue.Pending(1), 0u);
    EXPECT_EQ(queue.Step(1, kFrame, true), Action::kNone);
}

TEST(TokotonAddTimeQueue, SeveralGainsShowOneAfterTheOtherPerPlayer) {
    TokotonAddTimeQueue queue;
    for (const uint32_t frames : {180u, 130u, 60u}) ASSERT_TRUE(queue.Add(2, frames));
    ASSERT_TRUE(queue.Add(0, 90));
    EXPECT_EQ(queue.Pending(2), 3u);
    const Shown shown = RunPopUps(&queue, 2, 10);
    EXPECT_EQ(shown.texts, (std::vector<std::string>{"+3.0", "+2.1", "+1.0"}));
    EXPECT_EQ(queue.Pending(0), 1u) << "another player's gain waits on its own pop-up";
    EXPECT_EQ(RunPopUps(&queue, 0, 10).texts, std::vector<std::string>{"+1.5"});
}

TEST(TokotonAddTimeQueue, OnlyPlayersZeroToThreeHaveAPopUp) {
    TokotonAddTimeQueue queue;
    EXPECT_FALSE(queue.Add(4, 180));
    EXPECT_FALSE(queue.Add(255, 180));
    EXPECT_EQ(queue.Pending(4), 0u);
    EXPECT_EQ(queue.Step(4, kFrame, true), Action::kNone);
    EXPECT_EQ(queue.FrontText(4), "");
}

TEST(TokotonNumberMarks, AHiddenTimeIsMarkedDoneWithoutShowingItsDanger) {
    app::ui::tokoton::TokotonNumberMarks marks;
    marks.Hide(1);
    EXPECT_TRUE(marks.TakeDanger(0));
    EXPECT_FALSE(marks.TakeDanger(0)) << "the danger look is given once";
    EXPECT_FALSE(marks.TakeDanger(1)) << "a hidden time stays hidden";
    EXPECT_TRUE(marks.IsDangerDone(1));
    marks.HideAll();
    for (uint32_t place = 0; place < app::ui::tokoton::TokotonNumberMarks::kPlaces; ++place) {
        EXPECT_TRUE(marks.IsHidden(place)) << place;
    }
    EXPECT_FALSE(marks.TakeDanger(2));
    EXPECT_FALSE(marks.TakeDanger(7)) << "no such place";
}

}  // namespace
