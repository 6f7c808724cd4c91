#include "src/overlay/academy/academy_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/src/overlay/academy/academy_fakes.h"

namespace {

using Academy::AcademyCommands;
using Academy::GumoAcademy;
using academy_test::FakeAcademyPorts;
using academy_test::FakeGuideWindow;

// The match's target: records the commands that reach it.
class RecordingMatchTarget : public ScriptCommandTarget {
public:
    ScriptCommandOutcome RunCommand(std::string_view name, const ScriptCommandArgs&) override {
        names.emplace_back(name);
        return {ScriptFlow::NextFrame, 7};
    }
    std::vector<std::string> names;
};

class AcademyCommandsTest : public ::testing::Test {
protected:
    void Start(uint8_t lessonType) {
        academy_ = std::make_unique<GumoAcademy>(ports_, LessonProgress(nullptr, nullptr, 0, {}));
        academy_->SetWindow(&window_);
        academy_->Setup({0, lessonType, 0, 0, 0});
        academy_->OnRestart();
        commands_ = std::make_unique<AcademyCommands>(*academy_, &match_);
    }
    ScriptCommandOutcome Run(std::string_view name, ScriptCommandArgs args = {}) {
        return commands_->RunCommand(name, args);
    }

    FakeAcademyPorts ports_;
    FakeGuideWindow window_;
    RecordingMatchTarget match_;
    std::unique_ptr<GumoAcademy> academy_;
    std::unique_ptr<AcademyCommands> commands_;
};

TEST_F(AcademyCommandsTest, KeyCommandsShowTheirGuideInALessonAndNeverCompleteInATry) {
    const struct {
        const char* command;
        const char* guide;
    } cases[] = {
        {"SetKeyU", "direction 2 act_on"}, {"SetKeyD", "direction 3 act_on"}, {"SetKeyL", "direction 1 act_on"},
        {"SetKeyR", "direction 0 act_on"}, {"SetTurnRight", "click 1 act_on"}, {"SetTurnLeft", "click 0 act_on"},
        {"SetHold", "wheel act_on"},
    };
    for (const auto& c : cases) {
        Start(0);
        window_.calls.clear();
        match_.names.clear();
        EXPECT_EQ(Run(c.command).flow, ScriptFlow::NextFrame) << c.command;
        EXPECT_EQ(window_.calls, std::vector<std::string>{c.guide}) << c.command;
        EXPECT_EQ(match_.names, std::vector<std::string>{c.command}) << c.command;
        Start(Academy::kLessonTypeTry);
        window_.calls.clear();
        match_.names.clear();
        EXPECT_EQ(Run(c.command).flow, ScriptFlow::Retry) << c.command;
        EXPECT_TRUE(window_.calls.empty()) << c.command;
        EXPECT_TRUE(match_.names.empty()) << c.command;
    }
}

TEST_F(AcademyCommandsTest, SkillAndButtonCommandsPickTheirGuide) {
    Start(0);
    const struct {
        const char* command;
        ScriptCommandArgs args;
        std::vector<std::string> calls;
        ScriptFlow flow;
    } cases[] = {
        {"ActivateSkill", {{0}, {}, {}}, {"click 3 act_on"}, ScriptFlow::NextFrame},
        {"ActivateSkill", {{1}, {}, {}}, {"click 2 act_on"}, ScriptFlow::NextFrame},
        {"ActivateSkill", {{2}, {}, {}}, {"guide on act_on"}, ScriptFlow::NextFrame},
        {"ActivateSkill", {{3}, {}, {}}, {}, ScriptFlow::Retry},
        {"SetFallGumo", {}, {"direction 3 act_on"}, ScriptFlow::NextFrame},
        {"AnimateTopButton", {{}, {}, {"press"}}, {"button 3 press"}, ScriptFlow::Continue},
        {"AnimateRightButton", {{}, {}, {"in"}}, {"button 0 in"}, ScriptFlow::Continue},
    };
    for (const auto& c : cases) {
        window_.calls.clear();
        EXPECT_EQ(Run(c.command, c.args).flow, c.flow) << c.command;
        EXPECT_EQ(window_.calls, c.calls) << c.command;
    }
}

TEST_F(AcademyCommandsTest, TheVerdictAndTheEndReachBothTheDirectorAndTheMatch) {
    Start(0);
    Run("SetFailIf");
    EXPECT_FALSE(academy_->IsCleared());
    Run("SetClearIf");
    EXPECT_TRUE(academy_->IsCleared());
    Run("ExitTutorial");
    EXPECT_TRUE(academy_->IsExitRequested());
    EXPECT_EQ(match_.names, (std::vector<std::string>{"SetFailIf", "SetClearIf", "ExitTutorial"}));
    match_.names.clear();
    EXPECT_EQ(Run("SetField").value, 7);  // the match's own commands go on alone
    EXPECT_EQ(match_.names, std::vector<std::string>{"SetField"});
    match_.names.clear();
    Run("SetStockGumoNum", {{3}, {}, {}});  // a lesson has no stock display
    EXPECT_TRUE(match_.names.empty());
}

TEST_F(AcademyCommandsTest, TextsWaitUntilTheWindowCloses) {
    Start(0);
    Run("SetText", {{}, {}, {"gumo_basic04"}});
    EXPECT_EQ(window_.text, "gumo_basic04");
    EXPECT_EQ(Run("WaitText").flow, ScriptFlow::Retry);
    window_.closed = true;
    EXPECT_EQ(Run("WaitText").flow, ScriptFlow::Continue);
}

TEST_F(AcademyCommandsTest, ArrowsAreScaledAndPlaced) {
    Start(0);
    Run("SetArrow", {{2, 3, 1}, {}, {}});
    Run("SetArrowEx", {{100, 50, 2, 0}, {}, {}});  // neither 1 nor -1: no arrow
    Run("SetArrowEx", {{100, 50, 3, -1}, {}, {}});
    ASSERT_EQ(window_.arrows.size(), 2u);
    EXPECT_FLOAT_EQ(window_.arrows[0][0], 2.5f * 10 + 1.0f);
    EXPECT_FLOAT_EQ(window_.arrows[0][1], 3.5f * 100);
    EXPECT_FLOAT_EQ(window_.arrows[1][0], 600.0f);
    EXPECT_FLOAT_EQ(window_.arrows[1][1], 225.0f);
    EXPECT_FLOAT_EQ(window_.arrows[1][2], 3.0f);
    Run("ClearArrow");
    EXPECT_TRUE(window_.arrows.empty());
}

TEST_F(AcademyCommandsTest, GuideChecksAnswerWithoutTheirDisplays) {
    Start(Academy::kLessonTypeTry);
    EXPECT_EQ(Run("CheckGuideSames").value, Academy::cGuideMark::kNotActive);
    EXPECT_EQ(Run("CheckFrameSames").value, 0);
    EXPECT_EQ(Run("GetTaneGumoEraseFlag").value, 0);
    ScriptCommandArgs pattern;
    pattern.ints.assign(200, -1);
    pattern.ints[0] = 4;
    for (int i = 0; i < 20; ++i) Run("AddKlotanTryGuide", pattern);  // no mark yet: dropped
    EXPECT_EQ(academy_->GuideMark(), nullptr);
}

}  // namespace
