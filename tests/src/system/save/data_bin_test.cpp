#include "src/system/save/data_bin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <thread>
#include <vector>

namespace {

DataBin::RangeWriter Recorder(std::vector<uint64_t>* offsets) {
    return [offsets](std::span<const Storage::Range> ranges) {
        for (const Storage::Range& range : ranges) offsets->push_back(range.offset);
        return true;
    };
}

// A replay store saving on a thread of its own routes its writes to its file while the
// program's thread goes on writing the save file: neither thread's writer may take the other's
// writes, nor may one thread's installing or clearing its writer touch the other's.
TEST(DataBinTest, EachThreadsRangeWriterTakesThatThreadsWritesOnly) {
    std::vector<uint64_t> mine;
    std::vector<uint64_t> theirs;
    const uint8_t byte = 1;
    DataBin::SetRangeWriter(Recorder(&mine));
    std::thread other([&] {
        DataBin::SetRangeWriter(Recorder(&theirs));
        EXPECT_TRUE(DataBin::WriteRange(64, &byte, 1));
        DataBin::SetRangeWriter(nullptr);
    });
    other.join();
    EXPECT_TRUE(DataBin::WriteRange(32, &byte, 1));
    DataBin::SetRangeWriter(nullptr);
    EXPECT_EQ(mine, std::vector<uint64_t>{32});
    EXPECT_EQ(theirs, std::vector<uint64_t>{64});
}

}  // namespace
