#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/system/bit_and_vector.h"
#include "engine/core/system/system_start_table.h"
#include "engine/core/system/system_tick_table.h"
#include "engine/core/system/wolm_atomic.h"
#include "engine/core/system/wolm_debug.h"
#include "engine/core/system/wolm_event.h"
#include "engine/core/system/wolm_system_global_mode.h"
#include "platform/os/debug.h"
#include "tests/engine/core/system/assertion_recorder.h"

namespace {

using rk::wolm::AssertionFailed;

TEST(WolmAssertion, WithoutHookPrintsTheReportAndGoesOnWithoutDebugger) {
    test::DebugOutputCapture capture;
    AssertionFailed("engine/core/system/x.cpp", 42, "rk::wolm::Foo", "!ptr");
    EXPECT_EQ(capture.Text(),
              "\n\nassertion failed. file engine/core/system/x.cpp line(42) "
              "function(rk::wolm::Foo) condition(!ptr)\n\n");
}

TEST(WolmAssertion, StopsInAnAttachedDebuggerAndThenReturns) {
    test::DebugOutputCapture capture;
    int breaks = 0;
    platform::os::DebuggerHook hook;
    hook.present = true;
    hook.on_break = [](void* user) { ++*static_cast<int*>(user); };
    hook.user = &breaks;
    const platform::os::DebuggerHook previous = platform::os::SetDebuggerHook(hook);
    AssertionFailed("f.cpp", 1, "fn", "0");
    platform::os::SetDebuggerHook(previous);
    EXPECT_EQ(breaks, 1);
    EXPECT_NE(capture.Text().find("condition(0)"), std::string::npos);
}

TEST(WolmAssertion, HookTakesTheReportInsteadOfTheDebugOutput) {
    test::DebugOutputCapture capture;
    static std::string seen;
    const rk::wolm::AssertionHook previous = rk::wolm::SetAssertionHook(
        [](const char* file, uint32_t line, const char* function, const char* condition) {
            seen = std::string(file) + ":" + std::to_string(line) + ":" + function + ":" + condition;
            return uint64_t{77};
        });
    const uint64_t result = AssertionFailed("a.cpp", 9, "fn", "x > 0");
    rk::wolm::SetAssertionHook(previous);
    EXPECT_EQ(result, 77u);
    EXPECT_EQ(seen, "a.cpp:9:fn:x > 0");
    EXPECT_EQ(capture.Text(), "");
}

TEST(WolmAssertion, ChecksReportTheSourcePathWithinTheEngine) {
    test::AssertionRecorder recorder;
    WOLM_CHECK(1 == 2, "rk::wolm::Test");
    const auto reports = recorder.Take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].file, "engine/core/system/runtime_base_test.cpp");
    EXPECT_EQ(rk::wolm::SourcePathOf("/home/x/repo/engine/core/system/a.cpp"),
              std::string("engine/core/system/a.cpp"));
    EXPECT_EQ(reports[0].condition, "1 == 2");
    EXPECT_EQ(reports[0].function, "rk::wolm::Test");
}

TEST(WolmDebugPrintf, CutsALongLineTo1023Characters) {
    test::DebugOutputCapture capture;
    const std::string longText(2000, 'x');
    rk::wolm::DebugPrintf("%s", longText.c_str());
    EXPECT_EQ(capture.Text(), std::string(1023, 'x'));
}

TEST(WolmDebugPrintf, WritesNothingWhileTheSwitchIsOff) {
    test::DebugOutputCapture capture;
    rk::wolm::g_DebugOutputSwitch = 0;
    rk::wolm::DebugPrintf("hidden %d", 1);
    rk::wolm::g_DebugOutputSwitch = 1;
    rk::wolm::DebugPrintf("shown %d", 2);
    EXPECT_EQ(capture.Text(), "shown 2");
}

