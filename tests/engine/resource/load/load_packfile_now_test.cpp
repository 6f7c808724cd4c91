#include "engine/resource/load/load_packfile_now.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/string/basic_string.h"
#include "engine/resource/container/byte_order.h"
#include "engine/resource/container/pac_format.h"
#include "engine/resource/load/split_pack_path.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/res_raw_data.h"
#include "tests/engine/resource/load/pack_folder_test_support.h"

namespace {

using rk::fnd::ManagedResource;
using rk::fnd::Packfile;
using rk::fnd::ResRawData;

struct NameCase {
    const char* name;
    bool safe;
};
class SplitPackNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SplitPackNameTest, OnlyNamesBesideThePackAreTaken) {
    EXPECT_EQ(rk::fnd::IsSafeSplitPackName(GetParam().name), GetParam().safe) << GetParam().name;
}
INSTANTIATE_TEST_SUITE_P(Table, SplitPackNameTest, ::testing::Values(
    NameCase{"stage_000.pac", true},
    NameCase{"sub/stage_000.pac", true},
    NameCase{"a..b.pac", true},
    NameCase{"..", false},
    NameCase{"../stage_000.pac", false},
    NameCase{"sub\\..\\..\\x.pac", false},
    NameCase{"/etc/x.pac", false},
    NameCase{"\\x.pac", false},
    NameCase{"C:x.pac", false},
    NameCase{"native:x.pac", false},
    NameCase{"%HOME%/x.pac", false},
    NameCase{"", false}));

class SplitPackPathTest : public test::EngineMemoryTest {};

TEST_F(SplitPackPathTest, JoinsToThePacksFolderOrScheme) {
    qel::ut::BasicString out(&heap_);
    ASSERT_TRUE(rk::fnd::MakeSplitPackPath("native:ui/title.pac", "title_000.pac", &out));
    EXPECT_STREQ(out.GetCString(), "native:ui/title_000.pac");
    ASSERT_TRUE(rk::fnd::MakeSplitPackPath("cri:title.pac", "title_000.pac", &out));
    EXPECT_STREQ(out.GetCString(), "cri:title_000.pac");
    ASSERT_TRUE(rk::fnd::MakeSplitPackPath("title.pac", "title_000.pac", &out));
    EXPECT_STREQ(out.GetCString(), "title_000.pac");
    EXPECT_FALSE(rk::fnd::MakeSplitPackPath("native:ui/title.pac", "../title_000.pac", &out));
}

// Every entry reads back from the pack with its bytes.
void ExpectEntries(Packfile* pack, const std::vector<pactool::PacEntry>& entries) {
    for (const auto& want : entries) {
        ManagedResource* got = pack->GetResource(ResRawData::GetTypeInfo(), want.name.c_str());
        ASSERT_NE(got, nullptr) << want.name;
        ASSERT_EQ(got->GetSize(), want.data.size()) << want.name;
        EXPECT_EQ(std::memcmp(got->GetData(), want.data.data(), want.data.size()), 0) << want.name;
    }
}

struct SyncCase {
    int version;
    bool bigEndian;
    pactool::Compression compression;
    uint32_t splits;
    bool wide;
    bool extended;
};
class LoadPackfileNowFileTest : public test::PackFolderTest {};

class LoadPackfileNowTest : public test::PackFolderTest, public ::testing::WithParamInterface<SyncCase> {};

// Every entry of the pack, split packs included, reads back with its bytes, and the
// resources stay readable after the split packs' own objects are gone.
TEST_P(LoadPackfileNowTest, LoadsEveryEntryWithItsBytes) {
    const SyncCase c = GetParam();
    pactool::PacOptions options;
    options.version = c.version;
    options.bigEndian = c.bigEndian;
    options.compression = c.compression;
    options.chunkSize = 0x2000;
    options.splitCount = c.splits;
    options.wide = c.wide;
    options.extendedHead = c.extended;
    const auto entries = test::RawEntries("e", 6);
    WritePack("data/stage.pac", entries, options);

    ManagedResource* made = rk::fnd::LoadPackfileNow(&heap_, "native:data/stage.pac", "stage", Packfile::GetTypeInfo());
    ASSERT_NE(made, nullptr);
    made->AddRef();
    auto* pack = static_cast<Packfile*>(made);
    EXPECT_TRUE(pack->IsComplete());
    EXPECT_STREQ(pack->GetName(), "stage");
    ExpectEntries(pack, entries);
    pack->OnUnload(pack->GetData(), pack->GetSize());
    pack->Release();
}
INSTANTIATE_TEST_SUITE_P(Table, LoadPackfileNowTest, ::testing::Values(
    SyncCase{3, false, pactool::Compression::kNone, 0, false, false},
    SyncCase{3, true, pactool::Compression::kNone, 2, false, false},
    SyncCase{4, false, pactool::Compression::kNone, 0, false, false},
    SyncCase{4, true, pactool::Compression::kDeflate, 0, false, false},
    SyncCase{4, false, pactool::Compression::kDeflate, 2, false, true},
    SyncCase{4, false, pactool::Compression::kLz4, 0, false, false},
    SyncCase{4, true, pactool::Compression::kLz4, 3, true, true},
    SyncCase{4, false, pactool::Compression::kLz4, 2, false, false}));

