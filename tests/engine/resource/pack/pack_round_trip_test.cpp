#include <gtest/gtest.h>

#include "tests/engine/resource/pack_test_support.h"
#include "tools/pactool/bina_writer.h"

namespace {

using pactool::Bytes;

std::vector<pactool::PacEntry> Entries() {
    std::vector<pactool::PacEntry> entries;
    Bytes large(150000);
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>((i * 7) ^ (i >> 9));
    const char* names[] = {"alpha", "alphabet", "beta", "b", "gamma_ray", "empty"};
    for (int i = 0; i < 6; ++i) {
        pactool::PacEntry e;
        e.type = i % 2 == 0 ? "ResRawData" : "ResLuaData";
        e.name = names[i];
        e.extension = "bin";
        e.data = i == 0 ? large : (i == 5 ? Bytes{} : test::Text(std::string(names[i]) + " payload"));
        entries.push_back(e);
    }
    pactool::BinaBlock block;
    block.data = test::Text("0123456789abcdef");
    block.offsets = {0};
    block.data[0] = 8;
    pactool::PacEntry bina;
    bina.type = "ResReflection";
    bina.name = "params";
    bina.extension = "rfl";
    bina.bina = true;
    std::string error;
    EXPECT_TRUE(pactool::WriteBina({block}, pactool::BinaOptions{}, &bina.data, &error));
    entries.push_back(bina);
    return entries;
}

struct Case {
    int version;
    bool bigEndian;
    pactool::Compression compression;
    uint32_t splits;
    bool wide;
    bool extended;
    uint8_t alignment;
};

class PackRoundTripTest : public ::testing::TestWithParam<Case> {};

// Every file the tool writes reads back through the engine's readers (head, in-place
// decompression, checked archive load, split packs) to the bytes it was given.
TEST_P(PackRoundTripTest, EntriesReadBackByteIdentical) {
    const Case c = GetParam();
    pactool::PacOptions options;
    options.version = c.version;
    options.bigEndian = c.bigEndian;
    options.compression = c.compression;
    options.chunkSize = 0x4000;
    options.splitCount = c.splits;
    options.wide = c.wide;
    options.extendedHead = c.extended;
    options.alignment = c.alignment;
    const std::vector<pactool::PacEntry> entries = Entries();
    std::vector<pactool::PackFile> files;
    std::string error;
    ASSERT_TRUE(pactool::BuildPackFiles("stage.pac", entries, options, &files, &error)) << error;
    ASSERT_EQ(files.size(), c.splits + 1);
    test::TempDirectory folder;
    ASSERT_TRUE(folder.IsValid());
    for (const auto& file : files) {
        ASSERT_TRUE(pactool::WriteWholeFile(folder / file.name, file.bytes, &error));
    }
    pactool::ReadPack pack;
    ASSERT_TRUE(pactool::ReadPackFile(folder / "stage.pac", &pack, &error)) << error;
    EXPECT_EQ(pack.version, c.version);
    EXPECT_EQ(pack.bigEndian, c.bigEndian);
    ASSERT_EQ(pack.entries.size(), entries.size());
    for (const auto& want : entries) {
        bool found = false;
        for (const auto& got : pack.entries) {
            if (got.type == want.type && got.name == want.name) {
                found = true;
                EXPECT_EQ(got.extension, want.extension);
                EXPECT_EQ(got.data, want.data) << want.name;
                EXPECT_EQ((got.flags & 0x02) != 0, want.bina);
            }
        }
        EXPECT_TRUE(found) << want.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PackRoundTripTest, ::testing::Values(
    Case{3, false, pactool::Compression::kNone, 0, false, false, 8},
    Case{3, true, pactool::Compression::kNone, 2, false, false, 16},
    Case{4, false, pactool::Compression::kNone, 0, false, false, 64},
    Case{4, true, pactool::Compression::kDeflate, 0, false, false, 8},
    Case{4, false, pactool::Compression::kZlib, 1, false, true, 8},
    Case{4, true, pactool::Compression::kGzip, 2, true, true, 8},
    Case{4, false, pactool::Compression::kLz4, 0, false, false, 8},
    Case{4, true, pactool::Compression::kLz4, 0, false, true, 8},
    Case{4, false, pactool::Compression::kLz4, 2, false, false, 8},
    Case{4, true, pactool::Compression::kLz4, 3, true, true, 16}));

TEST(PackReaderTest, SplitNamesThatLeaveTheFolderAreRefused) {
    for (const char* name : {"../x.pac", "a/../../x.pac", "/etc/x.pac", "native:x.pac", "%HOME%x.pac", ""}) {
        EXPECT_FALSE(pactool::IsSafeSplitName(name)) << name;
    }
    for (const char* name : {"x.pac", "sub/x.pac", "a..b.pac"}) {
        EXPECT_TRUE(pactool::IsSafeSplitName(name)) << name;
    }
}

}  // namespace
