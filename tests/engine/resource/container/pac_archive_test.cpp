#include <gtest/gtest.h>

#include <cstring>

#include "engine/resource/container/byte_order.h"
#include "engine/resource/container/pac_format.h"
#include "engine/resource/container/pac_info_header.h"
#include "tests/engine/resource/pack_test_support.h"
#include "tools/pactool/bina_writer.h"

namespace {

using pactool::Bytes;
using rk::fnd::PacHeader;
using rk::fnd::PacNodeTree;

pactool::PacEntry Entry(const std::string& type, const std::string& name, const std::string& data) {
    pactool::PacEntry entry;
    entry.type = type;
    entry.name = name;
    entry.extension = "bin";
    entry.data = test::Text(data);
    return entry;
}

Bytes Archive(const std::vector<pactool::PacEntry>& entries, int version = 4, bool bigEndian = false,
              uint8_t alignment = 8) {
    Bytes out;
    std::string error;
    EXPECT_TRUE(pactool::BuildArchive(entries, version, bigEndian, alignment, &out, &error)) << error;
    return out;
}

const PacNodeTree* FileTree(PacHeader* header, const char* type) {
    const rk::fnd::PacNode* node = PacNodeTree::FindDataNode(header->GetRootTree(), type);
    return node != nullptr ? rk::fnd::PacPointer<const PacNodeTree>(node->data) : nullptr;
}

TEST(PacArchiveTest, NameLookupFindsWholeNamesOnly) {
    auto buffer = test::Aligned(Archive({Entry("ResRawData", "ab", "1"), Entry("ResRawData", "abc", "22")}));
    ASSERT_TRUE(rk::fnd::LoadPacArchive(buffer->Data(), buffer->Size(), nullptr));
    auto* header = reinterpret_cast<PacHeader*>(buffer->Data());
    const PacNodeTree* files = FileTree(header, "ResRawData");
    ASSERT_NE(files, nullptr);
    for (const char* name : {"ab", "abc"}) {
        const rk::fnd::PacNode* node = PacNodeTree::FindDataNode(files, name);
        ASSERT_NE(node, nullptr) << name;
        pactool::HeapAllocator heap;
        qel::ut::BasicString full(&heap);
        ASSERT_TRUE(PacNodeTree::GetFullName(files, node, node->nameOffset, &full));
        EXPECT_STREQ(full.GetCString(), name);
    }
    for (const char* name : {"a", "abd", "", "abcd", "b"}) {
        EXPECT_EQ(PacNodeTree::FindDataNode(files, name), nullptr) << name;
    }
    EXPECT_EQ(PacNodeTree::FindDataNode(nullptr, "ab"), nullptr);
    EXPECT_EQ(PacNodeTree::FindDataNode(files, nullptr), nullptr);
    EXPECT_EQ(PacNodeTree::GetNode(files, files->nodeCount), nullptr);
    EXPECT_EQ(PacNodeTree::GetNode(files, -1), nullptr);
}

TEST(PacArchiveTest, VersionCharactersThreeAndFourAreAccepted) {
    struct Case { char version; bool valid; int32_t number; };
    for (const Case c : {Case{'3', true, 3}, Case{'4', true, 4}, Case{'2', false, 0}, Case{'5', false, 0}}) {
        Bytes bytes = Archive({Entry("ResRawData", "x", "1")});
        bytes[4] = static_cast<uint8_t>(c.version);
        EXPECT_EQ(PacHeader::IsValid(bytes.data()), c.valid) << c.version;
        EXPECT_EQ(PacHeader::GetVersion(bytes.data()), c.number) << c.version;
        auto buffer = test::Aligned(bytes);
        EXPECT_EQ(rk::fnd::LoadPacArchive(buffer->Data(), buffer->Size(), nullptr), c.valid) << c.version;
    }
}

TEST(PacArchiveTest, RootTreeFollowsTheSectionAlignment) {
    struct Case { uint8_t alignment; uint64_t root; };
    for (const Case c : {Case{8, 48}, Case{16, 48}, Case{64, 64}}) {
        auto buffer = test::Aligned(Archive({Entry("ResRawData", "x", "1")}, 4, false, c.alignment));
        ASSERT_TRUE(rk::fnd::LoadPacArchive(buffer->Data(), buffer->Size(), nullptr));
        auto* header = reinterpret_cast<PacHeader*>(buffer->Data());
        EXPECT_EQ(reinterpret_cast<uint8_t*>(header->GetRootTree()) - buffer->Data(),
                  static_cast<int64_t>(c.root));
    }
}

TEST(PacArchiveTest, BigEndianTwinYieldsTheSameNamesEntriesAndData) {
    const std::vector<pactool::PacEntry> entries = {Entry("ResRawData", "alpha", "first"),
                                                    Entry("ResRawData", "alpine", "second"),
                                                    Entry("ResLuaData", "script", "print()")};
    for (const bool bigEndian : {false, true}) {
        auto buffer = test::Aligned(Archive(entries, 4, bigEndian));
        ASSERT_TRUE(rk::fnd::LoadPacArchive(buffer->Data(), buffer->Size(), nullptr));
        auto* header = reinterpret_cast<PacHeader*>(buffer->Data());
        EXPECT_EQ(header->loadStatus & 0x1C, bigEndian ? 0x1C : 0x18);
        for (const auto& e : entries) {
            const rk::fnd::PacNode* node = PacNodeTree::FindDataNode(FileTree(header, e.type.c_str()), e.name.c_str());
            ASSERT_NE(node, nullptr) << e.name;
            auto* entry = rk::fnd::PacPointer<rk::fnd::PacDataEntry>(node->data);
            rk::fnd::PacDataEntry::Resolve(entry, header->IsBigEndian());
            EXPECT_EQ(entry->effectiveSize, e.data.size());
            EXPECT_EQ(std::memcmp(entry->GetEffectiveData(), e.data.data(), e.data.size()), 0);
            EXPECT_STREQ(entry->GetExtension(), "bin");
        }
    }
}

TEST(PacArchiveTest, BinaEntryUsesItsDataBlockAndAForeignOneItsStoredBytes) {
    pactool::BinaBlock block;
    block.data = test::Text("payload-bytes");
    Bytes bina;
    std::string error;
    ASSERT_TRUE(pactool::WriteBina({block}, pactool::BinaOptions{}, &bina, &error)) << error;
    pactool::PacEntry good = Entry("ResReflection", "good", "");
    good.data = bina;
    good.bina = true;
    pactool::PacEntry foreign = Entry("ResReflection", "foreign", "plain text");
    foreign.bina = true;
    auto buffer = test::Aligned(Archive({good, foreign}));
    ASSERT_TRUE(rk::fnd::LoadPacArchive(buffer->Data(), buffer->Size(), nullptr));
    auto* header = reinterpret_cast<PacHeader*>(buffer->Data());
    const PacNodeTree* files = FileTree(header, "ResReflection");
    auto* g = rk::fnd::PacPointer<rk::fnd::PacDataEntry>(PacNodeTree::FindDataNode(files, "good")->data);
    auto* f = rk::fnd::PacPointer<rk::fnd::PacDataEntry>(PacNodeTree::FindDataNode(files, "foreign")->data);
    rk::fnd::PacDataEntry::Resolve(g, false);
    rk::fnd::PacDataEntry::Resolve(f, false);
    EXPECT_EQ(g->effectiveSize, block.data.size());
    EXPECT_EQ(std::memcmp(g->GetEffectiveData(), "payload-bytes", 13), 0);
    EXPECT_EQ(g->status, 0x06);
    EXPECT_EQ(f->effectiveSize, 10u);
    EXPECT_EQ(std::memcmp(f->GetEffectiveData(), "plain text", 10), 0);
}

// Offsets of fields inside the little-endian archive the writer makes for one entry.
TEST(PacArchiveTest, DamagedArchivesAreRefusedWithAReason) {
    struct Case { const char* what; uint64_t offset; uint32_t value; uint64_t size; };
    const Bytes clean = Archive({Entry("ResRawData", "x", "1"), Entry("ResRawData", "y", "2")});
    const Case cases[] = {
        {"truncated", 0, 0, 47},
        {"cut before the offset table", 0, 0, clean.size() - 4},
        {"status set in the file", 41, 0x08, 0},
        {"alignment not a power of two", 42, 12, 0},
        {"node tree too large", 16, 0x7FFFFFF0, 0},
        {"node count beyond its section", 48, 5000, 0},
        {"data-node count above node count", 52, 99, 0},
    };
    for (const Case& c : cases) {
        Bytes bytes = clean;
        if (c.size != 0) bytes.resize(c.size);
        if (c.offset == 41 || c.offset == 42) {
            bytes[c.offset] = static_cast<uint8_t>(c.value);
        } else if (c.offset != 0) {
            rk::fnd::StoreU32(bytes.data() + c.offset, c.value);
        }
        auto buffer = test::Aligned(bytes);
        rk::fnd::ContainerError error;
        EXPECT_FALSE(rk::fnd::LoadPacArchive(buffer->Data(), buffer->Size(), &error)) << c.what;
        EXPECT_TRUE(error.IsSet()) << c.what;
    }
}

TEST(PacArchiveTest, ChildThatDoesNotFollowItsParentIsRefusedAndTheBufferMarked) {
    Bytes bytes = Archive({Entry("ResRawData", "x", "1")});
    // The root tree's node array starts right after its 24-byte record: make node 1 its
    // own parent's parent.
    rk::fnd::StoreU32(bytes.data() + 48 + 24 + 40 + 24, 1);
    auto buffer = test::Aligned(bytes);
    rk::fnd::ContainerError error;
    EXPECT_FALSE(rk::fnd::LoadPacArchive(buffer->Data(), buffer->Size(), &error));
    EXPECT_NE(std::strstr(error.text, "parent"), nullptr) << error.text;
    EXPECT_FALSE(rk::fnd::LoadPacArchive(buffer->Data(), buffer->Size(), nullptr));
}

TEST(PacInfoHeaderTest, ProbeConvertsOnlyTheFirstChunkAndHeadSizesFollowTheFlags) {
    pactool::ByteSink head(true);
    const char magic[8] = {'P', 'A', 'C', 'x', '4', '0', '2', 'B'};
    head.Append(magic, 8);
    head.Put32(16, 48);
    head.Put8(28, 0x01);
    head.Put32(32, 3);
    for (uint32_t i = 0; i < 3; ++i) {
        head.Put32(36 + 8 * i, 100 + i);
        head.Put32(40 + 8 * i, 200 + i);
    }
    auto probe = test::Aligned(Bytes(head.Data().begin(), head.Data().begin() + 48));
    ASSERT_TRUE(rk::fnd::LoadPacHead(probe->Data(), 48, false, nullptr));
    auto* info = reinterpret_cast<rk::fnd::PacInfoHeader*>(probe->Data());
    EXPECT_EQ(info->bodyOffset, 48u);
    EXPECT_EQ(info->GetHeadSize(), 36u + 8 * 3);
    const uint8_t* table = info->GetChunkTable();
    EXPECT_EQ(rk::fnd::PacInfoHeader::GetChunkCompressedSize(table, 0), 100u);
    EXPECT_EQ(rk::fnd::PacInfoHeader::GetChunkSize(table, 0), 200u);
    EXPECT_EQ(rk::fnd::LoadU32(probe->Data() + 44), rk::fnd::SwapU32Value(101));  // left raw
    auto full = test::Aligned(head.Data());
    ASSERT_TRUE(rk::fnd::LoadPacHead(full->Data(), full->Size(), true, nullptr));
    EXPECT_EQ(rk::fnd::PacInfoHeader::GetChunkCompressedSize(full->Data() + 32, 2), 102u);
    head.Put8(28, 0);
    auto bare = test::Aligned(head.Data());
    ASSERT_TRUE(rk::fnd::LoadPacHead(bare->Data(), bare->Size(), true, nullptr));
    EXPECT_EQ(reinterpret_cast<rk::fnd::PacInfoHeader*>(bare->Data())->GetHeadSize(), 0u);
    EXPECT_EQ(reinterpret_cast<rk::fnd::PacInfoHeader*>(bare->Data())->GetChunkTable(), nullptr);
}

TEST(PacInfoHeaderTest, ChunkCountBeyondTheHeadIsRefused) {
    pactool::ByteSink head(false);
    const char magic[8] = {'P', 'A', 'C', 'x', '4', '0', '2', 'L'};
    head.Append(magic, 8);
    head.Put8(28, 0x01);
    head.Put32(32, 1000);
    head.Reserve(44);
    auto buffer = test::Aligned(head.Data());
    rk::fnd::ContainerError error;
    EXPECT_FALSE(rk::fnd::LoadPacHead(buffer->Data(), buffer->Size(), true, &error));
    EXPECT_NE(std::strstr(error.text, "chunk"), nullptr) << error.text;
}

}  // namespace