TEST_F(LoadPackfileNowFileTest, PlainFileBecomesOneResourceOfItsType) {
    folder_.Write("root/notes.bin", "plain bytes");
    ManagedResource* made = rk::fnd::LoadPackfileNow(&heap_, "notes.bin", "notes", ResRawData::GetTypeInfo());
    ASSERT_NE(made, nullptr);
    made->AddRef();
    EXPECT_EQ(made->GetSize(), 11u);
    EXPECT_EQ(std::memcmp(made->GetData(), "plain bytes", 11), 0);
    EXPECT_STREQ(made->GetFileName(), "notes");
    made->Release();
}

TEST_F(LoadPackfileNowFileTest, MissingFileGivesNull) {
    EXPECT_EQ(rk::fnd::LoadPackfileNow(&heap_, "nothing.pac", "nothing", Packfile::GetTypeInfo()), nullptr);
}

// A missing split pack leaves the root incomplete: it is refused, not handed out with holes.
TEST_F(LoadPackfileNowFileTest, PackWithMissingSplitIsRefused) {
    pactool::PacOptions options;
    options.compression = pactool::Compression::kLz4;
    options.splitCount = 2;
    WritePack("stage.pac", test::RawEntries("e", 5), options);
    std::filesystem::remove(folder_ / ("root/" + pactool::SplitFileName("stage.pac", 1)));
    EXPECT_EQ(rk::fnd::LoadPackfileNow(&heap_, "stage.pac", "stage", Packfile::GetTypeInfo()), nullptr);
}

// A pack file that carries a load status is refused whole: its split packs are never
// looked for through its unchecked dependency table.
TEST_F(LoadPackfileNowFileTest, PackFileCarryingALoadStatusIsRefused) {
    for (const int version : {3, 4}) {
        pactool::PacOptions options;
        options.version = version;
        options.splitCount = 1;
        std::vector<pactool::PackFile> files;
        std::string error;
        ASSERT_TRUE(pactool::BuildPackFiles("stage.pac", test::RawEntries("e", 4), options, &files, &error)) << error;
        for (const pactool::PackFile& file : files) {
            std::string bytes(file.bytes.begin(), file.bytes.end());
            if (file.name == "stage.pac") {
                const size_t archive = version == 3 ? 0 : rk::fnd::LoadU32(file.bytes.data() + 16);
                bytes[archive + offsetof(rk::fnd::PacHeader, loadStatus)] = 0x01;
            }
            folder_.Write("root/" + file.name, bytes);
        }
        EXPECT_EQ(rk::fnd::LoadPackfileNow(&heap_, "stage.pac", "stage", Packfile::GetTypeInfo()), nullptr) << version;
    }
}

// A head that claims a body far larger than its compressed bytes can make is refused before
// a buffer of the claimed size is asked for.
TEST_F(LoadPackfileNowFileTest, BodyClaimingMoreThanItsCompressionCanMakeIsRefused) {
    constexpr size_t kSizeField = 24;
    for (const pactool::Compression compression : {pactool::Compression::kDeflate, pactool::Compression::kLz4}) {
        pactool::PacOptions options;
        options.compression = compression;
        std::vector<pactool::PackFile> files;
        std::string error;
        ASSERT_TRUE(pactool::BuildPackFiles("stage.pac", test::RawEntries("e", 2), options, &files, &error)) << error;
        ASSERT_EQ(files.size(), 1u);
        std::string bytes(files[0].bytes.begin(), files[0].bytes.end());
        const uint32_t claimed = 0xFFFF0000u;
        std::memcpy(&bytes[kSizeField], &claimed, sizeof claimed);
        folder_.Write("root/stage.pac", bytes);
        EXPECT_EQ(rk::fnd::LoadPackfileNow(&heap_, "stage.pac", "stage", Packfile::GetTypeInfo()), nullptr);
        EXPECT_LT(heap_.PeakBytes(), uint64_t{64} << 20);
    }
}

// A pack whose split-pack name climbs out of its folder is refused, and the file the name
// points to is not read: the only copy of the split lies there.
TEST_F(LoadPackfileNowFileTest, SplitNameLeavingTheFolderIsRefused) {
    pactool::PacOptions options;
    options.version = 4;
    options.splitCount = 1;
    std::vector<pactool::PackFile> files;
    std::string error;
    ASSERT_TRUE(pactool::BuildPackFiles("a.pac", test::RawEntries("e", 3), options, &files, &error)) << error;
    ASSERT_EQ(files.size(), 2u);
    const std::string honest = pactool::SplitFileName("a.pac", 0);  // "a_000.pac"
    const std::string hostile = "../00.pac";
    ASSERT_EQ(honest.size(), hostile.size());
    std::string root(files[0].bytes.begin(), files[0].bytes.end());
    const size_t at = root.find(honest);
    ASSERT_NE(at, std::string::npos);
    root.replace(at, honest.size(), hostile);
    folder_.Write("root/sub/a.pac", root);
    folder_.Write("root/00.pac", std::string(files[1].bytes.begin(), files[1].bytes.end()));
    EXPECT_EQ(rk::fnd::LoadPackfileNow(&heap_, "sub/a.pac", "a", Packfile::GetTypeInfo()), nullptr);
}

