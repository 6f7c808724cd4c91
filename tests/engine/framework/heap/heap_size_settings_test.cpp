#include "engine/framework/heap/heap_size_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/os/environment.h"

namespace {

using rk::fw::HeapDesc;
using rk::fw::ParseHeapSize;

struct SizeCase {
    const char* text;
    bool ok;
    uint64_t value;
};

class HeapSizeParseTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(HeapSizeParseTest, ReadsOrRefuses) {
    const SizeCase& c = GetParam();
    uint64_t value = 12345;
    EXPECT_EQ(ParseHeapSize(c.text, &value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : 12345u) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeapSizeParseTest,
    ::testing::Values(SizeCase{"1048576", true, 0x100000}, SizeCase{"0x40000000", true, 0x40000000},
                      SizeCase{"0X10", true, 16}, SizeCase{"64M", true, 64ull << 20},
                      SizeCase{"16k", true, 16ull << 10}, SizeCase{"2G", true, 2ull << 30},
                      SizeCase{"0x10m", true, 16ull << 20}, SizeCase{"1024G", true, 1ull << 40},
                      SizeCase{"1025G", false, 0}, SizeCase{"99999999999999999999", false, 0},
                      SizeCase{"", false, 0}, SizeCase{"0", false, 0}, SizeCase{"0M", false, 0},
                      SizeCase{"0x", false, 0}, SizeCase{"M", false, 0},
                      SizeCase{"-1", false, 0}, SizeCase{" 64M", false, 0},
                      SizeCase{"64MB", false, 0}, SizeCase{"64Q", false, 0},
                      SizeCase{"12abc", false, 0}));

// Sets the heap size variables for one test and removes them afterwards.
class ScopedHeapSettings {
public:
    ScopedHeapSettings(const char* reserve, const char* main, const char* engine) {
        platform::os::SetEnvironmentVariable(rk::fw::kHeapReserveSetting, reserve);
        platform::os::SetEnvironmentVariable(rk::fw::kHeapMainSetting, main);
        platform::os::SetEnvironmentVariable(rk::fw::kHeapEngineSetting, engine);
    }
    ~ScopedHeapSettings() {
        platform::os::SetEnvironmentVariable(rk::fw::kHeapReserveSetting, nullptr);
        platform::os::SetEnvironmentVariable(rk::fw::kHeapMainSetting, nullptr);
        platform::os::SetEnvironmentVariable(rk::fw::kHeapEngineSetting, nullptr);
    }
};

HeapDesc ProgramLikeDesc() {
    HeapDesc desc;
    desc.reserveSize = 0x90000000;
    desc.mainSize = 0x40000000;
    return desc;
}

TEST(HeapSizeSettingsTest, GivenSettingsReplaceTheRecordsSizes) {
    ScopedHeapSettings settings("64M", "0x1000000", "1M");
    HeapDesc desc = ProgramLikeDesc();
    rk::fw::ApplyHeapSizeSettings(&desc);
    EXPECT_EQ(desc.reserveSize, 64ull << 20);
    EXPECT_EQ(desc.mainSize, 16ull << 20);
    EXPECT_EQ(desc.engineHeapSize, 1ull << 20);
    EXPECT_EQ(desc.systemSize, 0u);
}

TEST(HeapSizeSettingsTest, WithoutSettingsTheRecordStays) {
    ScopedHeapSettings settings(nullptr, nullptr, nullptr);
    HeapDesc desc = ProgramLikeDesc();
    rk::fw::ApplyHeapSizeSettings(&desc);
    EXPECT_EQ(desc.reserveSize, 0x90000000u);
    EXPECT_EQ(desc.mainSize, 0x40000000u);
    EXPECT_EQ(desc.engineHeapSize, 0x1000000u);
}

TEST(HeapSizeSettingsTest, ABadSettingIsReportedAndKeepsTheRecordsWord) {
    const std::string tooLong(200, '1');
    ScopedHeapSettings settings("lots", "32M", tooLong.c_str());
    HeapDesc desc = ProgramLikeDesc();
    ::testing::internal::CaptureStderr();
    rk::fw::ApplyHeapSizeSettings(&desc);
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(desc.reserveSize, 0x90000000u);
    EXPECT_EQ(desc.mainSize, 32ull << 20);
    EXPECT_EQ(desc.engineHeapSize, 0x1000000u);
    EXPECT_NE(report.find("FALLBLOCK_HEAP_RESERVE is ignored: expected a size in bytes"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("FALLBLOCK_HEAP_ENGINE is ignored"), std::string::npos) << report;
    EXPECT_EQ(report.find("FALLBLOCK_HEAP_MAIN"), std::string::npos) << report;
}

}  // namespace
