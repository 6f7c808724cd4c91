#include "src/script/script_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "src/script/script_commands.h"
#include "tests/src/script/script_test_support.h"

namespace {

using ScriptManagerTest = ScriptFixture;
using ScriptCommandTest = ScriptFixture;

TEST_F(ScriptManagerTest, PhasesOutsideTheTableDoNothing) {
    Load(":main int x 1 return");
    EXPECT_FALSE(manager_->RunPhaseFrom(16, 0));
    EXPECT_FALSE(manager_->RunPhaseFrom(-1, 0));
    EXPECT_FALSE(manager_->RunPhase(16, 0));
    EXPECT_FALSE(HasIntVar("x"));
}

TEST_F(ScriptManagerTest, RunPhaseResumesAWaitingScriptInsteadOfStartingAgain) {
    Load(":phase_manzai_main add x x 1 wait 0 int done 1 return");
    manager_->Script()->SetVariableInt("x", 0);
    manager_->RunPhase(13, 0);
    EXPECT_EQ(IntVar("x"), 1);
    manager_->RunPhase(13, 0);
    EXPECT_EQ(IntVar("x"), 1);
    EXPECT_EQ(IntVar("done"), 1);
}

TEST_F(ScriptManagerTest, StoppedAfterTheOutermostReturnAndAfterStop) {
    Load(":main wait 10 return");
    EXPECT_FALSE(manager_->IsStopped());
    manager_->RunPhaseFrom(0, 0);
    EXPECT_FALSE(manager_->IsStopped());
    manager_->Stop();
    EXPECT_TRUE(manager_->IsStopped());
    Load(":main return");
    manager_->RunPhaseFrom(0, 0);
    EXPECT_TRUE(manager_->IsStopped());
}

TEST_F(ScriptManagerTest, AMissingPhaseLabelStartsNothingAndNoTextMakesNoScript) {
    Load(":main int x 1 return");
    EXPECT_FALSE(manager_->RunPhaseFrom(3, 0));
    EXPECT_FALSE(HasIntVar("x"));
    TScriptManager empty(nullptr, "");
    EXPECT_EQ(empty.Script(), nullptr);
    EXPECT_FALSE(empty.RunPhaseFrom(0, 0));
    EXPECT_FALSE(empty.IsStopped());
}

TEST_F(ScriptManagerTest, AMissingPackageOrScriptMakesNoInterpreter) {
    TScriptManager missing(nullptr, "script/adventure/chapter99", "manzai_99_01_1");
    EXPECT_EQ(missing.Script(), nullptr);
    EXPECT_FALSE(missing.RunPhaseFrom(0, 0));
    TScriptManager unnamed(nullptr, nullptr, nullptr);
    EXPECT_EQ(unnamed.Script(), nullptr);
}

// Each owner keeps its own interpreter state: making and running a second manager leaves the
// first one's open loop and the value left on its stack alone.
TEST_F(ScriptManagerTest, ASecondManagerLeavesTheFirstOnesStateAlone) {
    target_.outcomes["GetScore"] = {ScriptFlow::Continue, 7};
    Run(":main GetScore int x 0 while add x x 1 wait 1 loop");
    const std::string otherText = ":main while GetScore break loop return";
    TScriptManager second(nullptr, otherText);
    second.Context().SetCommandTarget(&target_);
    second.RunPhaseFrom(0, 0);
    EXPECT_EQ(second.Context().LoopCount(), 0);
    EXPECT_EQ(manager_->Context().LoopCount(), 1);
    EXPECT_EQ(manager_->Context().Stack()->ValueCount(), 1);
    Frame();
    EXPECT_EQ(IntVar("x"), 2);
}

TEST(ScriptStackTest, The33rdPushIsDroppedAndThePopSeesThe32nd) {
    const std::unique_ptr<TScriptStack> stack = TScriptStack::Create();
    for (int32_t i = 1; i <= 32; ++i) EXPECT_TRUE(stack->PushValue(i));
    EXPECT_FALSE(stack->PushValue(33));
    int32_t value = 0;
    ASSERT_TRUE(stack->PopValue(value));
    EXPECT_EQ(value, 32);
    uint8_t byte = 0;
    EXPECT_FALSE(stack->PopByte(byte));
}

TEST_F(ScriptCommandTest, TheTableHoldsEveryNameOnce) {
    ASSERT_EQ(ScriptCommandCount(), 196);
    for (int32_t i = 0; i < ScriptCommandCount(); ++i) {
        EXPECT_EQ(FindScriptCommand(ScriptCommandAt(i).name), &ScriptCommandAt(i)) << ScriptCommandAt(i).name;
    }
    EXPECT_EQ(FindScriptCommand("case"), nullptr);
    EXPECT_EQ(FindScriptCommand("Mzsettext"), nullptr);
}

TEST_F(ScriptCommandTest, GameCommandsHandTheirArgumentsToTheTarget) {
    Run(":main int n 3 MzSetText line_01 1 2 34 0 SetGumoColors n 1 2 3 SetFallFieldEx 2 1 5 6 "
        "SetOjamaTime 1.5 n SetStageData 5 0 1 2 1 1 1 1 1 1 1 3 4 5 0 0 1 2 3 100 200 1 2 3 4 5 6 0 0 1 10 20 30 0 2 "
        "AddStockGumoNum 4 return");
    const std::vector<std::string> expected = {
        "MzSetText 1 2 34 0 line_01",
        "SetGumoColors 3 1 2 3",
        "SetFallFieldEx 2 1 5 6",
        "SetOjamaTime 3 f150",
        "SetStageData 5 0 1 2 1 1 1 1 1 1 1 3 4 5 0 0 1 2 3 100 200 1 2 3 4 5 6 0 0 1 10 20 30 0 2",
    };
    EXPECT_EQ(target_.log, expected);  // AddStockGumoNum does nothing: the target never sees it
}

TEST_F(ScriptCommandTest, ARefusedCommandLeavesItsArgumentsToRunAsCommands) {
    target_.refused["SetStageData"] = 1;
    Run(":main int x 0 SetStageData add x x 1 return");
    EXPECT_EQ(IntVar("x"), 1);
}

TEST_F(ScriptCommandTest, RetryRunsTheSameCommandEachFrameUntilItHolds) {
    target_.outcomes["WaitText"] = {ScriptFlow::Retry, 0};
    TGumoScript& script = Run(":main WaitText int x 1 return");
    Frame();
    Frame();
    EXPECT_EQ(target_.log.size(), 3u);
    EXPECT_FALSE(HasIntVar("x"));
    target_.outcomes["WaitText"] = {};
    Frame();
    EXPECT_EQ(IntVar("x"), 1);
    EXPECT_TRUE(script.IsFinished());
}

TEST_F(ScriptCommandTest, NextFrameContinuesOnTheFollowingFrame) {
    target_.outcomes["SetKeyL"] = {ScriptFlow::NextFrame, 0};
    Run(":main SetKeyL int x 1 return");
    EXPECT_FALSE(HasIntVar("x"));
    Frame();
    EXPECT_EQ(IntVar("x"), 1);
    EXPECT_EQ(target_.log.size(), 1u);
}

TEST_F(ScriptCommandTest, ResultsAsArgumentsAndAsStatements) {
    target_.outcomes["GetScore"] = {ScriptFlow::Continue, 1234};
    TGumoScript& script = Run(":main int a GetScore GetScore int b 0 return");
    EXPECT_EQ(IntVar("a"), 1234);
    int32_t left = 0;
    ASSERT_TRUE(script.Context().Stack()->PopValue(left));  // the statement's value stays
    EXPECT_EQ(left, 1234);
}

TEST_F(ScriptCommandTest, WithoutATargetCommandsReadTheirArgumentsAndGiveZero) {
    manager_.reset();
    text_ = ":main int a GetScore MzWaitText SetField " + std::string(78 * 2, ' ') + " int b 5 return";
    for (int i = 0; i < 78; ++i) text_.replace(text_.find("  "), 2, "1 ");
    manager_ = std::make_unique<TScriptManager>(nullptr, text_);
    manager_->Script()->RunFromLabel("main");
    EXPECT_EQ(IntVar("a"), 0);
    EXPECT_EQ(IntVar("b"), 5);
    EXPECT_TRUE(manager_->IsStopped());
}

struct ScriptSoundLog : ScriptSystemHost {
    void SetBgm(int32_t slot, int32_t cue) override { log += "bgm" + std::to_string(slot) + "=" + std::to_string(cue) + " "; }
    void PlayBgm(int32_t slot, int32_t frames) override {
        log += "play" + std::to_string(slot) + "/" + std::to_string(frames) + " ";
    }
    int32_t PlaySeByName(std::string_view cue) override {
        log += std::string(cue) + " ";
        return 77;
    }
    void StopSe(int32_t handle, int32_t) override { log += "stopse" + std::to_string(handle) + " "; }
    std::string log;
};

TEST_F(ScriptCommandTest, SoundCommandsUseTheirSlots) {
    ScriptSoundLog sound;
    Load(":main LoadBGM 1 LoadBGM 2 LoadBGM 3 LoadBGM 4 LoadBGM 5 PlayBGM 2 30 PlayBGM 9 1 PlaySE 11 PlaySE 3 StopSE 0 StopSE 0 return");
    manager_->Context().SetSystemHost(&sound);
    manager_->RunPhaseFrom(0, 0);
    EXPECT_EQ(sound.log, "bgm0=26 bgm1=27 bgm2=28 bgm3=29 play1/30 se_mz03_impact stopse77 ");
    manager_->Context().SetSystemHost(nullptr);
}

}  // namespace
