#include "src/system/file/narc_archive.h"
#include "src/system/file/file_input_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "src/system/file/async_reads.h"
#include "src/system/file/file_language.h"
#include "tests/support/temp_directory.h"
#include "tools/narc_writer/narc_writer.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Text(const File::MemberData& data) {
    return data.bytes ? std::string(reinterpret_cast<const char*>(data.bytes.get()), data.size) : std::string("<null>");
}

// A long text as a failure message shows it: its size and its first line.
std::string Summary(const std::string& text) {
    return std::to_string(text.size()) + " bytes: " + text.substr(0, text.find('\n'));
}

// Text that packs well and is long enough to take several reads' worth of buffer.
std::string LongText() {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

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

// Packed members and files unpack to exactly the size their header gives; anything else is
// refused with a reason, never handed out short or unfilled.
TEST_F(NarcArchiveTest, PackedMembersAndFilesUnpackToTheSizeTheyGive) {
    const std::string text = LongText();
    const auto packed = narc_writer::Pack(Bytes(text));
    ASSERT_FALSE(packed.empty());
    ASSERT_LT(packed.size(), text.size());
    auto claimsMore = packed;
    claimsMore[5] ^= 1;  // the size word's low byte of the unpacked size
    auto cutShort = packed;
    cutShort.resize(cutShort.size() - 4);
    const auto archive = narc_writer::Write({packed, claimsMore, cutShort, narc_writer::Pack({})});
    const int32_t handle = File::OpenArchiveFromMemory("p.narc", archive.data(), static_cast<uint32_t>(archive.size()));
    ASSERT_NE(handle, File::kNoArchive);
    EXPECT_EQ(File::GetMemberSize(handle, 0), text.size());
    EXPECT_EQ(Summary(Text(File::ReadMemberUnpacked(handle, 0))), Summary(text));
    EXPECT_TRUE(Text(File::ReadMemberUnpacked(handle, 0)) == text);
    EXPECT_EQ(File::ReadMember(handle, 0).size, packed.size()) << "ReadMember hands out the member as stored";
    for (const uint32_t member : {1u, 2u}) {
        std::string error;
        EXPECT_EQ(File::ReadMemberUnpacked(handle, member, &error).bytes, nullptr) << member;
        EXPECT_FALSE(error.empty()) << member;
    }
    EXPECT_EQ(File::ReadMemberUnpacked(handle, 3).size, 0u);

    test_support::TempDirectory folder;
    folder.Write("packed.bin", std::string(packed.begin(), packed.end()));
    folder.Write("plain.bin", "as it is");
    EXPECT_TRUE(Text(File::ReadFileUnpacked((folder / "packed.bin").c_str(), File::kPathAsGiven)) == text);
    EXPECT_EQ(Text(File::ReadFileUnpacked((folder / "plain.bin").c_str(), File::kPathAsGiven)), "as it is");
    EXPECT_EQ(File::ReadFileUnpacked((folder / "missing.bin").c_str(), File::kPathAsGiven).bytes, nullptr);
}

// An archive opened without loading it whole keeps its stream: its members read the same,
// and background reads through that stream are queued until the frame completes them.
TEST_F(NarcArchiveTest, AStreamArchiveReadsMembersInTheBackground) {
    test_support::TempDirectory folder;
    const std::string text = LongText();
    const auto archive = narc_writer::Write({Bytes("first member"), {}, narc_writer::Pack(Bytes(text)), Bytes(text)});
    folder.Write("s.narc", std::string(archive.begin(), archive.end()));
    const std::string path = folder / "s.narc";
    const int32_t handle = File::OpenArchive(path.c_str(), File::kPathAsGiven, false);
    ASSERT_NE(handle, File::kNoArchive);
    const File::ArchiveSlot* slot = File::GetArchiveSlot(handle);
    ASSERT_NE(slot, nullptr);
    EXPECT_NE(slot->stream, nullptr);
    EXPECT_EQ(slot->data, nullptr);
    EXPECT_EQ(slot->fileCount, 4u);
    EXPECT_NE(slot->flags & File::kSlotDirectoryParsed, 0u);
    EXPECT_EQ(File::GetArchiveSlot(handle + 1), nullptr);
    EXPECT_EQ(Text(File::ReadMember(handle, 0)), "first member");
    EXPECT_EQ(File::GetMemberSize(handle, 2), text.size());

    std::vector<std::string> done;
    const auto record = [&done](File::MemberData data) { done.push_back(Summary(Text(data))); };
    ASSERT_TRUE(File::ReadMemberAsync(handle, 2, record));
    EXPECT_TRUE(File::HasPendingArchiveReads(handle));
    std::vector<File::PendingArchiveWork> waiting;
    waiting.push_back({handle, [&done] { done.push_back("after the reads"); }});
    File::ProcessReadQueue(&waiting);
    EXPECT_EQ(waiting.size(), 1u) << "the archive still reads";
    // A second read waits for the first, which the wait completes.
    ASSERT_TRUE(File::ReadMemberAsync(handle, 3, record));
    File::WaitArchiveReads(handle);
    EXPECT_FALSE(File::HasPendingArchiveReads(handle));
    File::ProcessReadQueue(&waiting);
    EXPECT_TRUE(waiting.empty());
    EXPECT_EQ(done, (std::vector<std::string>{Summary(text), Summary(text), "after the reads"}));

    // Empty members and members past the end: at once, or refused.
    done.clear();
    EXPECT_TRUE(File::ReadMemberAsync(handle, 1, record));
    EXPECT_EQ(done, (std::vector<std::string>{Summary("<null>")}));
    EXPECT_FALSE(File::ReadMemberAsync(handle, 4, record));
    EXPECT_FALSE(File::ReadMemberAsync(File::kNoArchive, 0, record));
    // Closing waits for the archive's reads, so the completion never outlives the stream.
    ASSERT_TRUE(File::ReadMemberAsync(handle, 3, record));
    File::CloseArchive(handle);
    EXPECT_FALSE(File::IsArchiveOpen(handle));
    EXPECT_EQ(done.size(), 2u);
}

TEST_F(NarcArchiveTest, AMemoryArchiveCompletesAReadAtOnce) {
    const auto archive = narc_writer::Write({Bytes("here"), narc_writer::Pack(Bytes("packed here"))});
    const int32_t handle = File::OpenArchiveFromMemory("m.narc", archive.data(), static_cast<uint32_t>(archive.size()));
    ASSERT_NE(handle, File::kNoArchive);
    EXPECT_NE(File::GetArchiveSlot(handle)->flags & File::kSlotMemoryArchive, 0u);
    std::vector<std::string> done;
    const auto record = [&done](File::MemberData data) { done.push_back(Text(data)); };
    EXPECT_TRUE(File::ReadMemberAsync(handle, 0, record));
    EXPECT_TRUE(File::ReadMemberAsync(handle, 1, record));
    EXPECT_FALSE(File::HasPendingArchiveReads(handle));
    EXPECT_EQ(done, (std::vector<std::string>{"here", "packed here"}));
    File::CloseMemoryArchive(handle);
}

}  // namespace

