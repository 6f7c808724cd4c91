#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/cpu_id.h"
#include "platform/os/debug.h"
#include "platform/os/message_box.h"

namespace platform::os {
namespace {

// A processor whose identification answers come from a table.
struct FakeProcessor {
    static inline uint32_t highestLeaf = 0;
    static inline uint32_t leaf1Ecx = 0;
    static bool CpuId(uint32_t leaf, uint32_t, CpuIdResult* result) {
        *result = {};
        if (leaf == 0) result->eax = highestLeaf;
        if (leaf == 1 && highestLeaf >= 1) result->ecx = leaf1Ecx;
        return true;
    }
};

struct AvxCase {
    uint32_t highestLeaf;
    uint32_t leaf1Ecx;
    bool avx;
};
class CpuAvx : public ::testing::TestWithParam<AvxCase> {
protected:
    void TearDown() override { SetCpuIdHook(nullptr); }
};

TEST_P(CpuAvx, FollowsBit28OfLeaf1) {
    FakeProcessor::highestLeaf = GetParam().highestLeaf;
    FakeProcessor::leaf1Ecx = GetParam().leaf1Ecx;
    SetCpuIdHook(&FakeProcessor::CpuId);
    EXPECT_EQ(CpuHasAvx(), GetParam().avx);
}
INSTANTIATE_TEST_SUITE_P(Table, CpuAvx,
                         ::testing::Values(AvxCase{0xD, 1u << 28, true},
                                           AvxCase{1, 0xFFFFFFFFu, true},
                                           AvxCase{0xD, ~(1u << 28), false},
                                           // A missing leaf 1 counts as no AVX, whatever it would say.
                                           AvxCase{0, 1u << 28, false}));

TEST(CpuId, RealProcessorAnswersLeafZero) {
#if defined(__x86_64__) || defined(__i386__)
    CpuIdResult result{};
    ASSERT_TRUE(CpuId(0, 0, &result));
    EXPECT_GE(result.eax, 1u);
    EXPECT_NE(result.ebx, 0u);  // first four bytes of the vendor text
#else
    GTEST_SKIP() << "no processor identification instruction";
#endif
}

class DebugOutput : public ::testing::Test {
protected:
    static void Capture(void* user, const char* text) {
        static_cast<std::string*>(user)->append(text);
    }
    void SetUp() override { previous_ = SetDebugOutputHook({&Capture, &captured_}); }
    void TearDown() override {
        SetDebugOutputHook(previous_);
        SetDebuggerHook({});
    }
    std::string captured_;
    DebugOutputHook previous_;
};

TEST_F(DebugOutput, SinkReceivesTheTextInOrder) {
    OutputDebugString("first ");
    OutputDebugString("second\n");
    OutputDebugString(nullptr);
    EXPECT_EQ(captured_, "first second\n");
}

TEST_F(DebugOutput, BreakpointDoesNothingWithoutDebugger) {
    EXPECT_FALSE(IsDebuggerPresent());
    DebugBreak();  // must return, not end the process

    int breaks = 0;
    SetDebuggerHook({true, [](void* user) { ++*static_cast<int*>(user); }, &breaks});
    EXPECT_TRUE(IsDebuggerPresent());
    DebugBreak();
    EXPECT_EQ(breaks, 1);
}

TEST(MessageBox, PresenterGetsTextCaptionAndStyle) {
    struct Shown {
        std::string text;
        std::string caption;
        uint32_t style = 99;
    } shown;
    const MessageBoxPresenter previous = SetMessageBoxPresenter(
        {[](void* user, const char* text, const char* caption, uint32_t style) {
             auto* s = static_cast<Shown*>(user);
             s->text = text;
             s->caption = caption;
             s->style = style;
             return kMessageBoxAnswerOk;
         },
         &shown});
    EXPECT_EQ(MessageBox("The CPU is too old.", "Title", kMessageBoxOk), kMessageBoxAnswerOk);
    SetMessageBoxPresenter(previous);
    EXPECT_EQ(shown.text, "The CPU is too old.");
    EXPECT_EQ(shown.caption, "Title");
    EXPECT_EQ(shown.style, kMessageBoxOk);
    // Without a presenter it writes to standard error and answers OK.
    EXPECT_EQ(MessageBox("text", nullptr, kMessageBoxOk), kMessageBoxAnswerOk);
}

}  // namespace
}  // namespace platform::os
