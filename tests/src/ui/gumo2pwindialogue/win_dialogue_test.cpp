#include "src/ui/gumo2pwindialogue/win_dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/match/main/main_services.h"
#include "src/game/rules/game_kind.h"

namespace app::ui {
namespace {

class SoundOn final : public Gumo::Main::Services {
public:
    bool IsMatchSoundEnabled() const override { return true; }
    void PlaySeByName(const char* cue) override { cues.emplace_back(cue); }
    std::vector<std::string> cues;
};

class WinDialogueTest : public ::testing::Test {
protected:
    void SetUp() override { Gumo::Main::Services::SetCurrent(&sound_); }
    void TearDown() override { Gumo::Main::Services::SetCurrent(nullptr); }
    SoundOn sound_;
    WinDialogue dialogue_{WinDialogue::Setup{}};
};

TEST_F(WinDialogueTest, ItWaitsThirtyFramesAfterOpeningThenAcknowledgesItself) {
    EXPECT_EQ(dialogue_.GetState(), 0u);
    dialogue_.EnterState1();
    dialogue_.Update();  // shown; the opening animation ends at once without a scene
    ASSERT_EQ(dialogue_.GetState(), 3u);
    dialogue_.Update();
    ASSERT_EQ(dialogue_.GetState(), 4u);
    EXPECT_STREQ(dialogue_.GetLoopAnimation(), "loop");
    for (uint32_t i = 0; i < WinDialogue::kAutoAcknowledgeFrames; ++i) dialogue_.Update();
    EXPECT_EQ(dialogue_.GetState(), 4u);
    dialogue_.Update();
    EXPECT_EQ(dialogue_.GetState(), 5u);
    EXPECT_FALSE(dialogue_.IsDecided());
    EXPECT_TRUE(sound_.cues.empty());
}

TEST_F(WinDialogueTest, ADecideWhileItWaitsAcknowledgesOnceWithTheDecideSound) {
    dialogue_.SetHasScene(true);
    dialogue_.EnterState1();
    dialogue_.Update();
    EXPECT_EQ(dialogue_.GetState(), 2u);
    EXPECT_FALSE(dialogue_.IsInState3Or4()) << "still opening";
    dialogue_.OnMotionEnded("in");
    EXPECT_TRUE(dialogue_.IsInState3Or4());
    dialogue_.OnDecide();
    dialogue_.OnDecide();
    EXPECT_EQ(dialogue_.GetState(), 5u);
    EXPECT_TRUE(dialogue_.IsDecided());
    EXPECT_EQ(sound_.cues, std::vector<std::string>{"se_sys02_decide"});
    dialogue_.EnterState6();
    EXPECT_EQ(dialogue_.GetState(), 6u);
    dialogue_.OnMotionEnded("out");
    EXPECT_EQ(dialogue_.GetState(), 7u);
}

TEST_F(WinDialogueTest, ADialogueWithoutASceneClosesOnTheNextFrame) {
    dialogue_.EnterState1();
    dialogue_.Update();
    dialogue_.OnDecide();
    dialogue_.EnterState6();
    dialogue_.Update();
    EXPECT_EQ(dialogue_.GetState(), 7u);
}

TEST(WinDialogueVersusTest, TheVersusKindWordsTheMessage) {
    EXPECT_EQ(WinDialogue::VersusKindOf(Gumo::kContextVersus, 2), 2u);
    EXPECT_EQ(WinDialogue::VersusKindOf(Gumo::kContextSpecialRules, 0), 1u);
    EXPECT_EQ(WinDialogue::VersusKindOf(Gumo::kContextLocalVersus, 2), 0u);
    EXPECT_EQ(WinDialogue::VersusSuffix(0), "COM");
    EXPECT_EQ(WinDialogue::VersusSuffix(1), "Multi");
    EXPECT_EQ(WinDialogue::VersusSuffix(2), "Net");
    EXPECT_EQ(WinDialogue::VersusSuffix(9), "COM");
}

struct RatingCase {
    StageGoal goal;
    uint32_t value;
    uint32_t best;
    uint8_t stars;
    bool perfect;
    uint32_t newBest;
};
class StageRatingTest : public ::testing::TestWithParam<RatingCase> {};

TEST_P(StageRatingTest, RatesThePlay) {
    const RatingCase& c = GetParam();
    const StageRating r = EvaluateStageStars(c.goal, c.value, c.best);
    EXPECT_EQ(r.stars, c.stars);
    EXPECT_EQ(r.perfect, c.perfect);
    EXPECT_EQ(r.best, c.newBest);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StageRatingTest,
    ::testing::Values(
        // score stages: rising thresholds, the best kept as the highest
        RatingCase{{0, {100, 200, 300, 400}}, 99, 150, 0, false, 150},
        RatingCase{{0, {100, 200, 300, 400}}, 100, 0, 1, false, 100},
        RatingCase{{0, {100, 200, 300, 400}}, 300, 0, 3, false, 300},
        RatingCase{{0, {100, 200, 300, 400}}, 400, 0, 3, true, 400},
        RatingCase{{2, {1, 5, 9, 12}}, 6, 8, 2, false, 8},
        // time stages: 3,600 frames are 6,000 hundredths, perfect under a limit of 60 s
        RatingCase{{1, {0, 90, 70, 60}}, 3600, 0, 3, true, 60000},
        RatingCase{{1, {0, 90, 70, 50}}, 3600, 59000, 3, false, 59000},
        RatingCase{{1, {80, 75, 70, 50}}, 3600 * 2, 0, 0, false, 120000},
        RatingCase{{1, {0, 75, 70, 50}}, 3600 * 2, 0, 1, false, 120000},
        RatingCase{{1, {0, 0, 0, 0}}, 0xFFFFFFFFu, 0, 1, false, 5999999},
        // another kind rates nothing and keeps the best
        RatingCase{{3, {1, 2, 3, 4}}, 10, 7, 0, false, 7}));

}  // namespace
}  // namespace app::ui
