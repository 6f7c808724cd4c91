#include "src/system/res_dat.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "src/system/checksum.h"
#include "src/system/file/async_reads.h"
#include "src/system/file/file_language.h"
#include "src/system/file/file_input_stream.h"
#include "src/system/file/narc_archive.h"
#include "tests/support/temp_directory.h"
#include "tools/narc_writer/narc_writer.h"

namespace {

std::string Text(const ResDat* record) {
    return std::string(reinterpret_cast<const char*>(record->Data()), record->Size());
}

class ResDatTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.IsValid());
        File::SetLanguage(0);
        File::ResetArchives();
    }
    void TearDown() override {
        ResDat::ReleaseAll();
        File::ResetArchives();
    }
    test_support::TempDirectory folder_;
};

TEST_F(ResDatTest, TheSameFileIsLoadedOnceAndLivesUntilTheLastRelease) {
    folder_.Write("a.bin", "content");
    const std::string path = folder_ / "a.bin";
    ResDat* first = ResDat::LoadFile(path.c_str(), File::kPathAsGiven);
    ASSERT_NE(first, nullptr);
    folder_.Write("a.bin", "changed");  // a second load must not read again
    ResDat* second = ResDat::LoadFile(path.c_str(), File::kPathAsGiven);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Text(second), "content");
    first->Release();
    EXPECT_EQ(ResDat::ListedCount(), 1u);
    second->Release();
    EXPECT_EQ(ResDat::ListedCount(), 0u);
    EXPECT_EQ(ResDat::LoadFile((folder_ / "missing.bin").c_str(), File::kPathAsGiven), nullptr);
}

TEST_F(ResDatTest, APackedFileLoadsUnpackedAndOneThatDoesNotUnpackLoadsNothing) {
    const std::vector<uint8_t> plain(3000, 'p');
    const std::vector<uint8_t> packed = narc_writer::Pack(plain);
    ASSERT_FALSE(packed.empty());
    folder_.Write("packed.bin", std::string(packed.begin(), packed.end()));
    ResDat* record = ResDat::LoadFile((folder_ / "packed.bin").c_str(), File::kPathAsGiven);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Text(record), std::string(plain.begin(), plain.end()));

    // A stream cut short, and one that announces more than it holds.
    const std::vector<uint8_t> cut(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2));
    const std::vector<uint8_t> overstated = narc_writer::PackedMember(4000, {1, 2});
    for (const auto& [name, damaged] : {std::pair{"cut.bin", cut}, std::pair{"overstated.bin", overstated}}) {
        folder_.Write(name, std::string(damaged.begin(), damaged.end()));
        EXPECT_EQ(ResDat::LoadFile((folder_ / name).c_str(), File::kPathAsGiven), nullptr) << name;
    }
    record->Release();
    EXPECT_EQ(ResDat::ListedCount(), 0u);
}

// Two paths whose 16-bit checksums collide still get records of their own.
TEST_F(ResDatTest, PathsWithTheSameChecksumDoNotShareARecord) {
    std::map<uint32_t, std::string> seen;
    std::string a;
    std::string b;
    for (int i = 0; a.empty() && i < 200000; ++i) {
        const std::string path = folder_ / ("f" + std::to_string(i) + ".bin");
        const uint32_t id = ResDat::MakeFileReadId(path.c_str());
        const auto found = seen.find(id);
        if (found != seen.end()) {
            a = found->second;
            b = path;
        }
        seen.emplace(id, path);
    }
    ASSERT_FALSE(a.empty());
    folder_.Write(a.substr(folder_.Path().size() + 1), "first file");
    folder_.Write(b.substr(folder_.Path().size() + 1), "second file");
    ResDat* first = ResDat::LoadFile(a.c_str(), File::kPathAsGiven);
    ResDat* second = ResDat::LoadFile(b.c_str(), File::kPathAsGiven);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Id(), second->Id());
    EXPECT_NE(first, second);
    EXPECT_EQ(Text(first), "first file");
    EXPECT_EQ(Text(second), "second file");
}

