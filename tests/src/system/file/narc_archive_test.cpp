#include "src/system/file/narc_archive.h"
#include "src/system/file/file_input_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "src/system/file/file_language.h"
#include "tests/support/temp_directory.h"
#include "tools/narc_writer/narc_writer.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::vector<uint8_t>> SampleMembers() {
    return {Bytes("first member"), {}, Bytes("xyz"), narc_writer::PackedMember(4000, Bytes("packed"))};
}

class NarcArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        File::ResetArchives();
        File::SetLanguage(0);
    }
    void TearDown() override { File::ResetArchives(); }
};

TEST_F(NarcArchiveTest, BothByteOrdersGiveTheSameMembers) {
    const auto little = narc_writer::Write(SampleMembers(), false);
    const auto big = narc_writer::Write(SampleMembers(), true);
    ASSERT_NE(little, big);
    File::NarcDirectory a;
    File::NarcDirectory b;
    std::string error;
    ASSERT_TRUE(File::ParseNarcDirectory(little.data(), little.size(), &a, &error)) << error;
    ASSERT_TRUE(File::ParseNarcDirectory(big.data(), big.size(), &b, &error)) << error;
    EXPECT_EQ(a.imageOffset, b.imageOffset);
    ASSERT_EQ(a.entries.size(), 4u);
    ASSERT_EQ(b.entries.size(), 4u);
    for (size_t i = 0; i < a.entries.size(); ++i) {
        EXPECT_EQ(a.entries[i].start, b.entries[i].start);
        EXPECT_EQ(a.entries[i].end, b.entries[i].end);
    }
    const int32_t handle = File::OpenArchiveFromMemory("menu/big.narc", big.data(), static_cast<uint32_t>(big.size()));
    ASSERT_NE(handle, File::kNoArchive);
    const File::MemberData member = File::ReadMember(handle, 2);
    ASSERT_NE(member.bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(member.bytes.get()), member.size), "xyz");
    File::CloseMemoryArchive(handle);
}

TEST_F(NarcArchiveTest, MembersReadAsStoredAndPackedOnesAreNeverHandedOutUnfilled) {
    const auto archive = narc_writer::Write(SampleMembers());
    const int32_t handle = File::OpenArchiveFromMemory("a.narc", archive.data(), static_cast<uint32_t>(archive.size()));
    ASSERT_NE(handle, File::kNoArchive);
    EXPECT_EQ(File::GetMemberCount(handle), 4u);
    EXPECT_EQ(File::GetMemberSize(handle, 0), 12u);
    EXPECT_EQ(File::GetMemberSize(handle, 1), 0u);
    EXPECT_EQ(File::GetMemberSize(handle, 3), 4000u);  // the unpacked size
    EXPECT_EQ(File::GetMemberSize(handle, 4), 0u);     // past the last member
    const File::MemberData first = File::ReadMember(handle, 0);
    ASSERT_NE(first.bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.bytes.get()), first.size), "first member");
    EXPECT_EQ(File::ReadMember(handle, 1).bytes, nullptr);
    std::string error;
    const File::MemberData packed = File::ReadMemberUnpacked(handle, 3, &error);
    EXPECT_EQ(packed.bytes, nullptr);
    EXPECT_EQ(packed.size, 0u);
    EXPECT_FALSE(error.empty());
    EXPECT_NE(File::ReadMemberUnpacked(handle, 0).bytes, nullptr);
    File::CloseMemoryArchive(handle);
    // A closed handle is no longer valid for any call.
    EXPECT_EQ(File::GetMemberSize(handle, 0), 0u);
    EXPECT_EQ(File::ReadMember(handle, 0).bytes, nullptr);
}

TEST_F(NarcArchiveTest, BadHandlesAreRefused) {
    for (const int32_t handle : {0, -1, 0x12345678, static_cast<int32_t>(0x80000000u + 79), static_cast<int32_t>(0x80000000u + 200)}) {
        EXPECT_FALSE(File::IsArchiveOpen(handle)) << handle;
        EXPECT_EQ(File::GetMemberSize(handle, 0), 0u);
        EXPECT_EQ(File::ReadMember(handle, 0).bytes, nullptr);
        File::CloseArchive(handle);
    }
}

