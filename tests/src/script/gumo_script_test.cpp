#include "src/script/gumo_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/src/script/script_test_support.h"

namespace {

using ScriptLanguageTest = ScriptFixture;

struct ScriptResultCase {
    const char* what;
    const char* body;  // runs under ":main"; sets the integer x
    int32_t expected;  // -999: x is never set
};

class ScriptResultTable : public ScriptFixture, public ::testing::WithParamInterface<ScriptResultCase> {};

TEST_P(ScriptResultTable, SetsTheExpectedValue) {
    const ScriptResultCase& c = GetParam();
    Run(std::string(":main\n") + c.body + "\nreturn\n");
    EXPECT_EQ(IntVar("x"), c.expected) << c.what;
}

const ScriptResultCase kConditionCases[] = {
    {"less true", "int a 3 if a < 5 int x 1 else int x 2 endif", 1},
    {"less false", "int a 7 if a < 5 int x 1 else int x 2 endif", 2},
    {"equal is one sign", "int a 5 if a = 5 int x 1 endif", 1},
    {"double equal is never true", "int a 5 int x 0 if a == 5 int x 1 endif", 0},
    {"not equal", "if 4 != 5 int x 1 endif", 1},
    {"greater or equal", "if 5 >= 5 int x 1 endif", 1},
    {"float operand is false", "float f 1.0 int x 0 if f = f int x 1 endif", 0},
    {"string operand is false", "string s abc int x 0 if s = s int x 1 endif", 0},
    {"command operand is false and never runs", "int x 0 if GetScore = 0 int x 1 endif", 0},
    {"nested if skipped whole", "int x 0 if 1 = 2 if 1 = 1 int x 5 else int x 6 endif int x 7 endif", 0},
    {"else in a block comment does not stop the skip", "int x 0 if 1 = 2 /* else */ int x 5 endif", 0},
    {"else in a line comment does not stop the skip", "int x 0 if 1 = 2 // else\n int x 5 endif", 0},
    {"two elses, true: first and third", "int x 0 if 1 = 1 add x x 1 else add x x 10 else add x x 100 endif", 101},
    {"two elses, false: second", "int x 0 if 1 = 2 add x x 1 else add x x 10 else add x x 100 endif", 10},
    {"switch without match or default continues after", "int x 0 switch 9 case 1 int x 1 endcase endswitch add x x 5", 5},
    {"case without endcase runs on", "int x 0 switch 1 case 1 add x x 1 case 2 add x x 10 endcase case 3 add x x 100 endswitch", 11},
    {"default before the matching case wins", "int x 0 switch 2 default add x x 1 endcase case 2 add x x 10 endswitch", 1},
    {"nested switch passed over", "int x 0 switch 2 case 1 switch 2 case 2 int x 9 endswitch case 2 add x x 3 endswitch", 3},
    {"loop without wait repeats until break",
     "int x 0 while add x x 1 if x >= 10 break endif loop", 10},
    {"break leaves only the inner loop",
     "int x 0 int i 0 while add i i 1 while add x x 1 break loop if i >= 3 break endif loop", 3},
    {"add of an undeclared name reads no operands", "int x 0 add q 1 2 add x x 1", 1},
    {"integer add wraps", "int x 2147483647 add x x 1 dec x x 2147483647 dec x x 1", 0},
    {"div truncates toward zero", "int x 0 div x -7 2", -3},
    {"div by zero stores zero", "int x 5 div x 7 0", 0},
    {"smallest integer by -1 wraps", "int x 0 div x -2147483648 -1 add x x 0", -2147483648},
    {"mul", "int x 0 mul x 6 7", 42},
    {"set needs an existing variable", "int x 1 set x 4 set nope 9", 4},
    {"two words in quotes: the second runs as a command", "int x \"3 return\" int x 7", 3},
    {"digits then letters give the digits", "int x 12abc", 12},
    {"int and float share a name", "int x 2 float x 9.5 add x x 1", 3},
    {"a label defined twice: the first wins", "int x 0 call sub return :sub add x x 1 return :sub add x x 100 return", 1},
    {"a colon inside a word marks a label", "int x 0 call hidden return string s a:hidden add x x 4 return", 4},
    {"a missing label continues", "int x 1 call nowhere add x x 1", 2},
    {"a command as an integer argument gives its value", "int x GetLanguage", 9},
};
INSTANTIATE_TEST_SUITE_P(Language, ScriptResultTable, ::testing::ValuesIn(kConditionCases));

TEST_F(ScriptLanguageTest, WaitResumesOnTheNthFrameAndFinishesAtTheEnd) {
    TGumoScript& script = Run(":main int x 1 wait 3 int x 2 \n\n  ");
    EXPECT_EQ(IntVar("x"), 1);
    EXPECT_TRUE(script.IsSuspended());
    Frame();
    Frame();
    EXPECT_EQ(IntVar("x"), 1);
    Frame();
    EXPECT_EQ(IntVar("x"), 2);
    EXPECT_TRUE(script.IsFinished());
}

TEST_F(ScriptLanguageTest, WaitOfZeroStaysUntilTheOwnerExecutes) {
    TGumoScript& script = Run(":main int x 1 wait 0 int x 2 return");
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(IntVar("x"), 1);
    script.Execute("main");
    EXPECT_EQ(IntVar("x"), 2);
}

TEST_F(ScriptLanguageTest, LoopWithWaitRunsOncePerFrame) {
    Run(":main int x 0 while add x x 1 wait 1 loop");
    EXPECT_EQ(IntVar("x"), 1);
    Frame();
    Frame();
    EXPECT_EQ(IntVar("x"), 3);
}

TEST_F(ScriptLanguageTest, APhaseInterruptingAWaitHandsTheRemainingFramesBack) {
    TGumoScript& script = Run(":main wait 60 int done 1 return :phase_landing call sub return :sub int p 1 return");
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(script.WaitCounter(), 40);
    manager_->RunPhaseFrom(4, 0);
    EXPECT_EQ(IntVar("p"), 1);
    EXPECT_TRUE(script.IsSuspended());
    EXPECT_EQ(script.WaitCounter(), 40);
    for (int i = 0; i < 39; ++i) Frame();
    EXPECT_FALSE(HasIntVar("done"));
    Frame();
    EXPECT_EQ(IntVar("done"), 1);
}

TEST_F(ScriptLanguageTest, The33rdNestedCallJumpsWithoutAReturnFrame) {
    std::string text = ":main int x 0 call c1 add x x 1000 return\n";
    for (int i = 1; i <= 33; ++i) {
        text += ":c" + std::to_string(i) + " add x x 1 " +
                (i < 33 ? "call c" + std::to_string(i + 1) + " " : std::string()) + "return\n";
    }
    TGumoScript& script = Load(text);
    script.RunFromLabel("main");
    // c33 returns into c31's frame (its own call saved none), so c32's return is skipped;
    // the run still comes back to main, one frame short.
    EXPECT_EQ(IntVar("x"), 1033);
    EXPECT_EQ(script.CallDepth(), 0);
}

TEST_F(ScriptLanguageTest, VariableTableAndNameLimits) {
    std::string text = ":main ";
    for (int i = 0; i < 257; ++i) text += "int v" + std::to_string(i) + " " + std::to_string(i) + " ";
    text += "int y v256 int " + std::string(40, 'n') + " 5 int " + std::string(40, 'n') + " 6 return";
    TGumoScript& script = Run(text);
    EXPECT_EQ(script.VariableCount(), 256);
    EXPECT_EQ(IntVar("v255"), 255);
    EXPECT_FALSE(HasIntVar("v256"));
    EXPECT_FALSE(HasIntVar("y"));  // the table was full before it
}

TEST_F(ScriptLanguageTest, LongNamesAreStoredCutAndNeverFoundAgain) {
    const std::string name(40, 'n');
    TGumoScript& script = Run(":main int " + name + " 5 int " + name + " 6 return");
    EXPECT_EQ(script.VariableCount(), 2);
    EXPECT_EQ(IntVar(std::string(31, 'n')), 5);
}

TEST_F(ScriptLanguageTest, AThreadHasItsOwnVariablesAndEndsAtItsReturn) {
    TGumoScript& script = Run(":main int x 1 createthread t int after 1 wait 5 return\n"
                              ":t int seen x int own 7 wait 2 int own 8 return");
    EXPECT_EQ(IntVar("after"), 1);  // the creator carries on in the same step
    const auto* thread = static_cast<TGumoScript*>(script.GetFirstChild());
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(thread->IsChild());
    EXPECT_EQ(thread->FindVariable("seen", ScriptVariableType::Int)->intValue, 0);
    EXPECT_EQ(thread->FindVariable("own", ScriptVariableType::Int)->intValue, 7);
    EXPECT_FALSE(HasIntVar("own"));
    Frame();
    Frame();
    EXPECT_EQ(script.GetFirstChild(), nullptr);  // returned from its outermost call
}

TEST_F(ScriptLanguageTest, LineCommentsNeedTheirOwnWord) {
    Run(":main int x 0 // add x x 1\n add x x 10 //x add x x 100\n return");
    EXPECT_EQ(IntVar("x"), 10 + 100);
}

// Bad scripts end with an error or run out; none hangs, crashes or reads past the text.
TEST_F(ScriptLanguageTest, ALoopThatNeverWaitsStopsWithAnError) {
    TGumoScript& script = Run(":main while loop");
    EXPECT_TRUE(script.IsFinished());
    EXPECT_NE(script.Error().find("without waiting"), std::string::npos);
}

TEST_F(ScriptLanguageTest, AThreadThatStartsItselfIsBounded) {
    TGumoScript& script = Run(":main createthread t int x 1 return :t createthread t wait 1 return");
    EXPECT_EQ(IntVar("x"), 1);
    int threads = 0;
    for (TaskBase* t = script.GetFirstChild(); t != nullptr; t = t->GetFirstChild()) ++threads;
    EXPECT_LT(threads, ScriptContext::kMaxLiveThreads);
}

TEST_F(ScriptLanguageTest, BadTextsRunToTheirEndSafely) {
    const std::vector<std::string> texts = {
        ":main if 1 = 2 int x 1",                 // skip runs off the end
        ":main switch 3 case 1",                  // select runs off the end
        ":main while break",                      // break without its loop
        ":main /* never closed",                  // block comment runs off the end
        ":main " + std::string(300, 'w') + " int x 1",  // a word longer than the buffer
        ":main " + [] { std::string s; for (int i = 0; i < 5000; ++i) s += "int "; return s; }(),
        ":main break break loop loop endcase else",
        ":main \"\"\"\" \"\" int x 1",
        ":main SetGumoColors 2000000000 SetFallFieldEx 100000 100000 int x 1",
    };
    for (const std::string& text : texts) {
        // Exactly the text's bytes, no terminator: any read past the end is caught.
        std::vector<char> bytes(text.begin(), text.end());
        TaskManager::Init();
        ScriptFixture::manager_ = std::make_unique<TScriptManager>(nullptr, std::string_view(bytes.data(), bytes.size()));
        TGumoScript& script = *manager_->Script();
        script.RunFromLabel("main");
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_TRUE(script.IsFinished() || script.IsSuspended()) << text.substr(0, 40);
        manager_.reset();
        TaskManager::KillAll();
    }
}

TEST_F(ScriptLanguageTest, AnEmbeddedNulEndsTheText) {
    const std::string text(":main int x 1 return\0 :main int x 2", 35);
    TGumoScript& script = Load(text);
    EXPECT_FALSE(script.JumpToLabel("nothing"));
    script.RunFromLabel("main");
    EXPECT_EQ(IntVar("x"), 1);
}

}  // namespace