// Reads the pack's bytes as they are on disk.
std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A body stored as it is used is taken straight from the file: loading changes nothing on
// disk, and the resources keep their bytes after the file is gone.
TEST_F(LoadPackfileNowFileTest, StoredBodyLeavesTheFileAsItWasAndOutlivesIt) {
    for (const int version : {3, 4}) {
        pactool::PacOptions options;
        options.version = version;
        const auto entries = test::RawEntries("e", 4);
        WritePack("plain.pac", entries, options);
        const std::filesystem::path file = folder_ / "root/plain.pac";
        const std::string before = ReadWhole(file);
        ManagedResource* made = rk::fnd::LoadPackfileNow(&heap_, "plain.pac", "plain", Packfile::GetTypeInfo());
        ASSERT_NE(made, nullptr) << version;
        made->AddRef();
        EXPECT_EQ(ReadWhole(file), before) << version;
        std::filesystem::remove(file);
        auto* pack = static_cast<Packfile*>(made);
        ExpectEntries(pack, entries);
        pack->OnUnload(pack->GetData(), pack->GetSize());
        pack->Release();
    }
}

struct CutCase {
    int version;
    pactool::Compression compression;
    double keptShare;  // of the file's bytes
};
class LoadPackfileNowCutTest : public test::PackFolderTest, public ::testing::WithParamInterface<CutCase> {};

// A pack cut short anywhere is refused, never handed out with the bytes past its end.
TEST_P(LoadPackfileNowCutTest, TruncatedPackIsRefused) {
    const CutCase c = GetParam();
    pactool::PacOptions options;
    options.version = c.version;
    options.compression = c.compression;
    std::vector<pactool::PackFile> files;
    std::string error;
    ASSERT_TRUE(pactool::BuildPackFiles("cut.pac", test::RawEntries("e", 5), options, &files, &error)) << error;
    ASSERT_EQ(files.size(), 1u);
    const std::string whole(files[0].bytes.begin(), files[0].bytes.end());
    const auto kept = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(whole.size()) * c.keptShare));
    folder_.Write("root/cut.pac", whole.substr(0, std::min(kept, whole.size() - 1)));
    EXPECT_EQ(rk::fnd::LoadPackfileNow(&heap_, "cut.pac", "cut", Packfile::GetTypeInfo()), nullptr)
        << c.version << " kept " << kept << " of " << whole.size();
}
INSTANTIATE_TEST_SUITE_P(Table, LoadPackfileNowCutTest, ::testing::Values(
    CutCase{3, pactool::Compression::kNone, 0.0},
    CutCase{3, pactool::Compression::kNone, 0.5},
    CutCase{3, pactool::Compression::kNone, 1.0},
    CutCase{4, pactool::Compression::kNone, 0.0},
    CutCase{4, pactool::Compression::kNone, 0.01},
    CutCase{4, pactool::Compression::kNone, 0.5},
    CutCase{4, pactool::Compression::kNone, 1.0},
    CutCase{4, pactool::Compression::kLz4, 0.5},
    CutCase{4, pactool::Compression::kLz4, 1.0}));

// A head that places the body past the file's end, or at its very end, is refused.
TEST_F(LoadPackfileNowFileTest, BodyPastTheFilesEndIsRefused) {
    constexpr size_t kBodyOffsetField = 16;
    pactool::PacOptions options;
    options.version = 4;
    std::vector<pactool::PackFile> files;
    std::string error;
    ASSERT_TRUE(pactool::BuildPackFiles("far.pac", test::RawEntries("e", 2), options, &files, &error)) << error;
    ASSERT_EQ(files.size(), 1u);
    std::string bytes(files[0].bytes.begin(), files[0].bytes.end());
    for (const uint64_t offset : {uint64_t{bytes.size()}, uint64_t{bytes.size()} + 1, uint64_t{0xFFFFFFF0u}}) {
        const auto field = static_cast<uint32_t>(offset);
        std::memcpy(&bytes[kBodyOffsetField], &field, sizeof field);
        folder_.Write("root/far.pac", bytes);
        EXPECT_EQ(rk::fnd::LoadPackfileNow(&heap_, "far.pac", "far", Packfile::GetTypeInfo()), nullptr) << offset;
    }
}

// A body whose stored size differs from its size under a compression this path does not
// read would sit at the tail of its buffer: the file is refused.
TEST_F(LoadPackfileNowFileTest, UnreadableCompressionIsRefused) {
    pactool::PacOptions options;
    options.compression = pactool::Compression::kZlib;
    WritePack("z.pac", test::RawEntries("e", 3), options);
    EXPECT_EQ(rk::fnd::LoadPackfileNow(&heap_, "z.pac", "z", Packfile::GetTypeInfo()), nullptr);
}

}  // namespace
