#include "src/overlay/academy/gumo_tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "src/game/match/main/gumo_main.h"
#include "src/game/mode/tutorial.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace Gumo::P2P {
namespace {

constexpr int32_t kBlobLessonKind = 0;
constexpr int32_t kLessonContext = 7;
constexpr int32_t kMenuMatchContext = 1;
constexpr uint32_t kFrameLimit = 3000;
// The match events as the script's phases number them.
constexpr uint32_t kEventSetUp = 0;
constexpr uint32_t kEventPlayStart = 2;
constexpr uint32_t kEventFallStart = 3;
constexpr uint32_t kEventLanding = 4;

class RecordingScriptOwner final : public Gumo::TutorialScriptOwner {
public:
    void RunPhaseFrom(uint32_t phase, uint8_t /*value*/) override { phases.push_back(phase); }
    [[nodiscard]] bool Saw(uint32_t phase) const { return std::find(phases.begin(), phases.end(), phase) != phases.end(); }
    std::vector<uint32_t> phases;
};

class LessonMatchTest : public ::testing::Test {
protected:
    void Start(int32_t playContext) {
        record_ = MakeMatchRecord();
        HeadlessMatch::Setup setup;
        setup.gameKind = kBlobLessonKind;
        setup.playContext = playContext;
        setup.playerCount = 1;
        setup.gameState = record_.get();
        setup.partMakers.lessonScene = &cGumoTutorial::Make;
        match_ = std::make_unique<HeadlessMatch>(setup);
    }
    // Steps until the owner has seen the event or the frame limit.
    void StepUntil(const RecordingScriptOwner& owner, uint32_t phase) {
        for (uint32_t i = 0; i < kFrameLimit && !owner.Saw(phase); ++i) match_->Step();
    }

    // Declared first: the match goes before the owner its tutorial reports to.
    RecordingScriptOwner owner_;
    std::unique_ptr<GameState> record_;
    std::unique_ptr<HeadlessMatch> match_;
};

TEST_F(LessonMatchTest, ALessonPlaysOnTheLessonSceneAndItsEventsReachTheScript) {
    Start(kLessonContext);
    ASSERT_NE(dynamic_cast<cGumoTutorial*>(match_->GetScene()), nullptr);
    Gumo::Tutorial* tutorial = match_->GetModeContext().tutorial;
    ASSERT_NE(tutorial, nullptr) << "the lesson scene registers its tutorial";
    EXPECT_TRUE(match_->HasTutorial());
    tutorial->SetOwner(&owner_);
    // The sequence's own events and the field's (a pair starts to fall, then lands).
    StepUntil(owner_, kEventLanding);
    EXPECT_TRUE(owner_.Saw(kEventSetUp));
    EXPECT_TRUE(owner_.Saw(kEventPlayStart));
    EXPECT_TRUE(owner_.Saw(kEventFallStart));
    EXPECT_TRUE(owner_.Saw(kEventLanding));
    const auto setUp = std::find(owner_.phases.begin(), owner_.phases.end(), kEventSetUp);
    const auto playStart = std::find(owner_.phases.begin(), owner_.phases.end(), kEventPlayStart);
    EXPECT_LT(setUp, playStart) << "play starts after the game's set-up";
    tutorial->SetOwner(nullptr);
}

// Whatever the save chose for the game kind's music, a lesson plays the lesson tune alone.
TEST_F(LessonMatchTest, ALessonPlaysTheLessonTune) {
    Start(kLessonContext);
    int32_t slot0 = 0;
    int32_t slot4 = 0;
    int32_t third = 0;
    ASSERT_TRUE(match_->GetScene()->GetBgmSelection(&slot0, &slot4, &third));
    EXPECT_EQ(slot0, cGumoTutorial::kLessonBgm);
    EXPECT_EQ(slot4, -1);
    EXPECT_EQ(third, -1);
}

TEST_F(LessonMatchTest, AMatchOfTheMenusPlaysOnItsOwnSceneWithoutATutorial) {
    Start(kMenuMatchContext);
    ASSERT_NE(match_->GetScene(), nullptr);
    EXPECT_EQ(dynamic_cast<cGumoTutorial*>(match_->GetScene()), nullptr);
    EXPECT_EQ(match_->GetModeContext().tutorial, nullptr);
    EXPECT_FALSE(match_->HasTutorial());
}

}  // namespace
}  // namespace Gumo::P2P