TEST(WolmStartTable, StartsInOrderAndEndsInReverse) {
    static std::string log;
    log.clear();
    static const rk::wolm::SystemStartEntry table[] = {
        {[] { log += "s1 "; }, [] { log += "e1 "; }},
        {[] { log += "s2 "; }, [] { log += "e2 "; }},
        {[] { log += "s3 "; }, [] { log += "e3 "; }},
    };
    rk::wolm::SystemStartList list{};
    rk::wolm::RunSystemStartTable(&list, table, 3);
    EXPECT_EQ(list.entries, table);
    EXPECT_EQ(list.count, 3u);
    rk::wolm::RunSystemEndTable(&list);
    EXPECT_EQ(log, "s1 s2 s3 e3 e2 e1 ");
}

TEST(WolmGlobalMode, KeepsTheTickThreadAliveWhileItIsUp) {
    const uint32_t before = rk::wolm::GetSystemEventEntryCount();
    rk::wolm::SystemStartList list{};
    rk::wolm::RunSystemStartTable(&list, rk::wolm::g_WolmSystemStartTable,
                                  rk::wolm::g_WolmSystemStartTableCount);
    EXPECT_TRUE(rk::wolm::CWolmSystemGlobalMode::IsSystemUtilManagerRunning());
    EXPECT_EQ(rk::wolm::GetSystemEventEntryCount(), before + 1);
    rk::wolm::RunSystemEndTable(&list);
    EXPECT_FALSE(rk::wolm::CWolmSystemGlobalMode::IsSystemUtilManagerRunning());
    EXPECT_EQ(rk::wolm::GetSystemEventEntryCount(), before);
}

TEST(WolmGlobalMode, StartingTwiceAndEndingWhenDownAreReportedAndSurvived) {
    test::AssertionRecorder recorder;
    using rk::wolm::CWolmSystemGlobalMode;
    CWolmSystemGlobalMode::EndSystemUtilManager();
    auto reports = recorder.Take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].condition, "g_GlobalModeInternalPtr");
    EXPECT_EQ(reports[0].function, "rk::wolm::CWolmSystemGlobalMode::EndSystemUtilManager");

    CWolmSystemGlobalMode::StartSystemUtilManager();
    CWolmSystemGlobalMode::StartSystemUtilManager();
    reports = recorder.Take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].condition, "!g_GlobalModeInternalPtr");
    EXPECT_TRUE(CWolmSystemGlobalMode::IsSystemUtilManagerRunning());

    CWolmSystemGlobalMode::EndSystemUtilManager();
    EXPECT_FALSE(CWolmSystemGlobalMode::IsSystemUtilManagerRunning());
    EXPECT_EQ(recorder.Count(), 0u);
}

TEST(WolmAtomics, AnswerThePreviousValue) {
    volatile uint32_t value = 5;
    EXPECT_EQ(rk::wolm::AtomicCompareExchange32(&value, 4, 9), 5u);
    EXPECT_EQ(value, 5u) << "a mismatched compare leaves the value";
    EXPECT_EQ(rk::wolm::AtomicCompareExchange32(&value, 5, 9), 5u);
    EXPECT_EQ(value, 9u);
    EXPECT_EQ(rk::wolm::AtomicExchange32(&value, 1), 9u);
    EXPECT_EQ(rk::wolm::AtomicOr32(&value, 6), 1u);
    EXPECT_EQ(value, 7u);
}

TEST(WolmMutexU32, KeepsConcurrentUpdatesWhole) {
    volatile uint32_t mutex = 0;
    uint64_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                rk::wolm::WolmLockMutexU32(&mutex);
                const uint64_t seen = counter;
                std::this_thread::yield();
                counter = seen + 1;
                rk::wolm::WolmUnlockMutexU32(&mutex);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(counter, 600u);
    EXPECT_EQ(mutex, 0u);
}

TEST(WolmMutexU32, UnlockingAFreeMutexIsReportedAndLeavesItFree) {
    test::AssertionRecorder recorder;
    volatile uint32_t mutex = 7;
    rk::wolm::WolmUnlockMutexU32(&mutex);
    const auto reports = recorder.Take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].condition, "*criticalsection == 1");
    EXPECT_EQ(mutex, 0u);
}

