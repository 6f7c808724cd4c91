#include "src/overlay/academy/gumo_academy.h"

#include <gtest/gtest.h>

#include <array>

#include "src/overlay/academy/lesson_catalogue.h"
#include "src/overlay/academy/try_problem_tables.h"
#include "tests/src/overlay/academy/academy_fakes.h"

namespace {

using Academy::GumoAcademy;
using Academy::LessonPlayState;
using academy_test::FakeAcademyPorts;
using academy_test::FakeGuideWindow;

// A problem of each level in a family's table.
int32_t TryProblemAtLevel(uint8_t family, uint8_t level) {
    for (int32_t problem = 0; problem < Academy::kTryProblemCount; ++problem) {
        if (Academy::TryProblemLevel(family, problem) == level) return problem;
    }
    return -1;
}

class GumoAcademyTest : public ::testing::Test {
protected:
    void Start(uint8_t family, uint8_t lessonType, int32_t number) {
        state_ = {family, lessonType, static_cast<uint8_t>(number), 0, 0};
        academy_ = std::make_unique<GumoAcademy>(
            ports_, LessonProgress(profile_.data(), ranks_.data(), family, [this] { ++saves_; }));
        academy_->SetWindow(&window_);
        academy_->Setup(state_);
        academy_->OnRestart();
    }
    void StartHiddenGuideTry() { Start(Academy::kFamilyBlob, Academy::kLessonTypeTry, TryProblemAtLevel(0, 2)); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) academy_->Update();
    }
    uint8_t Rank(uint8_t family, int32_t number) const { return ranks_[(family == 2 ? 100 : 0) + number]; }

    FakeAcademyPorts ports_;
    FakeGuideWindow window_;
    std::array<uint8_t, 64> profile_{};
    std::array<uint8_t, 200> ranks_{};
    int saves_ = 0;
    LessonPlayState state_;
    std::unique_ptr<GumoAcademy> academy_;
};

TEST_F(GumoAcademyTest, HoldingTheHintSixtyFramesRevealsTheGuideOnce) {
    StartHiddenGuideTry();
    ASSERT_TRUE(academy_->HasHiddenGuide());
    EXPECT_FALSE(academy_->IsGuideVisible());
    ports_.held = GumoAcademy::kButtonRightShoulder;
    Frames(59);
    ports_.held = 0;  // released at frame 59: the count starts again
    Frames(1);
    ports_.held = GumoAcademy::kButtonRightShoulder;
    Frames(59);
    EXPECT_EQ(ports_.retries, 0);
    Frames(1);
    EXPECT_EQ(ports_.retries, 1);
    EXPECT_TRUE(academy_->IsGuideRevealed());
    Frames(120);  // revealed: the hold does nothing more
    EXPECT_EQ(ports_.retries, 1);
    academy_->OnRestart();
    EXPECT_TRUE(academy_->IsGuideVisible());
    EXPECT_EQ(window_.guideWindow, std::vector<bool>{false});
}

TEST_F(GumoAcademyTest, TheHintCountsOnlyTheDeviceInUseAndOnlyInHiddenGuideTries) {
    const struct {
        const char* what;
        uint8_t lessonType;
        uint8_t level;
        bool keyboard, keyHeld;
        uint32_t held;
        bool playing;
        int retries;
    } cases[] = {
        {"keyboard key", 3, 2, true, true, 0, true, 1},
        {"keyboard player's pad shoulder", 3, 2, true, false, GumoAcademy::kButtonRightShoulder, true, 0},
        {"pad player's key", 3, 2, false, true, 0, true, 0},
        {"level 1 problem", 3, 1, false, false, GumoAcademy::kButtonRightShoulder, true, 0},
        {"level 0 problem", 3, 0, false, false, GumoAcademy::kButtonRightShoulder, true, 0},
        {"a lesson", 0, 2, false, false, GumoAcademy::kButtonRightShoulder, true, 0},
        {"not in play", 3, 2, false, false, GumoAcademy::kButtonRightShoulder, false, 0},
    };
    for (const auto& c : cases) {
        ports_ = FakeAcademyPorts{};
        Start(Academy::kFamilyBlob, c.lessonType, TryProblemAtLevel(0, c.level));
        ports_.keyboard = c.keyboard;
        ports_.keyHeld = c.keyHeld;
        ports_.held = c.held;
        ports_.playing = c.playing;
        Frames(GumoAcademy::kHintHoldFrames);
        EXPECT_EQ(ports_.retries, c.retries) << c.what;
    }
}

