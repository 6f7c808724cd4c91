#include "engine/resource/file/memory_file_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rk::fnd::MemoryFileReader;

TEST(MemoryFileReaderTest, ReadsOnFromItsPositionAndStopsAtTheEnd) {
    const std::string data = "0123456789";
    MemoryFileReader reader(data.data(), data.size());
    EXPECT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.GetSize(), 10u);
    char buffer[16] = {};
    EXPECT_EQ(reader.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(reader.Read(buffer, -1, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "456");
    EXPECT_EQ(reader.Read(buffer, 16), 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(reader.GetPosition(), 10u);
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.Read(buffer, 1), 0u);
}

TEST(MemoryFileReaderTest, OffsetsPastTheEndAreClampedAndEmptyReadsReadNothing) {
    const std::string data = "abc";
    MemoryFileReader reader(data.data(), data.size());
    char buffer[4] = {};
    EXPECT_EQ(reader.Read(buffer, 100, 2), 0u);
    EXPECT_EQ(reader.GetPosition(), 3u);
    EXPECT_EQ(reader.Read(buffer, 1, 0), 0u);
    EXPECT_EQ(reader.GetPosition(), 1u);
    rk::fnd::FileReadRequest request{buffer, 0, 8, 0, 0};
    EXPECT_EQ(reader.Read(request), 3u);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    reader.Close();
    EXPECT_EQ(reader.Read(buffer, 0, 1), 1u);  // closing keeps the bytes readable
}

TEST(MemoryFileReaderTest, NoDataIsAnEmptyReader) {
    MemoryFileReader reader(nullptr, 10);
    char buffer[2];
    EXPECT_EQ(reader.GetSize(), 0u);
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.Read(buffer, 0, 2), 0u);
}

}  // namespace
