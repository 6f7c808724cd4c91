#include "src/system/save/data_convert.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <iterator>
#include <thread>
#include <utility>

namespace {

// Stands in for the replay byte-order converter: reverses the first four bytes and stores
// the wanted flag in byte 4; refuses a record whose byte 5 is 0xFF.
bool DataConvertTestSwap(uint8_t* replay, uint8_t wantedFlag) {
    if (replay[5] == 0xFF) return false;
    std::swap(replay[0], replay[3]);
    std::swap(replay[1], replay[2]);
    replay[4] = wantedFlag;
    return true;
}

std::atomic<bool> g_dataConvertTestRelease{false};
std::atomic<bool> g_dataConvertTestEntered{false};

bool DataConvertTestBlocking(uint8_t* replay, uint8_t wantedFlag) {
    g_dataConvertTestEntered = true;
    while (!g_dataConvertTestRelease.load()) std::this_thread::yield();
    return DataConvertTestSwap(replay, wantedFlag);
}

size_t ThreadCount() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<size_t>(std::distance(std::filesystem::begin(tasks), std::filesystem::end(tasks)));
}

class DataConvertTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataConvert::SetByteOrderConverter(&DataConvertTestSwap);
        ASSERT_TRUE(DataConvert::Create());
    }
    void TearDown() override {
        DataConvert::Destroy();
        DataConvert::SetByteOrderConverter(nullptr);
    }
};

TEST_F(DataConvertTest, ConvertsOnTheWorkerAndReportsTheResult) {
    uint8_t replay[6] = {1, 2, 3, 4, 0, 0};
    ASSERT_TRUE(DataConvert::Post(replay, 1));
    DataConvert::WaitDone();
    EXPECT_TRUE(DataConvert::IsDone());
    EXPECT_TRUE(DataConvert::Succeeded());
    EXPECT_EQ(replay[0], 4);
    EXPECT_EQ(replay[3], 1);
    EXPECT_EQ(replay[4], 1);

    // A second job right after the first runs as well.
    ASSERT_TRUE(DataConvert::Post(replay, 0));
    DataConvert::WaitDone();
    EXPECT_TRUE(DataConvert::Succeeded());
    EXPECT_EQ(replay[0], 1);
    EXPECT_EQ(replay[4], 0);
}

TEST_F(DataConvertTest, RefusedRecordsAndMissingConverterEndAsFailures) {
    uint8_t bad[6] = {1, 2, 3, 4, 0, 0xFF};
    ASSERT_TRUE(DataConvert::Post(bad, 1));
    DataConvert::WaitDone();
    EXPECT_TRUE(DataConvert::IsDone());
    EXPECT_FALSE(DataConvert::Succeeded());
    EXPECT_EQ(bad[0], 1);

    DataConvert::SetByteOrderConverter(nullptr);
    uint8_t replay[6] = {1, 2, 3, 4, 0, 0};
    ASSERT_TRUE(DataConvert::Post(replay, 1));
    DataConvert::WaitDone();
    EXPECT_FALSE(DataConvert::Succeeded());
    EXPECT_EQ(replay[0], 1);
}

TEST_F(DataConvertTest, OneJobAtATime) {
    g_dataConvertTestRelease = false;
    g_dataConvertTestEntered = false;
    DataConvert::SetByteOrderConverter(&DataConvertTestBlocking);
    uint8_t first[6] = {1, 2, 3, 4, 0, 0};
    uint8_t second[6] = {5, 6, 7, 8, 0, 0};
    ASSERT_TRUE(DataConvert::Post(first, 1));
    while (!g_dataConvertTestEntered.load()) std::this_thread::yield();
    EXPECT_FALSE(DataConvert::IsDone());
    EXPECT_FALSE(DataConvert::Post(second, 1));
    g_dataConvertTestRelease = true;
    DataConvert::WaitDone();
    EXPECT_TRUE(DataConvert::Succeeded());
    EXPECT_EQ(second[0], 5);
}

TEST(DataConvertLifetimeTest, NothingRunsWithoutAWorker) {
    DataConvert::Destroy();
    uint8_t replay[6] = {1, 2, 3, 4, 0, 0};
    EXPECT_FALSE(DataConvert::IsCreated());
    EXPECT_FALSE(DataConvert::Post(replay, 1));
    EXPECT_FALSE(DataConvert::IsDone());
    DataConvert::WaitDone();
    ASSERT_TRUE(DataConvert::Create());
    EXPECT_TRUE(DataConvert::Create());
    DataConvert::Destroy();
    DataConvert::Destroy();
    EXPECT_FALSE(DataConvert::IsCreated());
}

TEST(DataConvertLifetimeTest, TheWorkerThreadStartsWithTheFirstJob) {
    DataConvert::Destroy();
    const size_t threadsBefore = ThreadCount();
    ASSERT_TRUE(DataConvert::Create());
    EXPECT_TRUE(DataConvert::IsCreated());
    EXPECT_EQ(ThreadCount(), threadsBefore);
    DataConvert::SetByteOrderConverter(&DataConvertTestSwap);
    uint8_t replay[6] = {1, 2, 3, 4, 0, 0};
    ASSERT_TRUE(DataConvert::Post(replay, 1));
    DataConvert::WaitDone();
    EXPECT_TRUE(DataConvert::Succeeded());
    EXPECT_EQ(replay[0], 4);
    EXPECT_EQ(ThreadCount(), threadsBefore + 1);
    DataConvert::Destroy();
    DataConvert::SetByteOrderConverter(nullptr);
}

}  // namespace