TEST_F(GumoAcademyTest, ATryRecordsItsResultAndNeverLowersARank) {
    const int32_t hidden = TryProblemAtLevel(0, 2);
    const struct {
        const char* what;
        int32_t problem;
        bool reveal, cleared;
        uint8_t before, result, rank;
        int saves;
    } cases[] = {
        {"cleared", 0, false, true, 0, 5, 5, 1},
        {"cleared with the guide", hidden, true, true, 2, 3, 3, 1},
        {"failed", 0, false, false, 0, 1, 1, 1},
        {"cleared again at rank 6", 0, false, true, 6, 5, 6, 0},
        {"failed after a clear", 0, false, false, 5, 1, 5, 0},
    };
    for (const auto& c : cases) {
        ranks_.fill(0);
        ranks_[c.problem] = c.before;
        saves_ = 0;
        Start(Academy::kFamilyBlob, Academy::kLessonTypeTry, c.problem);
        if (c.reveal) {
            ports_.held = GumoAcademy::kButtonRightShoulder;
            Frames(GumoAcademy::kHintHoldFrames);
            ports_.held = 0;
            academy_->OnRestart();
        }
        academy_->SetCleared(c.cleared);
        academy_->ExitTutorial();
        EXPECT_TRUE(academy_->IsExitRequested()) << c.what;
        EXPECT_EQ(Academy::ReadLessonPlayState().result, c.result) << c.what;
        EXPECT_EQ(Rank(0, c.problem), c.rank) << c.what;
        EXPECT_EQ(saves_, c.saves) << c.what;
    }
}

TEST_F(GumoAcademyTest, TheLastProblemAtRank5SetsTheAllProblemsMarkerOnce) {
    for (int i = 0; i < 100; ++i) ranks_[100 + i] = 5;
    ranks_[100 + 42] = 1;
    Start(Academy::kFamilyBlock, Academy::kLessonTypeTry, 42);
    academy_->ExitTutorial();
    EXPECT_EQ(saves_, 2);  // the rank, then the marker
    EXPECT_EQ(profile_[(234) / 8] & (1 << (234 % 8)), 1 << (234 % 8));
    Start(Academy::kFamilyBlock, Academy::kLessonTypeTry, 41);
    ranks_[100 + 41] = 4;
    academy_->ExitTutorial();
    EXPECT_EQ(saves_, 3);  // rank 4 to 5 saves; the marker was set already
}

TEST_F(GumoAcademyTest, ClearedLessonsShareTheirMarkerAcrossFamilies) {
    Start(Academy::kFamilyBlock, 0, 0);
    academy_->ExitTutorial();
    EXPECT_EQ(saves_, 1);
    Start(Academy::kFamilyBlob, 0, 0);
    academy_->ExitTutorial();
    EXPECT_EQ(saves_, 1);  // category 0, entry 0 was set by the four-block lesson
    Start(Academy::kFamilyBlob, 1, 0);
    academy_->SetCleared(false);
    academy_->ExitTutorial();
    EXPECT_EQ(saves_, 1);  // not cleared: nothing recorded
    EXPECT_EQ(ranks_, (std::array<uint8_t, 200>{}));
}

TEST_F(GumoAcademyTest, ADecideWhileScrollingCompletesTheTextAndTheNextCloses) {
    Start(Academy::kFamilyBlob, 0, 0);
    academy_->SetText("gumo_basic01");
    EXPECT_FALSE(academy_->IsTextClosed());
    ports_.repeat = GumoAcademy::kButtonDecide;
    Frames(1);
    EXPECT_FALSE(window_.feeding);
    EXPECT_FALSE(window_.closed);
    Frames(1);
    EXPECT_TRUE(academy_->IsTextClosed());
    EXPECT_EQ(ports_.closeSounds, 1);
}

TEST_F(GumoAcademyTest, AutomaticModeClosesTheText240FramesAfterTheFeedWithoutSound) {
    Start(Academy::kFamilyBlob, 0, 0);
    academy_->SetText("gumo_basic02");
    ports_.repeat = GumoAcademy::kButtonLeftFace;
    academy_->UpdateFooter();
    ports_.repeat = 0;
    EXPECT_TRUE(academy_->IsAutoAdvance());
    EXPECT_EQ(ports_.footerLabels, std::vector<int32_t>{GumoAcademy::kFooterLabelAuto});
    EXPECT_EQ(window_.patterns, std::vector<std::string>{"PRM_auto"});
    Frames(30);  // the letters come
    EXPECT_GE(window_.blinks, 1);
    window_.feeding = false;
    Frames(GumoAcademy::kAutoCloseFrames - 1);
    EXPECT_FALSE(academy_->IsTextClosed());
    Frames(1);
    EXPECT_TRUE(academy_->IsTextClosed());
    EXPECT_EQ(ports_.closeSounds, 0);
}