TEST_F(ResDatTest, ArchiveMembersAreSharedPerArchivePathAndMember) {
    const auto one = narc_writer::Write({{'o', 'n', 'e'}, {}, narc_writer::PackedMember(8, {1, 2})});
    const auto two = narc_writer::Write({{'t', 'w', 'o'}});
    const int32_t handle = File::OpenArchiveFromMemory("one.narc", one.data(), static_cast<uint32_t>(one.size()));
    ResDat* member = ResDat::LoadMember(handle, 0);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(ResDat::LoadMember(handle, 0), member);
    EXPECT_EQ(ResDat::LoadMember(handle, 1), nullptr);  // empty
    EXPECT_EQ(ResDat::LoadMember(handle, 2), nullptr);  // packed: not supported
    File::CloseMemoryArchive(handle);
    // Another archive in the same slot has records of its own.
    const int32_t other = File::OpenArchiveFromMemory("two.narc", two.data(), static_cast<uint32_t>(two.size()));
    ResDat* otherMember = ResDat::LoadMember(other, 0);
    ASSERT_NE(otherMember, nullptr);
    EXPECT_EQ(Text(otherMember), "two");
    EXPECT_EQ(ResDat::LoadMember(handle, 0), nullptr);  // the closed handle
    File::CloseMemoryArchive(other);
}

}  // namespace

namespace {

class ResDatAsyncTest : public ResDatTest {
protected:
    void TearDown() override {
        ResDat::ReleaseAll();
        File::CancelAsyncReads();
        ResDatTest::TearDown();
    }
};

TEST_F(ResDatAsyncTest, ABackgroundReadStaysPendingUntilItIsCompleted) {
    folder_.Write("late.bin", "late content");
    const std::string path = folder_ / "late.bin";
    ResDat* record = ResDat::LoadFileAsync(path.c_str(), File::kPathAsGiven);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->IsPending());
    EXPECT_EQ(record->Data(), nullptr);
    EXPECT_TRUE(File::IsReadQueued(record->Id()));
    EXPECT_EQ(ResDat::LoadFileAsync(path.c_str(), File::kPathAsGiven), record);  // shared while pending

    File::WaitFileReads(record->Id());
    EXPECT_FALSE(record->IsPending());
    EXPECT_FALSE(File::HasQueuedReads());
    EXPECT_EQ(Text(record), "late content");
    EXPECT_EQ(ResDat::LoadFile(path.c_str(), File::kPathAsGiven), record);  // and with synchronous loads
    record->Release();
    record->Release();
    record->Release();
    EXPECT_EQ(ResDat::ListedCount(), 0u);
}

TEST_F(ResDatAsyncTest, ReleasingAPendingRecordWaitsForItsRead) {
    const std::string big(1 << 20, 'x');
    folder_.Write("big.bin", big);
    ResDat* record = ResDat::LoadFileAsync((folder_ / "big.bin").c_str(), File::kPathAsGiven);
    ASSERT_NE(record, nullptr);
    const uint32_t id = record->Id();
    record->Release();
    EXPECT_FALSE(File::IsReadQueued(id));
    EXPECT_EQ(ResDat::ListedCount(), 0u);
}

TEST_F(ResDatAsyncTest, ReadsThatCannotStartOrHoldPackedDataGiveNothing) {
    EXPECT_EQ(ResDat::LoadFileAsync((folder_ / "missing.bin").c_str(), File::kPathAsGiven), nullptr);
    EXPECT_EQ(ResDat::ListedCount(), 0u);

    const std::vector<uint8_t> packed = narc_writer::PackedMember(8, {1, 2});
    folder_.Write("packed.bin", std::string(packed.begin(), packed.end()));
    ResDat* record = ResDat::LoadFileAsync((folder_ / "packed.bin").c_str(), File::kPathAsGiven);
    ASSERT_NE(record, nullptr);
    File::WaitFileReads(record->Id());
    EXPECT_FALSE(record->IsPending());
    EXPECT_EQ(record->Data(), nullptr);
    EXPECT_EQ(record->Size(), 0u);
    record->Release();

    // Every request in use: the next read is refused instead of lost.
    std::vector<ResDat*> records;
    for (uint32_t i = 0; i <= File::kReadRequestCount; ++i) {
        const std::string name = "q" + std::to_string(i) + ".bin";
        folder_.Write(name, std::string(1 << 16, 'q'));
        records.push_back(ResDat::LoadFileAsync((folder_ / name).c_str(), File::kPathAsGiven));
    }
    // Reads may finish early but complete only in UpdateAsyncReads, so all 16 stay taken.
    EXPECT_EQ(records.back(), nullptr);
    records.pop_back();
    for (ResDat* queued : records) {
        ASSERT_NE(queued, nullptr);
        queued->Release();
    }
    EXPECT_FALSE(File::HasQueuedReads());
}

}  // namespace