// An extended head whose offset table names the chunk count: resolving would turn the
// checked count into an address and the chunk reads would run past the head.
TEST(PacInfoHeaderTest, OffsetTableNamingAWordOutsideTheNameListIsRefused) {
    pactool::ByteSink head(false);
    const char magic[8] = {'P', 'A', 'C', 'x', '4', '0', '2', 'L'};
    head.Append(magic, 8);
    head.Put8(28, rk::fnd::PacInfoHeader::kFlagExtended | rk::fnd::PacInfoHeader::kFlagChunks);
    head.Put8(30, 16);
    constexpr uint32_t kChunkTable = 48;
    head.Put32(36, 16);  // s1: a count and one chunk, aligned to 8
    head.Put32(44, 1);   // s3: one code
    head.Put32(kChunkTable, 1);
    head.Put32(kChunkTable + 8, 64);
    head.Put8(kChunkTable + 16, 0x40 | (kChunkTable / 4));  // names the word at 48
    auto buffer = test::Aligned(head.Data());
    rk::fnd::ContainerError error;
    EXPECT_FALSE(rk::fnd::LoadPacHead(buffer->Data(), buffer->Size(), true, &error));
    EXPECT_NE(std::strstr(error.text, "outside"), nullptr) << error.text;
    // Without the code the same head loads and keeps its count.
    head.Put32(44, 0);
    head.Data().pop_back();
    auto plain = test::Aligned(head.Data());
    ASSERT_TRUE(rk::fnd::LoadPacHead(plain->Data(), plain->Size(), true, &error)) << error.text;
    const uint8_t* table = reinterpret_cast<rk::fnd::PacInfoHeader*>(plain->Data())->GetChunkTable();
    EXPECT_EQ(rk::fnd::PacInfoHeader::GetChunkCount(table), 1);
    EXPECT_EQ(rk::fnd::PacInfoHeader::GetChunkSize(table, 0), 64u);
}