// Every damage to the directory is caught before a member is read.
TEST_F(NarcArchiveTest, MalformedArchivesAreRejected) {
    const auto archive = narc_writer::Write(SampleMembers());
    File::NarcDirectory directory;
    for (size_t length = 0; length < archive.size(); ++length) {
        // Every cut loses member bytes or the directory itself.
        EXPECT_FALSE(File::ParseNarcDirectory(archive.data(), length, &directory, nullptr)) << length;
    }
    const struct {
        const char* what;
        size_t offset;
        uint8_t value;
    } damages[] = {
        {"magic", 0, 'X'},        {"byte-order mark", 4, 0x12}, {"version", 7, 0x02},
        {"header size", 12, 4},   {"table tag", 16, 'X'},       {"table size", 21, 0x7F},
        {"member count", 25, 0x40}, {"member end", 32, 0xF0},   {"name table size", 67, 0x7F},
    };
    for (const auto& damage : damages) {
        auto broken = archive;
        broken[damage.offset] = damage.value;
        std::string error;
        EXPECT_FALSE(File::ParseNarcDirectory(broken.data(), broken.size(), &directory, &error)) << damage.what;
        EXPECT_FALSE(error.empty()) << damage.what;
        EXPECT_EQ(File::OpenArchiveFromMemory("broken.narc", broken.data(), static_cast<uint32_t>(broken.size())),
                  File::kNoArchive)
            << damage.what;
    }
}

TEST_F(NarcArchiveTest, OpeningAPathTwiceSharesTheSlotUntilTheLastClose) {
    const auto archive = narc_writer::Write(SampleMembers());
    const auto size = static_cast<uint32_t>(archive.size());
    const int32_t first = File::OpenArchiveFromMemory("same.narc", archive.data(), size);
    const int32_t second = File::OpenArchiveFromMemory("same.narc", archive.data(), size);
    ASSERT_NE(first, File::kNoArchive);
    EXPECT_EQ(first, second);
    File::CloseMemoryArchive(first);
    EXPECT_TRUE(File::IsArchiveOpen(first));
    File::CloseMemoryArchive(first);
    EXPECT_FALSE(File::IsArchiveOpen(first));
}

TEST_F(NarcArchiveTest, AFullSlotTableRefusesTheNextArchive) {
    const auto archive = narc_writer::Write(SampleMembers());
    const auto size = static_cast<uint32_t>(archive.size());
    for (uint32_t i = 0; i < File::kArchiveSlotCount; ++i) {
        const std::string path = "slot" + std::to_string(i) + ".narc";
        ASSERT_NE(File::OpenArchiveFromMemory(path.c_str(), archive.data(), size), File::kNoArchive) << i;
    }
    EXPECT_EQ(File::OpenArchiveFromMemory("one-more.narc", archive.data(), size), File::kNoArchive);
}

TEST_F(NarcArchiveTest, ArchiveFilesOpenInTheirLanguageVariant) {
    test_support::TempDirectory folder;
    const auto plain = narc_writer::Write({Bytes("native")});
    const auto english = narc_writer::Write({Bytes("english")});
    folder.Write("title.narc", std::string(plain.begin(), plain.end()));
    folder.Write("title_en.narc", std::string(english.begin(), english.end()));
    folder.Write("broken.narc", "NARC but nothing else");
    File::SetLanguage(1);
    const int32_t handle = File::OpenArchive((folder / "title.narc").c_str(), File::kPathAsGiven, false);
    ASSERT_NE(handle, File::kNoArchive);
    const File::MemberData member = File::ReadMember(handle, 0);
    ASSERT_NE(member.bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(member.bytes.get()), member.size), "english");
    File::CloseArchive(handle);
    EXPECT_EQ(File::OpenArchive((folder / "broken.narc").c_str(), File::kPathAsGiven, true), File::kNoArchive);
    EXPECT_EQ(File::OpenArchive((folder / "missing.narc").c_str(), File::kPathAsGiven, true), File::kNoArchive);
}

}  // namespace