TEST_F(GumoAcademyTest, FootersTouchesAndFadesReachTheDirector) {
    Start(Academy::kFamilyBlob, 0, 0);
    const struct {
        int32_t code;
        bool handled;
    } touches[] = {{0, true}, {29, true}, {31, true}, {30, true}, {41, true}, {1, false}, {42, false}};
    for (const auto& t : touches) EXPECT_EQ(academy_->OnFooterTouch(t.code), t.handled) << t.code;
    EXPECT_TRUE(academy_->IsBackTouched());
    academy_->UpdateFooter();  // the auto touch toggles once and is used up
    academy_->UpdateFooter();
    EXPECT_TRUE(academy_->IsAutoAdvance());

    academy_->FadeOut(16);
    ports_.brightness = -3;
    academy_->SetText("gumo_basic03");
    ports_.repeat = GumoAcademy::kButtonDecide;
    Frames(1);
    EXPECT_TRUE(window_.feeding);  // nothing but the fade runs while the screen is dark
    EXPECT_EQ(ports_.fadeSteps, std::vector<int32_t>{-16});
    ports_.fadeDone = true;
    Frames(1);
    EXPECT_EQ(academy_->FadeKind(), GumoAcademy::Fade::None);
}

TEST_F(GumoAcademyTest, TryRestartsHideTheGuidesAndAHiddenGuideMarkIsInactive) {
    StartHiddenGuideTry();
    EXPECT_EQ(ports_.tryRestarts, 1);
    EXPECT_EQ(ports_.returnEnabled, 0);
    Academy::cGuideMark::BlobCells targets{};
    targets[0] = 1;
    academy_->SetTryGuide(targets);
    EXPECT_EQ(academy_->CheckGuideSames(), Academy::cGuideMark::kNotActive);  // no field yet
    class EmptyField : public Academy::GuideFieldReader {
        uint8_t BlobColour(int32_t, int32_t) const override { return 0; }
        int32_t BlockCell(int32_t, int32_t) const override { return -1; }
    } field;
    ports_.field = &field;
    EXPECT_EQ(academy_->CheckGuideSames(), Academy::cGuideMark::kNotActive);  // not revealed
    EXPECT_FALSE(academy_->GuideMark()->IsVisible());
    std::array<uint8_t, 72> frame{};
    frame[0] = 1;
    academy_->SetTryFrame(frame);
    EXPECT_TRUE(academy_->GuideFrame()->IsVisible());
    academy_->OnRestart();
    EXPECT_FALSE(academy_->GuideFrame()->IsVisible());
    EXPECT_FALSE(academy_->CheckFrameSames());
    academy_->OnCellErased(1, 3);
    EXPECT_TRUE(academy_->CheckFrameSames());
}

TEST_F(GumoAcademyTest, TheGuideTextTakesTheColourListInTurn) {
    Start(Academy::kFamilyBlob, 0, 0);
    academy_->SetGuideTextColors({3, 9});
    ports_.piece.type = 1024;
    ports_.piece.colours = {1, 1, 1, 1};
    academy_->SetGuideText();
    EXPECT_EQ(academy_->GuideText()->Record().colours[0], 3u);
    EXPECT_EQ(ports_.scoresHidden, 1);
    academy_->SetGuideText();  // 9 is no colour: the piece keeps its own
    EXPECT_EQ(academy_->GuideText()->Record().colours[0], 1u);
    EXPECT_EQ(academy_->NextGuideTextColor(), 0);  // past the end
    academy_->ClearLessonDisplays();
    EXPECT_FALSE(academy_->GuideText()->IsActive());
}

TEST(LessonCatalogueTest, NamesTheScriptOfEveryLessonAndTry) {
    const struct {
        uint8_t family, type;
        int32_t number;
        const char* file;
        const char* label;
    } cases[] = {
        {0, 0, 0, "script/lesson/lesson_script", "gumo00"},
        {1, 2, 0, "script/lesson/lesson_script", "klogumo02"},
        {2, 1, 0, "script/lesson/lesson_script", "klot01"},
        {3, 0, 0, "script/lesson/lesson_script", "skill00"},
        {0, 3, 7, "script/lesson/lesson/gumo_try_script", "gumo_try007"},
        {2, 3, 99, "script/lesson/lesson/klotan_try_script", "klotan_try099"},
        {1, 3, 4, "", ""},
        {3, 3, 4, "", ""},
    };
    for (const auto& c : cases) {
        const Academy::LessonScriptName name = Academy::LessonScriptFor(c.family, c.type, c.number);
        EXPECT_EQ(name.file, c.file) << int(c.family) << int(c.type);
        EXPECT_EQ(name.label, c.label) << int(c.family) << int(c.type);
    }
}

}  // namespace