TEST(WolmEvent, ManualEventStaysSetAutomaticEventClearsOnWait) {
    rk::wolm::WolmEvent manual = rk::wolm::WolmCreateEvent(true, true);
    rk::wolm::WolmEvent automatic = rk::wolm::WolmCreateEvent(true, false);
    ASSERT_NE(manual, nullptr);
    ASSERT_NE(automatic, nullptr);
    EXPECT_TRUE(rk::wolm::WolmCheckEvent(manual));
    EXPECT_TRUE(rk::wolm::WolmCheckEvent(manual));
    EXPECT_TRUE(rk::wolm::WolmCheckEvent(automatic));
    EXPECT_FALSE(rk::wolm::WolmCheckEvent(automatic));
    EXPECT_TRUE(rk::wolm::WolmResetEvent(manual));
    EXPECT_FALSE(rk::wolm::WolmWaitEvent(manual, 1));
    EXPECT_TRUE(rk::wolm::WolmSetEvent(manual));
    EXPECT_TRUE(rk::wolm::WolmWaitEvent(manual, platform::os::kInfinite));
    rk::wolm::WolmCloseEvent(manual);
    rk::wolm::WolmCloseEvent(automatic);
}

struct CtzCase {
    uint32_t value;
    uint32_t zeros;
};
void PrintTo(const CtzCase& c, std::ostream* out) { *out << "0x" << std::hex << c.value; }
class CountTrailingZerosTest : public ::testing::TestWithParam<CtzCase> {};
TEST_P(CountTrailingZerosTest, Counts) {
    EXPECT_EQ(qel::fnd::CountTrailingZeros32(GetParam().value), GetParam().zeros);
}
INSTANTIATE_TEST_SUITE_P(Table, CountTrailingZerosTest,
                         ::testing::Values(CtzCase{0, 32}, CtzCase{0x80000000u, 31}, CtzCase{1, 0},
                                           CtzCase{0x28, 3}, CtzCase{0xFFFF0000u, 16}));

struct HalfCase {
    uint16_t half;
    float value;
};
void PrintTo(const HalfCase& c, std::ostream* out) { *out << "0x" << std::hex << c.half; }
class HalfToFloatTest : public ::testing::TestWithParam<HalfCase> {};
TEST_P(HalfToFloatTest, Converts) {
    const float converted = qel::math::HalfToFloat(GetParam().half);
    EXPECT_EQ(converted, GetParam().value);
    EXPECT_EQ(std::signbit(converted), std::signbit(GetParam().value));
}
INSTANTIATE_TEST_SUITE_P(
    Table, HalfToFloatTest,
    ::testing::Values(HalfCase{0x3C00, 1.0f}, HalfCase{0x8000, -0.0f}, HalfCase{0x0000, 0.0f},
                      HalfCase{0x0001, std::ldexp(1.0f, -24)},
                      HalfCase{0x03FF, std::ldexp(1023.0f, -24)}, HalfCase{0x7C00, 65536.0f},
                      HalfCase{0xC000, -2.0f}, HalfCase{0x3555, 0.333251953125f}));

TEST(Vector3, OperatesOnThreeFloatsAndAnswersTheOutput) {
    float a[4] = {0, 0, 0, 99};
    float b[4] = {0, 0, 0, 99};
    float out[4] = {0, 0, 0, 99};
    EXPECT_EQ(qel::math::SetVector3(a, 1, 2, 3), a);
    EXPECT_EQ(qel::math::CopyVector3(b, a), b);
    EXPECT_EQ(qel::math::ScaleVector3(a, out, 2), out);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[2], 6);
    qel::math::SubtractVector3(out, out, a);
    EXPECT_EQ(out[1], 2);
    qel::math::AddVector3(out, out, b);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 4);
    EXPECT_EQ(out[2], 6);
    EXPECT_EQ(out[3], 99) << "the fourth float is never touched";
}

}  // namespace
